#pragma once
// A table of named timelines read from the high-resolution performance
// counter (or from the millisecond tick count on a machine without one).
// Each tick measures the milliseconds since the previous tick of that
// timeline and counts down the timeline's optional time and frame limits; a
// timeline that reaches a limit pauses itself.
//
// Every operation takes a timeline index; an index outside the table, a free
// slot or a table that does not exist yet make it a no-op that answers a
// neutral value.
#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Timer {
 public:
  static constexpr int32_t kInitialCapacity = 64;
  static constexpr float kUnlimitedTime = FLT_MAX;
  static constexpr int32_t kUnlimitedFrames = -1;

  // Where the counter frequency comes from; tests replace it to stand for a
  // machine without a performance counter. Null restores the platform's.
  using FrequencySource = bool (*)(int64_t* frequency);
  static FrequencySource SetFrequencySource(FrequencySource source);

  Timer() = default;
  ~Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Before Init: the timelines read the machine's own counter even while a
  // test clock runs the game (for frame timings that are reported).
  void MeasureRealTime() { realTime_ = true; }
  // Once only: reads the frequency and makes 64 free slots.
  void Init();
  // Index of the timeline (an existing one of that name is answered
  // unchanged); -1 before Init. The table doubles when full.
  int32_t CreateTimeline(std::string_view name, bool paused, float remainingMs, int32_t remainingFrames);
  // As CreateTimeline for a name not in use; false (and nothing made) when
  // the name is in use. `index` gets the new timeline's, -1 before Init.
  bool CreateNewTimeline(std::string_view name, bool paused, float remainingMs, int32_t remainingFrames,
                         int32_t* index);
  // As CreateNewTimeline, for a caller that knows no timeline made by this
  // call and still in use has the name: only the other timelines are
  // searched, and the new name is filed when a look-up by name first needs
  // it. Setting up many timelines with names known to be new so touches no
  // name table (at a hundred thousand timelines it lies outside the cache).
  bool CreateNewTimelineFiledLater(std::string_view name, bool paused, float remainingMs, int32_t remainingFrames,
                                   int32_t* index);
  void ReleaseTimeline(int32_t index);
  // 1 for a timeline in use (ticked), 0 otherwise.
  int32_t TickTimeline(int32_t index);
  // Milliseconds measured by the last tick (0 while paused).
  float GetTimelineValue(int32_t index) const;
  float GetRemainingTime(int32_t index) const;
  void SetRemainingTime(int32_t index, float ms);
  int32_t GetRemainingFrames(int32_t index) const;
  void SetRemainingFrames(int32_t index, int32_t frames);
  // Changing the flag restarts the measurement, so time spent paused is
  // never counted.
  void SetPaused(int32_t index, bool paused);
  bool IsPaused(int32_t index) const;
  // The timeline in use with exactly that name, or -1.
  int32_t FindTimeline(std::string_view name) const;
  // Frees the table; capacity and free count become 0.
  void Release();

  bool IsInUse(int32_t index) const { return Slot(index) != nullptr; }
  // The name of a timeline in use; empty for a free slot or a bad index.
  // Valid until the next timeline is created or released.
  std::string_view GetTimelineName(int32_t index) const;
  bool UsesCounter() const { return useCounter_; }
  int32_t GetCapacity() const { return capacity_; }
  int32_t GetFreeCount() const { return freeCount_; }
  bool IsInitialised() const { return slots_ != nullptr; }

 private:
  // A slot holds no memory of its own: its name lies in the shared name
  // text, so the table of a hundred thousand timelines is a few flat arrays
  // and growing it copies plain bytes. Whether a slot is in use is kept in
  // the free-slot bits; a free slot's fields mean nothing (a new table's
  // slots are not even written until they are taken).
  struct Timeline {
    uint32_t nameOffset;  // into names_
    uint32_t nameLength;
    int64_t lastReading;
    float elapsed;
    float remainingTime;
    int32_t remainingFrames;
    bool paused;
  };
  // An entry of the name table: the slot it files and the name's hash (kept
  // for refiling when the table grows). Only buckets with a name's tag hold
  // one; the others are never read.
  struct NameEntry {
    int32_t slot;
    uint32_t hash;
  };
  // A bucket's tag: empty, erased, or the top seven bits of the hash of the
  // name filed there. A probe reads only the tags, one byte a bucket, until
  // a tag matches, so looking up a name that is not in use (every new
  // timeline does) stays within an array an eighth of the table's size.
  static constexpr uint8_t kEmptyTag = 0xFF;
  static constexpr uint8_t kErasedTag = 0xFE;
  static uint8_t TagOf(uint32_t hash) { return static_cast<uint8_t>(hash >> 25); }

  int64_t ReadCounter() const;
  static uint32_t HashName(std::string_view name);
  std::string_view NameOf(const Timeline& t) const { return {names_.data() + t.nameOffset, t.nameLength}; }
  // Appends the name to the name text; false when the text cannot hold it.
  bool StoreName(Timeline& t, std::string_view name);
  // Forgets a released slot's name; the text is rewritten without the dead
  // names once they outweigh the live ones.
  void DropName(Timeline& t);
  int32_t FindFiled(std::string_view name, uint32_t hash) const;
  void FileName(int32_t index, uint32_t hash) const;
  void UnfileName(int32_t index, uint32_t hash);
  // Files every name still waiting, before a look-up that must see them all.
  void FileWaitingNames() const;
  // Takes a free slot (doubling the table when there is none) and makes the
  // timeline there; -1 when the name text cannot hold the name.
  int32_t MakeTimeline(std::string_view name, bool paused, float remainingMs, int32_t remainingFrames);
  // The free slots as bits, with a second level that marks the words that
  // hold any, so the highest free slot is found in a few word reads.
  int32_t TakeHighestFreeSlot();
  void MarkSlotFree(int32_t index);
  bool IsSlotFree(int32_t index) const {
    return (freeBits_[static_cast<size_t>(index) / 64] >> (static_cast<size_t>(index) % 64) & 1) != 0;
  }
  Timeline* Slot(int32_t index);
  const Timeline* Slot(int32_t index) const;

  bool useCounter_ = false;
  bool realTime_ = false;
  int64_t frequency_ = 0;
  float frequencyF_ = 1.0f;
  std::unique_ptr<Timeline[]> slots_;  // capacity_ of them
  // The names of the timelines in use, back to back; released names stay as
  // dead bytes until the text is rewritten.
  std::string names_;
  size_t deadNameBytes_ = 0;
  // Every timeline in use filed by its name (names in use are unique),
  // probed linearly; a power-of-two number of buckets, at most half of them
  // taken by entries and erased marks. Names made to be filed later wait in
  // waitingBits_ (bit i: slot i's name is not filed yet); a look-up that
  // must see every name files them first, so the table is an index that
  // const look-ups may complete.
  mutable std::vector<uint8_t> nameTags_;
  mutable std::unique_ptr<NameEntry[]> nameTable_;  // as many as nameTags_
  mutable size_t nameTableTaken_ = 0;
  mutable std::vector<uint64_t> waitingBits_;
  mutable int32_t waitingCount_ = 0;
  // Bit i of freeBits_ (word i / 64): slot i is free. Bit w of
  // freeWordMarks_: freeBits_ word w is not zero. Every mark word above
  // highestMarkWord_ is zero.
  std::vector<uint64_t> freeBits_;
  std::vector<uint64_t> freeWordMarks_;
  int32_t highestMarkWord_ = -1;
  int32_t capacity_ = 0;
  int32_t freeCount_ = 0;
};
