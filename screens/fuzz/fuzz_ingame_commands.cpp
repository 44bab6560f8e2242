// Command texts and console lines on any bytes, into the nine in-game
// screens of a running game: the bar, the zoning, message, land, events,
// camera and demolish dialogs, the console and the build menu. The game is
// the in-game rig's (the real GUI on the recording renderer, the game's own
// managers on the run tree's data), started once: land bought and
// accepted, the playing view, a terminal built and selected. After each
// input the game is put back as far as the screens can change it (the
// clock and its texts, the cash, the technology table, the scenes on show,
// the hand, the screens' own state, the GUI's queued sequences, what the
// recording renderer kept) and that is checked before the next input, so
// that a reset that misses something is itself a finding. What the
// screens cannot reset (the game's own entities, which the frames run)
// is counted: a game that gathered too many is started afresh.
//
// One step a line: its first byte picks the screen and the widget that
// receives the command (none, or one of the widgets that send that
// screen's words), the rest is the text. A console line is typed into
// "tbConsole" and entered with RETURN, as the player does; one more step
// kind clicks the terminal's cell, so that demolish mode has something to
// ask about. A frame runs after each step. Then: the clock's date is one
// the calendar has, its second count agrees with it and its speed is one
// the clock can run; the technology table holds only set and clear levels
// and nothing past it changed; the building in hand, the selected and the
// last clicked building, the GUI's focus, hover and modal scenes, the
// camera channels and the build menu's items all point at live things.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/entity/HandleArray.h"
#include "engine/math/JVector.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/KV9GamePlot.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUITextBox.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/actions/GUIActions.h"
#include "platform/DebugOutput.h"
#include "screens/ActionEditCamera.h"
#include "screens/BuildMenuScreen.h"
#include "screens/fuzz/FuzzGameStart.h"
#include "screens/tests/InGameRig.h"
#include "simulation/Calendar.h"
#include "simulation/EventManager.h"
#include "simulation/Simulation.h"
#include "simulation/StatManager.h"

namespace {

constexpr size_t kMaxSteps = 48;
// Blocks bought at the start, the terminal's corner on them, and where the
// camera looks.
constexpr int32_t kTerminalX = 10, kTerminalY = 8;

// Each screen by its action name, and the widgets whose events send it
// words (the first is "no widget").
struct Screen {
  const char* action;
  std::array<const char*, 4> receivers;
};
const Screen kScreens[] = {
    {"InGame", {nullptr, "sldGameSpeed", "stcMAPBackground", "btnIGDestroy"}},
    {"ZoningDialog", {nullptr, "scnZoningDialog", "scnControlTowerDialog", nullptr}},
    {"MiscDialog", {nullptr, "scnHelp", "scnMap", "scnRequirementsDlg"}},
    {"PurchaseLand", {nullptr, "btnPLPurchase", "btnPLAccept", nullptr}},
    {"IGEventsDlg", {nullptr, "chkIGAPAlwaysSlow", "chkIGAPNeverSlow", "chkIGAPPlaneLanding"}},
    {"EditCamera", {nullptr, "btnIGCamZoomIn", "btnIGCamRotateLeft", "btnIGCamTiltUp"}},
    {"Console", {nullptr, "tbConsole", nullptr, nullptr}},
    {"BuildMenu", {nullptr, "btnBMObject0", "btnBMObject3", "btnIGBuildMenu"}},
    {"DemolishDialog", {nullptr, "btnDDAccept", "btnDDCancel", nullptr}},
};
constexpr size_t kScreenCount = std::size(kScreens);
// Step kinds past the screens: a console line, and a click on the terminal.
constexpr size_t kConsoleLine = kScreenCount;
constexpr size_t kClickTerminal = kScreenCount + 1;
constexpr size_t kStepKinds = kScreenCount + 2;

// What each input starts from.
struct Start {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  float speed = 0.0f;
  double cash = 0.0;
  std::array<uint8_t, kTechnologyFlagCount> tech{};
  std::array<uint32_t, kTechnologyFlagCount> techTimes{};
  // What lies past the levels, which no command changes: each group's two
  // lists and its state.
  std::array<std::array<size_t, 3>, kTechnologyFlagCount> techGroups{};
  std::vector<std::pair<GUIEntity*, uint8_t>> scenes;  // every top-level scene and its visibility
  bool fixedView = false;
  int32_t entities = 0;  // the entity manager's live entities
};

// How many more entities than at the start a game may gather before a
// fresh one is started.
constexpr int32_t kEntityDrift = 256;

// Every widget of the tree with a queued sequence of actions.
void PendingSequences(GUIEntity* e, std::vector<GUIEntity*>& out, int depth = 0) {
  if (!e || depth > 64) return;
  if (e->IsMultiActionPending()) out.push_back(e);
  for (GUIEntity* child : e->Children()) PendingSequences(child, out, depth + 1);
}

struct Game {
  ingame::InGameRig rig;
  Start start;
  std::array<cAction_Base*, kScreenCount> actions{};
  std::set<const cBuildableObject*> types;
  int terminalX = -1, terminalY = -1;  // a screen point on the terminal
  const char* failure = "not prepared";
  RendererRecords records;

