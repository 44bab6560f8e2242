// Command texts into the object panel, the terminal editor and the terminal
// object panel, and widget messages into an image list, in a game on the
// in-game rig: the real GUI with "ingame.gui"'s scenes on the recording
// renderer, the real building, contract and statistics managers on the run
// tree's tables, land bought and a commuter terminal placed, furnished with
// its default pieces and check-in desks bought through the editor, and
// selected as a right click selects it; airlines signed and on offer for
// the desks. The game is started once per process; after each input the
// screens are reset, the terminal's pieces and floor, the cash, the scenes
// and the list are put back, the grid the editor showed is taken off, a
// started maze game ended and what the recording renderer kept let go, and
// that is checked before the next input. An input so leaves as many
// allocations as it found, and the fuzzer does not search the heap for a
// leak after it.
//
// One step a line: its first byte picks what the rest does (a command to
// one of the three screens from no widget, a grid cell's or a list
// button's; a drop of the held piece at a cell; a show or hide message to
// one of the screens' scenes; an image-list message). After every step:
// the occupied floor map is the union of the placed pieces' footprints, no
// two pieces overlap and each stands on usable floor; the cash fell by the
// price of a piece that came new to the floor, else not at all; the image
// list's lines fit its items, its view lies inside them and its selection
// is an item or none; the GUI tree is sound.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildingManager.h"
#include "construction/TerminalInstance.h"
#include "engine/entity/EntityManager.h"
#include "game/KV9GameManager.h"
#include "game/KV9GamePlot.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "gui/fuzz/GUIFuzzWorld.h"
#include "platform/DebugOutput.h"
#include "screens/ActionIGObjectInfo.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/KV9ImageList.h"
#include "screens/ScreenWidgets.h"
#include "screens/fuzz/FuzzGameStart.h"
#include "screens/tests/InGameRig.h"
#include "simulation/AirlineContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"
#include "simulation/TerminalItem.h"

namespace {

constexpr size_t kMaxSteps = 48;
constexpr int kSide = 12;
// Message codes the list answers, and a few it passes on.
const uint32_t kCodes[] = {8, 9, 10, 13, 256, 512, 513, 514, 515, 517, 518, 768, 769, 770, 771, 772, 30, 31, 0};
const char* const kScenes[] = {"scnTerminal", "scnTermObjectProperties", "scnObjectProperties"};
// Widgets whose events send the screens' words, besides the grid's cells.
const char* const kSenders[] = {"btnTermItem0", "btnTermItem2", "btnTermItem4", "stcDrag", "btnTermDone"};

std::string CellName(const char* prefix, int x, int y) {
  char name[40];
  std::snprintf(name, sizeof name, "%s%02d%02d", prefix, x, y);
  return name;
}

void CheckList(cKV9ImageList& list) {
  const int32_t items = list.ItemCount();
  const int32_t lines = list.LineCount();
  Check(lines <= items);
  Check(list.GetTopIndex() >= 0);
  Check(list.GetTopIndex() <= (items > lines ? items - lines : 0));
  Check(list.GetSelection() >= -1 && list.GetSelection() < items);
  for (int32_t i = 0; i < lines; ++i) Check(list.GetTopIndex() + i < items);
}

struct Game {
  ingame::InGameRig rig;
  cEntity_BuildingManager* buildings = nullptr;
  cEntity_ContractManager* contracts = nullptr;
  TerminalInstance* terminal = nullptr;
  ActionIGObjectInfo* objectInfo = nullptr;
  ActionInsideTerminal* editor = nullptr;
  ActionIGTermObjectInfo* termInfo = nullptr;
  std::array<cAction_Base*, 3> actions{};
  std::array<GUIScene*, std::size(kScenes)> scenes{};
  cKV9ImageList* list = nullptr;
  const char* failure = "not prepared";

  // The state each input starts from and is brought back to.
  std::vector<TerminalItemNode> items;
  RendererRecords records;  // what the renderer had made by the start
  uint8_t occupied[kSide][kSide] = {};
  StatBlock stats;
  std::array<std::vector<cAirlineContract*>, 4> airlineLists;
  std::vector<std::pair<GUIEntity*, uint8_t>> sceneVisibility;
  size_t worldWidgets = 0;     // the GUI world's own children
  size_t terminalWidgets = 0;  // the editor scene's, without a grid
  // What the floor held before the current step, and the cash then.
  std::map<const TerminalItem*, int> before;
  double cashBefore = 0.0;

  cKV9_GlobalWrapper& T() { return rig.Table(); }
  double Cash() { return T().statManager->block.cash; }

