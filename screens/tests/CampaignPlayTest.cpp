// The campaign screen played by the real program. The folder path:
// CAMPAIGNS, a campaign row, its first scenario row, then PLAY; the game
// that starts is the one that scenario's save in the scenario folder holds.
// The scenario list: each scenario started by PLAY SCENARIO runs its first
// game month untouched without ending, and the first is won by raising the
// control tower it asks for. One program per campaign row or scenario. The
// games started from the scenario list save into a scratch folder: their
// clock's autosave never lands among the run tree's saves, whose order in
// the load menu the tours click by.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "engine/entity/ActionBase.h"
#include "engine/entity/ActionFactory.h"
#include "engine/files/DataFile.h"
#include "engine/config/ConfigManager.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/SaveGameFile.h"
#include "game/world/ScenarioRecord.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIStaticText.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "platform/DebugOutput.h"
#include "platform/FileRead.h"
#include "platform/tests/ScratchDir.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/EventManager.h"
#include "simulation/SlowDown.h"

namespace frontend {
namespace {

// A left click on `widget` at the point `right` and `down` interface units
// from its top-left corner, aimed at the widget, then `frames` frames.
bool ClickWidget(ProgramRig& program, const std::string& widget, float right, float down, int frames = 12) {
  int x = 0, y = 0;
  return program.PixelAt(widget, right, down, &x, &y) &&
         program.Play("0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) +
                      "\n# click " + widget + ": the aim\n20 button down 0\n60 button up 0\n") &&
         program.RunFrames(frames);
}

// A click on row `row` of a list box, a little right of its left edge.
bool ClickRow(ProgramRig& program, const std::string& name, int row) {
  auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity(name));
  if (!list) return false;
  const float height = list->GetHeight() * list->ScaleY();
  return ClickWidget(program, name, 0.5f, list->GetListBounds()[1] * height + (float(row) + 0.5f) * list->GetLinePitch());
}

struct Saved {
  std::string location;
  uint32_t seed = 0;
};

Saved ReadSave(cKV9_GameScenario* scenario, const std::string& name) {
  SaveFileImage image;
  ScenarioRecord record;
  std::string why;
  EXPECT_TRUE(scenario->ReadSaveFile(RunTreeDir() + "/data/Scenarios/" + name, &image, &record, &why)) << name << why;
  return {record.locationName, uint32_t(record.params.seed)};
}

TEST(CampaignPlay, EachCampaignRowPlaysItsFirstScenariosSave) {
  // Every row of the campaign list, in the list's order: the campaign, its
  // first scenario and another of its scenarios (whose save differs).
  struct Case {
    const char* campaign;
    const char* first;
    const char* other;
  } cases[] = {
      {"CoastalRoutes", "HarbourStart", "StormSeason"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.campaign);
    ProgramRig program;
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_TRUE(ClickWidget(program, "btnPMCampaign", 1.0f, 0.5f));
    for (int i = 0; i < 200 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.Frame());
    ASSERT_TRUE(program.Shown("scnCampaignMenu"));
    ASSERT_TRUE(ClickWidget(program, "btnCMCampaigns", 2.0f, 0.5f));

    auto* campaigns = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMCampaigns"));
    auto* scenarios = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMScenarios"));
    GUIEntity* play = program.Gui()->FindEntity("btnCMPlay");
    ASSERT_TRUE(campaigns && scenarios && play);
    ASSERT_EQ(campaigns->GetLineCount(), int(std::size(cases))) << "a campaign row without its case";
    ASSERT_EQ(campaigns->GetLine(int(row)), c.campaign);

    ASSERT_TRUE(ClickRow(program, "lbCMCampaigns", int(row)));
    EXPECT_EQ(campaigns->GetSelection(), int(row));
    ASSERT_GE(scenarios->GetLineCount(), 1);
    ASSERT_EQ(scenarios->GetLine(0), c.first);
    EXPECT_FALSE(play->IsEnabled()) << "PLAY before a scenario is chosen";
    ASSERT_TRUE(ClickRow(program, "lbCMScenarios", 0));
    EXPECT_EQ(scenarios->GetSelection(), 0);
    ASSERT_TRUE(play->IsEnabled());

    ASSERT_TRUE(ClickWidget(program, "btnCMPlay", 2.0f, 0.5f, 1));
    for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.Frame());
    ASSERT_TRUE(program.WorldBuilt()) << "PLAY started no game";
    ASSERT_TRUE(program.RunFrames(5));
    EXPECT_EQ(program.ScriptFailure(), "");

    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    EXPECT_TRUE(scenario->isScenarioFile);
    const Saved first = ReadSave(scenario, c.first);
    const Saved other = ReadSave(scenario, c.other);
    ASSERT_NE(first.location, other.location) << "the saves must be told apart";
    EXPECT_EQ(scenario->GetLocationName(), first.location);
    EXPECT_EQ(uint32_t(scenario->GetTerrainParams().seed), first.seed);
  }
}

