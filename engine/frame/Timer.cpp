/*
 * Keeps named timelines in one flat slot array and, on each tick, measures the milliseconds since
 * that timeline's previous reading while counting down its optional time and frame limits. Slots
 * are handed out highest index first through a two-level free bitmap (freeBits_ under
 * freeWordMarks_), and the array doubles when no slot is free. Names are appended to one shared
 * text and indexed by an open-addressed table of one-byte tags plus entries; a name created to be
 * filed later waits in waitingBits_ until a look-up files it. Init must run before any call does
 * work, and Release returns the timer to its pre-Init state so that Init can run again.
 */
#include "engine/frame/Timer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>

#include "platform/Clock.h"

namespace {
// Null makes Init ask the platform for the counter frequency.
Timer::FrequencySource g_frequencySource = nullptr;
}  // namespace

Timer::FrequencySource Timer::SetFrequencySource(FrequencySource source) {
  FrequencySource previous = g_frequencySource;
  g_frequencySource = source;
  return previous;
}

void Timer::Init() {
  // A second Init is a no-op while the table exists; after Release it builds a new one.
  if (slots_) return;
  int64_t frequency = 0;
  bool ok = false;
  if (realTime_) {
    // Real-time readings are already nanoseconds, so with a fixed 1e9 per second TickTimeline's
    // delta * 1000 / frequency comes out in milliseconds.
    frequency = 1'000'000'000;  // nanoseconds
    ok = true;
  } else {
    ok = g_frequencySource ? g_frequencySource(&frequency) : platform::QueryPerformanceFrequency(&frequency);
  }
  // A failed query or a zero frequency leaves useCounter_ false and frequencyF_ at 1.0, so
  // ReadCounter falls back to the tick count and each tick takes its delta as milliseconds.
  useCounter_ = ok && frequency > 0;
  if (useCounter_) {
    frequency_ = frequency;
    frequencyF_ = static_cast<float>(frequency);
  }
  // The 64 slots fill exactly one free-bit word, set to all ones; the single mark word has bit 0
  // set to say that word holds free slots.
  slots_ = std::make_unique_for_overwrite<Timeline[]>(kInitialCapacity);
  capacity_ = kInitialCapacity;
  freeCount_ = kInitialCapacity;
  freeBits_.assign(kInitialCapacity / 64, ~uint64_t{0});
  waitingBits_.assign(freeBits_.size(), 0);
  freeWordMarks_.assign(1, 1);
  highestMarkWord_ = 0;
}

int64_t Timer::ReadCounter() const {
  if (realTime_) return platform::RealCounterNanoseconds();
  if (useCounter_) {
    int64_t now = 0;
    platform::QueryPerformanceCounter(&now);
    return now;
  }
  return static_cast<int64_t>(platform::GetTickCount());
}

Timer::Timeline* Timer::Slot(int32_t index) {
  // Before Init capacity_ is 0, so every index fails the range test before freeBits_ is read.
  if (index < 0 || index >= capacity_ || IsSlotFree(index)) return nullptr;
  return &slots_[static_cast<size_t>(index)];
}

const Timer::Timeline* Timer::Slot(int32_t index) const { return const_cast<Timer*>(this)->Slot(index); }

int32_t Timer::CreateTimeline(std::string_view name, bool paused, float remainingMs, int32_t remainingFrames) {
  int32_t index = -1;
  // False only means the name is already filed, so the existing timeline's index is answered; true
  // with -1 covers both a missing table and a name the text cannot hold.
  if (!CreateNewTimeline(name, paused, remainingMs, remainingFrames, &index)) return FindTimeline(name);
  return index;
}

bool Timer::CreateNewTimeline(std::string_view name, bool paused, float remainingMs, int32_t remainingFrames,
                              int32_t* index) {
  *index = -1;
  if (!slots_) return true;
  // Waiting names are filed first; otherwise a name made by CreateNewTimelineFiledLater would not
  // be seen and could be created twice.
  FileWaitingNames();
  const uint32_t hash = HashName(name);
  if (FindFiled(name, hash) != -1) return false;
  const int32_t i = MakeTimeline(name, paused, remainingMs, remainingFrames);
  if (i < 0) return true;
  FileName(i, hash);
  *index = i;
  return true;
}

bool Timer::CreateNewTimelineFiledLater(std::string_view name, bool paused, float remainingMs,
                                        int32_t remainingFrames, int32_t* index) {
  *index = -1;
  if (!slots_) return true;
  // The names still waiting are, by the caller's word, not this one.
  if (FindFiled(name, HashName(name)) != -1) return false;
  const int32_t i = MakeTimeline(name, paused, remainingMs, remainingFrames);
  if (i < 0) return true;
  // The name stays out of the table; ReleaseTimeline checks this bit, and FileWaitingNames files
  // it before a look-up.
  waitingBits_[static_cast<size_t>(i) / 64] |= uint64_t{1} << (static_cast<size_t>(i) % 64);
  ++waitingCount_;
  *index = i;
  return true;
}

