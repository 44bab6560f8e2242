// The game clock runs in every game a player loads or starts, whatever held
// it in the game left behind: the real program driven with the pointer and
// keys. A game is played, saved, then left while the land view, the
// contract screen, a dialog or nothing held the clock, by the game menu's
// LOAD, by QUIT and the main menu's LOAD GAME, or by QUIT and NEW GAME; a
// speed button or "]" then runs the clock. The program runs each case after
// the last, so every game after the first comes to a program that has
// played before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIStaticText.h"
#include "platform/Paths.h"
#include "platform/tests/ScratchDir.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/Simulation.h"

namespace frontend {
namespace {

// The player's save, written by the game the test plays, and a prepared
// save of the run tree.
constexpr const char* kPlayerSave = "clock";
constexpr const char* kPreparedSave = "lindholm";

// What holds the clock when the game is left.
enum class Held { kNothing, kLandView, kContractScreen, kDialog };
// How the game is left, and the next one begun.
enum class Leave { kGameMenuLoad, kQuitThenLoad, kQuitThenNewGame };

class ClockAfterLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(Folder());
    fs::create_directories(Kept());
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
    program.GameTable()->gameManager->SetSaveDirectory(saves.Root().string() + "/");
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->SaveGame(std::string(kPlayerSave) + ".kv9"), 0);
    fs::rename(Folder() / (std::string(kPlayerSave) + ".kv9"), Kept() / (std::string(kPlayerSave) + ".kv9"));
    const std::string prepared = std::string(kPreparedSave) + ".kv9";
    fs::copy_file(fs::path(RunTreeDir()) / "data" / "Save" / "Normal" / prepared, Kept() / prepared);
  }

  // The load screens list the saves of the folder; the saves the cases load
  // are kept beside it, and each case's save is the only one listed.
  std::filesystem::path Folder() const { return saves.Root() / "Normal"; }
  std::filesystem::path Kept() const { return saves.Root() / "kept"; }
  void ListOnly(const std::string& save) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove(entry.path());
    fs::copy_file(Kept() / (save + ".kv9"), Folder() / (save + ".kv9"));
    platform::ClearPathCache();
  }

  cSimulation_Clock& Clock() { return program.GameTable()->simulation->clock; }

  // The pointer to a point of `widget` (`right` and `down` interface units
  // from its top-left corner; negative: its middle), a click aimed at it
  // once the pointer has rested there a few frames, then frames. A click
  // that lands on anything else stops the script.
  ::testing::AssertionResult ClickOn(const std::string& widget, float right = -1.0f, float down = -1.0f) {
    int x = 0, y = 0;
    int box[4];
    if (right < 0.0f && program.WidgetPixelBox(widget, box)) {
      x = (box[0] + box[2]) / 2;
      y = (box[1] + box[3]) / 2;
    } else if (right < 0.0f || !program.PixelAt(widget, right, down, &x, &y)) {
      return ::testing::AssertionFailure() << widget << " is not on the screen";
    }
    const std::string script = "0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) +
                               "\n# click " + widget + ": the test's aim\n200 button down 0\n240 button up 0\n";
    if (!program.Play(script) || !program.RunFrames(24) || !program.ScriptFailure().empty())
      return ::testing::AssertionFailure() << "the click on " << widget << " failed: " << program.ScriptFailure();
    return ::testing::AssertionSuccess();
  }

  // A click on the list's line that names `save`.
  ::testing::AssertionResult ChooseSave(const std::string& listName, const std::string& save) {
    auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity(listName));
    if (!list) return ::testing::AssertionFailure() << "no " << listName;
    float box[4], line[4];
    for (GUIStaticText* shown : list->LineWidgets()) {
      if (shown->GetText() != save || !program.WidgetRect(list, box) || !program.WidgetRect(shown, line)) continue;
      if (::testing::AssertionResult clicked = ClickOn(listName, line[0] - box[0] + 0.3f, box[1] - (line[1] + line[3]) / 2);
          !clicked)
        return clicked;
      if (list->GetSelectedText() != save)
        return ::testing::AssertionFailure() << "the click chose \"" << list->GetSelectedText() << "\", not " << save;
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << listName << " does not show " << save;
  }

  ::testing::AssertionResult Key(const std::string& key) {
    if (!program.Play("0 key down " + key + "\n40 key up " + key + "\n") || !program.RunFrames(6))
      return ::testing::AssertionFailure() << key << " was not played";
    return ::testing::AssertionSuccess();
  }

  // The screen that holds the clock opened, the clock standing still.
  void Hold(Held held) {
    switch (held) {
      case Held::kNothing:
        ASSERT_TRUE(ClickOn("btnIGSpeedFast"));
        ASSERT_GT(Clock().GetSpeed(), 0.0f) << "the game does not run before it is left";
        return;
      case Held::kLandView:
        ASSERT_TRUE(ClickOn("btnIGPurchaseLand"));
        ASSERT_TRUE(program.Shown("scnPurchaseLand"));
        break;
      case Held::kContractScreen:
        ASSERT_TRUE(ClickOn("btnIGContracts"));
        ASSERT_TRUE(program.Shown("scnContractMenu"));
        break;
      case Held::kDialog:
        ASSERT_TRUE(ClickOn("btnIGGameDialog"));
        ASSERT_TRUE(ClickOn("btnGDMOptions"));
        ASSERT_TRUE(ClickOn("btnOSlowDown"));
        ASSERT_TRUE(program.Shown("scnIGEventsDlg"));
        break;
    }
    ASSERT_EQ(Clock().GetSpeed(), 0.0f) << "the screen does not hold the clock";
  }

  void LeaveBy(Leave leave, const std::string& save) {
    ASSERT_TRUE(ClickOn("btnIGGameDialog"));
    if (leave == Leave::kGameMenuLoad) {
      ASSERT_TRUE(ClickOn("btnGDMLoad"));
      ASSERT_TRUE(ChooseSave("lbLSaveGames", save));
      ASSERT_TRUE(ClickOn("btnLLoad"));
    } else {
      ASSERT_TRUE(ClickOn("btnGDMQuit"));
      ASSERT_TRUE(program.Shown("scnMainMenu")) << "QUIT did not end the game";
      if (leave == Leave::kQuitThenNewGame) {
        ASSERT_TRUE(StartGameOnBoughtLand(program, BoughtLand::kWholePlot));
      } else {
        ASSERT_TRUE(ClickOn("btnPMLoad"));
        ASSERT_TRUE(ChooseSave("lbLMSaveGames", save));
        ASSERT_TRUE(ClickOn("btnMMButton1"));
      }
    }
    for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.RunFrames(1));
    ASSERT_TRUE(program.WorldBuilt());
    ASSERT_TRUE(program.RunFrames(5));
  }

  ScratchDir saves;
  ProgramRig program;
};

