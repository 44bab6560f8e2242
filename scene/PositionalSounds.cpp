/*
 * Keeps the positional sounds' parallel columns in step. Every add appends one entry to each
 * column. Move and Resize act on all columns together, and positions_ holds three floats per slot.
 * A 3-D entity's slot keeps a pointer to that entity's own x, y, z instead of a copy, while a
 * fixed sound copies its handle's position once. asked_ counts the followed objects without such a
 * pointer, so AskObjects can return at once when there are none.
 */
#include "scene/PositionalSounds.h"

#include <algorithm>

#include "engine/entity/Entity3D.h"
#include "engine/math/JVector.h"
#include "engine/services/SoundMgr.h"

void PositionalSounds::Append(SoundHandle* handle, cEntity_Base* object, const float* source, BOInstance* building,
                              bool loop, uint32_t value) {
  sources_.push_back(source);
  // The slot's three floats stay zero until a tick, AskObjects or TakeHandlePosition fills them.
  positions_.insert(positions_.end(), {0.0f, 0.0f, 0.0f});
  distances_.push_back(0.0f);
  handles_.push_back(handle);
  playing_.push_back(0);
  // Starting from the "not sent" marks means the first tick always tells the service this sound's
  // volume and pan.
  sentVolumes_.push_back(kNoVolumeSent);
  sentPans_.push_back(kNoPanSent);
  loops_.push_back(loop ? 1 : 0);
  objects_.push_back(object);
  buildings_.push_back(building);
  values_.push_back(value);
}

void PositionalSounds::AddObject(SoundHandle* handle, cEntity_Base* object, bool loop, uint32_t value) {
  if (!handle) return;
  const auto* placed = dynamic_cast<const cEntity_Base3D*>(object);
  Append(handle, object, placed ? placed->PositionData() : nullptr, nullptr, loop, value);
  // Only a non-null object without 3-D position data needs asking each tick; a null object adds to
  // neither count.
  if (!placed && object) ++asked_;
}

void PositionalSounds::AddFixed(SoundHandle* handle, BOInstance* building, bool loop) {
  if (!handle) return;
  Append(handle, nullptr, nullptr, building, loop, 0);
  // Count() - 1 is the slot Append has just added.
  TakeHandlePosition(Count() - 1);
}

size_t PositionalSounds::FindObject(const cEntity_Base* object) const {
  const auto it = std::find(objects_.begin(), objects_.end(), object);
  return it == objects_.end() ? kNone : static_cast<size_t>(it - objects_.begin());
}

size_t PositionalSounds::FindBuilding(const BOInstance* building) const {
  const auto it = std::find(buildings_.begin(), buildings_.end(), building);
  return it == buildings_.end() ? kNone : static_cast<size_t>(it - buildings_.begin());
}

void PositionalSounds::ReplaceHandle(size_t i, SoundHandle* handle) {
  if (!handle) return;
  handles_[i] = handle;
  sentVolumes_[i] = kNoVolumeSent;
  sentPans_[i] = kNoPanSent;
  // A slot with an object takes its position from that object, so only a fixed sound copies the
  // new handle's position.
  if (!objects_[i]) TakeHandlePosition(i);
}

// A fixed sound stays where the service made its handle: the service never
// moves a handle's position once made.
void PositionalSounds::TakeHandlePosition(size_t i) {
  positions_[3 * i] = handles_[i]->position.x;
  positions_[3 * i + 1] = handles_[i]->position.y;
  positions_[3 * i + 2] = handles_[i]->position.z;
}

void PositionalSounds::Move(size_t from, size_t to) {
  sources_[to] = sources_[from];
  // Slot i owns positions_[3i] to positions_[3i + 2], so a move copies all three floats.
  std::copy_n(&positions_[3 * from], 3, &positions_[3 * to]);
  distances_[to] = distances_[from];
  handles_[to] = handles_[from];
  playing_[to] = playing_[from];
  sentVolumes_[to] = sentVolumes_[from];
  sentPans_[to] = sentPans_[from];
  loops_[to] = loops_[from];
  objects_[to] = objects_[from];
  buildings_[to] = buildings_[from];
  values_[to] = values_[from];
}

void PositionalSounds::Resize(size_t count) {
  sources_.resize(count);
  positions_.resize(3 * count);
  distances_.resize(count);
  handles_.resize(count);
  playing_.resize(count);
  sentVolumes_.resize(count);
  sentPans_.resize(count);
  loops_.resize(count);
  objects_.resize(count);
  buildings_.resize(count);
  values_.resize(count);
}

void PositionalSounds::Clear() {
  Resize(0);
  asked_ = 0;
}

void PositionalSounds::ForgetSentVolumes() { std::fill(sentVolumes_.begin(), sentVolumes_.end(), kNoVolumeSent); }

void PositionalSounds::CountAsked() {
  asked_ = 0;
  // Recounted from scratch after a removal, because removed slots may or may not have been asked
  // ones.
  for (size_t i = 0; i < Count(); ++i) asked_ += objects_[i] && !sources_[i] ? 1 : 0;
}

void PositionalSounds::AskObjects() {
  if (asked_ == 0) return;
  for (size_t i = 0; i < Count(); ++i) {
    if (!objects_[i] || sources_[i]) continue;
    const JVector where = objects_[i]->GetPosition();
    positions_[3 * i] = where.x;
    positions_[3 * i + 1] = where.y;
    positions_[3 * i + 2] = where.z;
  }
}