  cKV9_GlobalWrapper& T() { return rig.Table(); }
  cSimulation_Clock& Clock() { return T().simulation->clock; }
  cEntity_GameCamera* Camera() { return rig.World().manager->GetGameCamera(); }

  // Null when the game is ready, else what failed.
  const char* Prepare() {
    if (!rig.StartNewGame("Harrow Bay")) return "the new game did not start";
    cKV9_GlobalWrapper& t = T();
    if (!t.simulation || !t.buildingManager || !t.statManager || !t.gamePlot || !Camera()) return "a manager is missing";
    // No autosave into the run tree, however long the run.
    if (t.configManager) t.configManager->SetValue("App", "Autosave", "false");
    // The land: blocks x 0-2, y 0-3 selected and bought, ACCEPT.
    cKV9_GamePlot* plot = rig.Plot();
    plot->BeginPurchaseSelection(0, 0);
    plot->ExtendPurchaseSelection(2, 3);
    if (!rig.ClickWidget("btnPLPurchase") || !rig.ClickWidget("btnPLAccept")) return "BUY or ACCEPT not clicked";
    rig.Frames(2);
    if (Camera()->fixedView) return "still in the land view";
    // A terminal from the build menu, placed by a click on its cell, then
    // selected as a right click selects it.
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    if (!plot->GetCellWorldRect(12, 16, &x0, &z0, &x1, &z1, true)) return "no cell to look at";
    Camera()->SetTarget(JVector((x0 + x1) * 0.5f, plot->GetOriginY(), (z0 + z1) * 0.5f));
    Camera()->UpdateView();
    rig.Frames(2);
    cEntity_BuildingManager* buildings = t.buildingManager;
    BOInstance* held = nullptr;
    const uint16_t terminalId = buildings->FindTypeIndexByName(kClass_Terminal, "Terminal");
    for (uint8_t level = 0; level < kBuildingLevelCount && !held; ++level) {
      if (buildings->GetBuildingType(kClass_Terminal, terminalId, level))
        held = buildings->SelectBuildingType(kClass_Terminal, terminalId, level);
    }
    if (!held) return "no terminal type";
    plot->Placement().SetPlacementObject(held, true);
    if (!rig.ClickCell(kTerminalX, kTerminalY)) return "the terminal's cell is not in view";
    BOInstance* terminal = buildings->GetInstanceAt(kTerminalX, kTerminalY);
    if (!terminal) return "the terminal was not built";
    plot->Placement().SetPlacementObject(nullptr, true);
    if (!rig.PointOfCell(kTerminalX + 1, kTerminalY + 1, &terminalX, &terminalY)) return "the terminal is out of view";
    plot->selectedBuilding = terminal;

    for (size_t i = 0; i < kScreenCount; ++i) {
      actions[i] = t.actionFactory->GetAction(kScreens[i].action);
      if (!actions[i]) return kScreens[i].action;
      t.actionFactory->ReleaseAction(actions[i]);  // the factory keeps its registered actions
    }
    for (uint8_t c = 0; c < kBuildingClassCount; ++c) {
      for (uint16_t id = 0; id < buildings->GetTypeIdCount(c); ++id) {
        for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
          if (cBuildableObject* type = buildings->GetBuildingType(c, id, level)) types.insert(type);
        }
      }
    }

    cSimulation_Clock& clock = Clock();
    start.year = clock.year;
    start.month = clock.month;
    start.day = clock.day;
    start.hour = clock.hour;
    start.minute = clock.minute;
    start.second = clock.second;
    start.speed = clock.GetSpeed();
    start.cash = t.statManager->block.cash;
    for (uint32_t i = 0; i < kTechnologyFlagCount; ++i) {
      start.tech[i] = buildings->technologyFlags[i];
      start.techTimes[i] = buildings->typeWordGroups[i].number;
      start.techGroups[i] = GroupShape(buildings->typeWordGroups[i]);
    }
    for (GUIEntity* child : rig.Gui().GetWorld()->Children()) {
      if (dynamic_cast<GUIScene*>(child)) start.scenes.emplace_back(child, child->IsVisible() ? 1 : 0);
    }
    start.fixedView = Camera()->fixedView;
    start.entities = t.entityManager->GetEntities().CountLive();
    records.Mark(rig.Renderer());
    // The state every input starts from: the screens reset, no focus.
    Restore();
    return nullptr;
  }

