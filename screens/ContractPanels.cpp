// The contract screen's detail panels: the airline panel with its eighteen
// fee terms and the requirements dialog, and the one panel shared by
// business, hotel and gas-station contracts. Each hands the contract and
// its index to the proposal screen that answers the offer.
#include <cstdio>
#include <string>

#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUITextBox.h"
#include "platform/DebugOutput.h"
#include "screens/ActionAirlineContractProposal.h"
#include "screens/ActionBusinessContractProposal.h"
#include "screens/ActionContractMenu.h"
#include "screens/AirlineTerms.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportManager.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace {

constexpr const char* kScreen = "ContractMenu";
// Requirement lines longer than this many characters are broken at a blank.
constexpr size_t kRequirementLine = 24;

// Formats one number into a 64-byte buffer. Longer output is cut off by snprintf.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

template <typename T>
void SetText(GUIEntity* scene, const std::string& name, const std::string& text) {
  if (auto* widget = screens::FindChildWidget<T>(scene, name, kScreen)) widget->SetText(text, true);
}

void SetVisible(GUIEntity* scene, const char* name, bool on) {
  if (auto* widget = screens::FindChildWidget<GUIEntity>(scene, name, kScreen)) widget->SetVisible(on ? 1 : 0);
}

void Send(GUIEntity* widget, uint32_t message) {
  // The widget passes its own address as the message's source.
  if (widget) widget->OnMessage(reinterpret_cast<uintptr_t>(widget), message, 0);
}

std::string EndDate(cKV9_GlobalWrapper* table, uint32_t seconds) {
  std::string text;
  // Without a game clock the date text stays empty.
  if (cSimulation_Clock* clock = GameClockOf(table)) clock->SecondsToNumericDate(seconds, text);
  return text;
}

const char* BusinessTypeText(uint8_t type) {
  static constexpr const char* kTypes[] = {"Car Rental", "Bar",        "Bookstore",  "Coffee Shop",
                                           "Gift Shop",  "Juice Bar",  "News Stand", "Restaurant",
                                           "Snack Shop", "Arcade",     "Casino",     "News Stand / Bookstore"};
  // Codes 3 to 14 map to the twelve names. For example, 3 gives "Car Rental" and 14 gives "News
  // Stand / Bookstore". Any other code gives "Unknown".
  return type >= 3 && type <= 14 ? kTypes[type - 3] : "Unknown";
}

void ReportUnlisted(int32_t highlight) {
  platform::DebugPrintf("[%s] no listed contract at highlight %d; panel not opened\n", kScreen, highlight);
}

}  // namespace

// Breaks at the last blank before column 24, then wraps the rest the same way. Example: 30
// characters with blanks at 10 and 20 break at 20, leaving a 9-character second line. A text with
// no blank before column 24 stays whole.
void WrapRequirementText(std::string& text) {
  if (text.size() <= kRequirementLine) return;
  size_t breakAt = std::string::npos;
  for (size_t blank = text.find(' '); blank != std::string::npos && blank < kRequirementLine;
       blank = text.find(' ', blank + 1))
    breakAt = blank;
  if (breakAt == std::string::npos) return;
  std::string rest = text.substr(breakAt + 1);
  WrapRequirementText(rest);
  text = text.substr(0, breakAt) + "\n" + rest;
}

