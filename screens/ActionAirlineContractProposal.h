#pragma once
// The airline offer dialog ("AirlineContractProposal"): eighteen term boxes
// that start ticked; while all stay ticked the player can accept, unticking
// any turns the answer into a negotiation over the refused terms. The
// contract screen's airline panel hands it the offer and its index.
#include <cstdint>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;
class cContract;

class ActionAirlineContractProposal : public cAction_Base, public Singleton<ActionAirlineContractProposal> {
 public:
  explicit ActionAirlineContractProposal(cCore_GlobalWrapper* table);

  // 0 for "Update" (any case) and the three decisions; 0x80150003 for
  // "Show", any other word, and a decision whose offer is no longer at its
  // index (then nothing is decided).
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  void Reset() override { SetOffer(0, nullptr); }

  // The offer the decisions act on: it must still be at that index of the
  // offered airline contracts when the player answers.
  void SetOffer(uint32_t index, const cContract* contract) {
    offerIndex = index & 0xFFFF;
    offer_ = contract;
  }
  // Every term box ticked (each unticked one toggled, firing its event),
  // "btnCPAAccept" shown and "btnCPANegotiate" hidden.
  void CheckAllTerms();
  // Byte k is 1 where term box k is not ticked.
  void ReadRefusedTerms(uint8_t record[18]);

  uint32_t offerIndex = 0;

 private:
  void UpdateButtons();
  bool OfferStillListed() const;

  cKV9_GlobalWrapper* table_ = nullptr;
  const cContract* offer_ = nullptr;  // compared, never read
};