// The scenario list's rows, as the campaign screen reads them.
int ScenarioCount() {
  CDataFile list;
  if (!list.Load(RunTreeDir() + "/data/Scenarios/scenarios.dat")) return 0;
  int n = 0;
  while (list.FindSection("scenario" + std::to_string(n))) ++n;
  return n;
}

// The run tree's saves, each with the time it was last written.
std::map<std::string, int64_t> RunTreeSaves() {
  std::map<std::string, int64_t> saves;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(RunTreeDir() + "/data/Save/Normal", error)) {
    saves[entry.path().filename().string()] = entry.last_write_time(error).time_since_epoch().count();
  }
  return saves;
}

// The campaign screen's list row `row` started by PLAY SCENARIO, up to the
// game it loads; the objectives are shown. Saves, the autosave of a long
// run among them, go to `saves` ("Normal" inside), never the run tree's.
void StartListedScenario(ProgramRig& program, int row, const ScratchDir& saves) {
  ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  std::filesystem::create_directories(saves.Root() / "Normal");
  program.GameTable()->gameManager->SetSaveDirectory(saves.Root().string() + "/");
  ASSERT_TRUE(ClickWidget(program, "btnPMCampaign", 1.0f, 0.5f));
  for (int i = 0; i < 200 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.Frame());
  ASSERT_TRUE(ClickRow(program, "lbCMList", row));
  ASSERT_TRUE(ClickWidget(program, "btnCMAccept", 2.0f, 0.5f, 1));
  for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.Frame());
  ASSERT_TRUE(program.WorldBuilt()) << "PLAY SCENARIO started no game";
  ASSERT_TRUE(program.RunFrames(5));
  EXPECT_EQ(program.ScriptFailure(), "");
  ASSERT_TRUE(program.Shown("scnObjectiveMenu"));
}

// The title of the objectives scene: "Objectives" until the scenario is
// won ("Win") or lost ("Lose").
std::string ObjectiveTitle(ProgramRig& program) {
  auto* title = dynamic_cast<GUIStaticText*>(program.Gui()->FindEntity("sttOMScreenName"));
  return title ? title->GetText() : std::string();
}

// The scenario's end shows its win or lose screen.
bool Ended(ProgramRig& program) {
  const std::string title = ObjectiveTitle(program);
  return title == "Win" || title == "Lose";
}

constexpr uint32_t kDay = 24 * 60 * 60;
// The fastest speed the in-game bar offers (an hour a second), with frames
// of ten seconds of the test clock (a slow machine's frames): ten game hours
// a frame, or one second of the test clock: a game hour a frame.
constexpr uint16_t kFastest = 3600;
constexpr int64_t kLongFrame = 10'000'000;
constexpr int64_t kSecondFrame = 1'000'000;

// Runs the game at the fastest speed, pressed again whenever something
// slowed it, until `days` game days have passed or the scenario has ended;
// the days that passed.
uint32_t RunDaysUntilEnded(ProgramRig& program, uint32_t days) {
  cSimulation_Clock* clock = GameClockOf(program.GameTable());
  if (!clock) return 0;
  // The run starts the clock whatever holds it (the objectives shown, the
  // land screen), as a player who has closed and left them would.
  clock->ReleaseAllPauses();
  if (!clock->SetSpeed(kFastest)) return 0;
  const uint32_t start = clock->totalSeconds;
  // Ten hours a frame: a day takes under three frames; the cap stops a
  // clock that does not move.
  const uint32_t maxFrames = days * 3 + 30;
  for (uint32_t frame = 0; clock->totalSeconds - start < days * kDay && !Ended(program); ++frame) {
    if (frame == maxFrames) {
      ADD_FAILURE() << "the clock stands at " << clock->totalSeconds - start << " s after " << frame
                    << " frames, speed " << clock->GetSpeed() << ", title \"" << ObjectiveTitle(program) << "\"";
      break;
    }
    // A happening (a storm, an Autoslow switch) sets the normal speed; the
    // player presses the fastest again. A pause is left alone.
    if (clock->GetSpeed() > 0.0f && clock->GetSpeed() < kFastest) clock->SetSpeed(kFastest);
    program.AdvanceClock(kLongFrame);
    if (!program.Frame()) break;
  }
  return (clock->totalSeconds - start) / kDay;
}

