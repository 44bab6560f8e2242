// Sound and music handles: creating, playing, settings and releasing.
#include <algorithm>

#include "sound/DX3DSoundBuffer.h"
#include "sound/SoundHandleDX.h"
#include "sound/SoundMgrDX8.h"
#include "sound/VolumeTable.h"

namespace {

// Gives the handle the buffer and the buffer the handle's settings. A
// buffer handed on from another handle must not keep that one's volume.
void LinkBuffer(SoundHandleDX* handle, DXSoundBuffer* buffer) {
  handle->Link(buffer);
  if (!buffer) return;
  buffer->Attach(handle);
  // The volume kept on the handle is reapplied here, which is how a SetVolume made while the
  // handle had no buffer reaches the buffer PlaySound fetches later.
  buffer->SetVolume(VolumeToHundredthsDb(handle->volume));
  // Non-positional handles (plain sounds and music) are centred with a pan of 0; the buffer's pan
  // is left as it is for positional ones.
  if (handle->nonPositional) buffer->SetPan(0);
}

// Only the file name is set; each caller fills the remaining fields and registers the handle in a
// list itself.
SoundHandleDX* NewHandle(const std::string& name) {
  auto* handle = new SoundHandleDX();
  handle->fileName = name;
  return handle;
}

}  // namespace

// A plain cast with no search of the handle lists: any non-null pointer is taken as a
// SoundHandleDX, and null stays null, which the callers test for.
SoundHandleDX* SoundMgrDX8::FindHandle(SoundHandle* handle) const { return static_cast<SoundHandleDX*>(handle); }

SoundHandle* SoundMgrDX8::CreateSound(const std::string& name) {
  if (soundDisabled_) return nullptr;
  // The buffer may come back null; the handle is still made and registered, and PlaySound asks the
  // cache again when it is played.
  DXSoundBuffer* buffer = GetCachedBuffer(name, false, nullptr);
  SoundHandleDX* handle = NewHandle(name);
  handle->nonPositional = true;
  soundHandles_.push_back(handle);
  LinkBuffer(handle, buffer);
  return handle;
}

SoundHandle* SoundMgrDX8::CreateAttachedSound(const std::string& name, const void* source, bool threeD, bool flag) {
  if (soundDisabled_) return nullptr;
  DXSoundBuffer* buffer = GetCachedBuffer(name, threeD, nullptr);
  SoundHandleDX* handle = NewHandle(name);
  handle->source = source;
  handle->is3D = threeD;
  handle->callerFlag = flag;
  handle->nonPositional = false;
  soundHandles_.push_back(handle);
  LinkBuffer(handle, buffer);
  return handle;
}

SoundHandle* SoundMgrDX8::CreateSoundAt(const std::string& name, JVector at, bool threeD, bool flag) {
  if (soundDisabled_) return nullptr;
  DXSoundBuffer* buffer = GetCachedBuffer(name, threeD, nullptr);
  SoundHandleDX* handle = NewHandle(name);
  handle->position = {at.x, at.y, at.z, at.w};
  handle->is3D = threeD;
  handle->callerFlag = flag;
  handle->nonPositional = false;
  soundHandles_.push_back(handle);
  LinkBuffer(handle, buffer);
  // The position goes to the buffer only when the cache gave a 3D buffer, tested by Is3D before
  // the cast; otherwise it is kept on the handle alone.
  if (buffer && buffer->Is3D()) static_cast<DX3DSoundBuffer*>(buffer)->SetPosition(at.x, at.y, at.z, true);
  return handle;
}

// Like CreateSound, but gated by musicDisabled_ and registered in musicHandles_, the list the
// music calls below search.
SoundHandle* SoundMgrDX8::CreateMusic(const std::string& name) {
  if (musicDisabled_) return nullptr;
  DXSoundBuffer* buffer = GetCachedBuffer(name, false, nullptr);
  SoundHandleDX* handle = NewHandle(name);
  handle->nonPositional = true;
  musicHandles_.push_back(handle);
  LinkBuffer(handle, buffer);
  return handle;
}

bool SoundMgrDX8::PlaySound(SoundHandle* h, bool loop) {
  SoundHandleDX* handle = FindHandle(h);
  if (!HasDevice() || !handle || soundDisabled_) return false;
  // loop is what IsPlaying and ReleaseSound test: a looping handle counts as playing and is
  // deleted at once on release.
  handle->keepPlaying = loop;
  handle->loop = loop;
  // A handle created without a buffer gets one now; the sound path passes the handle itself to the
  // cache, where creation passed nullptr.
  if (!handle->buffer) LinkBuffer(handle, GetCachedBuffer(handle->fileName, handle->is3D, handle));
  if (handle->buffer) handle->buffer->Play(loop);
  // True once the checks pass, even if no buffer could be obtained.
  return true;
}

bool SoundMgrDX8::PlayMusic(SoundHandle* h) {
  SoundHandleDX* handle = FindHandle(h);
  if (!HasDevice() || !handle || musicDisabled_) return false;
  // Music always plays looped, but the handle's loop flag is left alone, so IsPlaying goes by the
  // buffer's playing state.
  handle->keepPlaying = true;
  if (!handle->buffer) LinkBuffer(handle, GetCachedBuffer(handle->fileName, handle->is3D, nullptr));
  if (handle->buffer) handle->buffer->Play(true);
  return true;
}

bool SoundMgrDX8::StopSound(SoundHandle* h) {
  SoundHandleDX* handle = FindHandle(h);
  if (!HasDevice() || !handle) return false;
  handle->keepPlaying = false;
  // With loop cleared, a later ReleaseSound defers the delete rather than deleting at once.
  handle->loop = false;
  if (handle->buffer) {
    handle->buffer->Stop();
    // Stop followed by Rewind, unlike StopAll, which only stops.
    handle->buffer->Rewind();
  }
  return true;
}

