#pragma once
// The in-game rig with land bought and buildings placed straight through
// the building manager, airline contracts moved into the active and offered
// lists, and the panels' scenes shown as the plot shows them.
#include <gtest/gtest.h>

#include <string>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "game/KV9GamePlot.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIListBox.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/InGameRig.h"
#include "simulation/AirlineContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/StatManager.h"

namespace ingame {

class PlacedBuildingsRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.StartNewGame("Harrow Bay")) << rig.Failure();
    buildings = rig.Table().buildingManager;
    contracts = rig.Table().contractManager;
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(contracts, nullptr);
    cKV9_GamePlot* plot = rig.Plot();
    ASSERT_NE(plot, nullptr);
    plot->BeginPurchaseSelection(0, 0);
    plot->ExtendPurchaseSelection(5, 5);
    plot->PurchaseSelection();
    ASSERT_TRUE(plot->CommitTransactions());
    rig.Frames(2);
  }

  // A building of that class and name placed at the cell, or null.
  BOInstance* Place(uint8_t cls, const std::string& name, uint8_t level, uint16_t x, uint16_t y, bool built = true) {
    const uint16_t id = buildings->FindTypeIndexByName(cls, name);
    BOInstance* object = buildings->SelectBuildingType(cls, id, level);
    if (!object) return nullptr;
    if (!buildings->CanPlaceAt(object, x, y)) {
      delete object;
      return nullptr;
    }
    buildings->SetPlacementPosition(object, x, y);
    buildings->FinishPlacement(object, cls);
    if (built) {
      // Built at once: the next hour's construction step finishes it.
      object->constructionTimeLeft = 1;
      buildings->AdvanceConstruction();
    }
    return object;
  }

  // The first pooled airline of that kind moved into the list.
  cAirlineContract* Sign(bool cargo, uint32_t list) {
    auto& pool = contracts->airlineLists[kList_Pool];
    for (auto it = pool.begin(); it != pool.end(); ++it) {
      if (!(*it)->data || ((*it)->data->cargo != 0) != cargo) continue;
      cAirlineContract* contract = *it;
      pool.erase(it);
      contracts->airlineLists[list].push_back(contract);
      return contract;
    }
    return nullptr;
  }

  // The plot's right-click: the building selected, the scene shown.
  void Select(BOInstance* building, const char* scene) {
    rig.Plot()->selectedBuilding = building;
    rig.Widget(scene)->OnMessage(0, screens::kMsgShow, 0);
  }

  std::vector<std::string> Lines(const std::string& list) {
    std::vector<std::string> out;
    auto* box = dynamic_cast<GUIListBox*>(rig.Widget(list));
    for (int32_t i = 0; box && i < box->GetLineCount(); ++i) out.push_back(box->GetLine(i));
    return out;
  }

  double Cash() { return rig.Table().statManager->block.cash; }

  InGameRig rig;
  cEntity_BuildingManager* buildings = nullptr;
  cEntity_ContractManager* contracts = nullptr;
};

}  // namespace ingame