TEST(CampaignPlay, NoListedScenarioEndsInItsFirstMonth) {
  const int scenarios = ScenarioCount();
  ASSERT_GE(scenarios, 3);
  const std::map<std::string, int64_t> runTreeSaves = RunTreeSaves();
  for (int row = 0; row < scenarios; ++row) {
    ScratchDir saves;
    ProgramRig program;
    StartListedScenario(program, row, saves);
    if (HasFatalFailure()) return;
    auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMList"));
    SCOPED_TRACE(list ? list->GetLine(row) : "row " + std::to_string(row));
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    EXPECT_TRUE(scenario->isScenarioFile);
    EXPECT_EQ(ObjectiveTitle(program), "Objectives");
    EXPECT_EQ(RunDaysUntilEnded(program, 31), 31u) << "ended early";
    EXPECT_FALSE(Ended(program)) << ObjectiveTitle(program);
    EXPECT_EQ(GameClockOf(program.GameTable())->GetSpeed(), float(kFastest)) << "the clock was paused";
  }
  // A month at the fastest speed on slow frames outlasts the autosave's
  // interval: the autosave went to the scratch folder.
  EXPECT_EQ(RunTreeSaves(), runTreeSaves) << "a game wrote into the run tree's saves";
}

// The first scenario of the list asks for a working control tower: land
// bought and a tower placed, it is won once the tower is built.
TEST(CampaignPlay, TheFirstScenarioIsWonByRaisingAControlTower) {
  ScratchDir saves;
  ProgramRig program;
  StartListedScenario(program, 0, saves);
  if (HasFatalFailure()) return;
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table->gamePlot;
  cEntity_BuildingManager* buildings = table->buildingManager;
  ASSERT_TRUE(plot && buildings);
  EXPECT_EQ(RunDaysUntilEnded(program, 2), 2u);
  ASSERT_TRUE(GameClockOf(table)->SetSpeed(1));
  // The road entrance's blocks, bought and accepted.
  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(2, 3);
  plot->PurchaseSelection();
  ASSERT_TRUE(plot->CommitTransactions());
  const uint16_t id = buildings->FindTypeIndexByName(kClass_Organizational, "Control Tower");
  BOInstance* tower = buildings->SelectBuildingType(kClass_Organizational, id, 1);
  ASSERT_NE(tower, nullptr) << "a control tower may not be chosen";
  bool placed = false;
  for (uint16_t y = 0; y < 32 && !placed; ++y) {
    for (uint16_t x = 0; x < 32 && !placed; ++x) {
      if (!buildings->CanPlaceAt(tower, x, y)) continue;
      buildings->SetPlacementPosition(tower, x, y);
      buildings->FinishPlacement(tower, kClass_Organizational);
      placed = true;
    }
  }
  if (!placed) delete tower;
  ASSERT_TRUE(placed) << "no cell of the land takes a control tower";
  ASSERT_TRUE(program.RunFrames(2));
  EXPECT_FALSE(Ended(program)) << "won before the tower stands";
  // The tower takes its build time to stand; the scenario is then won and
  // the clock stops.
  RunDaysUntilEnded(program, 60);
  EXPECT_EQ(ObjectiveTitle(program), "Win");
  EXPECT_TRUE(program.Shown("scnObjectiveMenu"));
  EXPECT_EQ(GameClockOf(table)->GetSpeed(), 0.0f);
}

// Runs the game at the fastest speed (pressed again whenever a happening
// slowed it) until the clock reaches that day of 1970 and hour.
bool RunUntil(ProgramRig& program, uint16_t dayOfYear, uint8_t hour) {
  cSimulation_Clock* clock = GameClockOf(program.GameTable());
  for (int frame = 0; clock && frame < 10000; ++frame) {
    // The clock counts the first hour of a day as 24.
    const uint8_t now = clock->hour % 24;
    if (clock->year > 1970 || clock->dayOfYear > dayOfYear || (clock->dayOfYear == dayOfYear && now >= hour))
      return true;
    if (clock->GetSpeed() < kFastest) {
      clock->ReleaseAllPauses();
      clock->SetSpeed(kFastest);
    }
    program.AdvanceClock(kSecondFrame);
    if (!program.Frame()) return false;
  }
  return false;
}

std::vector<uint8_t> EventRecordOf(const std::string& path) {
  SaveFileImage image;
  std::vector<uint8_t> bytes;
  platform::FileReadError error{};
  if (!platform::ReadFileBytes(path, kMaxSaveFileBytes, &bytes, &error)) return {};
  std::string why;
  if (!image.Parse(std::move(bytes), &why)) return {};
  const uint8_t* record = image.Record(kSaveRecordCount);
  return std::vector<uint8_t>(record, record + image.RecordSize(kSaveRecordCount));
}

