/*
 * Runs the location choice from event words. Execute refuses empty parameters and any wrapper that
 * is not the game's, then hands the rest after the first word to SetContinent, SetLocation or
 * ValidateLocation. SetContinent fills the list with the scenario's locations of that continent,
 * clears the earlier location and its figures, and disables that continent's button. SetLocation
 * asks the scenario to select the location, then shows its population, flight ratings and hazard
 * icons. continentName and locationName are the state that ValidateLocation checks and clears.
 */
#include "screens/ActionChooseLocationMenu.h"

#include <vector>

#include "base/StringUtil.h"
#include "engine/math/JVector.h"
#include "engine/services/GlobalWrapper.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/LocationRecord.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStaticText.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionChooseLocationMenu";
constexpr float kPi = 3.1415927f;

// Pairs each continent button with the name passed to the scenario; a case-insensitive match with
// continentName picks the button to disable.
struct ContinentButton {
  const char* button;
  const char* continent;
};
constexpr ContinentButton kContinents[] = {
    {"btnAfrica", "Africa"}, {"btnNAmerica", "North America"}, {"btnSAmerica", "South America"},
    {"btnAustralia", "Australia/Oceania"}, {"btnAsia", "Asia"}, {"btnEurope", "Europe"},
};

// The hazard icons of "grpCLMHazards": which bit each shows, whether a new
// continent hides it and whether a location sets it.
struct HazardIcon {
  // The icons follow the bits of the scenario's hazard word. The tropical-storm icon has no bit,
  // so it is only ever hidden, by a continent change.
  const char* icon;
  uint32_t bit;
  bool hiddenByContinent;
  bool setByLocation;
};
constexpr HazardIcon kHazards[] = {
    {"stBlizzardIcon", 0x01, true, true},     {"stHeatwaveIcon", 0x02, true, true},
    {"stRainIcon", 0x04, true, true},         {"stSnowIcon", 0x08, true, true},
    {"stSunIcon", 0x10, true, true},          {"stThunderstormIcon", 0x20, true, true},
    {"stTropStormIcon", 0, true, false},      {"stEarthquakeIcon", 0x40, false, true},
};

// A missing icon is ignored.
void Send(GUIEntity* widget, uint32_t message) {
  if (widget) widget->OnMessage(0, message, 0);
}

}  // namespace

ActionChooseLocationMenu::ActionChooseLocationMenu(cCore_GlobalWrapper* table)
    : cAction_Base("ChooseLocationMenu"), table_(table) {}

void ActionChooseLocationMenu::Reset() {
  continentName.clear();
  locationName.clear();
  // All three angles are reset, including the third, which GetTurnToward never reads.
  referenceAngles[0] = referenceAngles[1] = referenceAngles[2] = 0.0f;
}

CoreStatus ActionChooseLocationMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (!dynamic_cast<cKV9_GlobalWrapper*>(table_) || params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank)});
}

std::span<const ActionChooseLocationMenu::EventRow> ActionChooseLocationMenu::Events() {
  using Menu = ActionChooseLocationMenu;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"SetContinent", [](Menu& s, const Event& e) { return s.SetContinent(e.command.rest); }},
      {"SetLocation",
       [](Menu& s, const Event& e) {
         // List lines carry the country on a second line.
         std::string_view name = e.command.rest;
         // Only the first line, the location name, is kept: "Cairo\nEgypt" gives "Cairo".
         name = name.substr(0, name.find('\n'));
         return s.SetLocation(name);
       }},
      {"LoadContinents", [](Menu&, const Event&) { return CoreStatus{status::Ok}; }},
      {"ValidateLocation", [](Menu& s, const Event&) { return s.ValidateLocation(); }},
  };
  return kRows;
}

// START stays on this screen until both are chosen: say which is missing.
CoreStatus ActionChooseLocationMenu::ValidateLocation() {
  // The continent is checked first, so with neither chosen the hint asks for the continent.
  if (continentName.empty()) {
    ShowHint("CHOOSE A CONTINENT FIRST");
    return screens::kNotHandled;
  }
  if (locationName.empty()) {
    ShowHint("CHOOSE A LOCATION FIRST");
    return screens::kNotHandled;
  }
  // Both names are cleared on success, so the next START needs a fresh choice.
  continentName.clear();
  locationName.clear();
  return status::Ok;
}

void ActionChooseLocationMenu::ShowHint(const char* text) {
  // The static_cast relies on Execute having already checked the wrapper's type.
  Panelis* gui = static_cast<cKV9_GlobalWrapper*>(table_)->gui;
  if (auto* hint = screens::FindWidget<GUIStaticText>(gui, "sttCLMHint", kScreen)) hint->SetText(text, true);
}

