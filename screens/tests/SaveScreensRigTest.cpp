// The game menu, the save dialog, the two load screens and the in-game
// options in a new game on the in-game rig, with the saves in a scratch
// "Save\Normal\" written and read by the game's own save and load: each
// command against the widgets, the screens' fields and the files; a game
// saved, listed, previewed and loaded back; broken saves refused without
// touching the game; names that would leave the save folder refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "construction/BuildPlacement.h"
#include "construction/GamePlot.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/ActionFactory.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "game/KV9ConfigManager.h"
#include "game/KV9GameManager.h"
#include "game/KV9GamePlot.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/SaveGameFile.h"
#include "game/world/tests/WorldCore3D.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUITextBox.h"
#include "platform/DebugOutput.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/tests/ScratchDir.h"
#include "scene/AudioManager.h"
#include "screens/ActionIGLoadMenu.h"
#include "screens/ActionIGOptionsMenu.h"
#include "screens/ActionLoadMenu.h"
#include "screens/ActionSaveDialog.h"
#include "screens/PdaScreen.h"
#include "screens/SaveGameFiles.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/InGameRig.h"
#include "simulation/EventManager.h"
#include "simulation/EventRecord.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"
#include "simulation/tests/kit/KitRecorders.h"

namespace ingame {
namespace {

constexpr const char* kLocation = "Harrow Bay";
constexpr CoreStatus kNo = screens::kNotHandled;

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The offsets of the fifteen records of a well-formed save.
std::vector<size_t> RecordOffsets(const std::vector<uint8_t>& bytes) {
  std::vector<size_t> offsets;
  size_t at = 0;
  while (at + 4 <= bytes.size() && offsets.size() < kSaveRecordCount) {
    offsets.push_back(at);
    const uint32_t n = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t(bytes[at + 3]) << 24);
    at += 4 + n;
  }
  return offsets;
}

class SaveScreensRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.StartNewGame(kLocation)) << rig.Failure();
    rig.World().manager->SetSaveDirectory(saves.Root().string() + "/");
    std::filesystem::create_directories(Normal());
    platform::ClearPathCache();
    ASSERT_NE(rig.Table().statManager, nullptr);
  }

  std::filesystem::path Normal() { return saves.Root() / "Normal"; }
  cKV9_GlobalWrapper& T() { return rig.Table(); }

  // Runs the action as a widget binding would.
  CoreStatus Run(const char* action, const std::string& params, cEntity_Base* receiver = nullptr) {
    cAction_Base* a = T().actionFactory->GetAction(action);
    EXPECT_NE(a, nullptr) << action;
    if (!a) return status::Fail;
    const CoreStatus result = a->Execute(receiver, reinterpret_cast<uintptr_t>(receiver), params);
    T().actionFactory->ReleaseAction(a);
    return result;
  }

  void SetName(const char* box, const std::string& text) {
    auto* name = dynamic_cast<GUITextBox*>(rig.Widget(box));
    ASSERT_NE(name, nullptr);
    name->SetText(text, true);
  }

  std::vector<std::string> Lines(const char* list) {
    auto* box = dynamic_cast<GUIListBox*>(rig.Widget(list));
    std::vector<std::string> out;
    for (int32_t i = 0; box && i < box->GetLineCount(); ++i) out.push_back(box->GetLine(i));
    return out;
  }

  // Types `name` into the save dialog and presses SAVE.
  CoreStatus SaveAs(const std::string& name) {
    rig.Widget("scnSave")->OnMessage(0, screens::kMsgShow, 0);
    SetName("tbSSaveName", name);
    return Run("SaveDialog", "Save");
  }

  double& Cash() { return T().statManager->block.cash; }
  uint32_t Clock() { return GameClockOf(&T())->totalSeconds; }

  InGameRig rig;
  ScratchDir saves;
};

// Game menu.

