/*
 * Runs the console from "keydown" events. Each key name is mapped to a scan code: Escape clears
 * and closes, Up and Down walk the history, and Return runs the typed line. RunLine cuts the
 * command word at a blank or bar, finds its row in Commands and passes the rest to the handler in
 * a ConsoleLine, whose Word takes the arguments one at a time. When a handler returns true the
 * line enters history_ and the console scene is hidden; otherwise the box is emptied but the
 * console stays open. position_ is the recalled history slot, or -1 when none is recalled.
 */
#include "screens/ActionConsole.h"

#include <cstdlib>
#include <vector>

#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildingManager.h"
#include "construction/RoadManager.h"
#include "engine/config/KeyNames.h"
#include "engine/math/JVector.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9WeatherManager.h"
#include "gui/core/GUITextBox.h"
#include "gui/core/GUIWorld.h"
#include "platform/DebugOutput.h"
#include "scene/ParticleFactoryManager.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AmbientManager.h"
#include "simulation/Calendar.h"
#include "simulation/EventManager.h"
#include "simulation/Simulation.h"
#include "simulation/StatManager.h"

namespace {

constexpr const char* kScreen = "ActionConsole";
// Scan codes compared with the result of KeyNameToScanCode for the four keys the console handles.
constexpr uint8_t kKeyEscape = 0x01;
constexpr uint8_t kKeyReturn = 0x1C;
constexpr uint8_t kKeyUp = 0xC8;
constexpr uint8_t kKeyDown = 0xD0;
constexpr int32_t kCodeRedFlags = 0x200;

// Text that is no number reads as 0, as the C library reads it.
int64_t Integer(std::string_view text) { return std::strtoll(std::string(text).c_str(), nullptr, 10); }
// The same rule holds for reals: text that is no number reads as 0.0.
double Real(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }
// Only the low byte acts as the switch: "256" reads as off, while "1" and "257" read as on.
bool Low8(std::string_view text) { return (static_cast<uint64_t>(Integer(text)) & 0xFFu) != 0; }

}  // namespace

// A command line being run: the game, what follows the command word (as it
// stands, and as words taken in turn at blanks) and the event's source.
struct ConsoleLine {
  // The game's wrapper as a reference: RunLine builds a line only after checking table_.
  cKV9_GlobalWrapper& table;
  std::string_view rest;
  // cursor starts equal to rest and is used up by Word, while rest stays whole for handlers that
  // read the full text.
  std::string_view cursor;
  uintptr_t source;

  // Each call gives the next blank-separated word, or an empty string once none remain.
  std::string Word() { return screens::NextWord(&cursor, screens::kBlank); }
};

