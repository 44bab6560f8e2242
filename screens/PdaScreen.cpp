/*
 * Runs the PDA screen from a store of messages keyed by id, an inbox vector of posted ids that
 * mirrors the rows of the subject list box, and a timed notice on the bar. Execute takes text
 * events and dispatches them by their first word to the handlers in the Events table. AddMessage
 * stores a text, PostMessage lists and announces it, and Update drives the blink timers each
 * frame. Row i of the list shows inbox_[i], so each change to one is made on the other too. The
 * save archive reads and rebuilds the inbox through PostedEntries and RestorePosted.
 */
#include "screens/PdaScreen.h"

#include <memory>

#include "construction/BuildPlacement.h"
#include "construction/GamePlot.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIMLTextBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/actions/GUIActions.h"
#include "scene/AudioManager.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/EventManager.h"

namespace {

constexpr const char* kScreen = "ActionPDA";
constexpr const char* kScene = "scnPDA";
constexpr const char* kList = "lbPDASubjects";
constexpr const char* kBody = "mltbPDABody";
constexpr const char* kBarText = "sttIGPDAMessage";
constexpr const char* kButtons[] = {"btnIGMessages", "btnBMMessages"};
// Seconds between repeated scroll messages while an arrow is held, and also the delay before the
// first repeat.
constexpr float kScrollPeriod = 0.1f;

// Indexed by built-in id, 0 to kBuiltInCount-1. RegisterBuiltInMessages copies these entries into
// the store.
const KV9Message kBuiltIn[PdaScreen::kBuiltInCount] = {
    {"Airline contracts are now available", "Airline contracts are now available"},
    {"Business contracts are now available", "Business contracts are now available"},
    {"New flight contract", "A new flight contract has been received"},
    {"New airline contract", "A new airline contract has been offered"},
    {"Airline contract renewal", "An airline contract has been offered up for renewal"},
    {"New business contract", "A new business contract has been offered"},
    {"New hotel contract", "A new hotel contract has been offered"},
    {"Hotel contract renewal", "A hotel contract has been offered up for renewal"},
    {"New gas contract", "A new gas contract has been offered"},
    {"Gas contract", "A gas contract has been offered up for renewal"},
    {"New building available", "A new building is available to build"},
    {"Airline contract negotiations complete", "A negotiated airline contract has become available."},
    {"Airline contract negotiations stalled", "The airline stands by its final offer, take it or leave it."},
    {"Business contract negotiations complete", "A negotiated business contract has become available."},
    {"Business contract negotiations stalled", "The business stands by its final offer, take it or leave it."},
    {"Hotel contract negotiations complete", "A negotiated hotel contract has become available."},
    {"Hotel contract negotiations stalled", "The hotel stands by its final offer, take it or leave it."},
    {"Gas station contract negotiations complete", "A negotiated gas station contract has become available."},
    {"Gas station contract negotiations stalled", "The gas station stands by its final offer, take it or leave it."},
    {"You greedy asshole", "Negotiations of an airline contract has failed because you are a greedy bastard."},
    {"Warning", "Your airport is in debt.  You are in danger of going bankrupt."},
    {"Danger!",
     "Your airport is in debt for the second month in a row.  You are in extreme danger of going bankrupt!"},
};

}  // namespace

// table_ stays null when the wrapper is not a cKV9_GlobalWrapper. Reset runs at once, so the
// built-in messages are in the store from construction on.
PdaScreen::PdaScreen(cCore_GlobalWrapper* table) : table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  updated = 1;
  Reset();
}

CoreStatus PdaScreen::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // An empty parameter string is not handled. Otherwise the first word, cut at a blank or a bar,
  // picks the row.
  if (params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar)});
}

