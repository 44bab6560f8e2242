#pragma once
// The PDA ("PDA"): the store of the player's notices and the inbox screen
// that shows them. It keeps the messages (22 built-in ones under ids 0-21,
// run-time ones from id 1000), the inbox of posted entries (newest first,
// one line of "lbPDASubjects" each), shows the selected body in
// "mltbPDABody", deletes entries, scrolls the subject list while an arrow
// is held, and announces a new message with the mail sound, the subject in
// the bar's "sttIGPDAMessage" and the two message buttons blinking.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"
#include "simulation/ActionPDA.h"
#include "simulation/PdaArchive.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

struct KV9Message {
  std::string subject;
  std::string body;
};

struct KV9MessageInstance {
  uint32_t id = 0;
  uint8_t flag = 0;
};

class PdaScreen : public ActionPDA, public PdaArchive, public Singleton<PdaScreen> {
 public:
  static constexpr uint32_t kFirstRunTimeId = 1000;
  static constexpr uint32_t kBuiltInCount = 22;
  static constexpr uint32_t kHelpTopic = 14;
  static constexpr uint32_t kScrollUp = 512;
  static constexpr uint32_t kScrollDown = 514;
  static constexpr const char* kMailSound = "Sounds\\INT_mail.wav";
  static constexpr const char* kDeleteSound = "Sounds\\INT_delmail.wav";

  using EventRow = screens::EventRow<PdaScreen>;

  explicit PdaScreen(cCore_GlobalWrapper* table);

  // Every event word the PDA takes, each with its handler.
  static std::span<const EventRow> Events();

  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  // Empties the inbox and the store, registers the built-in messages, sets
  // the next id to 1000, clears the widgets and the blinking, and stops a
  // held arrow's scrolling.
  void Reset() override;
  // Blink timing, once a frame.
  void Update(float seconds) override;

  uint32_t AddMessage(const std::string& subject, const std::string& body) override;
  // Lists the message at the top of the inbox and, while the PDA is closed,
  // announces it. An unknown id changes nothing.
  void PostMessage(uint32_t id) override;
  // Appends a saved entry without announcing it; an unknown id is skipped.
  void RestoreMessage(const KV9MessageInstance& entry);
  void RegisterBuiltInMessages();
  void NotifyNewMessage();

  // PdaArchive: what the airport manager's save section reads and writes.
  std::vector<Entry> PostedEntries() override;
  bool GetMessage(uint32_t id, std::string* subject, std::string* body) override;
  uint32_t StoreMessage(const std::string& subject, const std::string& body) override;
  void RestorePosted(const std::vector<Entry>& entries) override;

  const std::vector<KV9MessageInstance>& Inbox() const { return inbox_; }
  uint32_t NextMessageId() const { return nextMessageId_; }
  bool Blinking() const { return blinking_; }
  bool BlinkPaused() const { return paused_; }

  float blinkPeriod = 1.0f;
  float blinkDuration = 10.0f;

 private:
  // Starts the PDA's help topic, stops the blinking, leaves demolish mode.
  CoreStatus OnShow();
  // Holds or resumes a blinking button; never handled.
  CoreStatus SetBlinkingPaused(bool paused);
  void ShowSelectedMessage();
  void DeleteAll();
  void DeleteMessage();
  void StartScrolling(uint32_t code);
  void StopScrolling(uint32_t code);
  void ToggleBlink();
  void StopBlinking();
  void ShowButtonState(int32_t state);
  void PlaySound(const char* file);
  void ClearWidgets();

  cKV9_GlobalWrapper* table_ = nullptr;
  bool blinking_ = false;
  bool phase_ = false;
  bool paused_ = false;
  float blinkCountdown_ = 0.0f;
  float durationCountdown_ = 0.0f;
  std::vector<KV9MessageInstance> inbox_;
  std::unordered_map<uint32_t, KV9Message> messages_;
  uint32_t nextMessageId_ = kFirstRunTimeId;
};
