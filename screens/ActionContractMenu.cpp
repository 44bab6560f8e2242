/*
 * Runs the contract screen. Two view boxes choose offered or signed contracts, and five kind boxes
 * choose which list is shown. Event words reach the handlers through the Events table. SelectKind
 * binds the scroll bar to that kind's kept scroll position and refills the rows. ShowList fills up
 * to kRows row scenes from the chosen list, walking down from a top index, and hides the rows it
 * does not use. Before that, the offered view withdraws offers that no longer meet their
 * requirements. Show holds the game clock paused; Hide and Initialize release it. highlight is a
 * list index, -1 for none, and ViewProposal opens that contract's panel.
 */
#include "screens/ActionContractMenu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/StringUtil.h"
#include "construction/BuildingManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirlineContract.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/FlightContract.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace {

// Screen name given to every widget lookup, and with the missing-widget report in ShowList.
constexpr const char* kScreen = "ContractMenu";
// Indexed by contract kind: MatchFilterBoxes checks entry k exactly when k equals contractKind, so
// the order must follow the kind numbering.
constexpr const char* kKindBoxes[ActionContractMenu::kKinds] = {"chkCMAirlineContracts", "chkCMFlightContracts",
                                                                 "chkCMBusinessContracts", "chkCMHotelContracts",
                                                                 "chkCMGasContracts"};

// Builds a widget name from a printf format and a row number, e.g. "scnContract%d" with 3 gives
// "scnContract3"; anything past 31 characters is cut off.
std::string RowName(const char* format, int32_t row) {
  char name[32];
  std::snprintf(name, sizeof name, format, row);
  return name;
}

// Does nothing when the widget is null or has no model.
void SetModelShader(GUIEntity* widget, C3DBaseShader* shader) {
  // The model takes its own reference; the shader's owner keeps its one.
  if (C3DModel* model = widget ? widget->GetModel() : nullptr) model->SetShader(0, shader);
}

// A child widget not found under the row is skipped.
void SetRowText(GUIEntity* row, const std::string& name, const std::string& text) {
  if (auto* widget = screens::FindChildWidget<GUIStaticText>(row, name, kScreen)) widget->SetText(text, true);
}

}  // namespace

// A table that is not a cKV9_GlobalWrapper leaves table_ null, and every lookup below then does
// nothing.
ActionContractMenu::ActionContractMenu(cCore_GlobalWrapper* table)
    : cAction_Base("ContractMenu"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Initialize();
}

ActionContractMenu::~ActionContractMenu() = default;

// Back to the offered view of airline contracts, every kind scrolled to kAtEnd and no highlight;
// then the shaders are rebuilt for the current world.
void ActionContractMenu::Initialize() {
  signedView = false;
  contractKind = kAirline;
  std::fill(std::begin(scrollPositions), std::end(scrollPositions), kAtEnd);
  highlight = -1;
  // Both shaders are dropped first, so none from a previous world is kept when no graphics service
  // exists.
  highlightShader.Reset();
  backgroundShader.Reset();
  if (!table_) return;
  // A screen torn down with the world holds the clock no more.
  if (cSimulation_Clock* clock = GameClockOf(table_)) clock->ReleasePause(PauseReason::ContractScreen);
  Core3D* graphics = table_->graphics;
  const std::string root = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  if (graphics) {
    // The shader paths are the resource root plus the file names; the root is empty without an
    // entity manager.
    highlightShader.Adopt(graphics->CreateShader(8, root + kHighlightShader));
    backgroundShader.Adopt(graphics->CreateShader(8, root + kBackgroundShader));
  }
  MatchFilterBoxes();
  Panelis* gui = table_->gui;
  if (!gui || !gui->GetWorld()) return;
  // Matches the offered view that Initialize has just set.
  if (auto* heading = dynamic_cast<GUIStaticText*>(gui->FindEntity("sttCMContractType")))
    heading->SetText("Offered Contracts", true);
}