int32_t Timer::MakeTimeline(std::string_view name, bool paused, float remainingMs, int32_t remainingFrames) {
  if (freeCount_ == 0) {
    // Doubling keeps every index in use meaning the same slot; the new
    // slots are all free, and every old one is in use.
    const int32_t old = capacity_;
    // Example: 64 slots all in use become 128 with freeCount_ 64; freeBits_ gains word 1 set to
    // all ones and mark bit 1 is set, so the next slot taken is 127.
    capacity_ = old * 2;
    freeCount_ = old;
    auto grown = std::make_unique_for_overwrite<Timeline[]>(static_cast<size_t>(capacity_));
    std::copy_n(slots_.get(), old, grown.get());
    slots_ = std::move(grown);
    freeBits_.resize(static_cast<size_t>(capacity_) / 64, ~uint64_t{0});
    waitingBits_.resize(freeBits_.size(), 0);
    // One mark word covers 64 free-bit words, or 4096 slots; any new mark words start at zero, and
    // the loop then marks each new free-bit word.
    freeWordMarks_.resize((freeBits_.size() + 63) / 64, 0);
    for (size_t w = static_cast<size_t>(old) / 64; w < freeBits_.size(); ++w) {
      freeWordMarks_[w / 64] |= uint64_t{1} << (w % 64);
    }
    highestMarkWord_ = static_cast<int32_t>(freeWordMarks_.size()) - 1;
  }
  const int32_t i = TakeHighestFreeSlot();
  if (i < 0) return -1;
  Timeline& t = slots_[static_cast<size_t>(i)];
  if (!StoreName(t, name)) {
    // freeCount_ has not been decremented yet, so putting the slot back in the bitmap fully undoes
    // the take.
    MarkSlotFree(i);
    return -1;
  }
  t.paused = paused;
  t.remainingTime = remainingMs;
  t.remainingFrames = remainingFrames;
  // Starting from the current reading makes the first tick measure the time since creation.
  t.lastReading = ReadCounter();
  t.elapsed = 0.0f;
  --freeCount_;
  return i;
}

void Timer::ReleaseTimeline(int32_t index) {
  Timeline* t = Slot(index);
  if (!t) return;
  // A slot whose name is still waiting was never filed, so it must not be looked for in the name
  // table.
  uint64_t& waiting = waitingBits_[static_cast<size_t>(index) / 64];
  const uint64_t bit = uint64_t{1} << (static_cast<size_t>(index) % 64);
  if ((waiting & bit) != 0) {
    waiting &= ~bit;
    --waitingCount_;
  } else {
    // The hash is computed from the name before DropName clears it.
    UnfileName(index, HashName(NameOf(*t)));
  }
  // The slot is marked free before DropName, so a rewrite of the name text skips it.
  MarkSlotFree(index);
  DropName(*t);
  ++freeCount_;
}

int32_t Timer::TickTimeline(int32_t index) {
  Timeline* t = Slot(index);
  if (!t) return 0;
  if (t->paused) {
    // lastReading is left stale here; SetPaused resets it on resume, so paused time is never
    // counted.
    t->elapsed = 0.0f;
    return 1;
  }
  int64_t now = ReadCounter();
  int64_t delta = now - t->lastReading;
  t->lastReading = now;
  if (useCounter_) {
    // Example: with a counter of 10,000,000 per second, a delta of 166,667 gives 16.67 ms.
    t->elapsed = static_cast<float>(delta * 1000) / frequencyF_;
  } else {
    t->elapsed = static_cast<float>(delta);
  }
  // Only a finite, positive limit counts down; kUnlimitedTime, 0 and negative values are left as
  // they are.
  if (t->remainingTime < kUnlimitedTime && t->remainingTime > 0.0f) {
    t->remainingTime -= t->elapsed;
    if (t->remainingTime <= 0.0f) {
      // Only the part of the step that was still left counts.
      t->elapsed += t->remainingTime;
      t->paused = true;
    }
  }
  // kUnlimitedFrames (-1) and 0 never count down; a limit of 1 pauses the timeline on its next
  // tick.
  if (t->remainingFrames > 0) {
    --t->remainingFrames;
    if (t->remainingFrames == 0) t->paused = true;
  }
  return 1;
}

float Timer::GetTimelineValue(int32_t index) const {
  const Timeline* t = Slot(index);
  return t ? t->elapsed : 0.0f;
}

