/*
 * Turns real frame time into game time and delivers the game-time events to registered time
 * objects. Tick scales each frame's real seconds by the current speed and steps whole game seconds
 * through a cascade: second, minute, hour, day, then week and month, then year. Each step delivers
 * its event to the objects whose mask includes it. Registering takes effect at once, but
 * unregistering only queues a list position, and the queue is applied at the start of the next
 * Tick, so delivery never sees the list shrink. The speed is 0 while any pause reason is held and
 * the run speed otherwise. The clock also keeps the time and date label texts and autosaves on a
 * real-time interval.
 */
#include "simulation/SimulationClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/StringUtil.h"
#include "engine/config/ConfigManager.h"
#include "engine/files/StringHolder.h"
#include "engine/frame/BaseCursor.h"
#include "engine/frame/GameManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/SoundMgr.h"
#include "simulation/Calendar.h"
#include "simulation/GameScenario.h"
#include "simulation/GameScreens.h"
#include "simulation/SimulationServices.h"
#include "simulation/TimeObject.h"

namespace {

constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);

}  // namespace

cSimulation_Clock::cSimulation_Clock() = default;

cSimulation_Clock::~cSimulation_Clock() {
  StringHolder::Release(timeText_);
  StringHolder::Release(dateText_);
}

// Null or an object already listed gives kFail; wantedEvents_ is the union of all masks, which
// lets Deliver skip a flag no object asks for.
int32_t cSimulation_Clock::RegisterTimeObject(cSimulation_TimeObject* object) {
  if (!object || IsRegistered(object)) return kFail;
  objects_.push_back(object);
  wantedEvents_ |= object->eventMask;
  return 0;
}

// The list is searched from the back: an object is listed at most once, and
// the short-lived ones (airplanes, vehicles) joined last, behind the
// managers.
int32_t cSimulation_Clock::UnregisterTimeObject(cSimulation_TimeObject* object) {
  // rend() minus the reverse iterator, minus one, is the forward position: with 5 objects, a match
  // on the last gives 5 - 0 - 1 = 4. A position already queued is not queued twice, but the call
  // still answers 0.
  const auto it = std::find(objects_.rbegin(), objects_.rend(), object);
  if (it == objects_.rend()) return kFail;
  const uint32_t index = static_cast<uint32_t>(objects_.rend() - it - 1);
  if (std::find(removals_.begin(), removals_.end(), index) == removals_.end()) removals_.push_back(index);
  return 0;
}

// A queued object stays listed until the next Tick, so it still counts here and cannot be
// registered again before then.
bool cSimulation_Clock::IsRegistered(const cSimulation_TimeObject* object) const {
  return std::find(objects_.rbegin(), objects_.rend(), object) != objects_.rend();
}

bool cSimulation_Clock::SetSpeed(uint16_t value) {
  // 0xFFFF is read as 0, a pause; values above kMaxSpeed are refused.
  if (value == 0xFFFF) value = 0;
  if (value > kMaxSpeed) return false;
  return SetSpeedFactor(static_cast<float>(value));
}

bool cSimulation_Clock::SetSpeedFactor(float value) {
  // Not a number, below 0 or past the top speed would turn a frame into
  // countless game seconds.
  if (!(value >= 0.0f && value <= static_cast<float>(kMaxSpeed))) return false;
  // Speed 0 is kept as the Player hold instead of a run speed, so runSpeed_ keeps the last nonzero
  // speed and returns once all holds clear.
  uint32_t& player = holds_[static_cast<size_t>(PauseReason::Player)];
  if (value == 0.0f) {
    player = 1;
  } else {
    player = 0;
    runSpeed_ = value;
  }
  ApplySpeed();
  return true;
}

void cSimulation_Clock::HoldPause(PauseReason reason) {
  uint32_t& held = holds_[static_cast<size_t>(reason)];
  // Dialog holds are counted, so nested dialogs each need a release; any other reason is set to 1,
  // and a single release clears it however many holds came before.
  held = reason == PauseReason::Dialog ? held + 1 : 1;
  ApplySpeed();
}

void cSimulation_Clock::ReleasePause(PauseReason reason) {
  uint32_t& held = holds_[static_cast<size_t>(reason)];
  if (held == 0) return;
  --held;
  ApplySpeed();
}

void cSimulation_Clock::ReleaseAllPauses() {
  std::fill(std::begin(holds_), std::end(holds_), 0u);
  ApplySpeed();
}