namespace {

// False when there is no GUI or no entity of that name; otherwise the message goes out with the
// event's source.
bool SendToScene(cKV9_GlobalWrapper* table, const std::string& scene, uint32_t message, uintptr_t source) {
  GUIEntity* found = table && table->gui ? table->gui->FindEntity(scene) : nullptr;
  if (!found) return false;
  found->OnMessage(source, message, 0);
  return true;
}

// Technology levels are a table of 16: a level past it is refused.
bool TechLevel(const std::string& text, uint8_t* out) {
  *out = static_cast<uint8_t>(static_cast<uint64_t>(Integer(text)) & 0xFFu);
  // Only the low byte is kept before the range check, so "258" reads as 2 and is accepted.
  return *out < kTechnologyFlagCount;
}

cSimulation_Clock* GameClock(ConsoleLine& line) {
  // Null when there is no simulation; callers treat that as nothing to refuse.
  return line.table.simulation ? &line.table.simulation->clock : nullptr;
}

// Each command's handler: true when the command counts as done.

bool MassDrop(ConsoleLine& line) {
  // Up to three numbers, each 1 when missing: "MassDrop 5" gives 5, 1, 1. The last two are cut to
  // 16 bits.
  cEntity_BuildingManager* buildings = line.table.buildingManager;
  if (!buildings) return false;
  uint32_t numbers[3] = {1, 1, 1};
  for (uint32_t& number : numbers) {
    const std::string value = line.Word();
    if (!value.empty()) number = static_cast<uint32_t>(Integer(value));
  }
  buildings->MassDrop(numbers[0], static_cast<uint16_t>(numbers[1]), static_cast<uint16_t>(numbers[2]));
  return true;
}

bool INeedCash(ConsoleLine& line) {
  if (!line.table.statManager) return false;
  // Always adds the fixed kCashGift, whatever follows the command.
  line.table.statManager->AddFunds(ActionConsole::kCashGift);
  return true;
}

// Booked as the difference, so income and expenses still add up to it.
void SetCashTo(cEntity_StatManager* stats, double cash) { stats->AddFunds(cash - stats->block.cash); }

bool SetCash(ConsoleLine& line) {
  if (!line.table.statManager || line.rest.empty()) return false;
  // The whole rest is read as an integer: "SetCash 12.5" sets cash to 12, and text that is no
  // number sets it to 0.
  SetCashTo(line.table.statManager, static_cast<double>(Integer(line.rest)));
  return true;
}

bool SetBudget(ConsoleLine& line) {
  if (!line.table.statManager || line.rest.empty()) return false;
  // Read as a real and passed through float precision, so large amounts lose their low digits.
  SetCashTo(line.table.statManager, static_cast<double>(static_cast<float>(Real(line.rest))));
  return true;
}

bool RenderGUI(ConsoleLine& line) {
  if (line.rest.empty()) return false;
  // Without a world the command still counts as done.
  if (GUIWorld* world = line.table.gui ? line.table.gui->GetWorld() : nullptr) world->SetVisible(Low8(line.rest) ? 1 : 0);
  return true;
}

bool RenderGUIText(ConsoleLine& line) {
  if (line.rest.empty()) return false;
  if (line.table.gui) line.table.gui->SetTextRenderEnabled(Low8(line.rest) ? 1 : 0);
  return true;
}

bool RenderNodes(ConsoleLine& line) {
  if (line.rest.empty()) return false;
  if (line.table.roadManager) line.table.roadManager->showNodes = Low8(line.rest) ? 1 : 0;
  return true;
}

bool TimeToChill(ConsoleLine& line) {
  if (line.rest.empty()) return false;
  // Any word except "off" (in any case) turns the mode on.
  if (line.table.buildingManager) line.table.buildingManager->buildTimeMode = str::EqualsNoCase(line.rest, "off") ? 0 : 1;
  return true;
}

// A scene that does not exist still counts as done.
bool SendRestToScene(ConsoleLine& line, uint32_t message) {
  if (line.rest.empty()) return false;
  SendToScene(&line.table, std::string(line.rest), message, line.source);
  return true;
}

bool ShowScene(ConsoleLine& line) { return SendRestToScene(line, screens::kMsgShow); }
bool HideScene(ConsoleLine& line) { return SendRestToScene(line, screens::kMsgHide); }

bool SetWeather(ConsoleLine& line) {
  const std::string name = line.Word();
  if (name.empty()) return false;
  // A weather manager of another type is skipped, but the command still counts as done.
  if (auto* weather = dynamic_cast<cKV9_WeatherManager*>(line.table.weatherManager)) weather->SetWeatherByName(name);
  return true;
}

bool Particle(ConsoleLine& line) {
  const std::string name = line.Word();
  if (name.empty() || !line.table.particleFactoryManager) return false;
  // The effect starts where the game camera looks: with another camera
  // (or none) there is no such point.
  cEntity_GameCamera* camera =
      line.table.gameManager ? dynamic_cast<cEntity_GameCamera*>(line.table.gameManager->GetCamera()) : nullptr;
  if (!camera) return false;
  line.table.particleFactoryManager->StartNamedEffect(name, camera->GetTarget());
  return true;
}

// "FireTest" sets every placed building on fire (or puts it out),
// "FireResponse" switches its fire response.
bool SetFireSwitch(ConsoleLine& line, bool onFire) {
  const std::string value = line.Word();
  if (value.empty()) return false;
  // Only "true" (in any case) turns the switch on; any other word turns it off.
  const bool on = str::EqualsNoCase(value, "true");
  if (cEntity_BuildingManager* buildings = line.table.buildingManager) {
    // The placed list is copied first, so the loop does not walk the manager's own vector while
    // each instance is changed.
    const std::vector<BOInstance*> placed = buildings->placed;
    for (BOInstance* instance : placed) {
      if (onFire) {
        instance->SetOnFire(on, &line.table);
      } else {
        instance->SetFireResponse(on ? 1 : 0);
      }
    }
  }
  return true;
}

bool FireTest(ConsoleLine& line) { return SetFireSwitch(line, true); }
bool FireResponse(ConsoleLine& line) { return SetFireSwitch(line, false); }

bool NoAmbients(ConsoleLine& line) {
  const std::string value = line.Word();
  if (value.empty()) return false;
  if (line.table.ambientManager) line.table.ambientManager->noAmbients = str::EqualsNoCase(value, "true") ? 1 : 0;
  return true;
}

bool SnowTest(ConsoleLine& line) {
  // This and the three disaster commands take no arguments and count as done even without their
  // manager.
  if (line.table.ambientManager) line.table.ambientManager->SpawnSnowVehicle();
  return true;
}

bool DoSandstorm(ConsoleLine& line) {
  if (line.table.eventManager) line.table.eventManager->StartSandstorm();
  return true;
}

bool DoTornado(ConsoleLine& line) {
  if (line.table.eventManager) line.table.eventManager->StartTornado();
  return true;
}

bool DoEarthquake(ConsoleLine& line) {
  if (line.table.eventManager) line.table.eventManager->StartEarthquake();
  return true;
}

bool SetTLTime(ConsoleLine& line) {
  cEntity_BuildingManager* buildings = line.table.buildingManager;
  const std::string levelText = line.Word();
  const std::string value = line.Word();
  uint8_t index = 0;
  if (levelText.empty() || value.empty() || !buildings || !TechLevel(levelText, &index)) return false;
  // Usage is "SetTLTime level value"; the value is cut to its low byte, so 300 stores 44.
  buildings->typeWordGroups[index].number = static_cast<uint32_t>(static_cast<uint64_t>(Integer(value)) & 0xFFu);
  return true;
}

bool GrantTL(ConsoleLine& line) {
  cEntity_BuildingManager* buildings = line.table.buildingManager;
  const std::string value = line.Word();
  if (value.empty() || !buildings) return false;
  // "all" announces each level from 0 up to kTechnologyFlagCount − 1. Either form refreshes the
  // build menu afterwards.
  if (value == "all") {
    for (uint8_t i = 0; i < kTechnologyFlagCount; ++i) buildings->AnnounceTechLevel(i);
  } else {
    uint8_t index = 0;
    if (!TechLevel(value, &index)) return false;
    buildings->AnnounceTechLevel(index);
  }
  buildings->RefreshBuildMenu();
  return true;
}

bool RevokeTL(ConsoleLine& line) {
  cEntity_BuildingManager* buildings = line.table.buildingManager;
  const std::string value = line.Word();
  uint8_t index = 0;
  if (value.empty() || !buildings || !TechLevel(value, &index)) return false;
  // Only the flag is cleared; unlike GrantTL, the build menu is not refreshed here.
  buildings->technologyFlags[index] = 0;
  return true;
}

bool HideGame(ConsoleLine& line) {
  if (line.table.gameManager) line.table.gameManager->HideWorld();
  return true;
}

bool ShowGame(ConsoleLine& line) {
  if (line.table.gameManager) line.table.gameManager->ShowWorld();
  return true;
}

bool SetSpeed(ConsoleLine& line) {
  cSimulation_Clock* clock = GameClock(line);
  const std::string value = line.Word();
  // A missing word fails even without a clock; with no clock, any word counts as done.
  if (value.empty()) return false;
  float speed = 0.0f;
  if (str::EqualsNoCase(value, "realtime")) {
    speed = 1.0f;
  } else if (str::EqualsNoCase(value, "normal")) {
    // Named speeds: realtime gives 1, normal 8760 and fast 35040, four times normal. "paused", and
    // any text that is no number, give 0.
    speed = 8760.0f;
  } else if (str::EqualsNoCase(value, "fast")) {
    speed = 35040.0f;
  } else if (!str::EqualsNoCase(value, "paused")) {
    speed = static_cast<float>(Real(value));
  }
  // The clock refuses a speed it cannot run (below 0, past its top speed,
  // not a number).
  return !clock || clock->SetSpeedFactor(speed);
}

bool SetDate(ConsoleLine& line) {
  cSimulation_Clock* clock = GameClock(line);
  // Six words in the order month, day, year, hour, minute, second; any missing one fails the
  // command.
  int64_t fields[6] = {};
  for (int64_t& field : fields) {
    const std::string value = line.Word();
    if (value.empty()) return false;
    field = Integer(value);
  }
  const auto byte = [](int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFu); };
  const uint32_t month = byte(fields[0]), day = byte(fields[1]), hour = byte(fields[3]);
  const uint32_t minute = byte(fields[4]), second = byte(fields[5]);
  // The year keeps 16 bits and the other fields their low byte before the calendar check, so month
  // 13 is refused there rather than wrapped.
  const uint32_t year = static_cast<uint32_t>(static_cast<uint64_t>(fields[2]) & 0xFFFFu);
  // A date the calendar does not have would put the clock's seconds and
  // day of year out of step with its fields.
  if (!clock || !calendar::IsClockDate(year, month, day, hour, minute, second)) return false;
  clock->SetDate(static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day),
                 static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second));
  // The clock's seconds are rebuilt from the fields SetDate has just stored.
  clock->RecomputeSeconds();
  return true;
}

