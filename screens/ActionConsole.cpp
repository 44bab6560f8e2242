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
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AmbientManager.h"
#include "simulation/Calendar.h"
#include "simulation/EventManager.h"
#include "simulation/Simulation.h"
#include "simulation/StatManager.h"

namespace {

constexpr const char* kScreen = "ActionConsole";
constexpr uint8_t kKeyEscape = 0x01;
constexpr uint8_t kKeyReturn = 0x1C;
constexpr uint8_t kKeyUp = 0xC8;
constexpr uint8_t kKeyDown = 0xD0;
constexpr int32_t kCodeRedFlags = 0x200;

// Text that is no number reads as 0, as the C library reads it.
int64_t Integer(std::string_view text) { return std::strtoll(std::string(text).c_str(), nullptr, 10); }
double Real(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }
bool Low8(std::string_view text) { return (static_cast<uint64_t>(Integer(text)) & 0xFFu) != 0; }

}  // namespace

ActionConsole::ActionConsole(cCore_GlobalWrapper* table)
    : cAction_Base("Console"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Initialize();
}

void ActionConsole::Initialize() {
  for (std::string& entry : history_) entry.clear();
  position_ = -1;
}

CoreStatus ActionConsole::Execute(cEntity_Base*, uintptr_t source, const std::string& params) {
  screens::Command command = screens::CutCommand(params, screens::kBlankOrBar);
  if (command.Is("keydown")) {
    std::string_view rest = command.rest;
    return OnKey(screens::NextWord(&rest, screens::kBlankOrBar), source);
  }
  if (command.Is("SetFocus")) {
    auto* box = screens::FindWidget<GUITextBox>(table_ ? table_->gui : nullptr, "tbConsole", kScreen);
    if (box) {
      box->SetCaretPosition(0);
      table_->gui->SetFocus(box);
    }
  }
  return screens::kNotHandled;
}

CoreStatus ActionConsole::OnKey(std::string_view key, uintptr_t source) {
  switch (KeyNameToScanCode(key)) {
    case kKeyEscape:
      SetLine("", false);
      position_ = -1;
      Close(source);
      return 0;
    case kKeyUp:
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
    if (position >= kHistory || history_[static_cast<size_t>(position)].empty()) --position;
    if (position < 0) position = 0;
    if (position > kHistory - 1) position = kHistory - 1;
  } else {
    if (position < -1 || (position >= 0 && history_[static_cast<size_t>(position)].empty())) ++position;
    if (position < -1) position = -1;
    if (position > kHistory - 1) position = kHistory - 1;
  }
  position_ = position;
  SetLine(position_ >= 0 ? history_[static_cast<size_t>(position_)] : std::string(), true);
  return 0;
}

CoreStatus ActionConsole::RunTyped(uintptr_t source) {
  auto* box = screens::FindWidget<GUITextBox>(table_ ? table_->gui : nullptr, "tbConsole", kScreen);
  const std::string text = box ? box->GetText() : std::string();
  if (position_ >= 0 && !str::EqualsNoCase(text, history_[static_cast<size_t>(position_)])) position_ = -1;
  bool done = false;
  if (!text.empty()) {
    done = RunLine(text, source);
    platform::DebugPrintf("[%s] \"%s\" %s\n", kScreen, text.c_str(), done ? "done" : "not done");
    if (done) {
      // A recalled line moves to the front; a new one pushes the oldest out.
      const int32_t last = position_ >= 0 ? position_ : kHistory - 1;
      for (int32_t i = last; i > 0; --i) history_[static_cast<size_t>(i)] = history_[static_cast<size_t>(i - 1)];
      history_[0] = text;
    }
  }
  position_ = -1;
  SetLine("", false);
  if (!done) return screens::kNotHandled;
  Close(source);
  return 0;
}

void ActionConsole::Close(uintptr_t source) {
  SendToScene("scnConsole", screens::kMsgHide, source);
  if (table_ && table_->gui) table_->gui->SetFocus(nullptr);
}

void ActionConsole::SetLine(const std::string& text, bool caretAtEnd) {
  auto* box = screens::FindWidget<GUITextBox>(table_ ? table_->gui : nullptr, "tbConsole", kScreen);
  if (!box) return;
  box->SetText(text, true);
  if (caretAtEnd) box->SetCaretPosition(static_cast<int32_t>(text.size()));
}

