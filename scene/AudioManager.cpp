/*
 * Drives the sound service for a scene: music, one looping ambient sound, a pair of loops that
 * cross-fade, and positional sounds tied to entities or buildings. Volumes read from the config
 * are scaled from 0..255 to 0..1, and soundVolume_ multiplies the loop and cross-fade volumes. On
 * each time event the manager places the positional sounds around the main camera, sending a
 * volume or pan only when it changed, and then steps the fades by game-speed-scaled time. When
 * sound or music is off, or there is no service, calls return before touching the service.
 */
#include "scene/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/StringUtil.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/BaseCamera.h"
#include "engine/math/JVector.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/SoundMgr.h"
#include "scene/SceneHost.h"

namespace {

// Shared by every manager and set through SetBuildingLocator; while it is null, AddBuildingSound
// adds nothing.
cEntity_AudioManager::BuildingLocator g_buildingLocator = nullptr;

// Used when the setting cannot be read; it gives a volume of 50/255, about 0.196.
constexpr int32_t kMissingVolume = 50;

// P + unit(F x up); P itself when the cross product has no length.
void Ear(const float p[3], const float f[3], float upY, float out[3]) {
  // F x (0, upY, 0) = (-fz * upY, 0, fx * upY).
  float c[3] = {-f[2] * upY, 0.0f, f[0] * upY};
  // The Y of F drops out, so the ear lies level beside P: with F = (1,0,0) and upY = 1 the offset
  // is (0,0,1), and with upY = -1 it is (0,0,-1). If F points straight up or down, the length is
  // zero and the ear is P itself.
  const float length = std::sqrt(c[0] * c[0] + c[2] * c[2]);
  if (length > 0.0f) {
    c[0] /= length;
    c[2] /= length;
  }
  out[0] = p[0] + c[0];
  out[1] = p[1];
  out[2] = p[2] + c[2];
}

// No config or a failed read gives 50, values of zero or below give 0, and 255 gives 1.0; larger
// values are not capped, so 510 gives 2.0.
float VolumeFromSetting(cCore_ConfigManager* config, const char* key) {
  int32_t value = kMissingVolume;
  if (config && !config->GetInt("App", key, value)) value = kMissingVolume;
  return value > 0 ? static_cast<float>(value) / 255.0f : 0.0f;
}

}  // namespace

// wrapper_ stays null without a manager or when the wrapper is of another type; Sound() then
// returns null and every sound call is skipped.
cEntity_AudioManager::cEntity_AudioManager(cEntity_Manager* manager, uint32_t type) : cEntity_Base(manager, type) {
  if (manager) wrapper_ = dynamic_cast<cKV9_GlobalWrapper*>(manager->GetGlobalWrapper());
  SetName("Entity_AudioManager");
}

cEntity_AudioManager::~cEntity_AudioManager() { sounds_.Clear(); }

void cEntity_AudioManager::SetBuildingLocator(BuildingLocator locator) { g_buildingLocator = locator; }

SoundMgr* cEntity_AudioManager::Sound() const { return wrapper_ ? wrapper_->sound : nullptr; }
// Also true when there is no service, so code after this check can use Sound() without testing it
// for null.
bool cEntity_AudioManager::SoundOff() const { return !Sound() || Sound()->IsSoundDisabled(); }
bool cEntity_AudioManager::MusicOff() const { return !Sound() || Sound()->IsMusicDisabled(); }

// Always returns Ok; a missing setting falls back to the default volume and does not fail.
CoreStatus cEntity_AudioManager::LoadVolumes() {
  cCore_ConfigManager* config = wrapper_ ? wrapper_->configManager : nullptr;
  SetMusicVolume(VolumeFromSetting(config, "MusicVolume"));
  SetSoundVolume(VolumeFromSetting(config, "SoundVolume"));
  return status::Ok;
}

// While music is off, the new volume is not stored, so musicVolume_ keeps its earlier value.
void cEntity_AudioManager::SetMusicVolume(float volume) {
  if (MusicOff()) return;
  musicVolume_ = volume > 0.0f ? volume : 0.0f;
  if (music_) Sound()->SetVolume(music_, musicVolume_);
}

// The master volume is set, then every handle in the service's list is set to the plain sound
// volume.
void cEntity_AudioManager::SetSoundVolume(float volume) {
  if (SoundOff()) return;
  soundVolume_ = volume > 0.0f ? volume : 0.0f;
  SoundMgr* sound = Sound();
  sound->SetMasterVolume(soundVolume_);
  // Every sound's volume is set below: the next tick tells each positional
  // sound its own again.
  sounds_.ForgetSentVolumes();
  if (std::list<SoundHandle*>* list = sound->GetSoundList()) {
    for (SoundHandle* handle : *list) sound->SetVolume(handle, soundVolume_);
  }
}