std::span<const PdaScreen::EventRow> PdaScreen::Events() {
  using Event = screens::ScreenEvent;
  // Show and the two blink handlers return their own status. Hide stops both scroll repeats and
  // then answers not handled.
  static constexpr EventRow kRows[] = {
      {"SelectMessage",
       [](PdaScreen& s, const Event&) {
         s.ShowSelectedMessage();
         return status::Ok;
       }},
      {"SubjectsIncreaseStart",
       [](PdaScreen& s, const Event&) {
         s.StartScrolling(kScrollUp);
         return status::Ok;
       }},
      {"SubjectsIncreaseEnd",
       [](PdaScreen& s, const Event&) {
         s.StopScrolling(kScrollUp);
         return status::Ok;
       }},
      {"SubjectsDecreaseStart",
       [](PdaScreen& s, const Event&) {
         s.StartScrolling(kScrollDown);
         return status::Ok;
       }},
      {"SubjectsDecreaseEnd",
       [](PdaScreen& s, const Event&) {
         s.StopScrolling(kScrollDown);
         return status::Ok;
       }},
      {"DeleteAll",
       [](PdaScreen& s, const Event&) {
         s.DeleteAll();
         return status::Ok;
       }},
      {"DeleteMessage",
       [](PdaScreen& s, const Event&) {
         s.DeleteMessage();
         return status::Ok;
       }},
      {"show", [](PdaScreen& s, const Event&) { return s.OnShow(); }},
      {"hide",
       [](PdaScreen& s, const Event&) {
         // An arrow held while the PDA closes would go on scrolling a list
         // nobody sees.
         s.StopScrolling(kScrollUp);
         s.StopScrolling(kScrollDown);
         return screens::kNotHandled;
       }},
      {"PauseBlinking", [](PdaScreen& s, const Event&) { return s.SetBlinkingPaused(true); }},
      {"ResumeBlinking", [](PdaScreen& s, const Event&) { return s.SetBlinkingPaused(false); }},
  };
  return kRows;
}

CoreStatus PdaScreen::OnShow() {
  // Opening the PDA ends any running notice, clearing the bar text and the blinking, and placement
  // leaves demolish mode.
  if (table_ && table_->eventManager) table_->eventManager->StartHelpTopic(kHelpTopic);
  StopBlinking();
  if (table_ && table_->gamePlot) table_->gamePlot->Placement().LeaveDemolishMode();
  return status::Ok;
}

CoreStatus PdaScreen::SetBlinkingPaused(bool paused) {
  if (blinking_) {
    paused_ = paused;
    // The buttons show state 1 while held and state 3 on resume. phase_ is kept, so the next
    // toggle continues from it.
    ShowButtonState(paused ? 1 : 3);
  }
  return screens::kNotHandled;
}

void PdaScreen::Reset() {
  // Both repeats are stopped before the list is cleared, so no repeater keeps sending scroll steps
  // to the emptied list.
  StopScrolling(kScrollUp);
  StopScrolling(kScrollDown);
  inbox_.clear();
  messages_.clear();
  RegisterBuiltInMessages();
  // Run-time ids start at 1000, above the built-in ids 0-21, so the two ranges never meet.
  nextMessageId_ = kFirstRunTimeId;
  ClearWidgets();
  blinking_ = phase_ = paused_ = false;
  blinkCountdown_ = durationCountdown_ = 0.0f;
  blinkPeriod = 1.0f;
  blinkDuration = 10.0f;
}

void PdaScreen::ClearWidgets() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  // Without a GUI world the widgets are left alone, while the data above is still reset.
  if (!gui || !gui->GetWorld()) return;
  auto* list = dynamic_cast<GUIListBox*>(gui->FindEntity(kList));
  if (!list) return;
  list->ClearLines();
  if (auto* body = screens::FindWidget<GUITextBox>(gui, kBody, kScreen)) body->SetText("", true);
  if (auto* text = screens::FindWidget<GUIStaticText>(gui, kBarText, kScreen)) {
    text->SetText("", true);
    text->SetVisible(0);
  }
}

void PdaScreen::RegisterBuiltInMessages() {
  // Overwrites any entry with the same id, so a second call restores the built-in texts.
  for (uint32_t id = 0; id < kBuiltInCount; ++id) messages_[id] = kBuiltIn[id];
}

uint32_t PdaScreen::AddMessage(const std::string& subject, const std::string& body) {
  // A notice the simulation repeats (every game hour while the airport does
  // not work, say) is stored once for as long as nothing else was added in
  // between: a stored copy per repeat grew the store and every save by
  // megabytes a game year.
  if (nextMessageId_ > kFirstRunTimeId) {
    // The guard skips this lookup until one run-time message exists. Only the newest id is
    // compared: storing A, then B, then A again gives the second A a new id, because the newest
    // entry is B.
    const auto newest = messages_.find(nextMessageId_ - 1);
    if (newest != messages_.end() && newest->second.subject == subject && newest->second.body == body)
      return newest->first;
  }
  // Ids only grow. A repeated notice returns the existing id and leaves the counter alone.
  const uint32_t id = nextMessageId_++;
  messages_[id] = {subject, body};
  return id;
}

