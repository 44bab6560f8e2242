// The console on the in-game rig: the ten-line history with the arrow
// keys, each command against the game with its line on the debug output,
// and the commands that must not run (a level past the table, a date the
// calendar or the clock's count lacks, a speed the clock cannot run, no
// game camera).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "construction/BuildingManager.h"
#include "gui/core/GUITextBox.h"
#include "platform/DebugOutput.h"
#include "screens/ActionConsole.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/InGameScreensFixture.h"
#include "simulation/AmbientManager.h"

namespace ingame {
namespace {

using screens::kNotHandled;

// Drives the console singleton the way the interface does. Keys go in as "keydown|<key>" events
// through Execute, and a typed line is the text box's contents followed by RET.
class ConsoleScreen : public InGameScreens {
 public:
  ActionConsole& Console() { return *ActionConsole::GetInstance(); }
  CoreStatus Key(const char* key) { return Console().Execute(nullptr, 1, std::string("keydown|") + key); }
  // Null if tbConsole is not a GUITextBox; Type and the checks call through it without testing for
  // that.
  GUITextBox* Box() { return dynamic_cast<GUITextBox*>(rig.Widget("tbConsole")); }
  CoreStatus Type(const std::string& line) {
    Box()->SetText(line, true);
    return Key("RET");
  }
  cEntity_BuildingManager& Buildings() { return *rig.Table().buildingManager; }
};

TEST_F(ConsoleScreen, HistoryRecallsAndReorders) {
  // Up with an empty history: an empty line, position 0.
  EXPECT_EQ(Key("uparrow"), 0);
  // With no history, Up leaves the position at 0 instead of stepping into an entry.
  EXPECT_EQ(Console().Position(), 0);
  EXPECT_EQ(Box()->GetText(), "");
  // Escape clears whatever the empty recall left before the three lines are typed.
  Key("ESC");
  for (const char* line : {"HideGame", "ShowGame", "NoAmbients false"}) ASSERT_EQ(Type(line), 0) << line;
  EXPECT_EQ(Console().History()[0], "NoAmbients false");
  // Up, Up, Return runs the second newest again and moves it to the front.
  Key("uparrow");
  Key("uparrow");
  EXPECT_EQ(Box()->GetText(), "ShowGame");
  // Running a recalled line again moves it to index 0 without leaving a second copy. The three
  // entries become ShowGame, NoAmbients false, HideGame.
  ASSERT_EQ(Key("RET"), 0);
  EXPECT_EQ(Console().History()[0], "ShowGame");
  EXPECT_EQ(Console().History()[1], "NoAmbients false");
  EXPECT_EQ(Console().History()[2], "HideGame");
  // An edited recall is a new line: every entry shifts.
  Key("uparrow");
  // Type overwrites the recalled ShowGame with a different line. That line is added in front as a
  // fourth entry instead of moving ShowGame.
  ASSERT_EQ(Type("NoAmbients true"), 0);
  EXPECT_EQ(Console().History()[0], "NoAmbients true");
  EXPECT_EQ(Console().History()[1], "ShowGame");
  // Down past the newest gives an empty line.
  Key("uparrow");
  Key("downarrow");
  // Down from the newest entry steps one place before index 0, to -1.
  EXPECT_EQ(Console().Position(), -1);
  EXPECT_EQ(Box()->GetText(), "");
  // Eleven lines keep the newest ten.
  for (int i = 0; i < 11; ++i) Type("RenderGUIText " + std::to_string(i + 1));
  EXPECT_EQ(Console().History()[0], "RenderGUIText 11");
  EXPECT_EQ(Console().History()[9], "RenderGUIText 2");
  // Initialize empties the history, leaving the empty string at index 0.
  Console().Initialize();
  EXPECT_EQ(Console().History()[0], "");
}

TEST_F(ConsoleScreen, CommandsAgainstTheGame) {
  struct Case {
    const char* line;
    bool done;
    std::function<void(ConsoleScreen&)> check;
  };
  // The cases run in order on one game, and some checks read state that an earlier case left. Each
  // refused SetSpeed expects the 50000 set just before it, and each refused SetDate expects the
  // month, day or year of the accepted SetDate. Reordering the cases breaks these checks.
  const Case cases[] = {
      {"INeedCash", true, [](ConsoleScreen& t) { EXPECT_NEAR(t.LedgerGap(), 0.0, 0.01); }},
      {"SetCash 1234", true, [](ConsoleScreen& t) { EXPECT_DOUBLE_EQ(t.Cash(), 1234.0); }},
      {"SetBudget 99.5", true, [](ConsoleScreen& t) { EXPECT_DOUBLE_EQ(t.Cash(), 99.5); }},
      {"SetCash", false, nullptr},
      {"SetSpeed normal", true, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 8760.0f); }},
      {"SetSpeed 2.5", true, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 2.5f); }},
      {"SetSpeed PAUSED", true, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 0.0f); }},
      {"SetSpeed 50000", true, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 50000.0f); }},
      {"SetSpeed 50001", false, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 50000.0f); }},
      {"SetSpeed -1", false, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 50000.0f); }},
      {"SetSpeed 1e30", false, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 50000.0f); }},
      {"SetSpeed nan", false, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 50000.0f); }},
      {"SetSpeed paused", true, [](ConsoleScreen& t) { EXPECT_FLOAT_EQ(t.Clock().GetSpeed(), 0.0f); }},
      {"SetDate 3 14 2004 9 30 15", true,
       [](ConsoleScreen& t) {
         // Only the date and the hour are checked; the minute and second given on the line are
         // not.
         EXPECT_EQ(t.Clock().month, 3);
         EXPECT_EQ(t.Clock().day, 14);
         EXPECT_EQ(t.Clock().year, 2004);
         EXPECT_EQ(t.Clock().hour, 9);
       }},
      {"SetDate 3 14 2004 9 30", false, nullptr},
      {"SetDate 13 1 2004 9 30 15", false, [](ConsoleScreen& t) { EXPECT_EQ(t.Clock().month, 3); }},
      {"SetDate 2 0 2004 9 30 15", false, [](ConsoleScreen& t) { EXPECT_EQ(t.Clock().day, 14); }},
      {"SetDate 2 30 2004 9 30 15", false, nullptr},
      {"SetDate 3 1 2107 9 30 15", false, [](ConsoleScreen& t) { EXPECT_EQ(t.Clock().year, 2004); }},
      {"GrantTL 3", true, [](ConsoleScreen& t) { EXPECT_TRUE(t.Buildings().technologyFlags[3]); }},
      {"RevokeTL 3", true, [](ConsoleScreen& t) { EXPECT_FALSE(t.Buildings().technologyFlags[3]); }},
      {"GrantTL ALL", true,
       [](ConsoleScreen& t) {
         EXPECT_TRUE(t.Buildings().technologyFlags[0]);
         EXPECT_FALSE(t.Buildings().technologyFlags[5]) << "ALL reads as level 0";
       }},
      {"GrantTL 16", false, nullptr},
      {"GrantTL 300", false, nullptr},
      {"RevokeTL 16", false, nullptr},
      {"SetTLTime 2 7", true, [](ConsoleScreen& t) { EXPECT_EQ(t.Buildings().typeWordGroups[2].number, 7u); }},
      {"SetTLTime 200 7", false, nullptr},
      {"TimeToChill off", true, [](ConsoleScreen& t) { EXPECT_EQ(t.Buildings().buildTimeMode, 0); }},
      {"TimeToChill on", true, [](ConsoleScreen& t) { EXPECT_EQ(t.Buildings().buildTimeMode, 1); }},
      {"NoAmbients TRUE", true, [](ConsoleScreen& t) { EXPECT_EQ(t.rig.Table().ambientManager->noAmbients, 1); }},
      {"RenderGUIText 256", true, nullptr},
      {"Show scnMap", true, [](ConsoleScreen& t) { EXPECT_TRUE(t.rig.Visible("scnMap")); }},
      {"Hide scnMap", true, [](ConsoleScreen& t) { EXPECT_FALSE(t.rig.Visible("scnMap")); }},
      {"Show scnNoSuchScene", true, nullptr},
      {"CodeRed", false, nullptr},
      {"Teleport", false, nullptr},
  };
  // Off the land screen, which holds the clock of a new game: the
  // console's speeds run at once.
  rig.Table().gamePlot->ResumeClock();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A command that ran closes the console, so it is shown again before every line.
    rig.Widget("scnConsole")->OnMessage(0, screens::kMsgShow, 0);
    // Kept so the check below can show that a refused line leaves the front of the history as it
    // was.
    const std::string newest = Console().History()[0];
    // The capture is scoped to one case, so Contains sees only this line's debug output.
    platform::ScopedDebugCapture capture;
    EXPECT_EQ(Type(c.line), c.done ? 0 : kNotHandled);
    // Every line, done or not, logs its own text in quotes followed by done or not done.
    EXPECT_TRUE(capture.Contains(std::string("[ActionConsole] \"") + c.line + (c.done ? "\" done" : "\" not done")))
        << capture.Text();
    EXPECT_EQ(Box()->GetText(), "") << "the line is emptied either way";
    EXPECT_EQ(rig.Visible("scnConsole"), !c.done) << "a command that ran closes the console";
    EXPECT_EQ(Console().History()[0], c.done ? c.line : newest);
    // Cases with a null check rely only on the status, the log line, the emptied box and the
    // history.
    if (c.check) c.check(*this);
  }
}