  const char* Prepare() {
    if (!rig.StartNewGame("Harrow Bay")) return "the new game did not start";
    cKV9_GlobalWrapper& t = T();
    buildings = t.buildingManager;
    contracts = t.contractManager;
    if (!buildings || !contracts || !t.statManager || !rig.Plot()) return "a manager is missing";
    cKV9_GamePlot* plot = rig.Plot();
    plot->BeginPurchaseSelection(0, 0);
    plot->ExtendPurchaseSelection(5, 5);
    plot->PurchaseSelection();
    if (!plot->CommitTransactions()) return "the land was not bought";
    rig.Frames(2);
    // A commuter terminal (its back half without floor), built at once.
    const uint16_t id = buildings->FindTypeIndexByName(kClass_Terminal, "Commuter Terminal");
    BOInstance* object = buildings->SelectBuildingType(kClass_Terminal, id, 1);
    if (!object) return "no commuter terminal type";
    if (!buildings->CanPlaceAt(object, 2, 2)) {
      delete object;
      return "the terminal does not fit";
    }
    buildings->SetPlacementPosition(object, 2, 2);
    buildings->FinishPlacement(object, kClass_Terminal);
    object->constructionTimeLeft = 1;
    buildings->AdvanceConstruction();
    terminal = dynamic_cast<TerminalInstance*>(object);
    if (!terminal || terminal->items.empty()) return "no terminal with its default pieces";
    // Airlines for the desks: passenger and cargo, signed and offered.
    for (const bool cargo : {false, true, false}) {
      auto& pool = contracts->airlineLists[kList_Pool];
      for (auto it = pool.begin(); it != pool.end(); ++it) {
        if (!(*it)->data || ((*it)->data->cargo != 0) != cargo) continue;
        contracts->airlineLists[contracts->airlineLists[kList_Active].size() < 2 ? kList_Active : kList_Offered]
            .push_back(*it);
        pool.erase(it);
        break;
      }
    }
    objectInfo = ActionIGObjectInfo::GetInstance();
    editor = ActionInsideTerminal::GetInstance();
    termInfo = ActionIGTermObjectInfo::GetInstance();
    if (!objectInfo || !editor || !termInfo) return "a screen is not registered";
    actions = {objectInfo, editor, termInfo};
    for (size_t i = 0; i < std::size(kScenes); ++i) {
      scenes[i] = dynamic_cast<GUIScene*>(rig.Gui().FindEntity(kScenes[i]));
      if (!scenes[i]) return kScenes[i];
    }
    // Furnished: check-in desks bought through the editor on free floor.
    plot->selectedBuilding = terminal;
    scenes[0]->OnMessage(0, screens::kMsgShow, 0);
    if (!scenes[0]->IsVisible()) return "the editor did not open";
    int desks = 0;
    for (int y = 0; y < kSide && desks < 3; y += 2) {
      for (int x = 0; x < kSide && desks < 3; x += 2) {
        editor->Execute(nullptr, 0, "SetActiveCategory 0");
        if (editor->pieceList.empty()) return "no check-in desk on offer";
        editor->Execute(nullptr, 0, "BeginDragging 0");
        if (editor->PlacePiece(x, y)) ++desks;
        editor->Execute(nullptr, 0, "EndDragging");
      }
    }
    if (desks < 3) return "the desks did not fit";
    scenes[0]->OnMessage(0, screens::kMsgHide, 0);
    for (cAction_Base* action : actions) action->Reset();

    // The image list, spawned by its name through the game's spawn table.
    cEntity_Base* made = nullptr;
    t.entityManager->CreateEntityByName(cKV9ImageList::kSpawnName, &made);
    list = dynamic_cast<cKV9ImageList*>(made);
    if (!list) return "no image list";
    list->SetName("lstFuzz");
    list->SetHeight(1.0f);
    list->Initialize();
    list->SetScale(4.0f, 3.0f, 1.0f, true);
    rig.Gui().GetWorld()->AddChild(list, true);
    ResetList();

    ClearGrid();
    // The game stands still: the sweep of removed widgets after each input
    // passes no game time.
    if (cSimulation_Clock* clock = GameClockOf(&t)) clock->SetSpeed(0);
    t.entityManager->Update(0.0f);
    records.Mark(rig.Renderer());
    items = terminal->items;
    std::copy(&terminal->occupied[0][0], &terminal->occupied[0][0] + kSide * kSide, &occupied[0][0]);
    stats = t.statManager->block;
    for (size_t i = 0; i < 4; ++i) airlineLists[i] = contracts->airlineLists[i];
    for (GUIEntity* child : rig.Gui().GetWorld()->Children()) {
      if (dynamic_cast<GUIScene*>(child)) sceneVisibility.emplace_back(child, child->IsVisible() ? 1 : 0);
    }
    worldWidgets = rig.Gui().GetWorld()->Children().size();
    terminalWidgets = scenes[0]->Children().size();
    return nullptr;
  }

