#pragma once
// The business, hotel and gas-station offer dialog
// ("BusinessContractProposal"): two fee boxes that start ticked; with both
// ticked the player can accept, unticking either turns the answer into a
// negotiation. The kind of the offer is the contract screen's current kind.
#include <cstdint>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;
class cContract;

class ActionBusinessContractProposal : public cAction_Base, public Singleton<ActionBusinessContractProposal> {
 public:
  explicit ActionBusinessContractProposal(cCore_GlobalWrapper* table);

  // 0 for "Update" (any case) and the three decisions; 0x80150003 for
  // "Show", any other word, and a decision whose offer is no longer at its
  // index of the current kind's offers (then nothing is decided).
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  void Reset() override { SetOffer(0, nullptr); }

  void SetOffer(uint32_t index, const cContract* contract) {
    offerIndex = static_cast<uint16_t>(index);
    offer_ = contract;
  }
  // Both fee boxes ticked, "btnCPBAccept" shown, "btnCPBNegotiate" hidden.
  void CheckAllTerms();

  uint16_t offerIndex = 0;

 private:
  void UpdateButtons();
  bool OfferStillListed(uint8_t kind) const;

  cKV9_GlobalWrapper* table_ = nullptr;
  const cContract* offer_ = nullptr;  // compared, never read
};