// Sets every filter box from signedView and contractKind without running their events.
void ActionContractMenu::MatchFilterBoxes() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (!gui || !gui->GetWorld()) return;
  // Quietly: the in-game scenes are not loaded while the front end runs,
  // nor yet when a game being loaded clears the world.
  // The boxes, found in one walk of the GUI: the two views, each kind, and
  // the flights' box last.
  std::array<std::string_view, 3 + kKinds> names{};
  // Layout of names: 0 and 1 are the views, 2 up to 1+kKinds are the kinds, and the last is the
  // flights' box again for its enabled state.
  names[0] = "chkCMPendingContracts";
  names[1] = "chkCMActiveContracts";
  for (int32_t k = 0; k < kKinds; ++k) names[2 + k] = kKindBoxes[k];
  names[2 + kKinds] = "chkCMFlightContracts";
  // Slots start null, and box() skips any entry that was not found or is not a check box.
  std::array<GUIEntity*, names.size()> found{};
  screens::FindEntities(gui, names.data(), names.size(), found.data());
  auto box = [&](size_t i, bool on) {
    if (auto* check = dynamic_cast<GUICheckBox*>(found[i])) check->SetChecked(on);
  };
  box(0, !signedView);
  box(1, signedView);
  for (int32_t k = 0; k < kKinds; ++k) box(2 + k, k == contractKind);
  // Checking a box shows its enabled look: flights are never on offer.
  if (auto* flights = dynamic_cast<GUICheckBox*>(found[2 + kKinds])) flights->SetEnabled(signedView ? 1 : 0);
}

// Only the first word, cut at a blank or a bar, picks the handler; an empty line is not handled.
CoreStatus ActionContractMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar)});
}

std::span<const ActionContractMenu::EventRow> ActionContractMenu::Events() {
  using Menu = ActionContractMenu;
  using Event = screens::ScreenEvent;
  // Most handlers act and then return kNotHandled; the view switches return 0 when that view is
  // already shown, and ViewProposal returns 0 when nothing is highlighted.
  static constexpr EventRow kWords[] = {
      {"ShowSignedContracts", [](Menu& s, const Event&) { return s.ShowSignedContracts(); }},
      {"ShowPendingContracts", [](Menu& s, const Event&) { return s.ShowPendingContracts(); }},
      {"ShowAirlineContracts", [](Menu& s, const Event&) { return s.ShowKind(kAirline); }},
      {"ShowFlightContracts", [](Menu& s, const Event&) { return s.ShowKind(kFlight); }},
      {"ShowBusinessContracts", [](Menu& s, const Event&) { return s.ShowKind(kBusiness); }},
      {"ShowHotelContracts", [](Menu& s, const Event&) { return s.ShowKind(kHotel); }},
      {"ShowGasContracts", [](Menu& s, const Event&) { return s.ShowKind(kGasStation); }},
      {"Update",
       [](Menu& s, const Event&) {
         s.RefreshList();
         return screens::kNotHandled;
       }},
      {"Show",
       [](Menu& s, const Event&) {
         s.Show();
         return screens::kNotHandled;
       }},
      {"Hide",
       [](Menu& s, const Event&) {
         s.Hide();
         return screens::kNotHandled;
       }},
      {"SetHighlight",
       [](Menu& s, const Event& e) {
         // The text after the word is the row number on screen.
         s.SetHighlightFromRow(e.command.rest);
         return screens::kNotHandled;
       }},
      {"ViewProposal", [](Menu& s, const Event&) { return s.ViewProposal(); }},
  };
  return kWords;
}

CoreStatus ActionContractMenu::ShowKind(uint8_t kind) {
  SelectKind(kind, false);
  // The proposal button is off for flights because ViewProposal has no panel for them.
  SetEnabled("btnCMViewProposal", kind != kFlight);
  return screens::kNotHandled;
}

CoreStatus ActionContractMenu::ViewProposal() {
  // Nothing is highlighted, so no panel opens.
  if (highlight == -1) return 0;
  StartHelpTopic(17);
  switch (contractKind) {
    case kAirline: ShowAirlineProposal(signedView); break;
    case kBusiness: ShowBusinessProposal(signedView); break;
    case kHotel: ShowHotelProposal(signedView); break;
    case kGasStation: ShowGasStationProposal(signedView); break;
    default: break;  // flights have no panel
  }
  return screens::kNotHandled;
}

CoreStatus ActionContractMenu::ShowSignedContracts() {
  // Already in the signed view: nothing changes.
  if (signedView) return 0;
  signedView = true;
  SetViewHeading("Signed Contracts");
  highlight = -1;
  SetEnabled("chkCMFlightContracts", true);
  // Every kind goes back to kAtEnd, so each list opens on its last entries.
  std::fill(std::begin(scrollPositions), std::end(scrollPositions), kAtEnd);
  // Forced so the highlight is left as it is; it was already cleared above.
  SelectKind(contractKind, true);
  RefreshList();
  return screens::kNotHandled;
}