TEST_F(SaveScreensRig, GameMenuCommandsTable) {
  auto* scene = rig.Widget("scnGameDialog");
  struct Case {
    const char* name;
    const char* command;
    CoreStatus result;
    const char* overText;  // null: not looked at
    bool openAfter;
  };
  const Case cases[] = {
      {"hover save, case ignored", "MouseOver save", kNo, "Save This Game", true},
      {"hover load", "MouseOver Load", kNo, "Load A Game", true},
      {"hover options", "MouseOver OPTIONS", kNo, "Change Options", true},
      {"hover quit", "MouseOver Quit", kNo, "Quit This Game", true},
      {"another word empties", "MouseOver Exit", kNo, "", true},
      {"a bare MouseOver empties", "MouseOver", kNo, "", true},
      {"show empties the text", "show", kNo, "", true},
      {"a key other than Escape", "HandleKeyPress A", kNo, nullptr, true},
      {"Escape with a modifier", "HandleKeyPress lctrl-ESC", kNo, nullptr, true},
      {"no key", "HandleKeyPress", kNo, nullptr, true},
      {"unknown word", "Resume", kNo, nullptr, true},
      {"empty text", "", kNo, nullptr, true},
      {"Escape closes", "HandleKeyPress ESC", status::Ok, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->OnMessage(0, screens::kMsgShow, 0);
    if (c.overText) Run("InGameDialog", "MouseOver Quit");
    EXPECT_EQ(Run("InGameDialog", c.command, scene), c.result);
    if (c.overText) EXPECT_EQ(rig.Text("sttGDMOverText"), c.overText);
    EXPECT_EQ(rig.Visible("scnGameDialog"), c.openAfter);
  }
}

TEST_F(SaveScreensRig, ShowingTheGameMenuEndsDemolishMode) {
  ASSERT_NE(T().gamePlot, nullptr);
  ASSERT_TRUE(T().gamePlot->Placement().EnterDemolishMode());
  rig.Widget("scnGameDialog")->OnMessage(0, screens::kMsgShow, 0);
  EXPECT_FALSE(T().gamePlot->Placement().LeaveDemolishMode()) << "already left";
}

TEST_F(SaveScreensRig, EndScenarioClearsTheGameAndShowsTheMainMenu) {
  Cash() = 12345;
  PdaScreen* pda = PdaScreen::GetInstance();
  ASSERT_NE(pda, nullptr);
  pda->PostMessage(pda->AddMessage("Left behind", "body"));
  EXPECT_EQ(Run("InGameDialog", "EndScenario"), kNo) << "does its work and still passes the event on";
  rig.Frames(2);
  EXPECT_TRUE(rig.Visible("scnMainMenu"));
  EXPECT_TRUE(pda->Inbox().empty()) << "the world clear reset the PDA";
  EXPECT_EQ(pda->NextMessageId(), PdaScreen::kFirstRunTimeId);
}

// The save dialog's preview is the game as it will be saved: the dialog
// opens before it lists the saves, and the frame it captures draws neither
// the dialog nor the game menu it was opened from.
TEST_F(SaveScreensRig, TheSavePreviewIsTakenWithoutTheDialog) {
  rig.Widget("scnGameDialog")->OnMessage(0, screens::kMsgShow, 0);
  rig.Frames(1);
  C3DModel* savePanel = rig.Widget("stcSBackground")->GetModel();
  C3DModel* menuPanel = rig.Widget("stcGDMBackground")->GetModel();
  C3DModel* bar = rig.Widget("stcIGBar")->GetModel();
  ASSERT_TRUE(savePanel && menuPanel && bar);
  rig.Renderer().draws.clear();
  rig.Widget("scnSave")->OnMessage(0, screens::kMsgShow, 0);
  bool drewBar = false, drewSave = false, drewMenu = false;
  for (const fake3d::DrawCall& call : rig.Renderer().draws) {
    drewBar = drewBar || call.resource == bar;
    drewSave = drewSave || call.resource == savePanel;
    drewMenu = drewMenu || call.resource == menuPanel;
  }
  EXPECT_TRUE(drewBar) << "the capture drew the game";
  EXPECT_FALSE(drewSave) << "the save dialog is not in its own preview";
  EXPECT_FALSE(drewMenu);
  EXPECT_TRUE(rig.Visible("scnSave")) << "and it is open once the picture is taken";
  EXPECT_FALSE(rig.Visible("scnGameDialog"));
}

// In-game options.

// The recording audio with the live volumes the options set.
class VolumeAudio : public simkit::RecordingAudio {
 public:
  using simkit::RecordingAudio::RecordingAudio;
  void SetMusicVolume(float volume) override { music = volume; }
  void SetSoundVolume(float volume) override { sound = volume; }
  float music = -1.0f;
  float sound = -1.0f;
};

TEST_F(SaveScreensRig, OptionsLoadDefaultsAndApplyWritesTheConfiguration) {
  ActionIGOptionsMenu* options = ActionIGOptionsMenu::GetInstance();
  ASSERT_NE(options, nullptr);
  options->configFile = saves.File("KV9.cfg");
  cCore_ConfigManager* kept = T().configManager;
  cKV9_ConfigManager empty;
  T().configManager = &empty;
  // The audio manager's live volumes, not only the stored settings.
  VolumeAudio audio{nullptr, kEntityType_Base};
  cEntity_AudioManager* keptAudio = T().audioManager;
  T().audioManager = &audio;
  ASSERT_EQ(Run("IGOptionsMenu", "LoadSettings"), status::Ok);
  auto* music = dynamic_cast<GUIScrollBar*>(rig.Widget("sbOMusicVolume"));
  auto* sound = dynamic_cast<GUIScrollBar*>(rig.Widget("sbOSoundVolume"));
  ASSERT_TRUE(music && sound);
  EXPECT_EQ(music->GetValue(), ActionIGOptionsMenu::kDefaultMusicVolume);
  EXPECT_EQ(sound->GetValue(), ActionIGOptionsMenu::kDefaultSoundVolume);
  EXPECT_FLOAT_EQ(audio.music, ActionIGOptionsMenu::kDefaultMusicVolume / 255.0f);
  EXPECT_FLOAT_EQ(audio.sound, ActionIGOptionsMenu::kDefaultSoundVolume / 255.0f);
  EXPECT_TRUE(rig.Checked("chkOHelp"));
  EXPECT_TRUE(rig.Checked("chkODayNight"));

  music->SetValue(200);
  sound->SetValue(0);
  ASSERT_EQ(Run("IGOptionsMenu", "ApplySettings"), status::Ok);
  int32_t value = -1;
  EXPECT_TRUE(empty.GetInt("App", "MusicVolume", value));
  EXPECT_EQ(value, 200);
  EXPECT_TRUE(empty.GetInt("App", "SoundVolume", value));
  EXPECT_EQ(value, 0);
  EXPECT_FLOAT_EQ(audio.music, 200 / 255.0f);
  EXPECT_FLOAT_EQ(audio.sound, 0.0f);
  T().audioManager = keptAudio;
  EXPECT_TRUE(std::filesystem::exists(options->configFile)) << "KV9.cfg written";
  T().configManager = kept;

  struct Case {
    const char* command;
    CoreStatus result;
  };
  for (const Case& c : {Case{"", kNo}, Case{"Accept", kNo}, Case{"loadsettings", status::Ok}}) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Run("IGOptionsMenu", c.command), c.result);
  }
}

// Save names and folders.

TEST(SaveNames, CleanSaveNameTable) {
  struct Case {
    const char* name;
    std::string typed;
    std::string cleaned;
  };
  const Case cases[] = {
      {"reserved characters dropped", "Big Hub: 1/2?", "BigHub12"},
      {"blanks and bars only", "  | |  ", ""},
      {"control characters dropped", std::string("a\tb\x7F" "c\x01", 6), "abc"},
      {"dots only refused", "..", ""},
      {"dots with a name kept", "v1.2", "v1.2"},
      {"backslash path", "..\\..\\evil", ".evil"},
      {"double dots in a name", "a..b", "a.b"},
      {"a trailing dot would meet the extension's", "g.", "g"},
      {"cut at the cap", std::string(100, 'x'), std::string(kMaxSaveNameBytes, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cleaned = savefiles::CleanSaveName(c.typed);
    EXPECT_EQ(cleaned, c.cleaned);
    if (!cleaned.empty()) EXPECT_TRUE(IsSafeSaveName(cleaned + ".kv9"));
  }
}

TEST(SaveNames, SafeNameAndFolderTable) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case names[] = {
      {"game.kv9", true},        {"../game.kv9", false}, {"a/b.kv9", false},
      {"a\\b.kv9", false},       {"c:.kv9", false},      {"", false},
      {std::string("a\nb"), false}, {std::string(kMaxSaveNameBytes, 'x') + ".kv9", true},
      {std::string(kMaxSaveNameBytes + 1, 'x') + ".kv9", false},
  };
  for (const Case& c : names) EXPECT_EQ(IsSafeSaveName(c.name), c.safe) << c.name;
  const Case folders[] = {{"Normal", true}, {"My_Saves-2", true}, {"..", false}, {"a/b", false},
                          {"a\\b", false},  {"", false},          {"a b", false}};
  for (const Case& c : folders) EXPECT_EQ(savefiles::IsSafeFolderWord(c.name), c.safe) << c.name;
}

// One SAVE saves under the cleaned name, cut to the longest save name, and
// the box and the list then show the name the file got; a name that
// cleans to an existing save's asks first and writes nothing until YES.
TEST_F(SaveScreensRig, OneSaveWritesTheCleanedNameAndTheBoxAndListShowIt) {
  ASSERT_EQ(SaveAs("Existing"), status::Ok);
  const std::vector<uint8_t> existing = ReadAll(Normal() / "Existing.kv9");
  const std::string longName =
      "A" + std::string(59, 'b') + "Cdef" + std::string(56, 'g');  // 120 characters, the cut ends at "Cdef"
  struct Case {
    const char* name;
    std::string typed;
    std::string shown;
    bool asks;  // the overwrite question first
  } cases[] = {
      {"reserved characters", "My/Hub:1?", "MyHub1", false},
      {"blanks", "Two  Blanks", "TwoBlanks", false},
      {"dots", "v1..2.", "v1.2", false},
      {"clean", "Clean-Name_2", "Clean-Name_2", false},
      {"120 characters typed", longName, longName.substr(0, kMaxSaveNameBytes), false},
      {"cleans to an existing save", "Exist ing", "Existing", true},
  };
  ASSERT_EQ(cases[4].shown.substr(kMaxSaveNameBytes - 4), "Cdef");
  auto* box = dynamic_cast<GUITextBox*>(rig.Widget("tbSSaveName"));
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbSSaveGames"));
  ASSERT_TRUE(box && list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = Normal() / (c.shown + ".kv9");
    rig.Widget("scnSave")->OnMessage(0, screens::kMsgShow, 0);
    SetName("tbSSaveName", c.typed);
    // Typed: the caret at the end, the view scrolled to it.
    box->SetCaretPosition(static_cast<int32_t>(c.typed.size()));
    box->Refresh();
    const CoreStatus saved = Run("SaveDialog", "Save");
    EXPECT_EQ(rig.Text("tbSSaveName"), c.shown);
    EXPECT_FALSE(box->GetShownText().empty()) << "the box showed none of the name";
    EXPECT_EQ(c.shown.substr(c.shown.size() - box->GetShownText().size()), box->GetShownText())
        << "the box shows the name up to the caret at its end";
    if (c.asks) {
      EXPECT_EQ(saved, kNo);
      EXPECT_TRUE(rig.Visible("scnOverwriteDialog"));
      EXPECT_EQ(ReadAll(file), existing) << "written before the answer";
      Cash() += 1;
      ASSERT_EQ(Run("SaveDialog", "SaveFile"), status::Ok) << "the answer yes";
      rig.Widget("scnOverwriteDialog")->OnMessage(0, screens::kMsgHide, 0);
      EXPECT_NE(ReadAll(file), existing);
    } else {
      EXPECT_EQ(saved, status::Ok) << "saved at the first SAVE";
      EXPECT_FALSE(rig.Visible("scnOverwriteDialog"));
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(rig.Visible("scnSave"));
    EXPECT_EQ(rig.Text("tbSSaveName"), c.shown);
    const std::vector<std::string> lines = Lines("lbSSaveGames");
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.shown), lines.end()) << "the list names the save";
    EXPECT_EQ(list->GetSelectedText(), c.shown);
  }
}

