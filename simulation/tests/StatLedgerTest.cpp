// The cash ledger's check: rounding passes, a missed booking above a
// billionth of the money turned over fails, and so does a broken amount.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulation/StatLedger.h"

namespace {

// One ledger check: the four booked amounts and whether the ledger is expected to hold.
struct Case {
  const char* name;
  double cash, income, incomeEarlier, expenses;
  bool holds;
};

TEST(StatLedger, CashAgainstStartPlusIncomeLessExpenses) {
  const double start = StatBlock::kStartingCash;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Expected cash is start + income + incomeEarlier - expenses: "income and expenses booked" gives
  // start + 450 and "in debt" gives -1e6, both matching their cash; the failing cases miss by 0.1,
  // 75, 1000, 500 or 1000, or carry NaN or infinity.
  const Case cases[] = {
      {"a new game", start, 0, 0, 0, true},
      {"income and expenses booked", start + 500 + 250 - 300, 500, 250, 300, true},
      {"in debt", -1e6, 0, 0, start + 1e6, true},
      // A hundred years of a large airport: rounding of a few ulps of 1e11.
      {"rounding on a long run", start + 4e11 - 3.9e11 + 3e-5, 3e11, 1e11, 3.9e11, true},
      {"a cent off a new game: rounding", start + 0.01, 0, 0, 0, true},
      {"a dime off a new game", start + 0.1, 0, 0, 0, false},
      {"an unbooked payment", start + 500 - 300 - 75, 500, 0, 300, false},
      {"an unbooked income", start + 500 + 1000, 500, 0, 0, false},
      {"income booked twice", start + 500, 1000, 0, 0, false},
      {"a thousand dollars off a long run", start + 4e11 - 3.9e11 + 1000, 3e11, 1e11, 3.9e11, false},
      {"cash not a number", nan, 0, 0, 0, false},
      {"expenses not a number", start, 0, 0, nan, false},
      {"infinite income", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0, 0,
       false},
  };
  for (const Case& c : cases) {
    StatBlock block;
    block.cash = c.cash;
    block.income = c.income;
    block.incomeEarlier = c.incomeEarlier;
    block.expenses = c.expenses;
    const StatLedger ledger = CheckStatLedger(block);
    EXPECT_EQ(ledger.holds, c.holds) << c.name << ": difference " << ledger.difference;
  }
}

TEST(StatLedger, NamesTheDifference) {
  StatBlock block;
  block.income = 1200;
  block.expenses = 200;
  block.cash = StatBlock::kStartingCash + 1000 - 42.5;
  const StatLedger ledger = CheckStatLedger(block);
  // Expected cash is start + 1200 - 200; the difference is cash minus expected, so being 42.5
  // short shows as -42.5.
  EXPECT_DOUBLE_EQ(ledger.expectedCash, StatBlock::kStartingCash + 1000);
  EXPECT_DOUBLE_EQ(ledger.difference, -42.5);
  // Turnover sums the start, income and expenses, 1200 + 200 = 1400 over the start, instead of
  // netting them.
  EXPECT_DOUBLE_EQ(ledger.turnover, StatBlock::kStartingCash + 1400);
  EXPECT_FALSE(ledger.holds);
}

}  // namespace
