// The main menu through the real "main.gui": every command from each menu
// state against the captions, which buttons and sub-scenes are shown, and
// the state the menu ends in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Skyvane.h"
#include "platform/window/Window.h"
#include "screens/ActionCreditsMenu.h"
#include "screens/ActionMainMenu.h"
#include "screens/ActionOptionsMenu.h"
#include "screens/ScreenCommand.h"
#include "screens/tests/FrontEndRig.h"

namespace frontend {
namespace {

// Short alias for screens::kNotHandled, the last result the case table expects when the final
// command is not consumed, as in "options cancelled" or "unknown word".
constexpr int32_t kNot = screens::kNotHandled;

// Each test gets a headless window system, the real main menu loaded through the rig, an "800 600"
// resolution in the configuration and the menu's singleton instance.
class MainMenu : public ::testing::Test {
 protected:
  // The window system must be up before LoadMainMenu, and the singleton is read only after the
  // menu is loaded; any failed ASSERT here stops the test before a case runs.
  void SetUp() override {
    ASSERT_EQ(platform::InitWindowSystem(platform::WindowBackend::Headless), status::Ok);
    ASSERT_TRUE(fe.LoadMainMenu());
    // The options test later expects this value to check "chkOMMedRes" and to appear in the
    // written "KV9.cfg".
    fe.config.SetValue("Graphics", "Resolution", "800 600");
    menu = ActionMainMenu::GetInstance();
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    // Takes any quit code a test left pending and discards it, so it cannot reach the next test's
    // checks.
    TakeQuitCode();
    platform::ShutdownWindowSystem();
  }
  std::string Captions() {
    std::string out;
    // Joins the captions of buttons 1 to 4 with commas, e.g. "OPTIONS,CREDITS,EXIT,CANCEL" at the
    // top menu.
    for (int i = 1; i <= 4; ++i) out += (i > 1 ? "," : "") + fe.Caption("btnMMButton" + std::to_string(i));
    return out;
  }
  std::string ShownButtons() {
    std::string out;
    // One character per button, in order 1 to 4: "1110" means the first three are visible and the
    // fourth is hidden.
    for (int i = 1; i <= 4; ++i) out += fe.Visible("btnMMButton" + std::to_string(i)) ? '1' : '0';
    return out;
  }
  std::string ShownScenes() {
    std::string out;
    // Visible scenes are joined in this list's fixed order, not the order they were shown, so the
    // table writes "scnOptionsMenu,scnLoadMenu".
    for (const char* scene : {"scnOptionsMenu", "scnAutopauseMenu", "scnLoadMenu", "scnCredits", "scnCampaignMenu"})
      if (fe.Visible(scene)) out += std::string(out.empty() ? "" : ",") + scene;
    return out;
  }