CoreStatus ActionContractMenu::ShowPendingContracts() {
  if (!signedView) return 0;
  signedView = false;
  SetViewHeading("Offered Contracts");
  highlight = -1;
  // Leaving the signed view on flights moves to airlines through the same event path a click on
  // the airline box would take.
  if (IsChecked("chkCMFlightContracts")) {
    SetBoxChecked("chkCMFlightContracts", false);
    SetEnabled("chkCMFlightContracts", false);
    SetBoxChecked("chkCMAirlineContracts", true);
    Execute(nullptr, 0, "ShowAirlineContracts");
  } else {
    SetEnabled("chkCMFlightContracts", false);
  }
  // Flights are never on offer: the offered view never lists them, even
  // when the flight box was missing.
  if (contractKind == kFlight) contractKind = kAirline;
  std::fill(std::begin(scrollPositions), std::end(scrollPositions), kAtEnd);
  SelectKind(contractKind, true);
  RefreshList();
  return screens::kNotHandled;
}

// Opening the screen holds the pause under the ContractScreen reason until Hide or Initialize
// releases it.
void ActionContractMenu::Show() {
  StartHelpTopic(16);
  if (cSimulation_Clock* clock = GameClockOf(table_)) clock->HoldPause(PauseReason::ContractScreen);
  // The boxes show the view and kind kept from the last visit, also on the
  // first visit after a load, whose world was cleared before the in-game
  // scenes were there to be set.
  MatchFilterBoxes();
  if (!signedView) SetEnabled("chkCMFlightContracts", false);
  ResetView();
  // Any demolish mode is left when the screen opens.
  if (table_ && table_->buildingManager) table_->buildingManager->LeaveDemolishMode();
}

void ActionContractMenu::Hide() {
  if (cSimulation_Clock* clock = GameClockOf(table_)) clock->ReleasePause(PauseReason::ContractScreen);
}

// Row r counts down from the top row's index. With scroll position p and more contracts than
// kRows, the top index is min(p+kRows-1, count-1); a top index of 9 and row 2 give index 7.
void ActionContractMenu::SetHighlightFromRow(std::string_view rest) {
  // Row numbers are read as the runtime reads them: digits up to the first
  // other character, none as row 0.
  const int64_t row = screens::DecimalInt(rest);
  const int64_t count = ListCount(contractKind);
  int64_t top = count - 1;
  // The scroll position only matters when the list is longer than the rows.
  if (top > kRows - 1) top = std::min<int64_t>(static_cast<int64_t>(scrollPositions[contractKind]) + kRows - 1, count - 1);
  const int64_t index = top - row;
  // A row past the bottom of the list, or any row of an empty list, clears the highlight.
  highlight = index >= 0 && index < count ? static_cast<int32_t>(index) : -1;
  RefreshList();
}

// Kinds of kKinds and above are ignored. The highlight survives only a forced call or a
// reselection of the same kind.
void ActionContractMenu::SelectKind(uint8_t kind, bool force) {
  if (kind >= kKinds) return;
  if (!force && kind != contractKind) highlight = -1;
  contractKind = kind;
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* bar = screens::FindWidget<GUIScrollBar>(gui, "sbCMListScroll", kScreen)) {
    // Bound per kind, so each kind keeps its own scroll position between switches.
    bar->BindValue(&scrollPositions[kind]);
    // The highest scroll position is count-kRows; it is negative when every contract fits in the
    // rows, and the bar is then disabled.
    const int32_t last = ListCount(kind) - kRows;
    bar->SetMax(last);
    if (last < 0) {
      bar->SetEnabled(0);
    } else {
      bar->SetEnabled(1);
      bar->SetSnapThumb(1);
      // The kept position goes into the bar with snapping on only for this call.
      bar->SetValue(scrollPositions[kind]);
      bar->SetSnapThumb(0);
    }
  }
  RefreshList();
}

void ActionContractMenu::ResetView() {
  highlight = -1;
  std::fill(std::begin(scrollPositions), std::end(scrollPositions), kAtEnd);
  // Selecting the kind refills the rows: the offers still standing after its
  // withdrawal all qualify, so a second fill would change nothing.
  SelectKind(contractKind, false);
}

// Refills the rows for the current kind; an unknown kind leaves them as they are.
void ActionContractMenu::RefreshList() {
  switch (contractKind) {
    case kAirline: ShowAirlineList(); break;
    case kFlight: ShowFlightList(); break;
    case kBusiness: ShowBusinessList(); break;
    case kHotel: ShowHotelList(); break;
    case kGasStation: ShowGasStationList(); break;
    default: break;
  }
}