void PdaScreen::PostMessage(uint32_t id) {
  const auto found = messages_.find(id);
  // An unknown id leaves both the inbox and the list unchanged, so the two stay in step.
  if (found == messages_.end()) return;
  // The same message posted again while it is still the newest entry is
  // announced again but listed once.
  if (!inbox_.empty() && inbox_.front().id == id) {
    // A repeat is announced again only while the PDA scene is hidden or cannot be found.
    auto* scene = screens::FindWidget<GUIScene>(table_ ? table_->gui : nullptr, kScene, kScreen);
    if (!scene || !*scene->IsVisiblePtr()) NotifyNewMessage();
    return;
  }
  // The entry goes in at index 0 with flag 0, matching InsertLineAtTop on the list, so the newest
  // message sits at row 0 in both.
  inbox_.insert(inbox_.begin(), KV9MessageInstance{id, 0});
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* list = screens::FindWidget<GUIListBox>(gui, kList, kScreen)) list->InsertLineAtTop(found->second.subject);
  auto* scene = screens::FindWidget<GUIScene>(gui, kScene, kScreen);
  if (!scene || !*scene->IsVisiblePtr()) NotifyNewMessage();
}

void PdaScreen::RestoreMessage(const KV9MessageInstance& entry) {
  const auto found = messages_.find(entry.id);
  if (found == messages_.end()) return;
  // Appended at the end, unlike PostMessage, so entries restored in their saved newest-first order
  // keep that order.
  inbox_.push_back(entry);
  if (auto* list = screens::FindWidget<GUIListBox>(table_ ? table_->gui : nullptr, kList, kScreen))
    list->AddLine(found->second.subject);
}

void PdaScreen::NotifyNewMessage() {
  // A notice that arrives while the buttons are blinking neither restarts the timers nor plays the
  // sound again.
  if (blinking_) return;
  blinkCountdown_ = blinkPeriod;
  blinking_ = true;
  phase_ = false;
  paused_ = false;
  durationCountdown_ = blinkDuration;
  PlaySound(kMailSound);
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* text = gui ? dynamic_cast<GUIStaticText*>(gui->FindEntity(kBarText)) : nullptr;
  if (!text) return;
  auto* list = screens::FindWidget<GUIListBox>(gui, kList, kScreen);
  // The bar shows the subject in row 0, which is the newest line once PostMessage has inserted it.
  text->SetText(list && list->GetLineCount() > 0 ? list->GetLine(0) : std::string(), true);
  text->SetVisible(1);
}

void PdaScreen::Update(float seconds) {
  // Nothing counts down while paused, so the remaining blink time picks up where it stopped.
  if (!blinking_ || paused_) return;
  blinkCountdown_ -= seconds;
  if (blinkCountdown_ <= 0.0f) {
    ToggleBlink();
    // The period is added rather than set, which keeps the rhythm when a frame overshoots. With a
    // period of 1 and a countdown of 0.2, a 0.5 s frame leaves -0.3, toggles once and goes on from
    // 0.7. A frame can toggle at most once.
    blinkCountdown_ += blinkPeriod;
  }
  durationCountdown_ -= seconds;
  // With the defaults the buttons blink for 10 s, toggling about once a second, and StopBlinking
  // then puts them back to state 3.
  if (durationCountdown_ <= 0.0f) StopBlinking();
}

void PdaScreen::ToggleBlink() {
  // Alternates between states 4 and 3. It starts with 4 because NotifyNewMessage clears phase_.
  ShowButtonState(phase_ ? 3 : 4);
  phase_ = !phase_;
}

void PdaScreen::StopBlinking() {
  // Acts only while the buttons are blinking, so opening the PDA with no notice leaves the buttons
  // and the bar as they are.
  if (!blinking_) return;
  blinking_ = false;
  paused_ = false;
  ShowButtonState(3);
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* text = gui ? dynamic_cast<GUIStaticText*>(gui->FindEntity(kBarText)) : nullptr) {
    text->SetText("", true);
    text->SetVisible(0);
  }
}

void PdaScreen::ShowButtonState(int32_t state) {
  // Both message buttons get the same state model and shader. A button that cannot be found is
  // skipped.
  for (const char* name : kButtons) {
    if (auto* button = screens::FindWidget<GUIButton>(table_ ? table_->gui : nullptr, name, kScreen)) {
      button->ApplyStateModel(state);
      button->ApplyStateShader(state);
    }
  }
}

void PdaScreen::PlaySound(const char* file) {
  if (!table_ || !table_->audioManager) return;
  const std::string resources = table_->entityManager ? table_->entityManager->GetResourcePath() : "";
  // The sound file name is joined to the entity manager's resource path. When there is no entity
  // manager, the name is used as given.
  table_->audioManager->PlaySound(resources + file, false, 0);
}