float Timer::GetRemainingTime(int32_t index) const {
  const Timeline* t = Slot(index);
  return t ? t->remainingTime : kUnlimitedTime;
}

void Timer::SetRemainingTime(int32_t index, float ms) {
  if (Timeline* t = Slot(index)) t->remainingTime = ms;
}

int32_t Timer::GetRemainingFrames(int32_t index) const {
  const Timeline* t = Slot(index);
  return t ? t->remainingFrames : kUnlimitedFrames;
}

void Timer::SetRemainingFrames(int32_t index, int32_t frames) {
  if (Timeline* t = Slot(index)) t->remainingFrames = frames;
}

void Timer::SetPaused(int32_t index, bool paused) {
  Timeline* t = Slot(index);
  if (!t || t->paused == paused) return;
  t->paused = paused;
  // Restarting from now means the first tick after resuming measures only the time since this
  // call.
  t->lastReading = ReadCounter();
}

bool Timer::IsPaused(int32_t index) const {
  const Timeline* t = Slot(index);
  return t ? t->paused : false;
}

int32_t Timer::FindTimeline(std::string_view name) const {
  // Although const, this may file waiting names through the mutable table members.
  FileWaitingNames();
  return FindFiled(name, HashName(name));
}

std::string_view Timer::GetTimelineName(int32_t index) const {
  const Timeline* t = Slot(index);
  return t ? NameOf(*t) : std::string_view();
}

void Timer::Release() {
  // With slots_ null, every call that takes an index is a no-op again and Init can rebuild;
  // realTime_ and the frequency are kept.
  slots_.reset();
  names_.clear();
  names_.shrink_to_fit();
  deadNameBytes_ = 0;
  nameTags_.clear();
  nameTags_.shrink_to_fit();
  nameTable_.reset();
  nameTableTaken_ = 0;
  waitingBits_.clear();
  waitingBits_.shrink_to_fit();
  waitingCount_ = 0;
  freeBits_.clear();
  freeBits_.shrink_to_fit();
  freeWordMarks_.clear();
  freeWordMarks_.shrink_to_fit();
  highestMarkWord_ = -1;
  capacity_ = 0;
  freeCount_ = 0;
}

uint32_t Timer::HashName(std::string_view name) {
  const size_t hash = std::hash<std::string_view>{}(name);
  // Folds a 64-bit hash into 32 bits by XORing its two halves; with a 32-bit size_t the shift
  // yields zero and the hash passes through unchanged.
  return static_cast<uint32_t>(hash ^ (static_cast<uint64_t>(hash) >> 32));
}

bool Timer::StoreName(Timeline& t, std::string_view name) {
  // Offsets and lengths are uint32, so the text may not grow past UINT32_MAX bytes; the
  // subtraction cannot wrap because the text never exceeds that size.
  if (name.size() > UINT32_MAX - names_.size()) return false;
  t.nameOffset = static_cast<uint32_t>(names_.size());
  t.nameLength = static_cast<uint32_t>(name.size());
  names_.append(name);
  return true;
}

void Timer::DropName(Timeline& t) {
  deadNameBytes_ += t.nameLength;
  t.nameOffset = 0;
  t.nameLength = 0;
  // Rewritten once the dead names are the larger half and at least a few
  // bytes per slot, so the walk over the slots is paid for by many releases.
  if (deadNameBytes_ * 2 <= names_.size() || deadNameBytes_ < static_cast<size_t>(capacity_) * 4) return;
  std::string live;
  live.reserve(names_.size() - deadNameBytes_);
  // Live names are copied in slot order with unchanged lengths and only new offsets; the name
  // table keys by slot and hash, so nothing needs refiling.
  for (int32_t i = 0; i < capacity_; ++i) {
    if (IsSlotFree(i)) continue;
    Timeline& slot = slots_[static_cast<size_t>(i)];
    const uint32_t offset = static_cast<uint32_t>(live.size());
    live.append(NameOf(slot));
    slot.nameOffset = offset;
  }
  names_.swap(live);
  deadNameBytes_ = 0;
}

int32_t Timer::FindFiled(std::string_view name, uint32_t hash) const {
  if (nameTags_.empty()) return -1;
  const size_t mask = nameTags_.size() - 1;
  const uint8_t tag = TagOf(hash);
  // The probe always ends because at most half the buckets are taken, so an empty tag is always
  // reached; tags run from 0 to 127, so an erased mark never matches and is stepped past.
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint8_t seen = nameTags_[at];
    if (seen == kEmptyTag) return -1;
    if (seen != tag) continue;
    const NameEntry& entry = nameTable_[at];
    if (entry.hash == hash && NameOf(slots_[static_cast<size_t>(entry.slot)]) == name) return entry.slot;
  }
}