  FrontEndRig fe;
  // Non-owning pointer to the menu singleton; tests read its menuState directly.
  ActionMainMenu* menu = nullptr;
};

TEST_F(MainMenu, EveryCommandFromEveryState) {
  struct Case {
    const char* name;
    std::vector<const char*> commands;
    // Only the result of the final command is compared; earlier results are overwritten.
    int32_t lastResult;
    uint16_t state;
    const char* captions;
    const char* shownButtons;  // buttons 1-4
    // One flag is expected for all three of btnPMNew, btnPMLoad and btnPMCampaign.
    bool fixedButtons;         // new, load, campaign
    bool background;
    const char* scenes;        // the sub-scenes shown
  };
  // Every case starts with "Show" so its commands begin at the top menu; the last cases check that
  // the word is case-insensitive, that a bar ends it, and that empty or delimiter-only text
  // changes nothing.
  const Case cases[] = {
      {"top menu", {"Show"}, 0, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true, ""},
      {"options", {"Show", "ClickButton1"}, 0, 1, "ACCEPT,DEFAULT,EVENTS,CANCEL", "1111", false, false,
       "scnOptionsMenu"},
      {"options accepted", {"Show", "ClickButton1", "ClickButton1"}, 0, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true,
       true, ""},
      {"options defaults", {"Show", "ClickButton1", "ClickButton2"}, 0, 1, "ACCEPT,DEFAULT,EVENTS,CANCEL", "1111",
       false, false, "scnOptionsMenu"},
      {"options cancelled", {"Show", "ClickButton1", "ClickButton4"}, kNot, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110",
       true, true, ""},
      {"events", {"Show", "ClickButton1", "ClickButton3"}, 0, 6, "ACCEPT,DEFAULT,CANCEL,CANCEL", "1110", false, false,
       "scnAutopauseMenu"},
      {"events accepted", {"Show", "ClickButton1", "ClickButton3", "ClickButton1"}, 0, 1,
       "ACCEPT,DEFAULT,EVENTS,CANCEL", "1111", false, false, "scnOptionsMenu"},
      {"events defaults", {"Show", "ClickButton1", "ClickButton3", "ClickButton2"}, 0, 6,
       "ACCEPT,DEFAULT,CANCEL,CANCEL", "1110", false, false, "scnAutopauseMenu"},
      {"events cancelled", {"Show", "ClickButton1", "ClickButton3", "ClickButton3"}, 0, 1,
       "ACCEPT,DEFAULT,EVENTS,CANCEL", "1111", false, false, "scnOptionsMenu"},
      {"credits", {"Show", "ClickButton2"}, 0, 2, "CANCEL,DEFAULT,CANCEL,CANCEL", "1000", false, false, "scnCredits"},
      {"credits third button does nothing", {"Show", "ClickButton2", "ClickButton3"}, 0, 2,
       "CANCEL,DEFAULT,CANCEL,CANCEL", "1000", false, false, "scnCredits"},
      {"credits cancelled", {"Show", "ClickButton2", "ClickButton1"}, 0, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true,
       true, ""},
      {"load", {"Show", "ClickButtonLoad"}, kNot, 3, "ACCEPT,DELETE,CANCEL,CANCEL", "1110", false, false,
       "scnLoadMenu"},
      {"load from options keeps the options scene", {"Show", "ClickButton1", "ClickButtonLoad"}, kNot, 3,
       "ACCEPT,DELETE,CANCEL,CANCEL", "1110", false, false, "scnOptionsMenu,scnLoadMenu"},
      {"load cancelled", {"Show", "ClickButtonLoad", "ClickButton3"}, 0, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110",
       true, true, ""},
      {"load accept without a load menu", {"Show", "ClickButtonLoad", "ClickButton1"}, 0, 3,
       "ACCEPT,DELETE,CANCEL,CANCEL", "1110", false, false, "scnLoadMenu"},
      {"fourth button in the top menu", {"Show", "ClickButton4"}, kNot, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true,
       true, ""},
      {"words ignore case", {"Show", "clickbutton2"}, 0, 2, "CANCEL,DEFAULT,CANCEL,CANCEL", "1000", false, false,
       "scnCredits"},
      {"a bar ends the word", {"Show", "ClickButton1|extra"}, 0, 1, "ACCEPT,DEFAULT,EVENTS,CANCEL", "1111", false,
       false, "scnOptionsMenu"},
      {"scenario button", {"Show", "ClickButtonScenario"}, kNot, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true,
       ""},
      {"campaign", {"Show", "ClickButtonCampaign"}, kNot, 4, "OPTIONS,CREDITS,EXIT,CANCEL", "0000", false, true,
       "scnCampaignMenu"},
      {"campaign left with Escape", {"Show", "ClickButtonCampaign", "HandleKeyPress ESC"}, 0, 0,
       "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true, ""},
      {"a key other than Escape on the campaign", {"Show", "ClickButtonCampaign", "HandleKeyPress A"}, kNot, 4,
       "OPTIONS,CREDITS,EXIT,CANCEL", "0000", false, true, "scnCampaignMenu"},
      {"location choice", {"Show", "ClickButtonNew"}, kNot, 5, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true, ""},
      {"location choice left with Escape", {"Show", "ClickButtonNew", "HandleKeyPress ESC"}, 0, 0,
       "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true, ""},
      {"unknown word", {"Show", "Dance"}, kNot, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true, ""},
      {"empty text", {"Show", ""}, kNot, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true, ""},
      {"only delimiters", {"Show", " | "}, kNot, 0, "OPTIONS,CREDITS,EXIT,CANCEL", "1110", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t result = 0;
    // Commands run in order on the same menu, so each one acts on the state the previous one left.
    for (const char* command : c.commands) result = fe.Run("MainMenu", command);
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(menu->menuState, c.state);
    EXPECT_EQ(Captions(), c.captions);
    EXPECT_EQ(ShownButtons(), c.shownButtons);
    // Each fixed button is checked on its own so a failure names the one that differs.
    for (const char* fixed : {"btnPMNew", "btnPMLoad", "btnPMCampaign"}) EXPECT_EQ(fe.Visible(fixed), c.fixedButtons);
    EXPECT_EQ(fe.Visible("stcMMBackgroundZ"), c.background);
    EXPECT_EQ(ShownScenes(), c.scenes);
    // The location choice stands in place of the menu, not inside it.
    EXPECT_EQ(fe.Shown("scnChooseLocationMenu"), c.state == ActionMainMenu::kLocation);
    // Always the opposite of the previous check: the menu scene is shown exactly when the location
    // choice is not.
    EXPECT_EQ(fe.Shown("scnMainMenu"), c.state != ActionMainMenu::kLocation);
    // The location choice replaces the menu scene, so it is left with Escape first, as the
    // "location choice left with Escape" case shows returning to state 0. "Show" then brings the
    // menu back to the top for the next case.
    if (c.state == ActionMainMenu::kLocation) fe.Run("MainMenu", "HandleKeyPress ESC");
    fe.Run("MainMenu", "Show");
    // No case may post a quit; per the message, -1000 is what TakeQuitCode gives when none is
    // pending.
    EXPECT_EQ(TakeQuitCode(), -1000) << "no quit message";
  }
}

// Button 3 exits only from the top menu. In credits it does nothing, as the "credits third button
// does nothing" case shows, so Reset must come first.
TEST_F(MainMenu, ExitPostsQuitWithZeroAndResetReturnsToTheTop) {
  // No "Show" is needed here because a freshly set-up menu already answers at the top, so button 2
  // opens the credits.
  EXPECT_EQ(fe.Run("MainMenu", "ClickButton2"), 0);
  EXPECT_EQ(menu->menuState, ActionMainMenu::kCredits);
  menu->Reset();
  EXPECT_EQ(menu->menuState, ActionMainMenu::kTopMenu);
  EXPECT_EQ(fe.Run("MainMenu", "ClickButton3"), 0);
  EXPECT_EQ(TakeQuitCode(), 0);
}

TEST_F(MainMenu, OptionsAcceptWritesTheConfigurationAndTheCreditsSceneHearsShowAndHide) {
  // The cast confirms that the action registered as "OptionsMenu" is an ActionOptionsMenu before
  // its checkbox is read.
  auto* options = dynamic_cast<ActionOptionsMenu*>(fe.Action("OptionsMenu"));
  ASSERT_NE(options, nullptr);
  fe.Run("MainMenu", "ClickButton1");
  // "LoadSettings" reached the options screen before it was shown: the
  // resolution box of the stored 800 x 600 is checked.
  EXPECT_TRUE(fe.Checked("chkOMMedRes"));
  // In the options state button 1 is ACCEPT, so this second click writes the configuration to
  // "KV9.cfg" in the rig's directory.
  fe.Run("MainMenu", "ClickButton1");
  EXPECT_NE(fe.dir.Read("KV9.cfg").find("800 600"), std::string::npos);

  // The credits scene's own bindings start and stop its page cycle.
  auto* credits = dynamic_cast<ActionCreditsMenu*>(fe.Action("CreditsMenu"));
  ASSERT_NE(credits, nullptr);
  // Button 2 opens the credits. Inside the credits button 1 is CANCEL, so the next click closes
  // them and must stop the page cycle.
  fe.Run("MainMenu", "ClickButton2");
  EXPECT_TRUE(credits->running);
  fe.Run("MainMenu", "ClickButton1");
  EXPECT_FALSE(credits->running);
}

TEST_F(MainMenu, TheRatingScreenEndsOnceHoweverManyReleasesArrive) {
  // One click reaches the rating picture as a release and as a click; only
  // the first may end the rating screen and start the loading, which here
  // fails at once (the application has no game manager set up) and says so
  // with a quit message.
  cSkyvane application(&fe.table);
  // The application is a local variable, so the table's pointer to it is cleared at the end of the
  // test before the object is destroyed.
  fe.table.application = &application;
  // Puts the rating screen up so the first "ClickThroughESRB" has something to end.
  application.SetRating(true);
  EXPECT_EQ(fe.Run("MainMenu", "ClickThroughESRB"), 0);
  EXPECT_FALSE(application.IsRatingShowing());
  EXPECT_NE(fe.rig.gui.FindEntity("SplashGraphic"), nullptr);
  // Any code other than -1000 shows the failed loading posted its quit message.
  EXPECT_NE(TakeQuitCode(), -1000);
  // The second command still reports 0 as handled, but it must post nothing.
  EXPECT_EQ(fe.Run("MainMenu", "ClickThroughESRB"), 0);
  EXPECT_EQ(TakeQuitCode(), -1000) << "the loading ran a second time";
  fe.table.application = nullptr;
}

}  // namespace
}  // namespace frontend