// Listing.

TEST_F(SaveScreensRig, ListingIsByteWiseSkipsDirectoriesAndKeepsTheCurrentDirectory) {
  for (const char* name : {"alpha.kv9", "Zulu.kv9", "Beta.kv9", "2nd.kv9", "Upper.KV9", "notes.txt"})
    WriteAll(Normal() / name, {1, 2, 3});
  std::filesystem::create_directories(Normal() / "old.kv9");
  platform::ClearPathCache();
  const auto before = std::filesystem::current_path();
  ASSERT_EQ(Run("IGLoadMenu", "LoadSaveGames|lbLSaveGames"), status::Ok);
  EXPECT_EQ(Lines("lbLSaveGames"), (std::vector<std::string>{"2nd", "Beta", "Upper", "Zulu", "alpha"}));
  EXPECT_EQ(std::filesystem::current_path(), before);
  // The first line is chosen; its broken header shows the default preview
  // and leaves nothing to load.
  ActionIGLoadMenu* load = ActionIGLoadMenu::GetInstance();
  EXPECT_EQ(rig.Text("stLSaveName"), "2nd");
  EXPECT_FALSE(load->validSave);
  EXPECT_EQ(load->gameFile, "");
  EXPECT_TRUE(*rig.Widget("stcLScreenshot")->IsVisiblePtr());

  for (const auto& entry : std::filesystem::directory_iterator(Normal())) std::filesystem::remove_all(entry.path());
  platform::ClearPathCache();
  EXPECT_EQ(Run("IGLoadMenu", "LoadSaveGames|lbLSaveGames"), kNo) << "an empty folder";
  EXPECT_TRUE(Lines("lbLSaveGames").empty());
  EXPECT_FALSE(*rig.Widget("stcLScreenshot")->IsVisiblePtr());
}

// Round trip.

TEST_F(SaveScreensRig, SavedListedPreviewedAndLoadedBackAsItWas) {
  PdaScreen* pda = PdaScreen::GetInstance();
  ASSERT_NE(pda, nullptr);
  pda->PostMessage(pda->AddMessage("First notice", "first body"));
  pda->PostMessage(11);
  pda->PostMessage(pda->AddMessage("Second notice", "second body"));
  Cash() = 777777;
  rig.Frames(3);
  const uint32_t savedClock = Clock();
  const double savedCash = Cash();

  // The name loses its blanks and "/": saved under the cleaned name.
  ASSERT_EQ(SaveAs("Round Trip / One"), status::Ok);
  EXPECT_EQ(rig.Text("tbSSaveName"), "RoundTripOne");
  const auto file = Normal() / "RoundTripOne.kv9";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(rig.Visible("scnSave")) << "hidden for the picture";
  const std::vector<uint8_t> saved = ReadAll(file);

  // Saving again under that name asks first and writes nothing.
  EXPECT_EQ(SaveAs("RoundTripOne"), kNo);
  EXPECT_TRUE(rig.Visible("scnOverwriteDialog"));
  EXPECT_EQ(ReadAll(file), saved);
  Cash() = 888888;
  EXPECT_EQ(Run("SaveDialog", "SaveFile"), status::Ok) << "the answer yes";
  EXPECT_NE(ReadAll(file), saved);
  Cash() = savedCash;
  EXPECT_EQ(SaveAs("RoundTripOne"), kNo);
  ASSERT_EQ(Run("SaveDialog", "SaveFile"), status::Ok);

  // The game moves on; then the save comes back.
  Cash() = 1;
  pda->PostMessage(pda->AddMessage("After the save", "x"));
  rig.Frames(30);
  ASSERT_EQ(Run("IGLoadMenu", "LoadSaveGames|lbLSaveGames"), status::Ok);
  EXPECT_EQ(Lines("lbLSaveGames"), std::vector<std::string>{"RoundTripOne"});
  ASSERT_EQ(Run("IGLoadMenu", "SetGameFile|RoundTripOne"), status::Ok);
  ActionIGLoadMenu* load = ActionIGLoadMenu::GetInstance();
  EXPECT_TRUE(load->validSave);
  EXPECT_EQ(load->gameFile, "RoundTripOne.kv9");
  ASSERT_EQ(Run("IGLoadMenu", "LoadScenario"), status::Ok);
  rig.Frames(1);
  EXPECT_DOUBLE_EQ(Cash(), savedCash);
  EXPECT_NEAR(static_cast<double>(Clock()), static_cast<double>(savedClock), 60.0);
  ASSERT_EQ(pda->Inbox().size(), 3u);
  EXPECT_EQ(pda->Inbox()[0].id, 1000u) << "run-time ids renumbered from 1000";
  EXPECT_EQ(pda->Inbox()[1].id, 11u);
  EXPECT_EQ(pda->Inbox()[2].id, 1001u);
  EXPECT_EQ(Lines("lbPDASubjects"),
            (std::vector<std::string>{"Second notice", "Airline contract negotiations complete", "First notice"}));
}

