// The terminal object panel on the in-game rig: a piece chosen by its cell
// in the open terminal, its read-outs, the check-in desk's airline list
// (passenger airlines only, each once) and the dedication, and the choice
// never read once the piece or its airline is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/ScreenCommand.h"
#include "screens/tests/PlacedBuildingsRig.h"

namespace ingame {
namespace {

using screens::kNotHandled;

constexpr float kPanelY = -6.2f;

class TerminalObjectPanelRig : public PlacedBuildingsRig {
 protected:
  void SetUp() override {
    PlacedBuildingsRig::SetUp();
    if (HasFatalFailure()) return;
    terminal = dynamic_cast<TerminalInstance*>(Place(kClass_Terminal, "Commuter Terminal", 1, 2, 2));
    ASSERT_NE(terminal, nullptr);
    panel = ActionIGTermObjectInfo::GetInstance();
    ASSERT_NE(panel, nullptr);
    Select(terminal, "scnTerminal");
    for (const TerminalItemNode& node : terminal->items) {
      if (node.item->kind == 0 && !desk) desk = &node;
      if (node.item->kind != 0 && !other) other = &node;
    }
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(other, nullptr);
  }
  CoreStatus Run(const std::string& command) { return panel->Execute(nullptr, 0, command); }
  std::string Cell(const TerminalItemNode* node) { return std::to_string(node->x) + " " + std::to_string(node->y); }
  float PanelY() { return rig.Widget("scnTermObjectProperties")->GetPositionY(); }

  TerminalInstance* terminal = nullptr;
  ActionIGTermObjectInfo* panel = nullptr;
  const TerminalItemNode* desk = nullptr;
  const TerminalItemNode* other = nullptr;
};

TEST_F(TerminalObjectPanelRig, ACheckInDeskServesOnePassengerAirline) {
  cAirlineContract* active = Sign(false, kList_Active);
  cAirlineContract* offered = Sign(false, kList_Offered);
  ASSERT_NE(Sign(true, kList_Active), nullptr);
  ASSERT_NE(active, nullptr);
  ASSERT_NE(offered, nullptr);
  const int32_t deskX = static_cast<int32_t>(desk->x);
  const int32_t deskY = static_cast<int32_t>(desk->y);

  EXPECT_EQ(Run("SetSelectedItem " + Cell(desk)), 0);
  EXPECT_EQ(Run("SetSelectedItem 11 11"), kNotHandled) << "no piece there; the desk stays chosen";
  EXPECT_EQ(Run("SetSelectedItem"), kNotHandled);
  EXPECT_EQ(Run("Show"), kNotHandled) << "handled or not, the panel answers not handled";
  EXPECT_EQ(rig.Text("stTOPName"), desk->item->name);
  char price[48];
  std::snprintf(price, sizeof price, "$%.02f", static_cast<double>(desk->item->price));
  EXPECT_EQ(rig.Text("stTOPOriginalCostData"), price);
  EXPECT_EQ(rig.Text("stTOPUsageChargeData"), "$0.00");
  EXPECT_TRUE(rig.Widget("scnTOPCheckin")->IsVisible());
  EXPECT_FLOAT_EQ(PanelY(), kPanelY + 2.5f);
  EXPECT_EQ(Lines("lbTOPCDDList"), (std::vector<std::string>{"None", active->data->name, offered->data->name}));
  EXPECT_EQ(rig.Text("stcTOPCSelection"), "None");
  Run("Show");
  EXPECT_FLOAT_EQ(PanelY(), kPanelY + 2.5f) << "moved once";
  EXPECT_EQ(Lines("lbTOPCDDList").size(), 3u) << "each airline once";

  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbTOPCDDList"));
  EXPECT_EQ(Run("DropCheckinBox"), 0);
  EXPECT_EQ(rig.Gui().GetModalScenes().size(), 1u);
  list->SetSelection(2);
  EXPECT_EQ(Run("DedicateCheckin"), 0);
  EXPECT_TRUE(rig.Gui().GetModalScenes().empty());
  EXPECT_EQ(panel->SelectedPiece()->contract, offered);
  EXPECT_EQ(rig.Text("stcTOPCSelection"), offered->data->name);

  // Hide with the dropdown open closes it and leaves no modal scene.
  Run("DropCheckinBox");
  EXPECT_EQ(Run("Hide"), 0);
  EXPECT_FLOAT_EQ(PanelY(), kPanelY);
  EXPECT_FALSE(rig.Widget("scnTOPCheckin")->IsVisible());
  EXPECT_TRUE(rig.Gui().GetModalScenes().empty());

  // The offered contract is withdrawn: the desk's reference is cleared.
  auto& offers = contracts->airlineLists[kList_Offered];
  offers.erase(std::find(offers.begin(), offers.end(), offered));
  contracts->airlineLists[kList_Pool].push_back(offered);
  Run("Show");
  EXPECT_EQ(panel->SelectedPiece()->contract, nullptr);
  Run("Hide");

  // Another kind of piece shows the common read-outs only.
  EXPECT_EQ(Run("SetSelectedItem " + Cell(other)), 0);
  Run("Show");
  EXPECT_EQ(rig.Text("stTOPName"), other->item->name);
  EXPECT_FALSE(rig.Widget("scnTOPCheckin")->IsVisible());
  EXPECT_FLOAT_EQ(PanelY(), kPanelY);

  // The chosen piece deleted in the editor: nothing reads it.
  EXPECT_EQ(Run("SetSelectedItem " + std::to_string(deskX) + " " + std::to_string(deskY)), 0);
  ActionInsideTerminal* editor = ActionInsideTerminal::GetInstance();
  terminal->RemoveTerminalItemWith(static_cast<uint8_t>(deskX), static_cast<uint8_t>(deskY), contracts);
  EXPECT_EQ(panel->SelectedPiece(), nullptr);
  EXPECT_EQ(Run("Show"), kNotHandled);
  EXPECT_EQ(Run("DedicateCheckin"), kNotHandled);
  // No terminal open in the editor: nothing can be chosen.
  rig.Plot()->selectedBuilding = nullptr;
  EXPECT_EQ(editor->GetTerminal(), nullptr);
  EXPECT_EQ(Run("SetSelectedItem " + Cell(other)), kNotHandled);
  EXPECT_EQ(Run(""), kNotHandled);
  EXPECT_EQ(Run("Open"), kNotHandled);
}

}  // namespace
}  // namespace ingame
