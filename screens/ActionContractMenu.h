#pragma once
// The contract screen ("ContractMenu"): the player's offered or signed
// contracts of one kind (airline, flight, business, hotel, gas station) in
// four rows over a scroll bar, newest at the top. A row can be highlighted;
// "ViewProposal" opens the detail panel of the highlighted contract, from
// which the proposal screens answer an offer. Offers that no longer qualify
// are withdrawn whenever their list is shown. The game is paused while the
// screen is open.
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "gui/core/ResourceRef.h"
#include "engine/services/C3DBaseShader.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;
class cContract;
class GUIEntity;
class GUIScene;

class ActionContractMenu : public cAction_Base, public Singleton<ActionContractMenu> {
 public:
  static constexpr int32_t kRows = 4;
  static constexpr int32_t kKinds = 5;
  static constexpr int32_t kAtEnd = 0x7FFFFFFF;
  enum Kind : uint8_t { kAirline = 0, kFlight = 1, kBusiness = 2, kHotel = 3, kGasStation = 4 };
  static constexpr const char* kHighlightShader = "Interface\\InGame\\ContractMenu\\stcContractHighlight.jsm";
  static constexpr const char* kBackgroundShader = "Interface\\InGame\\ContractMenu\\stcContractBG.jsm";

  using EventRow = screens::EventRow<ActionContractMenu>;

  explicit ActionContractMenu(cCore_GlobalWrapper* table);
  ~ActionContractMenu() override;

  // Every event word the menu takes, each with its handler.
  static std::span<const EventRow> Events();

  // 0 where a view command finds that view already on, or "ViewProposal"
  // has no highlight; 0x80150003 for every other word, handled or not.
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  // The action manager's initialise: offered view, airline kind, lists at
  // their end, nothing highlighted, the row shaders made again, the filter
  // boxes set to match, saved speed 0.
  void Reset() override { Initialize(); }
  void Initialize();

  virtual void Unused() {}
  virtual void RefreshList();
  virtual void ShowAirlineList() { ShowList(kAirline); }
  virtual void ShowFlightList() { ShowList(kFlight); }
  virtual void ShowBusinessList() { ShowList(kBusiness); }
  virtual void ShowHotelList() { ShowList(kHotel); }
  virtual void ShowGasStationList() { ShowList(kGasStation); }

  // Binds the scroll bar to the kind's position and clamps it to the list.
  void SelectKind(uint8_t kind, bool force);
  // Nothing highlighted, every list at its end, the kind selected again.
  void ResetView();
  // The row scene "scnContract<row>" made visible, or null.
  GUIScene* ShowRow(int32_t row);
  void HideRow(int32_t row);

  // The detail panels of the highlighted contract.
  void ShowAirlineProposal(bool signedView);
  void ShowBusinessProposal(bool signedView) { ShowBusinessPanel(kBusiness, signedView); }
  void ShowHotelProposal(bool signedView) { ShowBusinessPanel(kHotel, signedView); }
  void ShowGasStationProposal(bool signedView) { ShowBusinessPanel(kGasStation, signedView); }

  // The number of contracts in the kind's list of the current view.
  int32_t ListCount(uint8_t kind) const;
  // The contract at an index of the kind's list of the current view.
  cContract* ContractAt(uint8_t kind, int64_t index) const;

  bool signedView = false;
  uint8_t contractKind = kAirline;
  int32_t scrollPositions[kKinds] = {kAtEnd, kAtEnd, kAtEnd, kAtEnd, kAtEnd};
  int32_t highlight = -1;
  ResourceRef<C3DBaseShader> highlightShader;
  ResourceRef<C3DBaseShader> backgroundShader;

 private:
  // Lists contracts of that kind; the view button is off for flights.
  CoreStatus ShowKind(uint8_t kind);
  // Opens the highlighted contract's proposal panel.
  CoreStatus ViewProposal();
  void ShowList(uint8_t kind);
  void WithdrawUnqualifiedOffers(uint8_t kind);
  // The row's scene (found and shown by the caller) filled from the contract.
  void FillRow(GUIScene* scene, int32_t row, cContract* contract, uint8_t kind, int64_t index);
  void ShowBusinessPanel(uint8_t kind, bool signedView);
  void SetHighlightFromRow(std::string_view rest);
  void SetViewHeading(const char* text);
  // The view and kind boxes checked as the view and kind stand, the flight
  // box enabled only in the signed view; no event is raised.
  void MatchFilterBoxes();
  void SetBoxChecked(const char* name, bool on);
  void SetEnabled(const char* name, bool on);
  bool IsChecked(const char* name);
  void StartHelpTopic(uint32_t topic);
  CoreStatus ShowSignedContracts();
  CoreStatus ShowPendingContracts();
  void Show();
  void Hide();

  cKV9_GlobalWrapper* table_ = nullptr;
};

// Breaks a requirement message into lines of at most 24 characters where a
// blank allows it; a word longer than that stays whole.
void WrapRequirementText(std::string& text);