  // The grid's markers and piece buttons off the closed editor: every input
  // starts without them, and the grid an input shows goes with it, so the
  // widgets an input makes are the ones it leaves.
  void ClearGrid() {
    std::vector<GUIEntity*> cells;
    for (GUIEntity* child : scenes[0]->Children()) {
      const std::string& name = child->NameRef();
      if (str::StartsWithNoCase(name, "stcTermAvailable") || str::StartsWithNoCase(name, "stcTermUnavailable"))
        cells.push_back(child);
    }
    for (GUIEntity* cell : cells) scenes[0]->DestroyChild(cell);
  }

  void ResetList() {
    list->ClearItems();
    list->SetSelection(-1);
    list->SetTopIndex(0);
    list->SetTextScale(1.0f, 1.0f, 1.0f);
    list->SetTextArea(0.0f, 0.0f, 1.0f, 1.0f);
  }

  // Back to the start: the editor closed as its hide closes it, the
  // screens reset, the floor, the cash and the scenes as they were.
  void Restore() {
    cKV9_GlobalWrapper& t = T();
    // A piece's panel can start the maze game; it ends with its scene.
    editor->EndArcade();
    for (GUIScene* scene : scenes) {
      if (scene->IsVisible()) scene->OnMessage(0, screens::kMsgHide, 0);
    }
    for (cAction_Base* action : actions) action->Reset();
    terminal->items = items;
    std::copy(&occupied[0][0], &occupied[0][0] + kSide * kSide, &terminal->occupied[0][0]);
    t.statManager->block = stats;
    for (size_t i = 0; i < 4; ++i) contracts->airlineLists[i] = airlineLists[i];
    rig.Plot()->selectedBuilding = terminal;
    PutBackScenes(rig.Gui(), sceneVisibility);
    if (t.gameManager) t.gameManager->ShowWorld();
    ResetList();
    ClearGrid();
    // The widgets the input took away (grid cells, piece buttons, list
    // lines) are deleted, as the next frame's entity pass deletes them.
    t.entityManager->Update(0.0f);
    records.Forget(rig.Renderer());
  }

  void CheckRestored() {
    Check(terminal->items.size() == items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      Check(terminal->items[i].item == items[i].item && terminal->items[i].x == items[i].x &&
            terminal->items[i].y == items[i].y && terminal->items[i].contract == items[i].contract);
    }
    Check(std::equal(&occupied[0][0], &occupied[0][0] + kSide * kSide, &terminal->occupied[0][0]));
    Check(Cash() == stats.cash);
    for (size_t i = 0; i < 4; ++i) Check(contracts->airlineLists[i] == airlineLists[i]);
    Check(rig.Plot()->selectedBuilding == terminal);
    Check(editor->heldX == -1 && editor->heldY == -1 && !editor->moving && editor->pieceList.empty());
    Check(rig.Gui().GetModalScenes().empty());
    for (const auto& [scene, visible] : sceneVisibility) Check((scene->IsVisible() ? 1 : 0) == visible);
    Check(rig.Gui().GetWorld()->Children().size() == worldWidgets);
    Check(scenes[0]->Children().size() == terminalWidgets);
    Check(list->ItemCount() == 0 && list->LineCount() == 0 && list->GetSelection() == -1);
  }

  std::map<const TerminalItem*, int> PiecesOnTheFloor() {
    std::map<const TerminalItem*, int> count;
    for (const TerminalItemNode& node : terminal->items) ++count[node.item];
    return count;
  }

  void BeforeStep() {
    before = PiecesOnTheFloor();
    cashBefore = Cash();
  }