TEST_F(ClockAfterLoad, ASpeedButtonRunsTheClockOfEveryGameLoadedOrStarted) {
  struct Case {
    const char* name;
    Held held;
    Leave leave;
    const char* save;  // the save loaded (none for a new game)
    bool key;          // "]" rather than the bar's fast button
  };
  const Case cases[] = {
      {"the land view open, then LOAD from the game menu", Held::kLandView, Leave::kGameMenuLoad, kPlayerSave, false},
      {"a load over a running game", Held::kNothing, Leave::kGameMenuLoad, kPreparedSave, true},
      {"the contract screen open, then LOAD from the game menu", Held::kContractScreen, Leave::kGameMenuLoad,
       kPlayerSave, false},
      {"QUIT from a running game, then LOAD GAME", Held::kNothing, Leave::kQuitThenLoad, kPlayerSave, false},
      {"QUIT with the land view open, then LOAD GAME", Held::kLandView, Leave::kQuitThenLoad, kPreparedSave, true},
      {"QUIT with the contract screen open, then LOAD GAME", Held::kContractScreen, Leave::kQuitThenLoad, kPlayerSave,
       false},
      {"QUIT with a dialog open, then LOAD GAME", Held::kDialog, Leave::kQuitThenLoad, kPreparedSave, false},
      {"QUIT with a dialog open, then a new game", Held::kDialog, Leave::kQuitThenNewGame, "", true},
      {"QUIT with the land view open, then a new game", Held::kLandView, Leave::kQuitThenNewGame, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Hold(c.held));
    if (c.leave != Leave::kQuitThenNewGame) ListOnly(c.save);
    ASSERT_NO_FATAL_FAILURE(LeaveBy(c.leave, c.save));
    // The loaded (or new) game stands in the playing view, no screen of the
    // game before left over it.
    ASSERT_TRUE(program.Shown("scnInGame"));
    EXPECT_FALSE(program.Shown("scnPurchaseLand"));
    EXPECT_FALSE(program.Shown("scnContractMenu"));
    EXPECT_FALSE(program.Shown("scnIGEventsDlg"));
    EXPECT_FALSE(program.GameTable()->gameManager->GetGameCamera()->fixedView);

    if (c.key) {
      ASSERT_TRUE(Key("RBRACKET"));
    } else {
      ASSERT_TRUE(ClickOn("btnIGSpeedFast"));
    }
    const float speed = c.key ? 1.0f : 60.0f;
    EXPECT_EQ(Clock().GetSpeed(), speed);
    const uint32_t before = Clock().totalSeconds;
    // Two seconds of the test clock.
    ASSERT_TRUE(program.RunFrames(120));
    EXPECT_GE(Clock().totalSeconds - before, static_cast<uint32_t>(speed)) << "the clock does not run";
    EXPECT_NE(Clock().GetTimeText(), "PAUSED");
  }
}

}  // namespace
}  // namespace frontend
