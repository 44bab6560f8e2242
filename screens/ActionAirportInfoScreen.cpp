/*
 * Drives the airport information sheet: a scrolling table of date, money, rating and count lines,
 * with a fixed number of rows visible at once. The Show event fills each line's text box from the
 * clock, the statistics block and the building manager. It also sets the scroll bar's range and
 * enables the objectives and awards buttons. The Update event reads the bar, slides the background
 * strip, and shows, hides and places each line's box and heading. scrollValue keeps the bar's
 * position between Updates, so the next Show puts the thumb back there.
 */
#include "screens/ActionAirportInfoScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "construction/BuildingManager.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUITextBox.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportTables.h"
#include "simulation/GameScenario.h"
#include "simulation/MoneyText.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"

namespace {

constexpr const char* kScreen = "AirportInfoScreen";
// The y of the ten visible rows, top first.
constexpr float kRowY[ActionAirportInfoScreen::kVisibleLines] = {
    -0.078125f, -0.68359375f, -1.2890625f, -1.89453125f, -2.48046875f,
    -3.0859375f, -3.671875f,  -4.27734375f, -4.86328125f, -5.46875f};

// Dollars are turned into cents, then formatted as millions.
std::string Money(double amount) { return FormatMillions(DollarsToCents(amount)); }

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts any output beyond 127 characters, and the format attribute lets the compiler
// check the arguments against the format.
std::string Printf(const char* format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string Name(const char* format, int32_t line) { return Printf(format, line); }

}  // namespace

ActionAirportInfoScreen::ActionAirportInfoScreen(cCore_GlobalWrapper* table)
    : cAction_Base("AirportInfoScreen"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

// Empty parameters are left unhandled. Otherwise the parameters are cut at blanks or bars and
// matched against the event rows.
CoreStatus ActionAirportInfoScreen::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar)});
}

std::span<const ActionAirportInfoScreen::EventRow> ActionAirportInfoScreen::Events() {
  using Sheet = ActionAirportInfoScreen;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"Show",
       [](Sheet& s, const Event&) {
         s.FillSheet();
         return CoreStatus{0};
       }},
      {"Update",
       [](Sheet& s, const Event&) {
         s.FollowScrollBar();
         return screens::kNotHandled;
       }},
  };
  return kRows;
}

std::string ActionAirportInfoScreen::LineText(int32_t line) {
  cSimulation_Clock* clock = GameClockOf(table_);
  cEntity_StatManager* statistics = table_ ? table_->statManager : nullptr;
  // The block is copied; without a stat manager a default block is used, so every money, rating
  // and count line still prints.
  const StatBlock block = statistics ? statistics->block : StatBlock{};
  switch (line) {
    case 1: {
      std::string text;
      if (clock) clock->ConvertDateText(clock->startDateText, text);
      return text;
    }
    case 2: return clock ? Printf("%02d/%02d/%d", clock->month, clock->day, clock->year) : std::string();
    case 3: return Money(block.cash);
    case 4: return Money(block.ticketSales);
    case 5: return Money(block.parkingIncome);
    case 6: return Money(block.upkeepPaid);
    case 7: return Money(block.construction);
    case 8: return Money(block.contractIncome);
    case 9: return Money(block.amenityIncome);
    case 10: return Money(block.income);
    case 11: return Money(block.expenses);
    // The net line is computed here, not stored: for example, 5 million income and 3 million
    // expenses shows 2 million.
    case 12: return Money(block.income - block.expenses);
    case 13: return Printf("%.3f", block.satisfactionRating);
    case 14: return Printf("%.3f", block.safetyRating);
    case 15: return Printf("%.3f", block.securityRating);
    case 16: return Printf("%u", block.passengersEarlier);
    case 17: return Printf("%u", block.passengers);
    case 18: return Printf("%u", block.flightsEarlier);
    case 19: return Printf("%u", block.flights);
    case 20: return Printf("%u", block.contractsSigned + block.reserved164);
    case 21: return Printf("%u", block.contractsSigned);
    case 22: {
      cEntity_BuildingManager* buildings = table_ ? table_->buildingManager : nullptr;
      return Printf("%d", buildings ? buildings->GetTechLevel() : 0);
    }
    // Any line number outside the handled ones gets empty text.
    default: return std::string();
  }
}