void cSimulation_Clock::ApplySpeed() {
  const bool held = std::any_of(std::begin(holds_), std::end(holds_), [](uint32_t n) { return n != 0; });
  const float value = held ? 0.0f : runSpeed_;
  // Sound is touched only when the speed changes and a table is set. Leaving 0 resumes music and
  // sounds, reaching 0 pauses sounds only, and a change between two nonzero speeds does nothing.
  SoundMgr* sound = table_ && value != speed_ ? table_->sound : nullptr;
  if (sound) {
    if (speed_ == 0.0f) {
      sound->PauseAllMusic(false);
      sound->PauseAllSounds(false);
    } else if (value == 0.0f) {
      sound->PauseAllSounds(true);
    }
  }
  speed_ = value;
  if (GameScreens* screens = GetGameScreens()) screens->ShowGameSpeed(speed_);
}

uint32_t cSimulation_Clock::DaysInMonth(uint32_t m) const { return calendar::DaysInMonth(m, year); }

void cSimulation_Clock::FormatDate(std::string& out) const { out = FormatText("%02d/%02d/%d", month, day, year); }

void cSimulation_Clock::SecondsToDateText(uint32_t seconds, std::string& out) const {
  const calendar::Date d = calendar::SecondsToDate(seconds);
  out = FormatText("%s %d, %d", calendar::MonthName(d.month), d.day, d.year);
}

void cSimulation_Clock::SecondsToNumericDate(uint32_t seconds, std::string& out) const {
  const calendar::Date d = calendar::SecondsToDate(seconds);
  out = FormatText("%02d/%02d/%04d", d.month, d.day, d.year);
}

// A text with '/' is read as month/day/year and written as "Month day, year", with the year text
// kept as it is. Otherwise the text is split on spaces and commas and the month name is matched in
// any case: "March 5, 1999" gives "03/05/1999". An unknown name gives month 13. Missing parts are
// padded to empty strings, which atoi reads as 0.
void cSimulation_Clock::ConvertDateText(const std::string& text, std::string& out) const {
  if (text.empty()) return;
  auto split = [&](const char* separators) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
      if (std::strchr(separators, c)) {
        if (!part.empty()) parts.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
    if (!part.empty()) parts.push_back(part);
    parts.resize(3);
    return parts;
  };
  if (text.find('/') != std::string::npos) {
    const std::vector<std::string> parts = split("/");
    const uint32_t m = static_cast<uint32_t>(std::atoi(parts[0].c_str()));
    out = FormatText("%s %d, %s", calendar::MonthName(m), std::atoi(parts[1].c_str()), parts[2].c_str());
    return;
  }
  const std::vector<std::string> parts = split(" ,");
  int m = 13;
  for (int i = 1; i <= 12; ++i) {
    if (str::EqualsNoCase(parts[0], calendar::MonthName(static_cast<uint32_t>(i)))) {
      m = i;
      break;
    }
  }
  out = FormatText("%02d/%02d/%04d", m, std::atoi(parts[1].c_str()), std::atoi(parts[2].c_str()));
}

void cSimulation_Clock::GetShortDateText(std::string& out) {
  RefreshTexts();
  out = FormatText("%s%02d-%04d", calendar::ShortMonthName(month), day, year);
}

void cSimulation_Clock::RecomputeSeconds() {
  // The hour is stored as 1 to 24 and is converted by HourOfDay before the seconds are computed.
  totalSeconds = calendar::DateToSeconds(year, month, day, calendar::HourOfDay(hour), minute, second);
}

void cSimulation_Clock::SetDate(uint16_t y, uint8_t mo, uint8_t d, uint8_t h, uint8_t mi, uint8_t s) {
  year = y;
  month = mo;
  day = d;
  hour = h;
  minute = mi;
  second = s;
  dayOfYear = calendar::DayOfYear(y, mo, d);
  RecomputeSeconds();
}

// Resets the frame accumulators and derives the start year and start text from seconds. It then
// steps that many game seconds, so registered objects get every event up to that point; each step
// is passed the unchanged start total. RecomputeSeconds then sets totalSeconds from the date
// reached.
void cSimulation_Clock::Start(uint32_t seconds, bool keepTimeOfDay) {
  totalSeconds = seconds;
  frameSeconds = 0;
  fraction = 0.0f;
  realTime = 0.0f;
  const calendar::Date start = calendar::SecondsToDate(seconds);
  startYear = start.year;
  startDateText = FormatText("%s %d, %d", calendar::MonthName(start.month), start.day, start.year);
  if (!keepTimeOfDay) hour = 12;
  RefreshTexts();
  BindTexts();
  StringHolder::Get(dateText_) = FormatText("%02d/%02d/%d", month, day, year);
  autosaveThreshold = kAutosaveInterval;
  for (uint32_t i = 0; i < seconds; ++i) SecondStep(totalSeconds);
  RecomputeSeconds();
}