bool CodeRed(ConsoleLine& line) {
  cEntity_BuildingManager* buildings = line.table.buildingManager;
  cEntity_AmbientManager* ambients = line.table.ambientManager;
  if (!buildings || !ambients) return false;
  // A second pick is made when the destination is the source; if that pick repeats it, from and to
  // can still be the same.
  BOInstance* from = buildings->PickRandomInstanceWithFlags(kCodeRedFlags);
  BOInstance* to = buildings->PickRandomRoadAccessInstance();
  if (to && to == from) to = buildings->PickRandomRoadAccessInstance();
  // Nothing is sent unless both picks found a building.
  if (from && to) ambients->SendVehicleBetweenBuildings(from, to, kCodeRedFlags);
  return false;  // never counts as done: it stays out of the history
}

}  // namespace

ActionConsole::ActionConsole(cCore_GlobalWrapper* table)
    : cAction_Base("Console"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  // The history starts empty, with no slot recalled.
  Initialize();
}

void ActionConsole::Initialize() {
  for (std::string& entry : history_) entry.clear();
  position_ = -1;
}

CoreStatus ActionConsole::Execute(cEntity_Base* target, uintptr_t source, const std::string& params) {
  // Unlike the menus, the target and source are passed on, and the command word may also end at a
  // bar.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar), target, source});
}

