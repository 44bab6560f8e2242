#pragma once
// What the airline and the business offer dialogs have in common: a panel of
// term boxes that start ticked, an accept button shown while every box stays
// ticked and a negotiate button shown once any is not, and the dialog's
// command words. Each dialog decides where an answer goes: which offer it
// stands for and what the contract manager does with it.
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"

class GUIScene;
class cContract;
class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

// The widgets of one offer dialog; the names live as long as the program.
struct ContractProposalPanel {
  const char* screen;  // the action's name, which the missing-widget lines name
  const char* scene;
  const char* acceptButton;
  const char* negotiateButton;
  std::span<const char* const> termBoxes;  // in the order they are visited
};

class ContractProposalDialog : public cAction_Base {
 public:
  // 0 for "Update" (any case) and for a decision the dialog took; 0x80150003
  // for an empty text, "Show", any other word, and a decision the dialog
  // refused. "Reject", "Negotiate" and "Accept" are compared exactly.
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;

  // Every term box ticked (each unticked one toggled, firing its event),
  // the accept button shown and the negotiate button hidden.
  void CheckAllTerms();

 protected:
  enum class Decision { kReject, kNegotiate, kAccept };

  ContractProposalDialog(cCore_GlobalWrapper* table, const ContractProposalPanel& panel);

  // Hands the player's answer on: 0, or 0x80150003 when nothing was decided.
  virtual CoreStatus Decide(Decision decision) = 0;
  // The run log names each answer, so a scripted run shows what it decided;
  // the answered offer is forgotten.
  void NoteAnswer(Decision decision, const std::string& name);
  // The dialog's scene, or null (with a line saying it is missing).
  GUIScene* Panel();

  cKV9_GlobalWrapper* table_ = nullptr;
  const cContract* offer_ = nullptr;  // compared, never read

 private:
  // The command word of a decision.
  static const char* WordOf(Decision decision);
  // The accept button while every term box is ticked, else the negotiate one.
  void UpdateButtons();
  void ShowButtons(GUIScene* panel, bool allTicked);

  ContractProposalPanel panel_;
};
