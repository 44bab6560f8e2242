#pragma once
// A new game on the in-game rig for the screen tests of the bar and the
// in-game dialogs, and the land bought through the land purchase screen
// itself: blocks x 0-2, y 0-3 selected on the plot, BUY and ACCEPT clicked.
#include <gtest/gtest.h>

#include <string>

#include "construction/GamePlot.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/KV9GamePlot.h"
#include "gui/core/GUIEntity.h"
#include "screens/ScreenCommand.h"
#include "screens/tests/InGameRig.h"
#include "simulation/EventManager.h"
#include "simulation/Simulation.h"
#include "simulation/StatBlock.h"
#include "simulation/StatManager.h"

namespace ingame {

inline constexpr const char* kScreensLocation = "Harrow Bay";

class InGameScreens : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(rig.StartNewGame(kScreensLocation)) << rig.Failure();
    const StatBlock& b = rig.Table().statManager->block;
    startCash = b.cash - b.income + b.expenses;
  }

  // Selects the blocks on the plot, then BUY and ACCEPT on the screen.
  void BuyLandThroughTheScreen() {
    cKV9_GamePlot* plot = rig.Plot();
    ASSERT_NE(plot, nullptr);
    plot->BeginPurchaseSelection(0, 0);
    plot->ExtendPurchaseSelection(2, 3);
    ASSERT_TRUE(rig.ClickWidget("btnPLPurchase"));
    ASSERT_TRUE(rig.ClickWidget("btnPLAccept"));
    rig.Frames(2);
  }

  cSimulation_Clock& Clock() { return rig.Table().simulation->clock; }
  cEntity_EventManager& Events() { return *rig.Table().eventManager; }
  cEntity_GameCamera* Camera() { return rig.World().manager->GetGameCamera(); }
  double Cash() { return rig.Table().statManager->block.cash; }
  // The ledger a cash change must keep: start + income - expenses.
  double LedgerGap() {
    const StatBlock& b = rig.Table().statManager->block;
    return b.cash - (startCash + b.income - b.expenses);
  }

  InGameRig rig;
  double startCash = 0.0;
};

}  // namespace ingame