  // Back to the start as far as the screens changed it.
  void Restore() {
    cKV9_GlobalWrapper& t = T();
    for (cAction_Base* action : actions) action->Reset();
    cKV9_GamePlot* plot = rig.Plot();
    plot->Placement().SetPlacementObject(nullptr, true);
    plot->Placement().LeaveDemolishMode();
    if (plot->Placement().HasPendingDemolition()) plot->Placement().CancelDemolish();
    if (GUIWorld* world = rig.Gui().GetWorld()) world->SetVisible(1);
    rig.Gui().SetTextRenderEnabled(1);
    for (const auto& [scene, visible] : start.scenes) scene->SetVisible(visible);
    rig.Gui().SetFocus(nullptr);
    if (t.gameManager) t.gameManager->ShowWorld();
    if (Camera()->fixedView != start.fixedView) Camera()->LeaveFixedView(true, true);
    // Sequences the input's steps queued and the frames did not finish.
    std::vector<GUIEntity*> pending;
    PendingSequences(rig.Gui().GetWorld(), pending);
    if (GA_MultiAction* sequences = GA_MultiAction::GetInstance()) {
      for (GUIEntity* e : pending) sequences->Finish(e);
    }
    // The game's own state last: showing the world and hiding the screens'
    // scenes can set the clock running again.
    cSimulation_Clock& clock = Clock();
    clock.SetDate(start.year, start.month, start.day, start.hour, start.minute, start.second);
    clock.ReleaseAllPauses();
    clock.SetSpeedFactor(start.speed);
    clock.realTime = 0.0f;
    clock.autosaveThreshold = cSimulation_Clock::kAutosaveInterval;
    // The clock's shown time and date as at the start (asking for a date
    // text writes them).
    std::string date;
    clock.GetShortDateText(date);
    t.statManager->AddFunds(start.cash - t.statManager->block.cash);
    t.statManager->block.cash = start.cash;  // the sum above may miss it by a rounding
    for (uint32_t i = 0; i < kTechnologyFlagCount; ++i) {
      t.buildingManager->technologyFlags[i] = start.tech[i];
      t.buildingManager->typeWordGroups[i].number = start.techTimes[i];
    }
    records.Forget(rig.Renderer());
  }

  // What Restore put back, as it was at the start.
  void CheckRestored() {
    cKV9_GlobalWrapper& t = T();
    const cSimulation_Clock& clock = Clock();
    Check(clock.year == start.year && clock.month == start.month && clock.day == start.day &&
          clock.hour == start.hour && clock.minute == start.minute && clock.second == start.second);
    Check(clock.GetSpeed() == start.speed);
    Check(t.statManager->block.cash == start.cash);
    for (uint32_t i = 0; i < kTechnologyFlagCount; ++i) {
      Check(t.buildingManager->technologyFlags[i] == start.tech[i]);
      Check(t.buildingManager->typeWordGroups[i].number == start.techTimes[i]);
    }
    for (const auto& [scene, visible] : start.scenes) Check((scene->IsVisible() ? 1 : 0) == visible);
    Check(rig.Gui().GetWorld()->IsVisible() && rig.Gui().GetFocus() == nullptr);
    Check(Camera()->fixedView == start.fixedView);
    cKV9_GamePlot* plot = rig.Plot();
    Check(t.buildingManager->GetPlacementObject() == nullptr && !plot->Placement().HasPendingDemolition());
    std::vector<GUIEntity*> pending;
    PendingSequences(rig.Gui().GetWorld(), pending);
    Check(pending.empty());
  }

  // The game's own entities piled up past what a fresh game has.
  bool Drifted() { return T().entityManager->GetEntities().CountLive() > start.entities + kEntityDrift; }

  static std::array<size_t, 3> GroupShape(const TypeWordGroup& group) {
    return {group.listA.size(), group.listB.size(), group.state};
  }

  // A widget of the GUI's world: reached from the world through its parents.
  bool InWorld(GUIEntity* e) {
    GUIWorld* world = rig.Gui().GetWorld();
    for (int depth = 0; e && depth < 64; ++depth, e = e->GetParent()) {
      if (e == world) return true;
    }
    return false;
  }

