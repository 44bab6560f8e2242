// The land purchase screen on the in-game rig: each command against the
// plot's selections, undo history and cash; ACCEPT takes the camera out of
// the new game's fixed land view into the playing view and shows the bar.
#include <gtest/gtest.h>

#include <functional>

#include "engine/entity/Singleton.h"
#include "platform/window/KeyCodes.h"
#include "screens/ActionPurchaseLand.h"
#include "screens/tests/InGameScreensFixture.h"

namespace ingame {
namespace {

using screens::kNotHandled;

class LandPurchaseScreen : public InGameScreens {
 public:
  CoreStatus Say(const std::string& text) { return ActionPurchaseLand::GetInstance()->Execute(nullptr, 1, text); }
  void Select() {
    rig.Plot()->BeginPurchaseSelection(0, 0);
    rig.Plot()->ExtendPurchaseSelection(2, 3);
  }
};

TEST_F(LandPurchaseScreen, EachCommandReachesThePlot) {
  struct Case {
    const char* name;
    std::function<void(LandPurchaseScreen&)> before;
    const char* command;
    CoreStatus result;
    size_t undoDepth;
    bool cashSpent;
    const char* dialog;  // a refusal's dialog, or null
  };
  const Case cases[] = {
      {"purchase buys the selection", [](LandPurchaseScreen& t) { t.Select(); }, "purchase", 0, 1, true, nullptr},
      {"any case", [](LandPurchaseScreen& t) { t.Select(); }, "PURCHASE", 0, 1, true, nullptr},
      {"the whole text is the word", [](LandPurchaseScreen& t) { t.Select(); }, "purchase 5", 0, 0, false, nullptr},
      {"undo gives the money back",
       [](LandPurchaseScreen& t) {
         t.Select();
         t.Say("purchase");
       },
       "undo", 0, 0, false, nullptr},
      {"cancelpurchase drops the selection", [](LandPurchaseScreen& t) { t.Select(); }, "cancelpurchase", 0, 0, false,
       nullptr},
      {"an unknown text is ignored", nullptr, "fly", 0, 0, false, nullptr},
      {"no land: refused with its dialog", nullptr, "CommitTransactions", kNotHandled, 0, false,
       "scnInvalidLandDialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double cash = Cash();
    if (c.before) c.before(*this);
    EXPECT_EQ(Say(c.command), c.result);
    EXPECT_EQ(rig.Plot()->GetUndoDepth(), c.undoDepth);
    EXPECT_EQ(Cash() < cash, c.cashSpent);
    EXPECT_NEAR(LedgerGap(), 0.0, 0.01);
    if (c.dialog) EXPECT_TRUE(rig.Visible(c.dialog));
    // Back to no land and no selection for the next case.
    while (rig.Plot()->GetUndoDepth() > 0) Say("undo");
    Say("cancelpurchase");
    EXPECT_DOUBLE_EQ(Cash(), cash);
  }
  // The undo step survives a refused commit.
  Select();
  Say("purchase");
  rig.Plot()->BeginPurchaseSelection(5, 5);
  rig.Plot()->ExtendPurchaseSelection(5, 5);
  Say("purchase");
  const size_t depth = rig.Plot()->GetUndoDepth();
  if (Say("CommitTransactions") == kNotHandled) EXPECT_EQ(rig.Plot()->GetUndoDepth(), depth);
}

TEST_F(LandPurchaseScreen, ShowWritesTheLocationWithAColon) {
  EXPECT_EQ(Say("Show"), 0);
  EXPECT_EQ(rig.Text("sttPLLocationName"), std::string(kScreensLocation) + ":");
  EXPECT_TRUE(rig.Visible("scnPurchaseLand")) << "a new game starts on the land screen";
}

TEST_F(LandPurchaseScreen, AcceptedLandEndsInThePlayingView) {
  cEntity_GameCamera* camera = Camera();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->fixedView) << "a new game starts in the fixed land view";
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "paused while land is bought";
  const double cash = Cash();
  BuyLandThroughTheScreen();
  EXPECT_LT(Cash(), cash);
  EXPECT_EQ(rig.Plot()->GetUndoDepth(), 0u) << "committed";
  EXPECT_FALSE(camera->fixedView);
  EXPECT_FALSE(rig.Plot()->IsOverview());
  EXPECT_FALSE(rig.Visible("scnPurchaseLand"));
  EXPECT_TRUE(rig.Visible("scnInGame"));
  EXPECT_GT(Clock().GetSpeed(), 0.0f) << "the clock runs again";
  EXPECT_FLOAT_EQ(camera->GetPitch(), 20.0f);
  EXPECT_FLOAT_EQ(camera->GetZoom(), 20.0f);
  // B now opens the build menu: the fixed view no longer holds it back.
  rig.Key(platform::DIK_B);
  rig.Frames(90);
  EXPECT_LT(rig.Widget("scnBuildMenu")->GetPositionX(), 20.0f);
}

}  // namespace
}  // namespace ingame