void ActionAirportInfoScreen::FillSheet() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* bar = screens::FindWidget<GUIScrollBar>(gui, "sbAIListScroll", kScreen)) {
    bar->SetMax(kTop);
    bar->SetMin(0);
    // The thumb is placed for the value here too (the bar itself moves it
    // only when its arrows, track or thumb do): left where the last range
    // put it, its first step would carry it the wrong way.
    const uint8_t snap = bar->GetSnapThumb();
    bar->SetSnapThumb(1);
    bar->SetValue(scrollValue);
    bar->SetSnapThumb(snap);
  }
  // The lines' boxes, found in one walk of the GUI.
  std::vector<std::string> names;
  // All the names are gathered first so that FindEntities walks the GUI once; found[i] answers
  // names[i].
  for (int32_t line = 1; line <= kLines; ++line) names.push_back(Name("tbLine%d", line));
  const std::vector<GUIEntity*> found = screens::FindEntities(gui, names);
  for (int32_t line = 1; line <= kLines; ++line) {
    const size_t i = static_cast<size_t>(line - 1);
    if (auto* box = dynamic_cast<GUITextBox*>(found[i])) {
      box->SetText(LineText(line), true);
    } else {
      // The report tells apart a name that exists as some other widget type (found is non-null)
      // from one that is absent.
      screens::ReportMissingWidget(kScreen, names[i], found[i] != nullptr);
    }
  }
  const bool objectives = table_ && table_->scenario && table_->scenario->campaignGame;
  bool awards = false;
  if (cEntity_AirportManager* airport = table_ ? table_->airportManager : nullptr) {
    // Any single won award enables the button, and null entries are skipped.
    for (const auto& award : airport->awards) awards = awards || (award && award->won);
  }
  if (auto* button = screens::FindWidget<GUIButton>(gui, "btnAIObjectives", kScreen)) button->SetEnabled(objectives);
  if (auto* button = screens::FindWidget<GUIButton>(gui, "btnAIAwards", kScreen)) button->SetEnabled(awards);
  // Opening the sheet ends the building manager's demolish mode.
  if (table_ && table_->buildingManager) table_->buildingManager->LeaveDemolishMode();
}

void ActionAirportInfoScreen::FollowScrollBar() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* bar = screens::FindWidget<GUIScrollBar>(gui, "sbAIListScroll", kScreen);
  if (!bar) return;
  // The bar's range is the sheet's; a value outside it (a bar set up by
  // other code) is clamped rather than scrolling rows out of the table.
  const int32_t value = std::clamp(bar->GetValue(), 0, kTop);
  if (auto* strip = screens::FindWidget<GUIStatic>(gui, "stcAIList", kScreen)) {
    // The strip shows a fixed-size window of its picture that slides down
    // with the sheet: U 0 to 0.42, V from d for 0.3. Widening or lengthening
    // the window instead would stretch the picture as the sheet scrolls.
    const float d = std::min(static_cast<float>(kTop - value) * 0.029296875f, 0.7f);
    strip->SetUVCoords(0.0f, d, 0.42f, d + 0.3f);
    if (C3DModel* model = strip->GetModel()) model->SetTextureRect(0, 0.0f, 0.42f, d, d + 0.3f);
  }
  scrollValue = value;
  const int32_t first = kTop + 1 - value;
  // Each line's box and heading, found in one walk of the GUI.
  std::vector<std::string> names;
  for (int32_t line = 1; line <= kLines; ++line) {
    // Two names per line, box then heading, so line L's pair sits at indices 2(L-1) and 2(L-1)+1,
    // which next walks in step.
    for (const char* format : {"tbLine%d", "stAIHeading%d"}) names.push_back(Name(format, line));
  }
  const std::vector<GUIEntity*> found = screens::FindEntities(gui, names);
  size_t next = 0;
  for (int32_t line = 1; line <= kLines; ++line) {
    const int32_t row = line - first;
    const bool shown = row >= 0 && row < kVisibleLines;
    for (int k = 0; k < 2; ++k) {
      const size_t i = next++;
      GUIEntity* widget = found[i];
      if (!widget) {
        // next has already advanced, so skipping a missing widget keeps every later pair aligned
        // with its names.
        screens::ReportMissingWidget(kScreen, names[i], false);
        continue;
      }
      widget->SetVisible(shown ? 1 : 0);
      // Only shown widgets are moved; hidden ones keep their last y until they scroll back in.
      if (shown) widget->SetPositionY(kRowY[row], true);
    }
  }
}