  void CheckInvariants() {
    cKV9_GlobalWrapper& t = T();
    // The clock: a date of the calendar, counted in step, a speed it runs.
    const cSimulation_Clock& clock = Clock();
    Check(calendar::IsClockDate(clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second));
    Check(clock.totalSeconds == calendar::DateToSeconds(clock.year, clock.month, clock.day,
                                                        calendar::HourOfDay(clock.hour), clock.minute, clock.second));
    Check(std::isfinite(clock.GetSpeed()) && clock.GetSpeed() >= 0.0f && clock.GetSpeed() <= cSimulation_Clock::kMaxSpeed);
    // The technology table: levels set or clear, the neighbours untouched.
    cEntity_BuildingManager* buildings = t.buildingManager;
    for (uint32_t i = 0; i < kTechnologyFlagCount; ++i) Check(buildings->technologyFlags[i] <= 1);
    for (uint32_t i = 0; i < kTechnologyFlagCount; ++i) {
      Check(buildings->typeWordGroups[i].number <= 0xFFu);
      Check(GroupShape(buildings->typeWordGroups[i]) == start.techGroups[i]);
    }
    Check(buildings->modelUseFlag <= 1 && buildings->demolishMode <= 1);
    // Nothing dangling: each pointer is one of the game's live objects.
    // A building stands once placed: finished, or under construction.
    const auto isPlaced = [buildings](const BOInstance* b) {
      const auto holds = [b](const std::vector<BOInstance*>& list) {
        return std::find(list.begin(), list.end(), b) != list.end();
      };
      return holds(buildings->placed) || holds(buildings->statusGroups[cEntity_BuildingManager::kIcon_Construction]);
    };
    if (BOInstance* held = buildings->GetPlacementObject()) Check(types.count(held->GetType()) == 1);
    cKV9_GamePlot* plot = rig.Plot();
    Check(!plot->selectedBuilding || isPlaced(plot->selectedBuilding));
    Check(!plot->Placement().LastClicked() || isPlaced(plot->Placement().LastClicked()));
    Panelis* gui = t.gui;
    Check(!gui->GetFocus() || InWorld(gui->GetFocus()));
    Check(!gui->GetHoverEntity() || InWorld(gui->GetHoverEntity()));
    for (GUIScene* scene : rig.Gui().GetModalScenes()) Check(InWorld(scene));
    auto* camera = static_cast<ActionEditCamera*>(actions[5]);
    for (int c = 0; c < ActionEditCamera::kChannelCount; ++c) {
      for (const ActionEditCamera::Entry& entry : camera->GetChannel(static_cast<ActionEditCamera::Channel>(c)))
        Check(entry.item == static_cast<const HandleBase*>(Camera()));
    }
    auto* menu = static_cast<BuildMenuScreen*>(actions[7]);
    for (const cBuildableObject* type : menu->items) Check(types.count(type) == 1);
  }

  void Step(uint8_t pick, const std::string& text) {
    const size_t kind = pick % kStepKinds;
    if (kind == kClickTerminal) {
      rig.MoveTo(terminalX, terminalY);
      rig.Press();
      rig.Release();
      return;
    }
    if (kind == kConsoleLine) {
      auto* box = dynamic_cast<GUITextBox*>(rig.Gui().FindEntity("tbConsole"));
      Check(box != nullptr);
      box->SetText(text, true);
      actions[6]->Execute(box, reinterpret_cast<uintptr_t>(box), "keydown RETURN");
      return;
    }
    const char* name = kScreens[kind].receivers[(pick / kStepKinds) % 4];
    GUIEntity* receiver = name ? rig.Gui().FindEntity(name) : nullptr;
    actions[kind]->Execute(receiver, reinterpret_cast<uintptr_t>(receiver), text);
  }
};

// Starting a game costs far more than an input, so one game serves every
// input until its entities pile up.
Game* TheGame() {
  static Game* game = nullptr;
  if (game && (game->failure || !game->Drifted())) return game;
  if (game) std::fprintf(stderr, "fuzz_ingame_commands: a fresh game after the entities piled up\n");
  delete game;
  game = StartFuzzGame<Game>("fuzz_ingame_commands");
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game* game = TheGame();
  Check(game->failure == nullptr);
  game->CheckRestored();
  game->CheckInvariants();
  ForEachInputLine({reinterpret_cast<const char*>(data), size}, kMaxSteps, [game](std::string_view line) {
    game->Step(static_cast<uint8_t>(line[0]), std::string(line.substr(1)));
    game->rig.Frames(1);
    game->CheckInvariants();
  });
  game->Restore();
  return 0;
}