// Any nonzero flag marks the handle; the volume is applied after playback starts.
SoundHandle* cEntity_AudioManager::PlaySound(const std::string& fileName, bool loop, uint8_t flag) {
  if (SoundOff() || fileName.empty()) return nullptr;
  SoundMgr* sound = Sound();
  SoundHandle* handle = sound->CreateSound(fileName);
  if (!handle) return nullptr;
  handle->callerFlag = flag != 0;
  sound->PlaySound(handle, loop);
  sound->SetVolume(handle, soundVolume_);
  return handle;
}

void cEntity_AudioManager::StopSound(SoundHandle* handle) {
  if (SoundOff() || !handle) return;
  Sound()->StopSound(handle);
}

// The slot and slotFile change together. An empty name drops the current sound, and the same file
// in any case keeps it playing. If the create fails, the old sound plays on.
void cEntity_AudioManager::Replace(SoundHandle*& slot, std::string& slotFile, const std::string& fileName, bool music,
                                   float volume) {
  SoundMgr* sound = Sound();
  auto drop = [&](SoundHandle* handle) {
    if (music) {
      sound->StopMusic(handle);
      sound->ReleaseMusic(handle);
    } else {
      sound->StopSound(handle);
      sound->ReleaseSound(handle);
    }
  };
  if (fileName.empty()) {
    if (slot) drop(slot);
    slot = nullptr;
    slotFile.clear();
    return;
  }
  // The service makes a new handle on every create, so what is playing is
  // told by its file (names resolve whatever their case).
  if (slot && str::EqualsNoCase(slotFile, fileName)) return;
  SoundHandle* handle = music ? sound->CreateMusic(fileName) : sound->CreateSound(fileName);
  if (!handle || handle == slot) return;
  if (slot) drop(slot);
  slot = handle;
  slotFile = fileName;
  if (music) {
    sound->PlayMusic(handle);
  } else {
    sound->PlaySound(handle, true);
  }
  sound->SetVolume(handle, volume);
}

void cEntity_AudioManager::PlayMusic(const std::string& fileName) {
  if (!MusicOff()) Replace(music_, musicFile_, fileName, true, musicVolume_);
}

void cEntity_AudioManager::PlaySoundLoop(const std::string& fileName) {
  if (!SoundOff()) Replace(loop_, loopFile_, fileName, false, soundVolume_);
}

// The volume is relative to the sound volume: 0.5 with soundVolume_ 0.8 sends 0.4. Negative values
// send 0.
void cEntity_AudioManager::SetLoopVolume(float volume) {
  if (SoundOff() || !loop_) return;
  Sound()->SetVolume(loop_, (volume > 0.0f ? volume : 0.0f) * soundVolume_);
}

// The old fade-out is stopped and released. The current fade-in then becomes the fade-out, along
// with its target and time. A new fade-in starts silent and is raised by AdvanceFades or
// SetCrossFadeMix. An empty name leaves no fade-in.
void cEntity_AudioManager::CrossFadeLoop(const std::string& fileName, float targetVolume, float fadeInSeconds) {
  if (SoundOff()) return;
  SoundMgr* sound = Sound();
  if (fadeOut_) {
    sound->StopSound(fadeOut_);
    sound->ReleaseSound(fadeOut_);
  }
  fadeOut_ = fadeIn_;
  fadeOutTarget_ = fadeInTarget_;
  fadeOutTime_ = fadeInTime_;
  fadeIn_ = fileName.empty() ? nullptr : sound->CreateSound(fileName);
  fadeInTarget_ = targetVolume;
  fadeInTime_ = fadeInSeconds;
  if (fadeIn_) {
    sound->PlaySound(fadeIn_, true);
    sound->SetVolume(fadeIn_, 0.0f);
  }
}

// With t = 0.25 the fade-out gets 0.75 and the fade-in 0.25, each times soundVolume_. A share of
// zero or less stops the handle but keeps it held; t above 1 therefore stops the fade-out.
void cEntity_AudioManager::SetCrossFadeMix(float t) {
  if (SoundOff()) return;
  SoundMgr* sound = Sound();
  auto mix = [&](SoundHandle* handle, float share) {
    if (!handle) return;
    if (share <= 0.0f) {
      sound->StopSound(handle);
    } else {
      sound->SetVolume(handle, share * soundVolume_);
    }
  };
  mix(fadeOut_, 1.0f - t);
  mix(fadeIn_, t);
}

