#pragma once
// The cash ledger of the statistics block: every dollar moved is booked, so
// cash is the starting cash plus all income (this year's and the years
// before) less all expenses. Cash and the totals are summed separately in
// doubles, so they may part by rounding only: the check allows a billionth
// of the money turned over (the starting cash, all income and all expenses):
// two cents on a new game, a hundred dollars once 1e11 has been turned over,
// which is still well above what the rounding of so many sums leaves.
#include "simulation/StatBlock.h"

struct StatLedger {
  static constexpr double kRelativeTolerance = 1e-9;

  double expectedCash = 0.0;  // starting cash + all income - all expenses
  double difference = 0.0;    // cash - expectedCash
  double turnover = 0.0;      // starting cash + all income + all expenses
  bool holds = false;         // |difference| within the tolerance of turnover
};

// The ledger of `block`. A NaN or infinite amount never holds.
StatLedger CheckStatLedger(const StatBlock& block);