TEST_F(ConsoleScreen, ParticleNeedsTheGameCamera) {
  // No game manager, so no game camera to take the point from.
  cKV9_GameManager* manager = rig.Table().gameManager;
  // The manager is cleared only for this one call and restored at once, so the second check and
  // the fixture see it again.
  rig.Table().gameManager = nullptr;
  EXPECT_FALSE(Console().RunLine("Particle smoke", 0));
  rig.Table().gameManager = manager;
  // With the camera back, Particle is still refused when no name follows.
  EXPECT_FALSE(Console().RunLine("Particle", 0)) << "the name is required";
}

TEST_F(ConsoleScreen, EscapeEmptiesAndCloses) {
  rig.Widget("scnConsole")->OnMessage(0, screens::kMsgShow, 0);
  Box()->SetText("half typed", true);
  EXPECT_EQ(Key("ESC"), 0);
  EXPECT_EQ(Box()->GetText(), "");
  EXPECT_FALSE(rig.Visible("scnConsole"));
  // A key the console has no action for reports kNotHandled.
  EXPECT_EQ(Key("F1"), kNotHandled);
  // SetFocus reports kNotHandled, yet the next check expects the console's text box to hold the
  // focus afterward.
  EXPECT_EQ(Console().Execute(nullptr, 1, "SetFocus"), kNotHandled);
  EXPECT_EQ(rig.Gui().GetFocus(), rig.Widget("tbConsole"));
}

}  // namespace
}  // namespace ingame