// Besides the date, this empties the object list and the removal queue.
void cSimulation_Clock::Reset() {
  year = 1970;
  month = 1;
  day = 1;
  hour = 1;
  minute = 0;
  second = 0;
  weekday = 0;
  week = 0;
  dayOfYear = 1;
  objects_.clear();
  removals_.clear();
  wantedEvents_ = 0;
  // A game that ended paused leaves no pause to the next: it starts at the
  // normal speed with no reason holding it.
  runSpeed_ = 1.0f;
  ReleaseAllPauses();
}

void cSimulation_Clock::Tick(float realSeconds) {
  ApplyRemovals();
  realTime += realSeconds;
  lastFrameTime = realSeconds;
  fraction += realSeconds * speed_;
  frameSeconds = static_cast<uint32_t>(fraction);
  if (speed_ > 0.0f) fraction -= static_cast<float>(frameSeconds);
  if (realTime > autosaveThreshold) Autosave();
  const uint32_t frameStart = totalSeconds;
  // Every step of a frame is passed the frame's starting total; totalSeconds advances once, after
  // all of them.
  for (uint32_t i = 0; i < frameSeconds; ++i) SecondStep(frameStart);
  totalSeconds += frameSeconds;
  // The real time is cut to whole seconds before scaling, so a 0.016 s frame gives an interval of
  // 0 at any speed; the exact scaled time goes in gameDelta.
  const uint32_t interval = static_cast<uint32_t>(static_cast<float>(static_cast<uint32_t>(realSeconds)) * speed_);
  Deliver(kTimeEvent_Tick, totalSeconds, interval, realSeconds * speed_);
  RefreshTexts();
}

void cSimulation_Clock::ApplyRemovals() {
  if (removals_.empty()) return;
  // The queued positions (each once, all taken from the list as it stands)
  // leave in one pass; the others keep their order.
  std::sort(removals_.begin(), removals_.end());
  // Because the positions are sorted, one forward pass can compact the list. For A B C D with
  // queued {2, 0}, sorting gives {0, 2} and the list keeps B D. The masks are then recomputed,
  // since a removed object's bits may belong to no one else.
  size_t kept = 0;
  size_t next = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (next < removals_.size() && removals_[next] == i) {
      ++next;
      continue;
    }
    objects_[kept++] = objects_[i];
  }
  objects_.resize(kept);
  removals_.clear();
  RecomputeWantedEvents();
}

void cSimulation_Clock::RecomputeWantedEvents() {
  wantedEvents_ = 0;
  for (const cSimulation_TimeObject* object : objects_) wantedEvents_ |= object->eventMask;
}

// The count taken at the start means objects registered inside a handler wait for the next
// delivery; the size check stops the walk early if the list is shorter. A negative answer from
// OnTime stops delivery to the objects after it.
void cSimulation_Clock::Deliver(uint32_t flag, uint32_t total, uint32_t interval, float gameDelta) {
  if (!(wantedEvents_ & flag)) return;
  const uint16_t count = static_cast<uint16_t>(objects_.size());
  for (uint16_t i = 0; i < count && i < objects_.size(); ++i) {
    cSimulation_TimeObject* object = objects_[i];
    if (!(object->eventMask & flag)) continue;
    if (object->OnTime(total, interval, flag, gameDelta) < 0) break;
  }
}

// The second is incremented before the event, so at a rollover the Second handlers still read 60;
// it becomes 0 only after MinuteStep. MinuteStep works the same way.
void cSimulation_Clock::SecondStep(uint32_t total) {
  ++second;
  Deliver(kTimeEvent_Second, total, 1, 0.0f);
  if (second == 60) {
    MinuteStep(total);
    second = 0;
  }
}

void cSimulation_Clock::MinuteStep(uint32_t total) {
  ++minute;
  Deliver(kTimeEvent_Minute, total, 60, 0.0f);
  if (minute == 60) {
    HourStep(total);
    minute = 0;
  }
}

// The day changes when the hour reaches 24, and that hour stays 24 until the next step wraps 25 to
// 1. The Hour event is sent last, after all day, month and year changes.
void cSimulation_Clock::HourStep(uint32_t total) {
  ++hour;
  if (hour == 24) {
    DayStep(total);
    // This runs after DayStep has rolled the date, so a new 1 January resets the day of year to 1.
    dayOfYear = (month == 1 && day == 1) ? 1 : static_cast<uint16_t>(dayOfYear + 1);
  }
  if (hour == 25) hour = 1;
  Deliver(kTimeEvent_Hour, total, 3600, 0.0f);
}

