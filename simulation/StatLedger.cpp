/*
 * Checks a statistics block's books by comparing its cash with starting cash plus all income less
 * all expenses, within a tolerance scaled to turnover.
 */
#include "simulation/StatLedger.h"

#include <cmath>

StatLedger CheckStatLedger(const StatBlock& block) {
  StatLedger ledger;
  const double income = block.income + block.incomeEarlier;
  ledger.expectedCash = StatBlock::kStartingCash + income - block.expenses;
  ledger.difference = block.cash - ledger.expectedCash;
  // Absolute values make large amounts widen the tolerance whatever their sign.
  ledger.turnover = std::fabs(StatBlock::kStartingCash) + std::fabs(income) + std::fabs(block.expenses);
  // Written so that a NaN anywhere fails the comparison.
  ledger.holds = std::isfinite(ledger.turnover) &&
                 std::fabs(ledger.difference) <= StatLedger::kRelativeTolerance * ledger.turnover;
  return ledger;
}