void PdaScreen::ShowSelectedMessage() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* list = screens::FindWidget<GUIListBox>(gui, kList, kScreen);
  auto* body = screens::FindWidget<GUITextBox>(gui, kBody, kScreen);
  if (!list || !body) return;
  const int32_t selected = list->GetSelection();
  // The selection is checked against the inbox before it indexes it.
  if (selected < 0 || static_cast<size_t>(selected) >= inbox_.size()) {
    // When nothing is selected, or the row lies past the end of the inbox, the body is cleared.
    body->SetText("", true);
    return;
  }
  const auto found = messages_.find(inbox_[static_cast<size_t>(selected)].id);
  // When the id is missing from the store, the previous body stays shown.
  if (found != messages_.end()) body->SetText(found->second.body, true);
}

void PdaScreen::DeleteAll() {
  inbox_.clear();
  if (auto* list = screens::FindWidget<GUIListBox>(table_ ? table_->gui : nullptr, kList, kScreen))
    list->ClearLines();
  // The list is now empty and has no valid selection, so this call clears the body.
  ShowSelectedMessage();
  PlaySound(kDeleteSound);
}

void PdaScreen::DeleteMessage() {
  auto* list = screens::FindWidget<GUIListBox>(table_ ? table_->gui : nullptr, kList, kScreen);
  if (!list) return;
  const int32_t selected = list->GetSelection();
  if (selected < 0) return;
  if (static_cast<size_t>(selected) < inbox_.size()) inbox_.erase(inbox_.begin() + selected);
  list->RemoveLine(selected);
  // The row after the deleted one moves up to its index: deleting row 1 of 3 leaves 2 lines, and
  // row 1 is selected again.
  list->SetSelection(selected < list->GetLineCount() ? selected : list->GetLineCount());
  ShowSelectedMessage();
  PlaySound(kDeleteSound);
}

void PdaScreen::StartScrolling(uint32_t code) {
  auto* list = screens::FindWidget<GUIListBox>(table_ ? table_->gui : nullptr, kList, kScreen);
  if (!list || !table_->actionFactory) return;
  // The first scroll step is sent at once. The repeater then resends the code every kScrollPeriod
  // seconds until StopScrolling is called.
  list->OnMessage(reinterpret_cast<uintptr_t>(list), code, 0);
  auto* repeater = dynamic_cast<GA_MessageRepeater*>(table_->actionFactory->GetAction("MessageRepeater"));
  if (!repeater) return;
  auto record = std::make_unique<MessageRepeatRecord>();
  record->message = code;
  record->period = kScrollPeriod;
  record->countdown = kScrollPeriod;
  repeater->Start(list, std::move(record));
  // Each GetAction call is paired with a ReleaseAction on the same action.
  table_->actionFactory->ReleaseAction(repeater);
}

void PdaScreen::StopScrolling(uint32_t code) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (!gui || !gui->GetWorld() || !table_->actionFactory) return;
  auto* list = dynamic_cast<GUIListBox*>(gui->FindEntity(kList));
  if (!list) return;
  auto* repeater = dynamic_cast<GA_MessageRepeater*>(table_->actionFactory->GetAction("MessageRepeater"));
  if (!repeater) return;
  // Stops only the repeat for this code on this list, so the other arrow's repeat keeps running.
  repeater->Stop(list, code);
  table_->actionFactory->ReleaseAction(repeater);
}

std::vector<PdaArchive::Entry> PdaScreen::PostedEntries() {
  std::vector<Entry> out;
  out.reserve(inbox_.size());
  // Written in inbox order, which is newest first.
  for (const KV9MessageInstance& entry : inbox_) out.push_back({entry.id, entry.flag});
  return out;
}

bool PdaScreen::GetMessage(uint32_t id, std::string* subject, std::string* body) {
  const auto found = messages_.find(id);
  if (found == messages_.end()) return false;
  if (subject) *subject = found->second.subject;
  if (body) *body = found->second.body;
  return true;
}

uint32_t PdaScreen::StoreMessage(const std::string& subject, const std::string& body) {
  // Goes through AddMessage, so a saved text equal to the newest run-time message reuses that
  // message's id.
  return AddMessage(subject, body);
}

void PdaScreen::RestorePosted(const std::vector<Entry>& entries) {
  inbox_.clear();
  if (auto* list = screens::FindWidget<GUIListBox>(table_ ? table_->gui : nullptr, kList, kScreen))
    list->ClearLines();
  // Each entry is appended, so the saved order is kept. An entry whose id is not in the store is
  // left out of both the inbox and the list.
  for (const Entry& entry : entries) RestoreMessage({entry.id, entry.read});
}
