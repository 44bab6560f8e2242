#pragma once
// What the game-view pixel probes share: the window they read, a screenshot
// of it, how far two colours lie apart, and a new game entered on bought land.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "construction/GamePlot.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/StatManager.h"

namespace frontend {

constexpr int kProbeWidth = 800;
constexpr int kProbeHeight = 600;

class ProbeShot : public platform::testing::Screenshot {
 public:
  ProbeShot() : Screenshot(kProbeWidth, kProbeHeight) {}
};

// The sum of the channels' differences.
inline float ColourChange(platform::testing::ShotColour a, platform::testing::ShotColour b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// How much of the plot a probe's game buys: all of it, or the half with
// the low block columns.
enum class BoughtLand { kWholePlot, kLowHalf };

// NEW GAME on the first North American location with cash to spare for the
// land and what is built on it; the land selected on the plot, BUY and
// ACCEPT: the game view.
inline ::testing::AssertionResult EnterGameOnBoughtLand(ProgramRig& program, BoughtLand land) {
  if (!program.StartAtMainMenu()) return ::testing::AssertionFailure() << program.Failure();
  if (!program.StartNewGame("btnNAmerica")) return ::testing::AssertionFailure() << program.Failure();
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table ? table->gamePlot : nullptr;
  if (!plot || !table->statManager) return ::testing::AssertionFailure() << "no plot or statistics in the new game";
  table->statManager->block.cash += 1.0e8;
  const int32_t blocks = plot->GetBlockCountX();
  const int32_t lastColumn = land == BoughtLand::kWholePlot ? blocks - 1 : blocks / 2 - 1;
  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(static_cast<uint16_t>(lastColumn), static_cast<uint16_t>(blocks - 1));
  if (!program.Click("btnPLPurchase") || !program.Click("btnPLAccept")) {
    return ::testing::AssertionFailure() << "BUY or ACCEPT not clicked: " << program.Failure();
  }
  if (!program.Shown("scnInGame")) return ::testing::AssertionFailure() << "not in the game view";
  return ::testing::AssertionSuccess();
}

}  // namespace frontend