  void CheckInvariants() {
    // The occupied map is the union of the footprints, without overlap,
    // on usable floor.
    int cover[kSide][kSide] = {};
    for (const TerminalItemNode& node : terminal->items) {
      Check(node.item != nullptr);
      for (int a = 0; a < node.item->width; ++a) {
        for (int b = 0; b < node.item->length; ++b) {
          const uint32_t x = node.x + static_cast<uint32_t>(a), y = node.y + static_cast<uint32_t>(b);
          Check(x < kSide && y < kSide);
          ++cover[y][x];
        }
      }
    }
    // A piece taken up to be moved shows its cells free until it is
    // dropped or goes back; they stay its own meanwhile.
    bool held[kSide][kSide] = {};
    for (const TerminalItemNode& node : terminal->items) {
      if (editor->heldX < 0 || static_cast<int32_t>(node.x) != editor->heldX ||
          static_cast<int32_t>(node.y) != editor->heldY)
        continue;
      for (int a = 0; a < node.item->width; ++a) {
        for (int b = 0; b < node.item->length; ++b) held[node.y + b][node.x + a] = true;
      }
    }
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        Check(cover[y][x] <= 1);
        if (!held[y][x]) Check((terminal->occupied[y][x] != 0) == (cover[y][x] == 1));
        if (cover[y][x]) Check(terminal->usable[y][x] != 0);
      }
    }
    // The cash falls by the price of a piece new to the floor, else stays.
    const std::map<const TerminalItem*, int> after = PiecesOnTheFloor();
    double price = 0.0;
    int added = 0;
    for (const auto& [item, count] : after) {
      const auto it = before.find(item);
      const int grew = count - (it == before.end() ? 0 : it->second);
      if (grew > 0) {
        added += grew;
        price += static_cast<double>(item->price) * grew;
      }
    }
    Check(added <= 1);
    const double spent = cashBefore - Cash();
    Check(spent > price - 0.005 && spent < price + 0.005);
    CheckList(*list);
    GUIFuzzWorld::CheckTree(rig.Gui().GetWorld());
  }

  // A widget that sends the editor's words: a grid cell (a free cell's
  // marker or a piece's button) or one of the list's.
  GUIEntity* Sender(uint8_t a, uint8_t b) {
    if (a % 4 == 0) return nullptr;
    if (a % 4 == 1) return rig.Gui().FindEntity(kSenders[b % std::size(kSenders)]);
    return rig.Gui().FindEntity(CellName("stcTermAvailable", b % kSide, (b / kSide) % kSide));
  }

  void Step(const std::string& line) {
    const uint8_t pick = static_cast<uint8_t>(line[0]);
    const std::string rest = line.substr(1);
    const int32_t number = rest.empty() ? 0 : static_cast<int8_t>(rest[0]);
    const uint8_t second = rest.size() > 1 ? static_cast<uint8_t>(rest[1]) : 0;
    switch (pick % 10) {
      case 0:
      case 1:
      case 2: {
        // The second byte of the line picks the sender, the rest is the
        // command; the editor's frame runs after it.
        GUIEntity* sender = Sender(pick / 10, static_cast<uint8_t>(number));
        actions[pick % 3]->Execute(sender, reinterpret_cast<uintptr_t>(sender), rest.empty() ? rest : rest.substr(1));
        editor->Update(1.0f / 60.0f);
        break;
      }
      case 3:
        // The held piece (or none) dropped at a cell, in or off the grid.
        editor->PlacePiece(number, static_cast<int8_t>(second));
        break;
      case 4: {
        GUIScene* scene = scenes[static_cast<uint8_t>(number) % std::size(kScenes)];
        scene->OnMessage(0, second & 1 ? screens::kMsgHide : screens::kMsgShow, 0);
        break;
      }
      case 5:
        list->AddItem(rest);
        break;
      case 6:
        list->RemoveItem(number);
        list->RemoveShownItemByText(rest);
        break;
      case 7:
        list->SetSelection(number);
        list->SetTopIndex(static_cast<int8_t>(second));
        break;
      case 8: {
        MousePacket packet;
        packet.pressed = packet.held = packet.released = static_cast<uint8_t>(number);
        const auto& lines = list->Lines();
        const uintptr_t sender =
            lines.empty() || rest.size() < 2 ? 0 : reinterpret_cast<uintptr_t>(lines[second % lines.size()]);
        const uint32_t code = kCodes[static_cast<uint8_t>(number) % std::size(kCodes)];
        list->OnMessage(sender, code, code >= 8 && code <= 13 ? reinterpret_cast<uintptr_t>(&packet)
                                                                : static_cast<uintptr_t>(static_cast<uint8_t>(number)));
        break;
      }
      default:
        list->SetTextScale(1.0f, static_cast<float>(number) / 16.0f, 1.0f);
        list->SetTextArea(0.0f, 0.0f, 1.0f - static_cast<float>(number & 3) * 0.1f, 1.0f);
        break;
    }
  }
};

Game* TheGame() {
  static Game* game = StartFuzzGame<Game>("fuzz_screen_commands");
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game* game = TheGame();
  Check(game->failure == nullptr);
  ForEachInputLine({reinterpret_cast<const char*>(data), size}, kMaxSteps, [game](std::string_view line) {
    game->BeforeStep();
    game->Step(std::string(line));
    game->CheckInvariants();
  });
  game->Restore();
  game->CheckRestored();
  return 0;
}