void ActionContractMenu::ShowAirlineProposal(bool signedList) {
  const bool saved = signedView;
  // signedView decides which list ContractAt reads. It is set for this lookup only and then
  // restored, so the menu's own view does not change.
  signedView = signedList;
  auto* contract = static_cast<cAirlineContract*>(ContractAt(kAirline, highlight));
  signedView = saved;
  if (!contract) {
    ReportUnlisted(highlight);
    return;
  }
  // A contract without data is treated as a passenger airline.
  const bool cargo = contract->data && contract->data->cargo;
  if (auto* proposal = ActionAirlineContractProposal::GetInstance()) {
    proposal->SetOffer(static_cast<uint32_t>(highlight), contract);
    // Every term box starts checked for a new offer.
    proposal->CheckAllTerms();
  }
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* panel = screens::FindWidget<GUIScene>(gui, "scnContractProposal_Airline", kScreen);
  if (!panel) return;

  if (auto* logo = screens::FindChildWidget<GUIStatic>(panel, "stcCPALogo", kScreen)) {
    if (C3DModel* model = logo->GetModel()) model->SetShader(0, contract->logo.Get());
  }
  SetText<GUITextBox>(panel, "sttCPAName", contract->data ? contract->data->name : contract->GetName());
  SetText<GUIStaticText>(panel, "sttCPASatisfaction", Printf("%.02f%%", contract->GetSatisfaction()));
  cEntity_AirportManager* airport = table_ ? table_->airportManager : nullptr;
  // k indexes both the contract's fee array and the airport's fee prices. A term that does not
  // apply to this kind of airline shows "N/A" in both readouts.
  for (int k : screens::kTermVisitOrder) {
    const screens::AirlineTerm& term = screens::kAirlineTerms[k];
    const bool applies = screens::TermApplies(term, cargo);
    const float ours = airport ? airport->GetFeePrice(static_cast<uint32_t>(k)) : 0.0f;
    SetText<GUIStaticText>(panel, term.readout, applies ? Printf("$%.2f", ours) : "N/A");
    SetText<GUIStaticText>(panel, std::string(term.readout) + "Offer",
                           applies ? Printf("$%.2f", contract->fees[k]) : "N/A");
  }
  SetText<GUIStaticText>(panel, "sttCPABonus", Printf("$%.2f", contract->signingPayment));
  SetText<GUIStaticText>(panel, "sttCPAExpirationDateHeading",
                         signedList || contract->renewal ? "Contract Expires" : "Offer Expires");
  SetText<GUIStaticText>(panel, "sttCPAExpirationDate", EndDate(table_, contract->end));
  SetVisible(panel, "btnCPAReject", !signedList);

  // Fills met and messages. The Accept button and the term boxes are enabled only when every
  // requirement is met.
  contract->CheckRequirements(table_, nullptr);
  const bool met = contract->met != 0;
  if (auto* accept = screens::FindChildWidget<GUIButton>(panel, "btnCPAAccept", kScreen)) {
    accept->SetVisible(signedList ? 0 : 1);
    if (!signedList) accept->SetEnabled(met ? 1 : 0);
  }
  SetVisible(panel, "btnCPANegotiate", false);
  for (int k : screens::kTermVisitOrder) {
    const screens::AirlineTerm& term = screens::kAirlineTerms[k];
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, term.checkBox, kScreen);
    if (!box) continue;
    box->SetVisible(signedList ? 0 : 1);
    // A term box can be changed only when the requirements are met and the term applies to this
    // airline.
    if (!signedList) box->SetEnabled(met && screens::TermApplies(term, cargo) ? 1 : 0);
  }
  Send(panel, screens::kMsgShow);

  // The requirements dialog is optional; without it no list is shown.
  auto* dialog = gui ? dynamic_cast<GUIScene*>(gui->FindEntity("scnRequirementsDlg")) : nullptr;
  // A contract that meets its requirements hides a dialog left open by an earlier contract.
  if (met) {
    Send(dialog, screens::kMsgHide);
    return;
  }
  auto* lines = dialog ? dynamic_cast<GUIListBox*>(dialog->FindChild("lbReqList")) : nullptr;
  if (!lines) return;
  lines->ClearLines();
  // Each unmet requirement becomes one list entry, wrapped to the dialog's width.
  for (const std::string& message : contract->messages) {
    std::string line = message;
    WrapRequirementText(line);
    lines->AddLine(line);
  }
  Send(dialog, screens::kMsgShow);
}

void ActionContractMenu::ShowBusinessPanel(uint8_t kind, bool signedList) {
  const bool saved = signedView;
  signedView = signedList;
  auto* contract = static_cast<cBusinessContract*>(ContractAt(kind, highlight));
  signedView = saved;
  if (!contract) {
    ReportUnlisted(highlight);
    return;
  }
  if (auto* proposal = ActionBusinessContractProposal::GetInstance())
    proposal->SetOffer(static_cast<uint32_t>(highlight), contract);
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* panel = screens::FindWidget<GUIScene>(gui, "scnContractProposal_Business", kScreen);
  if (!panel) return;

  const std::string recordName = contract->data ? contract->data->name : contract->GetName();
  std::string name = recordName;
  std::string type = kind == kHotel ? "Hotel" : "Gas Station";
  // A business shows its contract's own name and a type from its code. Hotels and gas stations
  // show the record's name and a fixed type.
  if (kind == kBusiness) {
    name = contract->GetName();
    type = BusinessTypeText(contract->data ? contract->data->businessType : 0);
  }
  SetText<GUIStaticText>(panel, "sttBusinessNameData", name);
  SetText<GUIStaticText>(panel, "sttBusinessTypeData", type);
  SetText<GUIStaticText>(panel, "sttLocationData", "N/A");
  SetText<GUIStaticText>(panel, "sttAirportInitialData", "$0.00");
  // The initial payment is twice the monthly payment. Example: 125 per month is shown as "250.00".
  SetText<GUIStaticText>(panel, "sttBusinessInitialData", Printf("%.02f", 2.0 * contract->monthlyPayment));
  SetText<GUIStaticText>(panel, "sttAirportMonthlyData", "$0.00");
  SetText<GUIStaticText>(panel, "sttBusinessMonthlyData", Printf("%.02f", contract->monthlyPayment));
  SetText<GUIStaticText>(panel, "sttContractExpiresHeader",
                         signedList || contract->renewal ? "Contract Expires" : "Offer Expires");
  SetText<GUIStaticText>(panel, "sttContractExpiresData", EndDate(table_, contract->end));
  for (const char* name : {"chkCPBMonthlyFee", "chkCPBInitialFee"}) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, name, kScreen);
    if (!box) continue;
    // Toggling only unchecked boxes leaves both boxes checked.
    if (!box->IsChecked()) box->Toggle();
    // Shown again for an offer: a signed contract viewed before hid them.
    box->SetVisible(signedList ? 0 : 1);
  }
  SetVisible(panel, "btnCPBAccept", !signedList);
  SetVisible(panel, "btnCPBReject", !signedList);
  SetVisible(panel, "btnCPBNegotiate", false);
  Send(panel, screens::kMsgShow);
}
