#include "engine/services/SoundMgr.h"

SoundHandle::~SoundHandle() = default;
FXHandle::~FXHandle() = default;

SoundMgr::SoundMgr() = default;

SoundMgr::~SoundMgr() {
  // The base's own map: records left in it are this object's.
  for (auto& entry : config_) delete entry.second;
}

void SoundMgr::SetMasterVolume(float volume) { masterVolume_ = volume; }
float SoundMgr::GetMasterVolume() { return masterVolume_; }

void SoundMgr::GetPlayingStates(SoundHandle* const* handles, size_t count, uint8_t* playing) {
  for (size_t i = 0; i < count; ++i) playing[i] = handles[i] && IsPlaying(handles[i]) ? 1 : 0;
}