TEST_F(SaveScreensRig, SaveDialogCommandsTable) {
  ASSERT_EQ(SaveAs("Existing"), status::Ok);
  ASSERT_EQ(Run("SaveDialog", "LoadSaveGames lbSSaveGames"), status::Ok);
  EXPECT_FALSE(rig.Visible("scnGameDialog"));
  std::string date;
  GameClockOf(&T())->GetShortDateText(date);
  EXPECT_EQ(rig.Text("tbSSaveName"), date) << "outside a campaign the date alone";
  EXPECT_FALSE(rig.Enabled("btnSDelete")) << "nothing selected";
  ActionSaveDialog* dialog = ActionSaveDialog::GetInstance();
  struct Case {
    const char* name;
    const char* command;
    CoreStatus result;
  };
  const Case cases[] = {
      {"word then bar is no command", "LoadSaveGames|lbSSaveGames", kNo},
      {"missing list", "LoadSaveGames lbNothing", kNo},
      {"show does nothing", "Show", kNo},
      {"handle update", "HandleUpdate", kNo},
      {"unknown", "Quit", kNo},
      {"empty", "", kNo},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("SaveDialog", c.command), c.result) << c.name;

  // A name that cleans to nothing saves nothing and asks nothing; the box
  // shows what is left of it: nothing.
  SetName("tbSSaveName", " | ");
  EXPECT_EQ(Run("SaveDialog", "Save"), kNo);
  EXPECT_FALSE(rig.Visible("scnOverwriteDialog"));
  EXPECT_EQ(rig.Text("tbSSaveName"), "");
  EXPECT_EQ(Run("SaveDialog", "Save"), kNo);

  // "SaveFile" before any "Save" has no name: refused, nothing written.
  dialog->Reset();
  EXPECT_EQ(Run("SaveDialog", "SaveFile"), kNo);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Normal()), {}), 1);

  // Choosing the listed save selects it in the box; delete follows the box.
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbSSaveGames"));
  list->SetSelection(0);
  ASSERT_EQ(Run("SaveDialog", "SetGameFile Existing"), status::Ok);
  EXPECT_EQ(dialog->gameFile, "Existing.kv9");
  Run("SaveDialog", "HandleUpdate");
  EXPECT_TRUE(rig.Enabled("btnSDelete"));
  SetName("tbSSaveName", "Other");
  Run("SaveDialog", "HandleUpdate");
  EXPECT_FALSE(rig.Enabled("btnSDelete")) << "the box no longer names the selected line";
  EXPECT_EQ(Run("SaveDialog", "DeleteScenario"), kNo);
  EXPECT_TRUE(std::filesystem::exists(Normal() / "Existing.kv9")) << "no save Other to delete";
  EXPECT_EQ(Lines("lbSSaveGames"), std::vector<std::string>{"Existing"}) << "a failed delete keeps its line";
  SetName("tbSSaveName", "Existing");
  Run("SaveDialog", "HandleUpdate");
  ASSERT_TRUE(rig.Enabled("btnSDelete"));
  // The button's binding stops at the delete's unhandled answer, so the
  // delete itself switches the button off once nothing is left to delete.
  EXPECT_EQ(Run("SaveDialog", "DeleteScenario"), kNo);
  EXPECT_FALSE(std::filesystem::exists(Normal() / "Existing.kv9"));
  EXPECT_TRUE(Lines("lbSSaveGames").empty());
  EXPECT_FALSE(rig.Enabled("btnSDelete")) << "nothing left to delete";
  EXPECT_FALSE(*rig.Widget("stcSScreenshot")->IsVisiblePtr());
}

TEST_F(SaveScreensRig, AFailedSaveShowsTheDialogAgain) {
  // A folder where the save would go makes the write fail.
  std::filesystem::create_directories(Normal() / "Blocked.kv9" / "inside");
  platform::ClearPathCache();
  rig.Widget("scnSave")->OnMessage(0, screens::kMsgShow, 0);
  SetName("tbSSaveName", "Blocked");
  ActionSaveDialog::GetInstance()->saveName = "Blocked.kv9";
  EXPECT_EQ(Run("SaveDialog", "SaveFile"), kNo);
  EXPECT_TRUE(rig.Visible("scnSave"));
}

// Broken saves: the default preview where the header fails, a load refused
// before anything is cleared, files unchanged.

// The audio manager's full stop, which a load makes once it clears the game.
class WatchedAudio : public simkit::RecordingAudio {
 public:
  using simkit::RecordingAudio::RecordingAudio;
  void StopAllSounds() override { calls.push_back("stop all"); }
};

// The save with record `number` (1-15) cut to its first `keep` bytes.
std::vector<uint8_t> WithRecordCut(const std::vector<uint8_t>& good, const std::vector<size_t>& at, int number,
                                   uint32_t keep) {
  const size_t start = at[static_cast<size_t>(number - 1)];
  const uint32_t n = good[start] | (good[start + 1] << 8) | (good[start + 2] << 16) | (uint32_t(good[start + 3]) << 24);
  std::vector<uint8_t> b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(start));
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(keep >> (8 * k)));
  b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(start + 4),
           good.begin() + static_cast<std::ptrdiff_t>(start + 4 + keep));
  b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(start + 4 + n), good.end());
  return b;
}