// A skipped day is passed over, and running past the month's length rolls the month. The weekday
// counts 0 to 6, and reaching 7 steps the week. Objects get the Day event after any Month or Week
// event.
void cSimulation_Clock::DayStep(uint32_t total) {
  ++day;
  if (calendar::IsSkippedDay(year, month, day)) ++day;
  if (day > calendar::DaysInMonth(month, year)) {
    MonthStep(total);
    day = 1;
  }
  if (++weekday == 7) {
    WeekStep(total);
    weekday = 0;
  }
  Deliver(kTimeEvent_Day, total, 3600, 0.0f);
}

void cSimulation_Clock::WeekStep(uint32_t total) {
  ++week;
  Deliver(kTimeEvent_Week, total, 3600, 0.0f);
}

// The Month event for January is delivered before YearStep, so its handlers still see the old
// year.
void cSimulation_Clock::MonthStep(uint32_t total) {
  if (++month == 13) month = 1;
  Deliver(kTimeEvent_Month, total, 3600, 0.0f);
  if (month == 1) YearStep(total);
}

// Unlike Deliver, this ignores wantedEvents_. Each object gets its Year event and then a Week
// event before the next object is reached, and a negative answer from either stops the walk.
void cSimulation_Clock::YearStep(uint32_t total) {
  ++year;
  week = 0;
  // By position over the entries counted at the start: an object may
  // register another from inside its handler.
  const size_t count = objects_.size();
  for (size_t i = 0; i < count; ++i) {
    cSimulation_TimeObject* object = objects_[i];
    if ((object->eventMask & kTimeEvent_Year) && object->OnTime(total, 0, kTimeEvent_Year, 0.0f) < 0) break;
    if ((object->eventMask & kTimeEvent_Week) && object->OnTime(total, 3600, kTimeEvent_Week, 0.0f) < 0) break;
  }
}

void cSimulation_Clock::Autosave() {
  // The threshold moves first, so an autosave that is turned off or has no table still waits a
  // full interval before the next try.
  autosaveThreshold = realTime + kAutosaveInterval;
  if (!table_) return;
  std::string setting;
  if (table_->configManager && table_->configManager->GetString("App", "Autosave", setting) &&
      str::EqualsNoCase(setting, "false")) {
    return;
  }
  cGameManager* gameManager = table_->configManager ? table_->configManager->GetGameManager() : nullptr;
  cEntity_BaseCursor* cursor = gameManager ? gameManager->GetCursor() : nullptr;
  Core3D* renderer = table_->graphics;
  uint8_t* picture = nullptr;
  uint32_t pictureSize = 0;
  // The cursor is hidden while the frame is captured, so the picture does not show it; the frame
  // is rendered again once the cursor is back.
  if (cursor) cursor->Hide();
  if (renderer) {
    renderer->RenderFrame();
    renderer->CaptureScreen(&picture, &pictureSize);
  }
  if (cursor) cursor->Show();
  if (renderer) renderer->RenderFrame();
  if (table_->scenario) {
    table_->scenario->SetScenarioBlob(picture, picture ? pictureSize : 0);
    table_->scenario->SaveGame("autosave.kv9");
  }
  // The captured buffer is freed here once SaveGame has returned.
  delete[] picture;
}

void cSimulation_Clock::RefreshTexts() {
  std::string& time = StringHolder::Get(timeText_);
  if (speed_ == 0.0f) {
    time = "PAUSED";
  } else {
    // Hours map to a 12-hour dial: 13 gives 1 pm, 12 gives 12 pm, and 24 gives 12 am, because pm
    // covers only 12 to 23.
    const int dial = hour > 12 ? hour - 12 : hour;
    const bool pm = hour >= 12 && hour <= 23;
    time = FormatText("%02d:%02d:%02d %s", dial, minute, second, pm ? "pm" : "am");
  }
  SecondsToDateText(totalSeconds, StringHolder::Get(dateText_));
}

void cSimulation_Clock::BindTexts() {
  GameScreens* screens = GetGameScreens();
  if (!screens) return;
  StringHolder::Get(timeText_);
  StringHolder::Get(dateText_);
  screens->BindLabel(GameLabel::Time, timeText_);
  screens->BindLabel(GameLabel::Date, dateText_);
}

const std::string& cSimulation_Clock::GetTimeText() const {
  static const std::string empty;
  // A missing slot or text gives a shared empty string, so callers always receive a valid
  // reference.
  return timeText_ && timeText_->text ? *timeText_->text : empty;
}

const std::string& cSimulation_Clock::GetDateText() const {
  static const std::string empty;
  return dateText_ && dateText_->text ? *dateText_->text : empty;
}