int32_t ActionContractMenu::ListCount(uint8_t kind) const {
  cEntity_ContractManager* m = table_ ? table_->contractManager : nullptr;
  if (!m) return 0;
  const uint32_t list = signedView ? kList_Active : kList_Offered;
  switch (kind) {
    case kAirline: return static_cast<int32_t>(m->airlineLists[list].size());
    // Flights are counted only in the signed view; the offered view has none.
    case kFlight: return signedView ? static_cast<int32_t>(m->allFlights.size()) : 0;
    case kBusiness: return static_cast<int32_t>(m->businessLists[kGroup_Business][list].size());
    case kHotel: return static_cast<int32_t>(m->businessLists[kGroup_Hotel][list].size());
    case kGasStation: return static_cast<int32_t>(m->businessLists[kGroup_GasStation][list].size());
    default: return 0;
  }
}

cContract* ActionContractMenu::ContractAt(uint8_t kind, int64_t index) const {
  cEntity_ContractManager* m = table_ ? table_->contractManager : nullptr;
  // Indices outside 0..0xFFFF give null, because the manager's accessors take a 16-bit index.
  if (!m || index < 0 || index > 0xFFFF) return nullptr;
  const auto i = static_cast<uint16_t>(index);
  switch (kind) {
    case kAirline: return signedView ? m->GetActiveAirline(i) : m->GetOfferedAirline(i);
    case kFlight: return signedView ? m->GetActiveFlight(i) : m->GetOfferedFlight(i);
    case kBusiness: return signedView ? m->GetActiveBusiness(i) : m->GetOfferedBusiness(i);
    case kHotel: return signedView ? m->GetActiveHotel(i) : m->GetOfferedHotel(i);
    case kGasStation: return signedView ? m->GetActiveGasStation(i) : m->GetOfferedGasStation(i);
    default: return nullptr;
  }
}

// Rechecks each offer of one kind and declines those whose requirements fail; flights are skipped.
void ActionContractMenu::WithdrawUnqualifiedOffers(uint8_t kind) {
  cEntity_ContractManager* m = table_ ? table_->contractManager : nullptr;
  if (!m || kind == kFlight) return;
  // The count is read again on every pass because each decline can shorten the list.
  for (int32_t i = 0; i < ListCount(kind);) {
    cContract* offer = ContractAt(kind, i);
    // A missing offer ends the walk.
    if (!offer) break;
    offer->CheckRequirements(table_, nullptr);
    if (offer->possible) {
      ++i;
      continue;
    }
    const int32_t before = ListCount(kind);
    const auto at = static_cast<uint32_t>(i);
    switch (kind) {
      case kAirline: m->DeclineAirlineOffer(at); break;
      case kBusiness: m->DeclineBusinessOffer(kGroup_Business, at); break;
      case kHotel: m->DeclineHotelOffer(at); break;
      // Gas station offers; flights have already returned above.
      default: m->DeclineGasStationOffer(at); break;
    }
    // The same index names the next offer once the list has closed up; a
    // decline that took nothing moves on so the walk always ends.
    if (ListCount(kind) >= before) ++i;
  }
}

// In the offered view, failing offers are withdrawn before the rows are counted or filled.
void ActionContractMenu::ShowList(uint8_t kind) {
  if (!signedView) WithdrawUnqualifiedOffers(kind);
  const int32_t count = ListCount(kind);
  // A highlight the list no longer reaches (the row was empty, or its offer
  // was just withdrawn) is dropped, so no panel opens on it.
  if (highlight < -1 || highlight >= count) highlight = -1;
  // The top row's index, in 64 bits: the position stands at 0x7FFFFFFF for
  // "the end" until a scroll bar clamps it.
  int64_t index = std::min<int64_t>(static_cast<int64_t>(scrollPositions[kind]) + kRows - 1, count - 1);
  // The rows' scenes, found in one walk of the GUI.
  std::vector<std::string> names;
  for (int32_t r = 0; r < kRows; ++r) names.push_back(RowName("scnContract%d", r));
  const std::vector<GUIEntity*> found = screens::FindEntities(table_ ? table_->gui : nullptr, names);
  std::array<GUIScene*, kRows> scenes{};
  for (int32_t r = 0; r < kRows; ++r) {
    scenes[r] = dynamic_cast<GUIScene*>(found[r]);
    // Each missing or wrong-typed row scene is reported; the flag tells whether something of
    // another type was found.
    if (!scenes[r]) screens::ReportMissingWidget(kScreen, names[r], found[r] != nullptr);
  }
  int32_t row = 0;
  // Fills rows with falling indices until the list or the rows run out, or a contract is missing.
  for (; row < kRows && index >= 0; ++row, --index) {
    cContract* contract = ContractAt(kind, index);
    if (!contract) break;
    if (scenes[row]) scenes[row]->SetVisible(1);
    FillRow(scenes[row], row, contract, kind, index);
  }
  // Rows left over are hidden, so no stale contract stays on screen.
  for (; row < kRows; ++row) {
    if (scenes[row]) scenes[row]->SetVisible(0);
  }
}