TEST_F(SaveScreensRig, CorruptSavesAreRefusedAndTheGameIsUntouched) {
  // Land, a road, a taxiway and an event a year ahead: every manager then
  // writes a record of its own, so each can be cut.
  cKV9_GamePlot* plot = rig.Plot();
  ASSERT_NE(plot, nullptr);
  Cash() = 1e9;
  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(9, 9);
  plot->PurchaseSelection();
  ASSERT_TRUE(plot->CommitTransactions());
  ASSERT_TRUE(T().roadManager->PlaceRoad(2, 0, 1, 6));
  T().roadManager->FinishRoadPlacement();
  ASSERT_TRUE(T().taxiwayManager->AddTaxiway(5, 2, 3, 2));
  EventRecord ahead;
  ahead.kind = kEvent_Blizzard;
  ahead.year = static_cast<uint16_t>(GameClockOf(&T())->year + 1);
  T().eventManager->ScheduleEvent(ahead);
  rig.Frames(2);
  ASSERT_EQ(SaveAs("Good"), status::Ok);
  const std::vector<uint8_t> good = ReadAll(Normal() / "Good.kv9");
  const std::vector<size_t> at = RecordOffsets(good);
  ASSERT_EQ(at.size(), static_cast<size_t>(kSaveRecordCount));
  ASSERT_TRUE(savefiles::SaveChecksOut(&T(), "Normal\\", "Good.kv9")) << "the uncut save loads";
  std::vector<uint8_t> defaultPreview;
  ASSERT_TRUE(platform::ReadFileBytes(RunTreeData() + savefiles::kDefaultPreview, savefiles::kMaxPreviewBytes,
                                      &defaultPreview, nullptr));

  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    bool headerOk;  // the preview's header check
  };
  std::vector<Case> cases;
  {
    auto b = good;
    b[4] = 'X';
    cases.push_back({"bad header", b, false});
  }
  {
    auto b = good;
    b.resize(at[1] + 4 + 10);
    cases.push_back({"preview past the end", b, false});
  }
  {
    std::vector<uint8_t> b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at[1]));
    const uint32_t big = static_cast<uint32_t>(savefiles::kMaxPreviewBytes) + 4;
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(big >> (8 * k)));
    b.insert(b.end(), big, 0);
    b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(at[2]), good.end());
    cases.push_back({"preview over the cap", b, true});
  }
  // Each record cut by one byte: the scenario record, then the managers'
  // records in file order, each read by its own manager's check.
  const char* const kRecordNames[kSaveRecordCount + 1] = {
      "",          "header",    "preview",  "scenario", "statistics", "clock",   "airport", "plot",
      "path graph", "roads",    "buildings", "taxiways", "contracts", "ambient", "weather", "events"};
  for (int number = kSaveRecordScenario; number <= kSaveRecordCount; ++number) {
    const size_t start = at[static_cast<size_t>(number - 1)];
    const uint32_t n = good[start] | (good[start + 1] << 8) | (good[start + 2] << 16) | (uint32_t(good[start + 3]) << 24);
    ASSERT_GT(n, 0u) << "the " << kRecordNames[number] << " record is empty: nothing to cut";
    // The header check reads no further than the location's name: the
    // stored preview still shows.
    cases.push_back({std::string(kRecordNames[number]) + " record cut by one byte",
                     WithRecordCut(good, at, number, n - 1), true});
  }
  {
    auto b = good;
    b.push_back(0);
    cases.push_back({"trailing bytes", b, true});
  }
  {
    // The scenario record's location name: its first letter changed.
    auto b = good;
    const size_t start = at[2] + 4;
    for (size_t i = start; i + 10 < at[3]; ++i) {
      if (std::string(b.begin() + i, b.begin() + i + 6) == std::string(kLocation).substr(0, 6)) {
        b[i] = 'Q';
        break;
      }
    }
    cases.push_back({"unknown location", b, false});
  }

  PdaScreen* pda = PdaScreen::GetInstance();
  pda->PostMessage(pda->AddMessage("Keep me", "x"));
  Cash() = 4242;
  const uint32_t clock = Clock();
  const size_t roads = T().roadManager->GetSections().size();
  const size_t taxiways = T().taxiwayManager->GetSections(cEntity_TaxiwayManager::kTaxiway).size();
  ASSERT_GT(roads, 0u);
  ASSERT_GT(taxiways, 0u);
  WatchedAudio audio{nullptr, kEntityType_Base};
  cEntity_AudioManager* kept = T().audioManager;
  T().audioManager = &audio;
  const auto cwd = std::filesystem::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(Normal() / "Broken.kv9", c.bytes);
    platform::ClearPathCache();
    std::vector<uint8_t> preview;
    bool headerOk = !c.headerOk;
    const auto kind = savefiles::ReadPreview(&T(), "Normal\\", "Broken.kv9", &preview, &headerOk);
    EXPECT_EQ(headerOk, c.headerOk);
    if (!c.headerOk || c.name == "preview over the cap") {
      EXPECT_EQ(kind, savefiles::PreviewKind::kDefault);
      EXPECT_EQ(preview, defaultPreview);
    }
    EXPECT_FALSE(savefiles::SaveChecksOut(&T(), "Normal\\", "Broken.kv9"));
    Run("IGLoadMenu", "SetGameFile|Broken");
    EXPECT_EQ(rig.Text("stLSaveName"), "Broken");
    EXPECT_EQ(Run("IGLoadMenu", "LoadScenario"), kNo);
    EXPECT_EQ(Run("LoadMenu", "SetGameFile|Broken"), status::Ok);
    EXPECT_EQ(Run("LoadMenu", "LoadScenario"), kNo);
    EXPECT_DOUBLE_EQ(Cash(), 4242) << "the game was not cleared";
    EXPECT_EQ(Clock(), clock);
    EXPECT_EQ(T().roadManager->GetSections().size(), roads);
    EXPECT_EQ(T().taxiwayManager->GetSections(cEntity_TaxiwayManager::kTaxiway).size(), taxiways);
    EXPECT_EQ(pda->Inbox().size(), 1u);
    EXPECT_EQ(ReadAll(Normal() / "Broken.kv9"), c.bytes);
    EXPECT_EQ(std::filesystem::current_path(), cwd);
  }
  EXPECT_EQ(std::count(audio.calls.begin(), audio.calls.end(), "stop all"), 0) << "the sounds were left on";
  T().audioManager = kept;
  // A directory named like a save is neither listed, previewed nor loaded.
  std::filesystem::remove(Normal() / "Broken.kv9");
  std::filesystem::create_directories(Normal() / "x.kv9");
  platform::ClearPathCache();
  std::vector<uint8_t> preview;
  bool headerOk = true;
  EXPECT_EQ(savefiles::ReadPreview(&T(), "Normal\\", "x.kv9", &preview, &headerOk), savefiles::PreviewKind::kDefault);
  EXPECT_FALSE(headerOk);
  EXPECT_FALSE(savefiles::SaveChecksOut(&T(), "Normal\\", "x.kv9"));
  EXPECT_EQ(Run("LoadMenu", "SetGameFile|x"), status::Ok);
  EXPECT_EQ(Run("LoadMenu", "LoadScenario"), kNo);
  EXPECT_DOUBLE_EQ(Cash(), 4242);
  Run("IGLoadMenu", "LoadSaveGames|lbLSaveGames");
  EXPECT_EQ(Lines("lbLSaveGames"), std::vector<std::string>{"Good"});
  EXPECT_EQ(std::filesystem::current_path(), cwd);
}

// A refused load, from the game menu's LOAD and from the main menu's LOAD
// GAME: the message dialog says why in the player's words; the running game
// (or the front end), the list and its chosen line stay as they were.
TEST_F(SaveScreensRig, ARefusedLoadSaysWhyAndLeavesTheGameAndTheListAsTheyWere) {
  Cash() = 5150;
  ASSERT_EQ(SaveAs("Good"), status::Ok);
  const std::vector<uint8_t> good = ReadAll(Normal() / "Good.kv9");
  std::vector<uint8_t> unknownPlace = good;
  const std::string place(kLocation);
  const auto found = std::search(unknownPlace.begin(), unknownPlace.end(), place.begin(), place.end());
  ASSERT_NE(found, unknownPlace.end());
  *found = 'Q';
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)),
       "THE SAVED GAME IS INCOMPLETE OR DAMAGED"},
      {"not a save", {'h', 'e', 'l', 'l', 'o', '\n'}, "THIS FILE IS NOT A SAVED GAME"},
      {"an empty file", {}, "THIS FILE IS NOT A SAVED GAME"},
      {"its location unknown", unknownPlace, "THE GAME'S LOCATION IS NOT INSTALLED"},
  };
  struct Screen {
    const char* action;
    const char* scene;
    const char* list;
  };
  const Screen screens[] = {{"IGLoadMenu", "scnIGLoad", "lbLSaveGames"}, {"LoadMenu", "scnLoadMenu", "lbLMSaveGames"}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.action);
    const bool inGame = std::string(screen.action) == "IGLoadMenu";
    if (!inGame) {
      Run("InGameDialog", "EndScenario");
      rig.Frames(2);
      ASSERT_TRUE(rig.Visible("scnMainMenu"));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      WriteAll(Normal() / "Refused.kv9", c.bytes);
      platform::ClearPathCache();
      // The dialog opened as the player opens it, the save chosen in the list.
      if (inGame) rig.Widget(screen.scene)->OnMessage(0, screens::kMsgShow, 0);
      else Run("MainMenu", "ClickButtonLoad");
      ASSERT_TRUE(rig.Visible(screen.scene));
      auto* list = dynamic_cast<GUIListBox*>(rig.Widget(screen.list));
      ASSERT_NE(list, nullptr);
      list->SetSelection(list->FindLine("Refused"));
      ASSERT_EQ(Run(screen.action, "SetGameFile|Refused"), status::Ok);
      const std::vector<std::string> lines = Lines(screen.list);
      const uint32_t clock = inGame ? Clock() : 0;
      // LOAD, or the main menu's ACCEPT.
      if (inGame) EXPECT_EQ(Run(screen.action, "LoadScenario"), kNo);
      else Run("MainMenu", "ClickButton1");
      EXPECT_TRUE(rig.Visible("scnLoadRefusedDialog")) << "the refusal is shown";
      EXPECT_EQ(rig.Text("sttLRDReason"), c.reason);
      EXPECT_TRUE(rig.Visible(screen.scene)) << "the list stays open";
      EXPECT_EQ(Lines(screen.list), lines);
      EXPECT_EQ(list->GetSelectedText(), "Refused");
      if (inGame) {
        EXPECT_EQ(rig.Text("stLSaveName"), "Refused");
        EXPECT_DOUBLE_EQ(Cash(), 5150) << "the running game stays";
        EXPECT_EQ(Clock(), clock);
        EXPECT_TRUE(rig.Visible("scnInGame"));
      } else {
        EXPECT_TRUE(rig.Visible("scnMainMenu"));
        EXPECT_EQ(rig.Gui().FindEntity("scnInGame"), nullptr) << "no game was started";
      }
      EXPECT_EQ(ReadAll(Normal() / "Refused.kv9"), c.bytes);
      // OK closes the message, over the list it was shown on.
      rig.Widget("scnLoadRefusedDialog")->OnMessage(0, screens::kMsgHide, 0);
      EXPECT_TRUE(rig.Visible(screen.scene));
    }
  }
}

