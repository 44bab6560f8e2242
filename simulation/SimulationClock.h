#pragma once
// The game clock: turns each frame's real time times the game speed into game
// seconds, keeps the calendar date and time of day, and delivers tick,
// second, minute, hour, day, week, month and year events to the registered
// time objects in registration order. It also keeps the in-game time and
// date texts, the speed control with its pause, and the ten-minute autosave.
#include <cstdint>
#include <string>
#include <vector>

class cKV9_GlobalWrapper;
class cSimulation_TimeObject;
struct StringHolder;

// Why the clock stands still. Each holder takes and gives back only its own
// reason, and the clock runs again only when no reason holds it, so closing
// one screen never starts a clock another screen or the player stopped.
enum class PauseReason : uint8_t {
  Player,          // the bar's pause button, the pause key, the slider at 0, the console
  Dialog,          // an in-game dialog while it shows (the bar's nested "Pause")
  ContractScreen,  // the contract screen while it shows
  GameMenu,        // the game menu while it shows
  LandView,        // the land screen and the overview
  GameOver,        // the win or lose screen
  kCount,
};

class cSimulation_Clock {
 public:
  static constexpr uint16_t kMaxSpeed = 50000;
  static constexpr float kAutosaveInterval = 600.0f;

  cSimulation_Clock();
  ~cSimulation_Clock();
  cSimulation_Clock(const cSimulation_Clock&) = delete;
  cSimulation_Clock& operator=(const cSimulation_Clock&) = delete;

  void SetTable(cKV9_GlobalWrapper* table) { table_ = table; }

  // 0, or 0x80004005 when the object is already registered (also while its
  // removal is pending).
  int32_t RegisterTimeObject(cSimulation_TimeObject* object);
  // Queues the object's removal for the next tick (once); 0x80004005 when it
  // is not registered.
  int32_t UnregisterTimeObject(cSimulation_TimeObject* object);
  bool IsRegistered(const cSimulation_TimeObject* object) const;

  // The speed chosen by the player or a slow-down rule: 0xFFFF counts as 0;
  // above 50,000 is refused (false). 0 is the player's pause; any other
  // value ends it and is the speed the clock runs at once nothing else
  // holds it.
  bool SetSpeed(uint16_t speed);
  // The same for any game seconds per real second from 0 to 50,000 (the
  // console's fractions); false, and no change, for anything else.
  bool SetSpeedFactor(float speed);
  // The speed the clock runs at this frame: 0 while paused.
  float GetSpeed() const { return speed_; }
  // The speed it runs at once no reason holds it.
  float GetRunSpeed() const { return runSpeed_; }
  bool IsPaused() const { return speed_ == 0.0f; }

  // Dialogs nest: each hold of a dialog needs its own release. The other
  // reasons are held or not; holding one twice needs one release.
  void HoldPause(PauseReason reason);
  void ReleasePause(PauseReason reason);
  uint32_t PauseHolds(PauseReason reason) const { return holds_[static_cast<size_t>(reason)]; }
  // Every reason let go (a new game, the test kit's put-back); the chosen
  // speed stays.
  void ReleaseAllPauses();

  uint32_t DaysInMonth(uint32_t month) const;
  void FormatDate(std::string& out) const;
  void SecondsToDateText(uint32_t seconds, std::string& out) const;
  void SecondsToNumericDate(uint32_t seconds, std::string& out) const;
  // "MM/DD/YYYY" <-> "Month D, YYYY"; an empty text leaves out untouched.
  void ConvertDateText(const std::string& text, std::string& out) const;
  void GetShortDateText(std::string& out);
  void RecomputeSeconds();

  // A new game starts at 12:00 of the current date; keepTimeOfDay (a game
  // just loaded) keeps the loaded hour.
  void Start(uint32_t seconds, bool keepTimeOfDay = false);
  void Reset();
  // One frame of realSeconds.
  void Tick(float realSeconds);

  // Sets the date fields; the day of year and total seconds follow from them.
  void SetDate(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);

  const std::string& GetTimeText() const;
  const std::string& GetDateText() const;
  const std::vector<cSimulation_TimeObject*>& GetTimeObjects() const { return objects_; }

  uint32_t totalSeconds = 0;
  uint32_t frameSeconds = 0;
  float realTime = 0.0f;
  float lastFrameTime = 0.0f;
  float fraction = 0.0f;
  float autosaveThreshold = kAutosaveInterval;
  std::string startDateText;
  uint8_t second = 0;
  uint8_t minute = 0;
  uint8_t hour = 12;  // 1-24; 24 is the first hour of a day
  uint8_t day = 1;
  uint16_t dayOfYear = 1;
  uint8_t weekday = 0;
  uint8_t week = 0;
  uint8_t month = 1;
  uint16_t year = 1970;
  uint16_t startYear = 1970;

 private:
  // Sets the running speed from the chosen speed and the holds; the sounds
  // pause and resume when it stops or starts, and the screens hear of it.
  void ApplySpeed();
  // Delivers one event to every registrant whose mask has the bit.
  void Deliver(uint32_t flag, uint32_t total, uint32_t interval, float gameDelta);
  void SecondStep(uint32_t total);
  void MinuteStep(uint32_t total);
  void HourStep(uint32_t total);
  void DayStep(uint32_t total);
  void WeekStep(uint32_t total);
  void MonthStep(uint32_t total);
  void YearStep(uint32_t total);
  void ApplyRemovals();
  void RecomputeWantedEvents();
  void Autosave();
  void RefreshTexts();
  void BindTexts();

  cKV9_GlobalWrapper* table_ = nullptr;
  std::vector<cSimulation_TimeObject*> objects_;
  std::vector<uint32_t> removals_;
  // The bits some registrant wants: an event nobody wants skips its walk.
  uint32_t wantedEvents_ = 0;
  StringHolder* timeText_ = nullptr;
  StringHolder* dateText_ = nullptr;
  float speed_ = 1.0f;
  float runSpeed_ = 1.0f;
  uint32_t holds_[static_cast<size_t>(PauseReason::kCount)] = {};
};