bool SoundMgrDX8::StopMusic(SoundHandle* h) {
  SoundHandleDX* handle = FindHandle(h);
  if (!HasDevice() || !handle) return false;
  handle->keepPlaying = false;
  if (handle->buffer) {
    handle->buffer->Stop();
    handle->buffer->Rewind();
  }
  return true;
}

bool SoundMgrDX8::Pause(SoundHandle* h) {
  SoundHandleDX* handle = FindHandle(h);
  if (!HasDevice() || !handle) return false;
  handle->keepPlaying = false;
  // Held, so the cache does not hand the paused buffer to another sound.
  if (handle->buffer) handle->buffer->Hold();
  return true;
}

// Passes the same pause value to every sound buffer; the handles' keepPlaying and loop flags are
// untouched, and the result is always true.
bool SoundMgrDX8::PauseAllSounds(bool pause) {
  for (SoundHandle* h : soundHandles_)
    if (auto* handle = static_cast<SoundHandleDX*>(h); handle->buffer) handle->buffer->Pause(pause);
  return true;
}

bool SoundMgrDX8::PauseAllMusic(bool pause) {
  for (SoundHandle* h : musicHandles_)
    if (auto* handle = static_cast<SoundHandleDX*>(h); handle->buffer) handle->buffer->Pause(pause);
  return true;
}

// Stops without rewinding and leaves keepPlaying and loop set on the handles.
void SoundMgrDX8::StopAll() {
  for (SoundHandle* h : musicHandles_)
    if (auto* handle = static_cast<SoundHandleDX*>(h); handle->buffer) handle->buffer->Stop();
  for (SoundHandle* h : soundHandles_)
    if (auto* handle = static_cast<SoundHandleDX*>(h); handle->buffer) handle->buffer->Stop();
}

bool SoundMgrDX8::IsPlaying(SoundHandle* h) {
  SoundHandleDX* handle = FindHandle(h);
  if (!handle) return false;
  // A looping handle reports playing even with no buffer or a stopped one.
  if (handle->loop) return true;
  return handle->buffer && handle->buffer->playing;
}

void SoundMgrDX8::GetPlayingStates(SoundHandle* const* handles, size_t count, uint8_t* playing) {
  // Both arrays hold count entries; a null entry reads as 0.
  for (size_t i = 0; i < count; ++i) playing[i] = handles[i] && SoundMgrDX8::IsPlaying(handles[i]) ? 1 : 0;
}

void SoundMgrDX8::SetVolume(SoundHandle* h, float volume) {
  SoundHandleDX* handle = FindHandle(h);
  if (!handle) return;
  if (handle->buffer) handle->buffer->SetVolume(VolumeToHundredthsDb(volume));
  // Stored on the handle so LinkBuffer can reapply it to a buffer linked later.
  handle->volume = volume;
}

float SoundMgrDX8::GetVolume(SoundHandle* h) {
  SoundHandleDX* handle = FindHandle(h);
  // -1 stands for a null handle.
  return handle ? handle->volume : -1.0f;
}

void SoundMgrDX8::SetPan(SoundHandle* h, int32_t pan) {
  SoundHandleDX* handle = FindHandle(h);
  // The pan is not kept on the handle, so it reaches only the buffer linked now.
  if (handle && handle->buffer) handle->buffer->SetPan(pan);
}

bool SoundMgrDX8::SetFrequencyScale(SoundHandle* h, float scale) {
  SoundHandleDX* handle = FindHandle(h);
  if (!handle) return false;
  handle->frequencyScale = scale;
  // The scale is kept on the handle whatever happens; false when there is no buffer or the
  // buffer's own call returns false.
  return handle->buffer && handle->buffer->SetFrequencyScale(scale);
}

void SoundMgrDX8::SetMinDistance(SoundHandle* h, float distance) {
  SoundHandleDX* handle = FindHandle(h);
  if (!handle) return;
  // Kept on the handle, then passed to the buffer with true as its second argument.
  handle->minDistance = distance;
  if (handle->buffer) handle->buffer->SetMinDistance(distance, true);
}

void SoundMgrDX8::SetMaxDistance(SoundHandle* h, float distance) {
  SoundHandleDX* handle = FindHandle(h);
  if (!handle) return;
  handle->maxDistance = distance;
  if (handle->buffer) handle->buffer->SetMaxDistance(distance, true);
}

bool SoundMgrDX8::ReleaseSound(SoundHandle* h) {
  const auto it = std::find(soundHandles_.begin(), soundHandles_.end(), h);
  // A pointer not in soundHandles_, such as one already released or a music handle, gives false.
  if (!h || it == soundHandles_.end()) return false;
  auto* handle = static_cast<SoundHandleDX*>(h);
  if (!handle->loop) {
    // A one-shot sound finishes first; the next full update deletes it.
    handle->releaseWhenStopped = true;
    return false;
  }
  // Erased from the list before the delete, so the list does not keep the deleted pointer.
  soundHandles_.erase(it);
  if (handle->buffer) handle->buffer->Stop();
  delete handle;
  return true;
}

// Music is deleted at once whatever its loop flag, unlike ReleaseSound.
bool SoundMgrDX8::ReleaseMusic(SoundHandle* h) {
  const auto it = std::find(musicHandles_.begin(), musicHandles_.end(), h);
  if (!h || it == musicHandles_.end()) return false;
  musicHandles_.erase(it);
  auto* handle = static_cast<SoundHandleDX*>(h);
  if (handle->buffer) handle->buffer->Stop();
  delete handle;
  return true;
}
