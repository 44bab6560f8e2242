#pragma once
// The audio manager's positional sounds, one slot per sound, kept in
// parallel arrays so that the listener tick walks contiguous memory: where
// each sound's position is read, its last position and distance, its handle,
// its playing state as the sound service last answered, and the volume and
// pan the service was last told. Slots keep the order the sounds were added
// in, which is the order the tick talks to the service in.
#include <cstddef>
#include <cstdint>
#include <vector>

class BOInstance;
class SoundHandle;
class cEntity_Base;

class PositionalSounds {
 public:
  static constexpr size_t kNone = SIZE_MAX;
  // A slot's sent volume and pan when the service has not been told one
  // since the sound (re)started or its handle changed.
  static constexpr float kNoVolumeSent = -1.0f;
  static constexpr int32_t kNoPanSent = INT32_MIN;

  size_t Count() const { return handles_.size(); }
  bool Empty() const { return handles_.empty(); }

  // Every slot has a handle: a null one adds or replaces nothing.
  // A sound following `object`: a 3-D entity's position is read in place
  // each tick, any other object is asked for its position.
  void AddObject(SoundHandle* handle, cEntity_Base* object, bool loop, uint32_t value);
  // A sound fixed where its handle was made, for `building`.
  void AddFixed(SoundHandle* handle, BOInstance* building, bool loop);
  // The first slot of that owner, or kNone.
  size_t FindObject(const cEntity_Base* object) const;
  size_t FindBuilding(const BOInstance* building) const;
  // Gives slot `i` a new handle, which the service has told nothing yet; a
  // fixed sound takes the new handle's position.
  void ReplaceHandle(size_t i, SoundHandle* handle);
  // Removes every slot of that owner (none for a null owner), keeping the
  // order of the rest; `drop` gets each removed slot's handle first.
  template <class Drop>
  void RemoveObject(const cEntity_Base* object, Drop drop) {
    RemoveWhere([&](size_t i) { return object && objects_[i] == object; }, drop);
  }
  template <class Drop>
  void RemoveBuilding(const BOInstance* building, Drop drop) {
    RemoveWhere([&](size_t i) { return building && buildings_[i] == building; }, drop);
  }
  void Clear();
  // Every sound's volume was set by someone else: the next tick tells each
  // one its own again.
  void ForgetSentVolumes();
  // Reads the position of every followed object that is no 3-D entity into
  // its slot (nothing when there is none). A 3-D entity's position is read
  // in place by the tick, through Sources(); a fixed sound keeps its own.
  void AskObjects();

  SoundHandle* Handle(size_t i) const { return handles_[i]; }
  uint32_t Value(size_t i) const { return values_[i]; }
  bool Loops(size_t i) const { return loops_[i] != 0; }
  float Distance(size_t i) const { return distances_[i]; }
  // x, y, z as the last tick (or the add) read them.
  const float* Position(size_t i) const { return &positions_[3 * i]; }

  // The columns the listener tick works on, each Count() long.
  SoundHandle* const* Handles() const { return handles_.data(); }
  // Where a 3-D entity's x, y, z lie, or null where the slot's own position
  // is current.
  const float* const* Sources() const { return sources_.data(); }
  float* Positions() { return positions_.data(); }  // x, y, z per slot
  const uint8_t* LoopFlags() const { return loops_.data(); }
  uint8_t* PlayingStates() { return playing_.data(); }
  float* Distances() { return distances_.data(); }
  float* SentVolumes() { return sentVolumes_.data(); }
  int32_t* SentPans() { return sentPans_.data(); }

 private:
  void Append(SoundHandle* handle, cEntity_Base* object, const float* source, BOInstance* building, bool loop,
              uint32_t value);
  void TakeHandlePosition(size_t i);
  template <class Match, class Drop>
  void RemoveWhere(Match match, Drop drop) {
    size_t kept = 0;
    const size_t count = Count();
    for (size_t i = 0; i < count; ++i) {
      if (match(i)) {
        drop(handles_[i]);
        continue;
      }
      if (kept != i) Move(i, kept);
      ++kept;
    }
    Resize(kept);
    CountAsked();
  }
  void CountAsked();
  void Move(size_t from, size_t to);
  void Resize(size_t count);

  // Read by every tick.
  std::vector<const float*> sources_;  // a 3-D entity's x, y, z in place, or null
  std::vector<float> positions_;       // x, y, z per slot
  std::vector<float> distances_;
  std::vector<SoundHandle*> handles_;
  std::vector<uint8_t> playing_;  // filled by the service each tick
  std::vector<float> sentVolumes_;
  std::vector<int32_t> sentPans_;
  std::vector<uint8_t> loops_;
  // Read when a slot is found, removed, or its object is no 3-D entity.
  std::vector<cEntity_Base*> objects_;
  std::vector<BOInstance*> buildings_;
  std::vector<uint32_t> values_;
  size_t asked_ = 0;  // slots of objects that are no 3-D entity
};