CoreStatus ActionChooseLocationMenu::SetContinent(std::string_view name) {
  if (name.empty()) {
    continentName.clear();
    return status::Ok;
  }
  auto* table = static_cast<cKV9_GlobalWrapper*>(table_);
  Panelis* gui = table->gui;
  auto* scene = screens::FindWidget<GUIScene>(gui, "scnChooseLocationMenu", kScreen);
  // Choosing the continent already chosen (ignoring case) is refused, and the list and location
  // stay as they are.
  if (str::EqualsNoCase(name, continentName)) return screens::kNotHandled;
  // The new name and the cleared location are stored before the scene and list checks, so they
  // change even when those checks fail.
  continentName = std::string(name);
  locationName.clear();
  auto* list = screens::FindChildWidget<GUIListBox>(scene, "lbCLMLocations", kScreen);
  if (!scene || !list) return screens::kNotHandled;
  list->ClearLines();
  std::vector<_LocationRecord*> locations;
  if (auto* scenario = dynamic_cast<cKV9_GameScenario*>(table->scenario))
    scenario->GetLocationsOfContinent(continentName, &locations);
  // Each line holds the name, a newline and the country; SetLocation keeps only the part before
  // the newline.
  for (const _LocationRecord* location : locations) list->AddLine(location->name + "\n" + location->country);
  if (auto* title = screens::FindWidget<GUIStaticText>(gui, "tbCLMContinentName", kScreen))
    title->SetText(continentName, true);
  if (auto* population = screens::FindChildWidget<GUIStaticText>(scene, "sttCLMPopulation", kScreen))
    population->SetText("", true);
  // Both ratings are hidden and the population emptied until a location is picked.
  for (const char* rating : {"sttCLMDomestic", "sttCLMInternational"}) {
    if (auto* text = screens::FindChildWidget<GUIStaticText>(scene, rating, kScreen)) text->SetVisible(0);
  }
  // Only icons marked hiddenByContinent are hidden, so the earthquake icon keeps its last state.
  if (GUIEntity* hazards = scene->FindChild("grpCLMHazards")) {
    for (const HazardIcon& icon : kHazards) {
      if (icon.hiddenByContinent) Send(hazards->FindChild(icon.icon), screens::kMsgHide);
    }
  }
  ShowHint("");
  // The chosen continent's button is disabled and the other five enabled.
  for (const ContinentButton& button : kContinents) {
    if (auto* widget = screens::FindChildWidget<GUIEntity>(scene, button.button, kScreen))
      widget->SetEnabled(str::EqualsNoCase(button.continent, continentName) ? 0 : 1);
  }
  return status::Ok;
}

CoreStatus ActionChooseLocationMenu::SetLocation(std::string_view name) {
  if (name.empty()) {
    locationName.clear();
    return status::Ok;
  }
  auto* table = static_cast<cKV9_GlobalWrapper*>(table_);
  Panelis* gui = table->gui;
  auto* scene = screens::FindWidget<GUIScene>(gui, "scnChooseLocationMenu", kScreen);
  locationName = std::string(name);
  // The title widget now shows the location name in place of the continent.
  if (auto* title = screens::FindWidget<GUIStaticText>(gui, "tbCLMContinentName", kScreen))
    title->SetText(locationName, true);
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(table->scenario);
  // Without a continent, or for a name the continent does not hold, the
  // scenario would keep the location chosen before: refuse, so that no
  // game starts on a location the player did not pick.
  if (!scenario || !scenario->SelectLocation(locationName, continentName)) {
    locationName.clear();
    return screens::kNotHandled;
  }
  auto* population = screens::FindChildWidget<GUIStaticText>(scene, "sttCLMPopulation", kScreen);
  if (!scene || !population) return screens::kNotHandled;
  // The population is shown as a whole number.
  population->SetText(std::to_string(static_cast<long>(scenario->GetPopulationOfLocation())), true);
  const struct {
    const char* text;
    uint8_t count;
  } ratings[] = {{"sttCLMDomestic", scenario->GetDomesticFlights()},
                 {"sttCLMInternational", scenario->GetInternationalFlights()}};
  for (const auto& rating : ratings) {
    if (auto* text = screens::FindChildWidget<GUIStaticText>(scene, rating.text, kScreen)) {
      // A rating shows as that many '0' characters: a count of 3 gives "000", and 0 gives an empty
      // text.
      text->SetText(std::string(rating.count, '0'), true);
      text->SetVisible(1);
    }
  }
  ShowHint("");
  if (GUIEntity* hazards = scene->FindChild("grpCLMHazards")) {
    // Each icon marked setByLocation is shown when its bit is set and hidden otherwise: hazards
    // 0x41 show the blizzard and earthquake icons and hide the other five.
    const uint32_t bits = scenario->GetHazards();
    for (const HazardIcon& icon : kHazards) {
      if (icon.setByLocation)
        Send(hazards->FindChild(icon.icon), (bits & icon.bit) ? screens::kMsgShow : screens::kMsgHide);
    }
  }
  return status::Ok;
}

void ActionChooseLocationMenu::GetTurnToward(JVector* amount, JVector* sign, float targetX, float targetY) {
  float magnitudes[2];
  float signs[2];
  const float targets[2] = {targetX, targetY};
  // Per axis, d is the target minus the reference. Past pi the turn goes the other way round: d =
  // 3.5 becomes 2π − 3.5 ≈ 2.78 with sign −1. Below −pi, d = −3.5 becomes 3.5 − 2π ≈ −2.78 with
  // sign −1, and the flip below turns that into 2.78 with sign +1. A plain d = −1 ends as 1 with
  // sign −1.
  for (int axis = 0; axis < 2; ++axis) {
    float d = targets[axis] - referenceAngles[axis];
    float s = 1.0f;
    // Equal angles give magnitude 0 and sign 0.
    if (d == 0.0f) s = 0.0f;
    else if (d > kPi) {
      d = 2.0f * kPi - d;
      s = -1.0f;
    } else if (d < -kPi) {
      s = -1.0f;
      d = -d - 2.0f * kPi;
    }
    if (d < 0.0f) {
      d = -d;
      s = -s;
    }
    magnitudes[axis] = d;
    signs[axis] = s;
  }
  // A null output is skipped; z is 0 in both.
  if (amount) *amount = JVector(magnitudes[0], magnitudes[1], 0.0f);
  if (sign) *sign = JVector(signs[0], signs[1], 0.0f);
}