// Names from events never leave the save folder.

TEST_F(SaveScreensRig, NamesThatWouldLeaveTheSaveFolderAreRefused) {
  ASSERT_EQ(SaveAs("Good"), status::Ok);
  // A file beside the save folder that a path escape would reach.
  WriteAll(saves.Root() / "victim.kv9", {1, 2, 3});
  std::filesystem::create_directories(saves.Root() / "Other");
  WriteAll(saves.Root() / "Other" / "elsewhere.kv9", {1});
  platform::ClearPathCache();
  struct Case {
    const char* name;
    const char* action;
    const char* command;
    const char* box;  // name box text set first, or null
  };
  const Case cases[] = {
      {"load menu folder ..", "LoadMenu", "SetGameType ..|lbLMSaveGames", nullptr},
      {"load menu folder with a slash", "LoadMenu", "SetGameType a/b|lbLMSaveGames", nullptr},
      {"in-game folder ..", "IGLoadMenu", "SetGameType ..|lbLSaveGames", nullptr},
      {"delete through the box", "IGLoadMenu", "DeleteScenario", "../victim"},
      {"delete through the save box", "SaveDialog", "DeleteScenario", "../victim"},
      {"delete a backslash path", "SaveDialog", "DeleteScenario", "..\\victim"},
      {"delete an absolute path", "SaveDialog", "DeleteScenario", "/tmp/victim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.box) SetName(std::string(c.action) == "SaveDialog" ? "tbSSaveName" : "stLSaveName", c.box);
    EXPECT_EQ(Run(c.action, c.command), kNo);
    EXPECT_TRUE(std::filesystem::exists(saves.Root() / "victim.kv9"));
    EXPECT_TRUE(std::filesystem::exists(Normal() / "Good.kv9"));
  }
  // A preview of an escaping name reads nothing of the game's own.
  ActionIGLoadMenu* load = ActionIGLoadMenu::GetInstance();
  Run("IGLoadMenu", "SetGameFile|../victim");
  EXPECT_FALSE(load->validSave);
  EXPECT_EQ(load->gameFile, "");
  // Another folder lists, but nothing is loaded from it.
  ASSERT_EQ(Run("IGLoadMenu", "SetGameType Other|lbLSaveGames"), status::Ok);
  EXPECT_EQ(Lines("lbLSaveGames"), std::vector<std::string>{"elsewhere"});
  EXPECT_EQ(Run("IGLoadMenu", "LoadScenario"), kNo);
}

TEST_F(SaveScreensRig, InGameLoadDialogTable) {
  ASSERT_EQ(SaveAs("Alpha"), status::Ok);
  ASSERT_EQ(SaveAs("Beta"), status::Ok);
  ASSERT_EQ(Run("IGLoadMenu", "LoadSaveGames|lbLSaveGames"), status::Ok);
  EXPECT_EQ(rig.Text("stLSaveName"), "Alpha");
  EXPECT_TRUE(rig.Enabled("btnLLoad"));
  EXPECT_TRUE(rig.Enabled("btnLDelete"));
  SetName("stLSaveName", "Gamma");
  EXPECT_EQ(Run("IGLoadMenu", "HandleUpdate"), kNo);
  EXPECT_FALSE(rig.Enabled("btnLLoad")) << "the box differs from the selected line";
  EXPECT_FALSE(rig.Enabled("btnLDelete"));
  // Another list is filled, the buttons stay.
  EXPECT_EQ(Run("IGLoadMenu", "LoadSaveGames|lbSSaveGames"), status::Ok);
  EXPECT_EQ(Lines("lbSSaveGames"), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_FALSE(rig.Enabled("btnLLoad"));
  // Delete the box's save: the list keeps the other, which is then shown.
  ASSERT_EQ(Run("IGLoadMenu", "LoadSaveGames|lbLSaveGames"), status::Ok);
  SetName("stLSaveName", "Alpha");
  EXPECT_EQ(Run("IGLoadMenu", "DeleteScenario"), kNo);
  EXPECT_FALSE(std::filesystem::exists(Normal() / "Alpha.kv9"));
  EXPECT_EQ(Lines("lbLSaveGames"), std::vector<std::string>{"Beta"});
  EXPECT_EQ(rig.Text("stLSaveName"), "Beta");
  SetName("stLSaveName", "");
  EXPECT_EQ(Run("IGLoadMenu", "DeleteScenario"), kNo);
  EXPECT_TRUE(std::filesystem::exists(Normal() / "Beta.kv9")) << "an empty box deletes nothing";
  for (const char* command : {"", "Open", "LoadSaveGames|", "SetGameType"})
    EXPECT_EQ(Run("IGLoadMenu", command), kNo) << command;
}

// Both load screens delete alike; the front end's menu reports a delete as
// done, the in-game dialog's event is never handled. Either way the buttons
// follow what is left: with the last save gone nothing can be loaded or
// deleted.
TEST_F(SaveScreensRig, DeletingTheLastSaveLeavesTheButtonsOff) {
  struct Case {
    const char* screen;
    const char* list;
    const char* name;  // the box that names the save to delete; null: the selected line
    std::vector<const char*> buttons;
    CoreStatus deleted;
  };
  // The in-game dialog first: the front end's menu is reached by ending the
  // game.
  const Case cases[] = {
      {"IGLoadMenu", "lbLSaveGames", "stLSaveName", {"btnLLoad", "btnLDelete"}, kNo},
      {"LoadMenu", "lbLMSaveGames", nullptr, {"btnLMDelete"}, status::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_EQ(SaveAs("Only"), status::Ok);
    if (std::string(c.screen) == "LoadMenu") {
      Run("InGameDialog", "EndScenario");
      rig.Frames(2);
      ASSERT_TRUE(rig.Visible("scnMainMenu"));
    }
    ASSERT_EQ(Run(c.screen, std::string("LoadSaveGames|") + c.list), status::Ok);
    for (const char* button : c.buttons) ASSERT_TRUE(rig.Enabled(button)) << button;
    if (c.name) ASSERT_EQ(rig.Text(c.name), "Only");
    EXPECT_EQ(Run(c.screen, "DeleteScenario"), c.deleted);
    EXPECT_FALSE(std::filesystem::exists(Normal() / "Only.kv9"));
    EXPECT_TRUE(Lines(c.list).empty());
    for (const char* button : c.buttons) EXPECT_FALSE(rig.Enabled(button)) << button;
    // Nothing selected: the front end's delete is not done.
    if (!c.name) EXPECT_EQ(Run(c.screen, "DeleteScenario"), kNo);
  }
}

// The in-game DELETE button as the player presses it: its binding stops
// at the delete's unhandled answer, and the buttons are still switched off.
TEST_F(SaveScreensRig, InGameDeleteButtonOnTheLastSaveSwitchesTheButtonsOff) {
  ASSERT_EQ(SaveAs("Only"), status::Ok);
  rig.Widget("scnSave")->OnMessage(0, screens::kMsgHide, 0);
  rig.Widget("scnIGLoad")->OnMessage(0, screens::kMsgShow, 0);
  rig.Frames(1);
  ASSERT_TRUE(rig.Visible("scnIGLoad"));
  ASSERT_TRUE(rig.Enabled("btnLDelete"));
  ASSERT_TRUE(rig.ClickWidget("btnLDelete"));
  rig.Frames(1);
  EXPECT_FALSE(std::filesystem::exists(Normal() / "Only.kv9"));
  EXPECT_EQ(rig.Text("stLSaveName"), "");
  EXPECT_FALSE(rig.Enabled("btnLDelete"));
  EXPECT_FALSE(rig.Enabled("btnLLoad"));
}

// The front end's load menu, reached after the game is ended.
TEST_F(SaveScreensRig, LoadMenuListsDeletesAndLoadsFromTheMainMenu) {
  Cash() = 31337;
  for (const char* name : {"Bravo", "Alpha", "Charlie"}) ASSERT_EQ(SaveAs(name), status::Ok);
  std::vector<uint8_t> bytes = ReadAll(Normal() / "Alpha.kv9");
  bytes.push_back(7);
  WriteAll(Normal() / "Trailing.kv9", bytes);
  bytes[4] = 'X';
  WriteAll(Normal() / "Broken.kv9", bytes);
  platform::ClearPathCache();
  Run("InGameDialog", "EndScenario");
  rig.Frames(2);
  ASSERT_TRUE(rig.Visible("scnMainMenu"));
  ActionLoadMenu* menu = ActionLoadMenu::GetInstance();
  ASSERT_NE(menu, nullptr);

  Run("MainMenu", "ClickButtonLoad");
  EXPECT_TRUE(rig.Visible("scnLoadMenu"));
  // One DELETE: the menu's own second button; the load screen's delete
  // button only follows the selection.
  EXPECT_TRUE(rig.Visible("btnMMButton2"));
  EXPECT_EQ(rig.Text("btnMMButton2"), "DELETE");
  EXPECT_FALSE(rig.Visible("btnLMDelete"));
  EXPECT_EQ(Lines("lbLMSaveGames"), (std::vector<std::string>{"Alpha", "Bravo", "Broken", "Charlie", "Trailing"}));
  EXPECT_EQ(menu->gameFile, "Alpha.kv9") << "the first line chosen";
  EXPECT_TRUE(rig.Enabled("btnLMDelete"));
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbLMSaveGames"));
  auto* bar = dynamic_cast<GUIScrollBar*>(rig.Widget("sbLMSaveScrollbar"));
  ASSERT_TRUE(list && bar);
  const int32_t visible = static_cast<int32_t>(list->ScaleY() / list->GetTextScaleY());
  EXPECT_EQ(bar->GetMax(), std::max(0, 5 - visible));
  EXPECT_EQ(bar->GetValue(), bar->GetMax());

  struct Case {
    const char* name;
    const char* command;
    CoreStatus result;
    const char* gameFile;
  };
  const Case cases[] = {
      {"a broken save chosen leaves nothing to load", "SetGameFile|Broken", status::Ok, ""},
      {"load does nothing then", "LoadScenario", kNo, ""},
      {"handle update", "HandleUpdate", kNo, ""},
      {"a header that checks out", "SetGameFile|Trailing", status::Ok, "Trailing.kv9"},
      {"but the whole file does not: refused", "LoadScenario", kNo, "Trailing.kv9"},
      {"a folder word refused", "SetGameType ../x|lbLMSaveGames", kNo, "Trailing.kv9"},
      {"unknown word", "Open", kNo, "Trailing.kv9"},
      {"a good save chosen", "SetGameFile|Charlie", status::Ok, "Charlie.kv9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("LoadMenu", c.command), c.result);
    EXPECT_EQ(menu->gameFile, c.gameFile);
  }
  // Delete follows the selected line; the next one is then shown.
  list->SetSelection(2);
  EXPECT_EQ(Run("LoadMenu", "DeleteScenario"), status::Ok);
  EXPECT_FALSE(std::filesystem::exists(Normal() / "Broken.kv9"));
  EXPECT_EQ(Lines("lbLMSaveGames"), (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Trailing"}));
  EXPECT_EQ(menu->gameFile, list->GetSelectedText() + ".kv9");
  list->SetSelection(-1);
  EXPECT_EQ(Run("LoadMenu", "DeleteScenario"), kNo) << "no selection";
  Run("LoadMenu", "HandleUpdate");
  EXPECT_FALSE(rig.Enabled("btnLMDelete"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Normal()), {}), 4);

  // Loading from the front end builds the saved game.
  ASSERT_EQ(Run("LoadMenu", "SetGameFile|Alpha"), status::Ok);
  ASSERT_EQ(Run("LoadMenu", "LoadScenario"), status::Ok);
  rig.Frames(2);
  EXPECT_DOUBLE_EQ(Cash(), 31337);
  EXPECT_EQ(T().scenario->campaignGame, 0);
}

// The prepared tour save from the run tree: its notices and its preview.
TEST_F(SaveScreensRig, PreparedTourSaveHoldsItsNoticesAndAPreview) {
  std::filesystem::copy_file(RunTreeData() + "Save/Normal/tour-pda.kv9", Normal() / "tour-pda.kv9");
  platform::ClearPathCache();
  std::vector<uint8_t> preview;
  bool headerOk = false;
  EXPECT_EQ(savefiles::ReadPreview(&T(), "Normal\\", "tour-pda.kv9", &preview, &headerOk),
            savefiles::PreviewKind::kSaved);
  EXPECT_TRUE(headerOk);
  ASSERT_EQ(Run("IGLoadMenu", "SetGameFile|tour-pda"), status::Ok);
  ASSERT_EQ(Run("IGLoadMenu", "LoadScenario"), status::Ok);
  rig.Frames(1);
  PdaScreen* pda = PdaScreen::GetInstance();
  std::vector<uint32_t> ids;
  for (const KV9MessageInstance& entry : pda->Inbox()) ids.push_back(entry.id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{1000, 11, 1001, 0, 1002}));
  EXPECT_EQ(Lines("lbPDASubjects"),
            (std::vector<std::string>{"Fog expected at dawn", "Airline contract negotiations complete",
                                      "Gravel delivery delayed", "Airline contracts are now available",
                                      "Welcome to the airfield"}));
}

// A deleted save whose line is scrolled out of view loses its line too.
TEST_F(SaveScreensRig, DeleteRemovesALineOutOfView) {
  ASSERT_EQ(SaveAs("s00"), status::Ok);
  for (int i = 1; i < 30; ++i) {
    const std::string name = (i < 10 ? "s0" : "s") + std::to_string(i) + ".kv9";
    std::filesystem::copy_file(Normal() / "s00.kv9", Normal() / name);
  }
  platform::ClearPathCache();
  ASSERT_EQ(Run("IGLoadMenu", "LoadSaveGames|lbLSaveGames"), status::Ok);
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbLSaveGames"));
  ASSERT_LT(list->LinesInView(), 30) << "the last line is out of view";
  SetName("stLSaveName", "s29");
  EXPECT_EQ(Run("IGLoadMenu", "DeleteScenario"), kNo);
  EXPECT_FALSE(std::filesystem::exists(Normal() / "s29.kv9"));
  EXPECT_EQ(list->GetLineCount(), 29);
  EXPECT_EQ(list->FindLine("s29"), -1);
}

// A widget that is missing or of another kind skips its step with one line.
TEST_F(SaveScreensRig, MissingOrWrongKindWidgetsSkipTheirStep) {
  ASSERT_EQ(SaveAs("Kept"), status::Ok);
  struct Case {
    const char* name;
    const char* action;
    const char* command;
    const char* destroy;  // widget destroyed first, or null
    const char* line;     // what the debug output names
  };
  const Case cases[] = {
      {"a button named as the list", "IGLoadMenu", "LoadSaveGames|btnLLoad", nullptr, "btnLLoad"},
      {"a list that does not exist", "LoadMenu", "LoadSaveGames|lbNothing", nullptr, "lbNothing"},
      {"the name box gone", "SaveDialog", "Save", "tbSSaveName", "tbSSaveName"},
      {"the delete button gone", "IGLoadMenu", "HandleUpdate", "btnLDelete", "btnLDelete"},
      {"the hover text gone", "InGameDialog", "MouseOver Save", "sttGDMOverText", "sttGDMOverText"},
      {"the options' sliders gone", "IGOptionsMenu", "LoadSettings", "grpOSliders", "grpOSliders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.destroy) ASSERT_TRUE(status::Succeeded(rig.Gui().DestroyEntity(rig.Widget(c.destroy))));
    platform::ScopedDebugCapture capture;
    Run(c.action, c.command);
    EXPECT_TRUE(capture.Contains(c.line)) << capture.Text();
  }
  EXPECT_TRUE(std::filesystem::exists(Normal() / "Kept.kv9"));
}

// The audio manager's full stop, which the in-game load makes after the
// full check, once it has cleared the game: here the save goes with it, as if
// taken away between the check and the load.
class AudioThatDropsTheSave : public simkit::RecordingAudio {
 public:
  using simkit::RecordingAudio::RecordingAudio;
  void StopAllSounds() override {
    calls.push_back("stop all");
    std::filesystem::remove(save);
  }
  std::filesystem::path save;
};

// A load that fails after the full check passed leaves no game behind: the
// player is taken to the main menu.
TEST_F(SaveScreensRig, AnInGameLoadFailingAfterTheCheckShowsTheMainMenu) {
  ASSERT_EQ(SaveAs("Vanishing"), status::Ok);
  AudioThatDropsTheSave audio{nullptr, kEntityType_Base};
  audio.save = Normal() / "Vanishing.kv9";
  cEntity_AudioManager* kept = T().audioManager;
  T().audioManager = &audio;
  ASSERT_EQ(Run("IGLoadMenu", "SetGameFile|Vanishing"), status::Ok);
  ASSERT_TRUE(savefiles::SaveChecksOut(&T(), "Normal\\", "Vanishing.kv9"));
  EXPECT_EQ(rig.Gui().FindEntity("scnMainMenu"), nullptr) << "in the game";
  EXPECT_EQ(Run("IGLoadMenu", "LoadScenario"), kNo);
  EXPECT_EQ(std::count(audio.calls.begin(), audio.calls.end(), "stop all"), 1) << "the load went past its check";
  EXPECT_FALSE(std::filesystem::exists(audio.save));
  T().audioManager = kept;
  rig.Frames(2);
  EXPECT_TRUE(rig.Visible("scnMainMenu"));
}

// Both load screens load from the save folder even after a campaign
// scenario, which leaves the scenario reading from its own folder.
TEST_F(SaveScreensRig, BothLoadScreensLoadFromTheSaveFolderAfterACampaignScenario) {
  Cash() = 24680;
  ASSERT_EQ(SaveAs("Saved"), status::Ok);
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(T().scenario);
  ASSERT_NE(scenario, nullptr);
  for (const char* screen : {"IGLoadMenu", "LoadMenu"}) {
    SCOPED_TRACE(screen);
    if (std::string(screen) == "LoadMenu") {
      // The front end's menu loads with no game running.
      Run("InGameDialog", "EndScenario");
      rig.Frames(2);
      ASSERT_TRUE(rig.Visible("scnMainMenu"));
    }
    Cash() = 1;
    scenario->isScenarioFile = true;
    ASSERT_EQ(Run(screen, "SetGameFile|Saved"), status::Ok);
    EXPECT_EQ(Run(screen, "LoadScenario"), status::Ok);
    EXPECT_DOUBLE_EQ(Cash(), 24680);
    EXPECT_FALSE(scenario->isScenarioFile);
  }
}

// A folder other than "Normal\" listed: the preview and the delete take the
// listed folder's save, not the one of the same name in "Normal\" (here a
// broken file, whose header fails).
TEST_F(SaveScreensRig, PreviewAndDeleteUseTheListedFolder) {
  ASSERT_EQ(SaveAs("Twin"), status::Ok);
  std::filesystem::create_directories(saves.Root() / "Other");
  struct Case {
    const char* name;
    const char* screen;
    const char* list;
  };
  const Case cases[] = {
      {"in-game load dialog", "IGLoadMenu", "lbLSaveGames"},
      {"load menu", "LoadMenu", "lbLMSaveGames"},
  };
  const std::vector<uint8_t> good = ReadAll(Normal() / "Twin.kv9");
  const std::vector<uint8_t> broken{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.screen) == "LoadMenu") {
      // The front end's menu lists with no game running.
      Run("InGameDialog", "EndScenario");
      rig.Frames(2);
      ASSERT_TRUE(rig.Visible("scnMainMenu"));
    }
    WriteAll(saves.Root() / "Other" / "Twin.kv9", good);
    WriteAll(Normal() / "Twin.kv9", broken);
    platform::ClearPathCache();
    ASSERT_EQ(Run(c.screen, std::string("SetGameType Other|") + c.list), status::Ok);
    EXPECT_EQ(Lines(c.list), std::vector<std::string>{"Twin"});
    // The listed save's header checks out: it is the one previewed.
    const std::string gameFile = std::string(c.screen) == "LoadMenu" ? ActionLoadMenu::GetInstance()->gameFile
                                                                     : ActionIGLoadMenu::GetInstance()->gameFile;
    EXPECT_EQ(gameFile, "Twin.kv9");
    if (std::string(c.screen) == "IGLoadMenu") EXPECT_TRUE(ActionIGLoadMenu::GetInstance()->validSave);
    Run(c.screen, "DeleteScenario");
    EXPECT_FALSE(std::filesystem::exists(saves.Root() / "Other" / "Twin.kv9"));
    EXPECT_EQ(ReadAll(Normal() / "Twin.kv9"), broken) << "the save of the same name in Normal is kept";
    EXPECT_TRUE(Lines(c.list).empty());
    ASSERT_EQ(Run(c.screen, std::string("SetGameType Normal|") + c.list), status::Ok);
  }
}

}  // namespace
}  // namespace ingame