// The path is the manager's resource path plus the file. For an object that already has a sound,
// the old handle is stopped and its entry takes the new one; the loop flag and value are stored
// only for a new entry. Distances are set only for a new entry too.
void cEntity_AudioManager::AddObjectSound(cEntity_Base* object, const std::string& fileName, float loop,
                                          float value) {
  if (SoundOff() || !object || fileName.empty()) return;
  SoundMgr* sound = Sound();
  const std::string path = (GetManager() ? GetManager()->GetResourcePath() : std::string()) + fileName;
  SoundHandle* handle = sound->CreateAttachedSound(path, object, false, false);
  if (!handle) return;
  const JVector where = object->GetPosition();
  handle->position = {where.x, where.y, where.z, where.w};
  const bool loops = loop != 0.0f;
  if (const size_t i = sounds_.FindObject(object); i != PositionalSounds::kNone) {
    sound->StopSound(sounds_.Handle(i));
    sounds_.ReplaceHandle(i, handle);
  } else {
    sounds_.AddObject(handle, object, loops, static_cast<uint32_t>(value));
    sound->SetMaxDistance(handle, 1.0f);
    sound->SetMinDistance(handle, 0.0f);
  }
  sound->PlaySound(handle, loops);
}

// The last argument is unused. The position comes once from the locator, so the sound stays where
// the building was found. Files are looked for under Sounds\.
void cEntity_AudioManager::AddBuildingSound(BOInstance* building, const std::string& soundName, float loop, float) {
  if (SoundOff() || !building || soundName.empty()) return;
  float at[3] = {0.0f, 0.0f, 0.0f};
  if (!g_buildingLocator || !g_buildingLocator(building, at)) return;
  SoundMgr* sound = Sound();
  const std::string path =
      (GetManager() ? GetManager()->GetResourcePath() : std::string()) + "Sounds\\" + soundName;
  SoundHandle* handle = sound->CreateSoundAt(path, JVector(at[0], at[1], at[2]), false, true);
  if (!handle) return;
  const bool loops = loop != 0.0f;
  if (const size_t i = sounds_.FindBuilding(building); i != PositionalSounds::kNone) {
    sound->StopSound(sounds_.Handle(i));
    sounds_.ReplaceHandle(i, handle);
  } else {
    sounds_.AddFixed(handle, building, loops);
  }
  sound->PlaySound(handle, loops);
}

// Each removed handle is stopped and released; with no service the callback leaves the handles
// alone.
void cEntity_AudioManager::RemoveObjectSounds(cEntity_Base* object) {
  SoundMgr* sound = Sound();
  sounds_.RemoveObject(object, [&](SoundHandle* handle) {
    if (!sound) return;
    sound->StopSound(handle);
    sound->ReleaseSound(handle);
  });
}

void cEntity_AudioManager::RemoveBuildingSounds(BOInstance* building) {
  SoundMgr* sound = Sound();
  sounds_.RemoveBuilding(building, [&](SoundHandle* handle) {
    if (!sound) return;
    sound->StopSound(handle);
    sound->ReleaseSound(handle);
  });
}

void cEntity_AudioManager::StopAllSounds() {
  if (Sound()) Sound()->StopAll();
}

// The fade step is game speed times the accumulated time, and a null event gives a step of zero.
// Without a host, game manager or camera, neither placement nor fades advance.
void cEntity_AudioManager::OnTimeEvent(TimeEvent* event) {
  SceneHost* host = InstalledSceneHost();
  if (!wrapper_ || !wrapper_->gameManager || !host) return;
  // Without a main camera there is no listener: nothing is placed.
  cEntity_BaseCamera* camera = host->MainCamera(wrapper_);
  if (!camera) return;
  const JVector p = camera->GetPosition();
  const JVector t = camera->GetTarget();
  const float eye[3] = {p.x, p.y, p.z};
  const float target[3] = {t.x, t.y, t.z};
  PlaceSounds(eye, target);
  const float speed = host->GameSpeed(wrapper_);
  AdvanceFades(speed * (event ? event->accumulated : 0.0f));
}