std::span<const ActionConsole::EventRow> ActionConsole::Events() {
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"keydown",
       [](ActionConsole& s, const Event& e) {
         std::string_view rest = e.command.rest;
         // Only the first word after "keydown" is taken as the key name.
         return s.OnKey(screens::NextWord(&rest, screens::kBlankOrBar), e.source);
       }},
      {"SetFocus",
       [](ActionConsole& s, const Event&) {
         s.TakeFocus();
         // Focus is taken, but the event still reports kNotHandled.
         return screens::kNotHandled;
       }},
  };
  return kRows;
}

void ActionConsole::TakeFocus() {
  auto* box = screens::FindWidget<GUITextBox>(table_ ? table_->gui : nullptr, "tbConsole", kScreen);
  if (box) {
    // The caret is moved to 0 before the box gets focus.
    box->SetCaretPosition(0);
    table_->gui->SetFocus(box);
  }
}

CoreStatus ActionConsole::OnKey(std::string_view key, uintptr_t source) {
  switch (KeyNameToScanCode(key)) {
    case kKeyEscape:
      // Escape also forgets the recalled slot, so the next Up starts again at slot 0.
      SetLine("", false);
      position_ = -1;
      Close(source);
      return 0;
    case kKeyUp:
      // Up moves to older lines (higher slots) and Down to newer ones.
      return Recall(+1);
    case kKeyDown:
      return Recall(-1);
    case kKeyReturn:
      return RunTyped(source);
    default:
      return screens::kNotHandled;
  }
}

CoreStatus ActionConsole::Recall(int32_t step) {
  int32_t position = position_ + step;
  if (step > 0) {
    // Going older stops at the last filled slot. With lines in slots 0 and 1, Up from 1 tries 2,
    // finds it empty and stays at 1. With no history it rests at slot 0 and shows an empty line.
    if (position >= kHistory || history_[static_cast<size_t>(position)].empty()) --position;
    if (position < 0) position = 0;
    if (position > kHistory - 1) position = kHistory - 1;
  } else {
    // Going newer stops at -1, the fresh empty line: Down from 0 gives -1, and Down from -1 tries
    // -2 and comes back to -1.
    if (position < -1 || (position >= 0 && history_[static_cast<size_t>(position)].empty())) ++position;
    if (position < -1) position = -1;
    if (position > kHistory - 1) position = kHistory - 1;
  }
  position_ = position;
  // The box shows the slot's line with the caret at its end, or an empty text at -1.
  SetLine(position_ >= 0 ? history_[static_cast<size_t>(position_)] : std::string(), true);
  return 0;
}