std::vector<uint32_t> QueuedKinds(cKV9_GlobalWrapper* table) {
  std::vector<uint32_t> kinds;
  for (const EventRecord& e : table->eventManager->GetQueue()) kinds.push_back(e.kind);
  return kinds;
}

// A scenario's dated disasters, its win and lose conditions and the
// player's Autoslow switches go through a save, a load from the main menu
// and a second save: the event record is the same byte for byte, every
// record is taken, and the disasters come on their dates.
TEST(CampaignPlay, AScenariosEventsAndConditionsComeBackFromItsSave) {
  ScratchDir saves;
  ProgramRig program;
  {
    // The scenario's own save has no event record: loaded without a word.
    platform::ScopedDebugCapture log;
    StartListedScenario(program, 1, saves);  // five dated disasters, two lose and two win conditions
    if (HasFatalFailure()) return;
    EXPECT_FALSE(log.Contains("was not taken")) << log.Text();
  }
  cKV9_GlobalWrapper* table = program.GameTable();
  // Switched from base.cfg's: landings slow the game, security incidents do not.
  table->configManager->SetValue("Autoslow", "SlowOnPlaneLanding", "true");
  table->configManager->SetValue("Autoslow", "SlowOnSecurity", "false");
  cEntity_EventManager* events = table->eventManager;
  ASSERT_NE(events, nullptr);
  const std::vector<uint32_t> kinds = QueuedKinds(table);
  ASSERT_EQ(kinds.size(), 5u);
  ASSERT_EQ(events->GetLoseConditions().size(), 2u);
  ASSERT_EQ(events->GetWinConditions().size(), 2u);
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(table->scenario);
  ASSERT_NE(scenario, nullptr);
  ASSERT_EQ(scenario->SaveGame("storm.kv9"), status::Ok);
  const std::vector<uint8_t> first = EventRecordOf((saves.Root() / "Normal" / "storm.kv9").string());
  ASSERT_EQ(first.size(), 12u + 16 * 5 + 20 * 4);

  // QUIT to the main menu, LOAD GAME, the save, LOAD.
  scenario->ShowMainMenu();
  ASSERT_TRUE(program.RunUntilMainMenu(2000));
  ASSERT_TRUE(program.Click("btnPMLoad")) << program.Failure();
  cAction_Base* load = table->actionFactory->GetAction("LoadMenu");
  ASSERT_NE(load, nullptr);
  load->Execute(nullptr, 0, "SetGameFile|storm");
  platform::ScopedDebugCapture log;
  load->Execute(nullptr, 0, "LoadScenario");
  table->actionFactory->ReleaseAction(load);
  for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.Frame());
  ASSERT_TRUE(program.RunFrames(5));
  EXPECT_FALSE(log.Contains("was not taken")) << log.Text();
  events = table->eventManager;
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(QueuedKinds(table), kinds);
  EXPECT_EQ(events->GetLoseConditions().size(), 2u);
  EXPECT_EQ(events->GetWinConditions().size(), 2u);
  EXPECT_TRUE(events->autoslow.ShouldSlow(Happening::PlaneLanding));
  EXPECT_FALSE(events->autoslow.ShouldSlow(Happening::Security));
  EXPECT_TRUE(events->autoslow.ShouldSlow(Happening::Safety));

  scenario = dynamic_cast<cKV9_GameScenario*>(table->scenario);
  ASSERT_EQ(scenario->SaveGame("storm2.kv9"), status::Ok);
  EXPECT_EQ(EventRecordOf((saves.Root() / "Normal" / "storm2.kv9").string()), first);

  // The hurricane (1 June) and the tornado (20 June, 14:15) come on their
  // dates; the sandstorm (5 July) and the earthquake (12 September) wait.
  GameClockOf(table)->SetDate(1970, 5, 31, 23, 0, 0);
  ASSERT_TRUE(RunUntil(program, 152, 7));  // 1 June, 07:00
  EXPECT_EQ(QueuedKinds(table), std::vector<uint32_t>(kinds.begin() + 1, kinds.end()));
  GameClockOf(table)->SetDate(1970, 6, 20, 12, 0, 0);
  ASSERT_TRUE(RunUntil(program, 171, 14));  // 20 June, 14:00
  EXPECT_EQ(QueuedKinds(table).size(), 4u) << "the tornado came early";
  ASSERT_TRUE(RunUntil(program, 171, 16));
  EXPECT_EQ(QueuedKinds(table), std::vector<uint32_t>(kinds.begin() + 2, kinds.end()));
  EXPECT_FALSE(Ended(program)) << "the storms ended the scenario";
}

}  // namespace
}  // namespace frontend