void cEntity_AudioManager::PlaceSounds(const float eye[3], const float target[3]) {
  SoundMgr* sound = Sound();
  if (!sound) return;
  const float forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  float earA[3], earB[3];
  // Two ears on opposite sides of the view direction, one unit from the eye.
  Ear(eye, forward, -1.0f, earA);
  Ear(eye, forward, 1.0f, earB);
  const size_t count = sounds_.Count();
  if (count == 0) return;
  // Every sound's playing state in one call. Each sound has a handle of its
  // own and only its own is started or stopped below, so the states asked
  // up front are the ones a call per sound would give.
  sound->GetPlayingStates(sounds_.Handles(), count, sounds_.PlayingStates());
  SoundHandle* const* const handles = sounds_.Handles();
  const uint8_t* const playingStates = sounds_.PlayingStates();
  const uint8_t* const loops = sounds_.LoopFlags();
  float* const distances = sounds_.Distances();
  float* const sentVolumes = sounds_.SentVolumes();
  int32_t* const sentPans = sounds_.SentPans();
  // Kept in locals: the loop's stores cannot change them.
  const float ex = eye[0], ey = eye[1], ez = eye[2];
  const float ax = earA[0], ay = earA[1], az = earA[2];
  const float bx = earB[0], by = earB[1], bz = earB[2];
  const float soundVolume = soundVolume_;
  auto length = [](float dx, float dy, float dz) { return std::sqrt(dx * dx + dy * dy + dz * dz); };
  // First every sound's current position and distance: a short loop whose
  // reads of the entities overlap one another.
  sounds_.AskObjects();
  const float* const* const sources = sounds_.Sources();
  float* const positions = sounds_.Positions();
  // A null source leaves the stored position as it was, so a building's fixed position is kept.
  for (size_t i = 0; i < count; ++i) {
    float* const slot = positions + 3 * i;
    if (const float* const s = sources[i]) {
      const float x = s[0], y = s[1], z = s[2];
      slot[0] = x;
      slot[1] = y;
      slot[2] = z;
    }
    distances[i] = length(slot[0] - ex, slot[1] - ey, slot[2] - ez);
  }
  // Then, in order, what the service is told for each.
  for (size_t i = 0; i < count; ++i) {
    const float* const p = positions + 3 * i;
    const float d = distances[i];
    const bool playing = playingStates[i] != 0;
    // Out of range, the sound stops and both sent values are reset, so they are sent again when it
    // comes back into range.
    if (d > kHearingDistance) {
      if (playing) sound->StopSound(handles[i]);
      sentVolumes[i] = PositionalSounds::kNoVolumeSent;
      sentPans[i] = PositionalSounds::kNoPanSent;
      continue;
    }
    // A restart clears the sent values so that the volume and pan below are sent for it.
    if (!playing) {
      sound->PlaySound(handles[i], loops[i] != 0);
      sentVolumes[i] = PositionalSounds::kNoVolumeSent;
      sentPans[i] = PositionalSounds::kNoPanSent;
    }
    // Falls linearly to zero at the hearing distance: 40 units inside it with soundVolume 0.5
    // gives 40 × 0.5 × 0.01 = 0.2.
    const float volume = (kHearingDistance - d) * soundVolume * 0.01f;
    if (volume != sentVolumes[i]) {
      sound->SetVolume(handles[i], volume);
      sentVolumes[i] = volume;
    }
    // The pan comes from how much nearer one ear is, times 5000, and is scaled down within 30
    // units: dA − dB = 1 at d = 15 gives 1 × 5000 × 0.5 = 2500. It is clamped to ±10000, and equal
    // distances give exactly 0.
    const float dA = length(p[0] - ax, p[1] - ay, p[2] - az);
    const float dB = length(p[0] - bx, p[1] - by, p[2] - bz);
    const float near = d <= 30.0f ? d / 30.0f : 1.0f;
    const int32_t pan = std::clamp(dA == dB ? 0 : static_cast<int32_t>((dA - dB) * 0.5f * 10000.0f * near), -10000, 10000);
    if (pan != sentPans[i]) {
      sound->SetPan(handles[i], pan);
      sentPans[i] = pan;
    }
  }
}

// The fade-out falls by step / fadeOutTime_ per call: step 0.5 and time 2 take 0.25 off. Once the
// volume is 0, or if the time is 0 or less, the next call stops and releases it. The fade-in rises
// to its target and is never released here.
void cEntity_AudioManager::AdvanceFades(float step) {
  SoundMgr* sound = Sound();
  if (!sound) return;
  if (fadeOut_) {
    const float volume = sound->GetVolume(fadeOut_);
    if (volume > 0.0f && fadeOutTime_ > 0.0f) {
      sound->SetVolume(fadeOut_, std::max(0.0f, volume - step / fadeOutTime_));
    } else {
      sound->StopSound(fadeOut_);
      sound->ReleaseSound(fadeOut_);
      fadeOut_ = nullptr;
    }
  }
  if (fadeIn_) {
    const float volume = sound->GetVolume(fadeIn_);
    if (volume < fadeInTarget_ && fadeInTime_ > 0.0f)
      sound->SetVolume(fadeIn_, std::min(fadeInTarget_, volume + step / fadeInTime_));
  }
}

// The type, id and name arguments are ignored. The nothrow new returns null if allocation fails.
cEntity_Base* SpawnAudioManager::Create(uint32_t, uint32_t, cEntity_Manager* creator, const std::string&) {
  return new (std::nothrow) cEntity_AudioManager(creator);
}
