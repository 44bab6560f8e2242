/*
 * Handles the in-game bar's commands through a chain of word checks in Execute. These cover
 * demolish mode, the game speed from a number or from the speed slider, the dialogs' pause holds
 * on the simulation clock, camera jumps from mini-map clicks, and help topics. The game-screens
 * helper is installed when the object is built and uninstalled when it is destroyed. RedrawMiniMap
 * repaints the mini-map texture from the building and road managers, one pixel per plot cell.
 */
#include "screens/ActionInGame.h"

#include <vector>

#include "construction/BuildPlacement.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/RoadManager.h"
#include "engine/math/JVector.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DImage.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUISlider.h"
#include "platform/DebugOutput.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/EventManager.h"
#include "simulation/Simulation.h"

namespace {

constexpr const char* kScreen = "ActionInGame";

// Gives null when there is no table or no simulation, so every clock user below does nothing then.
cSimulation_Clock* ClockOf(cKV9_GlobalWrapper* table) {
  return table && table->simulation ? &table->simulation->clock : nullptr;
}

void StartHelp(cKV9_GlobalWrapper* table, uint32_t topic) {
  if (table && table->eventManager) table->eventManager->StartHelpTopic(topic);
}

}  // namespace

ActionInGame::ActionInGame(cCore_GlobalWrapper* table)
    : cAction_Base("InGame"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)), gameScreens_(table) {
  gameScreens_.Install();
}

ActionInGame::~ActionInGame() { gameScreens_.Uninstall(); }

CoreStatus ActionInGame::Execute(cEntity_Base* target, uintptr_t, const std::string& params) {
  const screens::Command command = screens::CutCommand(params, screens::kBlankOrBar);
  // Words are checked in order. An empty word, and any word not listed, answers kNotHandled.
  if (command.word.empty()) return screens::kNotHandled;
  if (command.Is("Destroy")) {
    // Through the plot's building hand, which also drops what it holds.
    if (table_ && table_->gamePlot) {
      table_->gamePlot->Placement().EnterDemolishMode();
    } else if (table_ && table_->buildingManager) {
      // Without a plot, the building manager enters demolish mode directly. The help topic starts
      // in every case, even when neither exists.
      table_->buildingManager->EnterDemolishMode();
    }
    StartHelp(table_, kDemolishHelp);
    return 0;
  }
  if (command.Is("SetSpeed")) {
    // A speed button without its number is a data fault: the clock keeps
    // its speed rather than stopping.
    if (command.rest.empty()) return screens::kNotHandled;
    return SetSpeed(screens::DecimalInt(command.rest));
  }
  // Accepted and otherwise ignored.
  if (command.Is("SetTooltip")) return 0;
  if (command.Is("ShowTimeHelp")) {
    StartHelp(table_, kTimeHelp);
    return 0;
  }
  if (command.Is("UpdateTooltip")) {
    UpdateTooltip();
    return 0;
  }
  if (command.Is("MapClick")) {
    MapClick(target);
    return 0;
  }
  if (command.Is("SlideGameSpeed")) {
    StartHelp(table_, kTimeHelp);
    // The time help starts before the sender is checked, so it starts even when the slider is
    // missing.
    auto* slider = dynamic_cast<GUISlider*>(target);
    if (!slider) {
      screens::ReportMissingWidget(kScreen, "the speed slider", target != nullptr);
      return screens::kNotHandled;
    }
    return SetSpeed(slider->GetValue());
  }
  if (command.Is("Pause")) {
    Pause();
    return 0;
  }
  if (command.Is("UnPause")) {
    UnPause();
    return 0;
  }
  return screens::kNotHandled;
}

CoreStatus ActionInGame::SetSpeed(int32_t value) {
  cSimulation_Clock* clock = ClockOf(table_);
  if (!clock) return screens::kNotHandled;
  // Only the low 16 bits reach the clock, e.g. 3 stays 3, 65539 becomes 3 and -1 becomes 65535. A
  // clock that refuses the speed makes the command unhandled.
  return clock->SetSpeed(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu)) ? 0 : screens::kNotHandled;
}

// The dialogs' pause is the clock's: each show holds it once and each hide
// gives one hold back, and the player's own pause outlives them all.
void ActionInGame::Pause() {
  if (cSimulation_Clock* clock = ClockOf(table_)) clock->HoldPause(PauseReason::Dialog);
}

void ActionInGame::UnPause() {
  if (cSimulation_Clock* clock = ClockOf(table_)) clock->ReleasePause(PauseReason::Dialog);
}

void ActionInGame::Reset() {
  if (cSimulation_Clock* clock = ClockOf(table_)) {
    while (clock->PauseHolds(PauseReason::Dialog) > 0) clock->ReleasePause(PauseReason::Dialog);
  }
}

void ActionInGame::MapClick(cEntity_Base* target) {
  auto* picture = dynamic_cast<GUIEntity*>(target);
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  if (!picture || !plot) {
    screens::ReportMissingWidget(kScreen, picture ? "the game plot" : "the mini-map picture", false);
    return;
  }
  // Turns the hit point into world coordinates centred on the plot, e.g. on a world 200 wide a hit
  // at 0.75 across gives x 50. The vertical hit point is inverted for z, so a hit at 0 gives plus
  // half the depth.
  const float x = plot->GetWorldSizeX() * (picture->GetHitPointX() - 0.5f);
  const float z = plot->GetWorldSizeZ() * (0.5f - picture->GetHitPointY());
  cEntity_GameCamera* camera = table_->gameManager ? table_->gameManager->GetGameCamera() : nullptr;
  // The camera moves at the plot's origin height. Demolish mode is left even when there is no
  // camera.
  if (camera) camera->StartMoveTo(JVector(x, plot->GetOriginY(), z));
  plot->Placement().LeaveDemolishMode();
}

bool ActionInGame::RedrawMiniMap() {
  auto* picture = screens::FindWidget<GUIEntity>(table_ ? table_->gui : nullptr, "stcMAPBackground", kScreen);
  // The lookup has said why already.
  if (!picture) return true;
  auto* shader = dynamic_cast<C3DMaterialShader*>(picture->GetShader());
  C3DImage* image = shader ? shader->GetLayerImage(0) : nullptr;
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  if (!image || !plot) {
    platform::DebugPrintf("[%s::RedrawMiniMap] the map picture has no material image or there is no plot\n", kScreen);
    return true;
  }
  // Sized to the plot's grid: a plot that is not square gets a picture of
  // its own shape rather than rows past the end of a square one.
  const uint16_t width = plot->GetWidth();
  const uint16_t height = plot->GetHeight();
  // Pixels start at 0, the empty colour. Each row is width long, so cell (x, y) sits at index
  // width * y + x, e.g. (2, 1) on a 10-wide plot is index 12.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0u);
  for (uint16_t y = 0; y < height; ++y) {
    for (uint16_t x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      // A building wins over a road on the same cell.
      if (table_->buildingManager && table_->buildingManager->GetInstanceAt(x, y)) {
        pixel = kBuildingPixel;
      } else if (table_->roadManager && table_->roadManager->GetSectionAt(x, y)) {
        pixel = kRoadPixel;
      }
      pixels[static_cast<size_t>(width) * y + x] = pixel;
    }
  }
  // The image is rebuilt at the plot's size and set back on layer 0. The shader is then set again
  // on the picture so the widget shows the new texture.
  image->BuildFromPixels(table_->graphics, width, height, false, pixels.data());
  shader->SetLayerImage(0, image);
  picture->SetShader(picture->GetShader());
  return true;
}