void Timer::FileName(int32_t index, uint32_t hash) const {
  // The first filing finds a table of zero buckets and builds one of 128.
  if ((nameTableTaken_ + 1) * 2 > nameTags_.size()) {
    // Grown (or cleared of erased marks) to at least three times the names
    // in use, refiled from the old table alone.
    const size_t inUse = static_cast<size_t>(capacity_ - freeCount_);
    // Example: 100 names in use gives 128, then 256, then 512 buckets; inUse already counts the
    // timeline being filed.
    size_t size = 128;
    while (size < inUse * 3) size *= 2;
    std::vector<uint8_t> oldTags(size, kEmptyTag);
    std::unique_ptr<NameEntry[]> oldEntries = std::make_unique_for_overwrite<NameEntry[]>(size);
    oldTags.swap(nameTags_);
    oldEntries.swap(nameTable_);
    nameTableTaken_ = 0;
    const size_t mask = size - 1;
    for (size_t i = 0; i < oldTags.size(); ++i) {
      // Empty and erased buckets are both skipped, so a rebuild also sheds every erased mark.
      if (oldTags[i] >= kErasedTag) continue;
      const NameEntry& entry = oldEntries[i];
      size_t at = entry.hash & mask;
      while (nameTags_[at] != kEmptyTag) at = (at + 1) & mask;
      nameTags_[at] = oldTags[i];
      nameTable_[at] = entry;
      ++nameTableTaken_;
    }
  }
  const size_t mask = nameTags_.size() - 1;
  size_t at = hash & mask;
  while (nameTags_[at] < kErasedTag) at = (at + 1) & mask;
  // Reusing an erased bucket leaves the count unchanged, since erased marks are already counted as
  // taken.
  if (nameTags_[at] == kEmptyTag) ++nameTableTaken_;
  nameTags_[at] = TagOf(hash);
  nameTable_[at] = NameEntry{index, hash};
}

void Timer::FileWaitingNames() const {
  if (waitingCount_ == 0) return;
  for (size_t w = 0; w < waitingBits_.size(); ++w) {
    // bits &= bits - 1 clears the lowest set bit, so each waiting slot is filed once.
    for (uint64_t bits = waitingBits_[w]; bits != 0; bits &= bits - 1) {
      const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
      FileName(static_cast<int32_t>(i), HashName(NameOf(slots_[i])));
    }
    waitingBits_[w] = 0;
  }
  waitingCount_ = 0;
}

void Timer::UnfileName(int32_t index, uint32_t hash) {
  if (nameTags_.empty()) return;
  const size_t mask = nameTags_.size() - 1;
  const uint8_t tag = TagOf(hash);
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint8_t seen = nameTags_[at];
    if (seen == kEmptyTag) return;
    if (seen == tag && nameTable_[at].slot == index) {
      // The bucket is marked erased rather than empty so that probes for names filed further along
      // the chain still continue past it; it keeps counting toward nameTableTaken_ until the next
      // rebuild.
      nameTags_[at] = kErasedTag;
      return;
    }
  }
}

int32_t Timer::TakeHighestFreeSlot() {
  // highestMarkWord_ is only an upper bound, lowered here lazily; every mark word above it is
  // zero.
  for (int32_t m = highestMarkWord_; m >= 0; --m) {
    uint64_t& marks = freeWordMarks_[static_cast<size_t>(m)];
    if (marks == 0) continue;
    // Example: a mark word of 0b10 selects free-bit word 1; if that word is all ones, bit 63 is
    // taken, giving slot 127.
    const size_t w = static_cast<size_t>(m) * 64 + static_cast<size_t>(63 - std::countl_zero(marks));
    uint64_t& bits = freeBits_[w];
    const int32_t bit = 63 - std::countl_zero(bits);
    bits &= ~(uint64_t{1} << bit);
    if (bits == 0) marks &= ~(uint64_t{1} << (w % 64));
    highestMarkWord_ = m;
    return static_cast<int32_t>(w * 64) + bit;
  }
  highestMarkWord_ = -1;
  return -1;
}

void Timer::MarkSlotFree(int32_t index) {
  const size_t w = static_cast<size_t>(index) / 64;
  freeBits_[w] |= uint64_t{1} << (static_cast<size_t>(index) % 64);
  const size_t m = w / 64;
  freeWordMarks_[m] |= uint64_t{1} << (w % 64);
  // Raising the bound keeps TakeHighestFreeSlot starting at or above every mark word that holds a
  // free slot.
  highestMarkWord_ = std::max(highestMarkWord_, static_cast<int32_t>(m));
}