CoreStatus ActionConsole::RunTyped(uintptr_t source) {
  auto* box = screens::FindWidget<GUITextBox>(table_ ? table_->gui : nullptr, "tbConsole", kScreen);
  const std::string text = box ? box->GetText() : std::string();
  // An edited recalled line counts as new: if the text differs from the slot, ignoring case, the
  // slot is dropped.
  if (position_ >= 0 && !str::EqualsNoCase(text, history_[static_cast<size_t>(position_)])) position_ = -1;
  bool done = false;
  if (!text.empty()) {
    done = RunLine(text, source);
    platform::DebugTracef("[%s] \"%s\" %s\n", kScreen, text.c_str(), done ? "done" : "not done");
    if (done) {
      // A recalled line moves to the front; a new one pushes the oldest out.
      const int32_t last = position_ >= 0 ? position_ : kHistory - 1;
      for (int32_t i = last; i > 0; --i) history_[static_cast<size_t>(i)] = history_[static_cast<size_t>(i - 1)];
      history_[0] = text;
    }
  }
  position_ = -1;
  // The box is emptied whether or not the line ran.
  SetLine("", false);
  // A line that is not done, including one that is empty, leaves the console open.
  if (!done) return screens::kNotHandled;
  Close(source);
  return 0;
}

void ActionConsole::Close(uintptr_t source) {
  SendToScene(table_, "scnConsole", screens::kMsgHide, source);
  // Focus is dropped so keys stop reaching the console box.
  if (table_ && table_->gui) table_->gui->SetFocus(nullptr);
}

void ActionConsole::SetLine(const std::string& text, bool caretAtEnd) {
  auto* box = screens::FindWidget<GUITextBox>(table_ ? table_->gui : nullptr, "tbConsole", kScreen);
  if (!box) return;
  box->SetText(text, true);
  // With caretAtEnd the caret goes after the last character; otherwise it is left where SetText
  // puts it.
  if (caretAtEnd) box->SetCaretPosition(static_cast<int32_t>(text.size()));
}

bool ActionConsole::RunLine(const std::string& line, uintptr_t source) {
  if (!table_) return false;
  const screens::Command command = screens::CutCommand(line, screens::kBlankOrBar);
  // An unknown command word is not done, so the line is not stored in history_.
  const CommandRow* row = screens::FindCommandRow(Commands(), command.word);
  if (!row) return false;
  // rest and cursor start as the same view of the text after the command.
  ConsoleLine context{*table_, command.rest, command.rest, source};
  return row->run(context);
}

std::span<const ActionConsole::CommandRow> ActionConsole::Commands() {
  // Command words are matched against this table by FindCommandRow; here "Show" and "Hide" act on
  // scenes by name.
  static constexpr CommandRow kRows[] = {
      {"MassDrop", &MassDrop},
      {"INeedCash", &INeedCash},
      {"SetCash", &SetCash},
      {"SetBudget", &SetBudget},
      {"RenderGUI", &RenderGUI},
      {"RenderGUIText", &RenderGUIText},
      {"RenderNodes", &RenderNodes},
      {"TimeToChill", &TimeToChill},
      {"Show", &ShowScene},
      {"Hide", &HideScene},
      {"SetWeather", &SetWeather},
      {"Particle", &Particle},
      {"FireTest", &FireTest},
      {"FireResponse", &FireResponse},
      {"NoAmbients", &NoAmbients},
      {"SnowTest", &SnowTest},
      {"DoSandstorm", &DoSandstorm},
      {"DoTornado", &DoTornado},
      {"DoEarthquake", &DoEarthquake},
      {"SetTLTime", &SetTLTime},
      {"GrantTL", &GrantTL},
      {"RevokeTL", &RevokeTL},
      {"HideGame", &HideGame},
      {"ShowGame", &ShowGame},
      {"SetSpeed", &SetSpeed},
      {"SetDate", &SetDate},
      {"CodeRed", &CodeRed},
  };
  return kRows;
}