// Single-row versions of ShowList's lookup, each searching the GUI again by name.
GUIScene* ActionContractMenu::ShowRow(int32_t row) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* scene = screens::FindWidget<GUIScene>(gui, RowName("scnContract%d", row), kScreen);
  if (scene) scene->SetVisible(1);
  return scene;
}

void ActionContractMenu::HideRow(int32_t row) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* scene = screens::FindWidget<GUIScene>(gui, RowName("scnContract%d", row), kScreen)) scene->SetVisible(0);
}

// The background takes the highlight shader when this row's list index equals highlight.
void ActionContractMenu::FillRow(GUIScene* scene, int32_t row, cContract* contract, uint8_t kind, int64_t index) {
  if (!scene) return;
  SetModelShader(screens::FindChildWidget<GUIStatic>(scene, RowName("stcCM%dBackground", row), kScreen),
                 index == highlight ? highlightShader.Get() : backgroundShader.Get());

  C3DBaseShader* logo = nullptr;
  std::string name;
  std::string type;
  switch (kind) {
    case kAirline: {
      auto* airline = static_cast<cAirlineContract*>(contract);
      logo = airline->logo.Get();
      // An airline's record name is used when it has a record, otherwise its own GetName.
      name = airline->data ? airline->data->name : airline->GetName();
      type = airline->hub ? "Airline Hub Contract" : "Master Airline Contract";
      break;
    }
    case kFlight: {
      auto* flight = static_cast<cFlightContract*>(contract);
      logo = flight->airline ? flight->airline->logo.Get() : nullptr;
      name = flight->airplane ? flight->airplane->name : std::string();
      type = "Flight Contract";
      break;
    }
    default: {
      auto* business = static_cast<cBusinessContract*>(contract);
      logo = business->logo.Get();
      const std::string recordName = business->data ? business->data->name : business->GetName();
      // Business rows always show GetName, while hotel and gas rows prefer the record name.
      name = kind == kBusiness ? business->GetName() : recordName;
      type = kind == kBusiness ? "Business Contract" : kind == kHotel ? "Hotel Contract" : "Gas Contract";
      break;
    }
  }
  SetModelShader(screens::FindChildWidget<GUIStatic>(scene, RowName("stcCM%dLogo", row), kScreen), logo);
  SetRowText(scene, RowName("sttCM%dName", row), name);
  SetRowText(scene, RowName("sttCM%dType", row), type);
  std::string date;
  // The offer date comes from the contract's timestamp; it stays empty when there is no clock.
  if (cSimulation_Clock* clock = GameClockOf(table_)) clock->SecondsToDateText(contract->timeStamp, date);
  SetRowText(scene, RowName("sttCM%dOfferDate", row), date);
}

// These helpers look a widget up by name on this screen, and do nothing without a GUI or the
// widget.
void ActionContractMenu::SetViewHeading(const char* text) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* heading = screens::FindWidget<GUIStaticText>(gui, "sttCMContractType", kScreen)) heading->SetText(text, true);
}

void ActionContractMenu::SetBoxChecked(const char* name, bool on) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* box = screens::FindWidget<GUICheckBox>(gui, name, kScreen)) box->SetChecked(on);
}

bool ActionContractMenu::IsChecked(const char* name) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* box = screens::FindWidget<GUICheckBox>(gui, name, kScreen);
  // A missing box counts as unchecked.
  return box && box->IsChecked();
}

void ActionContractMenu::SetEnabled(const char* name, bool on) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (GUIEntity* widget = screens::FindWidget<GUIEntity>(gui, name, kScreen)) widget->SetEnabled(on ? 1 : 0);
}

void ActionContractMenu::StartHelpTopic(uint32_t topic) {
  // Help topics start only when an event manager exists.
  if (table_ && table_->eventManager) table_->eventManager->StartHelpTopic(topic);
}