bool ActionConsole::SendToScene(const std::string& scene, uint32_t message, uintptr_t source) {
  GUIEntity* found = table_ && table_->gui ? table_->gui->FindEntity(scene) : nullptr;
  if (!found) return false;
  found->OnMessage(source, message, 0);
  return true;
}

bool ActionConsole::RunLine(const std::string& line, uintptr_t source) {
  if (!table_) return false;
  const screens::Command command = screens::CutCommand(line, screens::kBlankOrBar);
  const std::string_view rest = command.rest;
  std::string_view cursor = rest;
  const auto word = [&cursor] { return screens::NextWord(&cursor, screens::kBlank); };
  cEntity_BuildingManager* buildings = table_->buildingManager;
  cEntity_StatManager* stats = table_->statManager;
  cSimulation_Clock* clock = table_->simulation ? &table_->simulation->clock : nullptr;
  cEntity_EventManager* events = table_->eventManager;
  cEntity_AmbientManager* ambients = table_->ambientManager;
  // Technology levels are a table of 16: a level past it is refused.
  const auto level = [](const std::string& text, uint8_t* out) {
    *out = static_cast<uint8_t>(static_cast<uint64_t>(Integer(text)) & 0xFFu);
    return *out < kTechnologyFlagCount;
  };

  if (command.Is("MassDrop")) {
    if (!buildings) return false;
    uint32_t numbers[3] = {1, 1, 1};
    for (uint32_t& number : numbers) {
      const std::string value = word();
      if (!value.empty()) number = static_cast<uint32_t>(Integer(value));
    }
    buildings->MassDrop(numbers[0], static_cast<uint16_t>(numbers[1]), static_cast<uint16_t>(numbers[2]));
    return true;
  }
  if (command.Is("INeedCash")) {
    if (!stats) return false;
    stats->AddFunds(kCashGift);
    return true;
  }
  if (command.Is("SetCash") || command.Is("SetBudget")) {
    if (!stats || rest.empty()) return false;
    // Booked as the difference, so income and expenses still add up to it.
    const double cash = command.Is("SetCash") ? static_cast<double>(Integer(rest)) : static_cast<double>(static_cast<float>(Real(rest)));
    stats->AddFunds(cash - stats->block.cash);
    return true;
  }
  if (command.Is("RenderGUI")) {
    if (rest.empty()) return false;
    if (GUIWorld* world = table_->gui ? table_->gui->GetWorld() : nullptr) world->SetVisible(Low8(rest) ? 1 : 0);
    return true;
  }
  if (command.Is("RenderGUIText")) {
    if (rest.empty()) return false;
    if (table_->gui) table_->gui->SetTextRenderEnabled(Low8(rest) ? 1 : 0);
    return true;
  }
  if (command.Is("RenderNodes")) {
    if (rest.empty()) return false;
    if (table_->roadManager) table_->roadManager->showNodes = Low8(rest) ? 1 : 0;
    return true;
  }
  if (command.Is("TimeToChill")) {
    if (rest.empty()) return false;
    if (buildings) buildings->buildTimeMode = str::EqualsNoCase(rest, "off") ? 0 : 1;
    return true;
  }
  if (command.Is("Show") || command.Is("Hide")) {
    if (rest.empty()) return false;
    SendToScene(std::string(rest), command.Is("Show") ? screens::kMsgShow : screens::kMsgHide, source);
    return true;
  }
  if (command.Is("SetWeather")) {
    const std::string name = word();
    if (name.empty()) return false;
    if (auto* weather = dynamic_cast<cKV9_WeatherManager*>(table_->weatherManager)) weather->SetWeatherByName(name);
    return true;
  }
  if (command.Is("Particle")) {
    const std::string name = word();
    if (name.empty() || !table_->particleFactoryManager) return false;
    // The effect starts where the game camera looks: with another camera
    // (or none) there is no such point.
    cEntity_GameCamera* camera =
        table_->gameManager ? dynamic_cast<cEntity_GameCamera*>(table_->gameManager->GetCamera()) : nullptr;
    if (!camera) return false;
    table_->particleFactoryManager->StartNamedEffect(name, camera->GetTarget());
    return true;
  }
  if (command.Is("FireTest") || command.Is("FireResponse")) {
    const std::string value = word();
    if (value.empty()) return false;
    const bool on = str::EqualsNoCase(value, "true");
    if (buildings) {
      const std::vector<BOInstance*> placed = buildings->placed;
      for (BOInstance* instance : placed) {
        if (command.Is("FireTest")) {
          instance->SetOnFire(on, table_);
        } else {
          instance->SetFireResponse(on ? 1 : 0);
        }
      }
    }
    return true;
  }
  if (command.Is("NoAmbients")) {
    const std::string value = word();
    if (value.empty()) return false;
    if (ambients) ambients->noAmbients = str::EqualsNoCase(value, "true") ? 1 : 0;
    return true;
  }
  if (command.Is("SnowTest")) {
    if (ambients) ambients->SpawnSnowVehicle();
    return true;
  }
  if (command.Is("DoSandstorm") || command.Is("DoTornado") || command.Is("DoEarthquake")) {
    if (events) {
      if (command.Is("DoSandstorm")) events->StartSandstorm();
      if (command.Is("DoTornado")) events->StartTornado();
      if (command.Is("DoEarthquake")) events->StartEarthquake();
    }
    return true;
  }
  if (command.Is("SetTLTime")) {
    const std::string levelText = word();
    const std::string value = word();
    uint8_t index = 0;
    if (levelText.empty() || value.empty() || !buildings || !level(levelText, &index)) return false;
    buildings->typeWordGroups[index].number = static_cast<uint32_t>(static_cast<uint64_t>(Integer(value)) & 0xFFu);
    return true;
  }
  if (command.Is("GrantTL")) {
    const std::string value = word();
    if (value.empty() || !buildings) return false;
    if (value == "all") {
      for (uint8_t i = 0; i < kTechnologyFlagCount; ++i) buildings->AnnounceTechLevel(i);
    } else {
      uint8_t index = 0;
      if (!level(value, &index)) return false;
      buildings->AnnounceTechLevel(index);
    }
    buildings->RefreshBuildMenu();
    return true;
  }
  if (command.Is("RevokeTL")) {
    const std::string value = word();
    uint8_t index = 0;
    if (value.empty() || !buildings || !level(value, &index)) return false;
    buildings->technologyFlags[index] = 0;
    return true;
  }
  if (command.Is("HideGame") || command.Is("ShowGame")) {
    if (table_->gameManager) {
      if (command.Is("HideGame")) {
        table_->gameManager->HideWorld();
      } else {
        table_->gameManager->ShowWorld();
      }
    }
    return true;
  }
  if (command.Is("SetSpeed")) {
    const std::string value = word();
    if (value.empty()) return false;
    float speed = 0.0f;
    if (str::EqualsNoCase(value, "realtime")) {
      speed = 1.0f;
    } else if (str::EqualsNoCase(value, "normal")) {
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
  if (command.Is("SetDate")) {
    int64_t fields[6] = {};
    for (int64_t& field : fields) {
      const std::string value = word();
      if (value.empty()) return false;
      field = Integer(value);
    }
    const auto byte = [](int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFu); };
    const uint32_t month = byte(fields[0]), day = byte(fields[1]), hour = byte(fields[3]);
    const uint32_t minute = byte(fields[4]), second = byte(fields[5]);
    const uint32_t year = static_cast<uint32_t>(static_cast<uint64_t>(fields[2]) & 0xFFFFu);
    // A date the calendar does not have would put the clock's seconds and
    // day of year out of step with its fields.
    if (!clock || !calendar::IsClockDate(year, month, day, hour, minute, second)) return false;
    clock->SetDate(static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day),
                   static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second));
    clock->RecomputeSeconds();
    return true;
  }
  if (command.Is("CodeRed")) {
    if (!buildings || !ambients) return false;
    BOInstance* from = buildings->PickRandomInstanceWithFlags(kCodeRedFlags);
    BOInstance* to = buildings->PickRandomRoadAccessInstance();
    if (to && to == from) to = buildings->PickRandomRoadAccessInstance();
    if (from && to) ambients->SendVehicleBetweenBuildings(from, to, kCodeRedFlags);
    return false;  // never counts as done: it stays out of the history
  }
  return false;
}
