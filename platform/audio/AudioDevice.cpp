// The device: enumeration, creation on the chosen output, buffer creation,
// the mixing loop over all buffers, and the headless outputs' entry points.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/StringUtil.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/audio/AudioInternal.h"

namespace platform {
using namespace audio_impl;

namespace {

// Mixing runs in blocks of at most this many frames, which bounds the accumulation and scratch
// vectors: 3000 frames mix as 1024, 1024 and 952.
constexpr size_t kMixBlockFrames = 1024;
// The recording keeps at most this many samples; older ones are dropped.
constexpr size_t kMaxRecordedSamples = size_t{1} << 25;
// A null output never catches up more than this much time at once (a long
// stall in a headless run just skips audio).
constexpr int64_t kMaxCatchUpSeconds = 4;

// The one device identifier the null and recording outputs report when enumerating. It is also the
// only nonzero identifier DirectSoundCreate8 accepts for them.
const SoundGuid kHeadlessDevice = {{0x3d, 0x8a, 0x51, 0xc7, 0x92, 0x0e, 0x4b, 0x6f, 0xa4, 0x17, 0x5c, 0xe0, 0x2b,
                                    0x71, 9, 1}};

// Guards the output kind, the current core and the failure text. Callers release it before taking
// any core's own mutex.
std::mutex g_stateMutex;
bool g_kindSet = false;
AudioOutputKind g_kind = AudioOutputKind::Sdl;
// The latest successfully created core. It is weak, so once the device and all its buffers are
// released, the render, take and lose entry points find nothing.
std::weak_ptr<DeviceCore> g_current;
std::string g_outputFailure;  // guarded by g_stateMutex

// Keeps the reason for AudioOutputFailure and passes the status through unchanged.
CoreStatus FailCreate(CoreStatus result, std::string why) {
  std::lock_guard<std::mutex> lock(g_stateMutex);
  g_outputFailure = std::move(why);
  return result;
}

// Matched case-insensitively; an unset or other value selects SDL.
AudioOutputKind KindFromEnvironment() {
  const char* env = std::getenv("GAME_AUDIO_OUTPUT");
  if (env && str::EqualsNoCase(env, "null")) return AudioOutputKind::Null;
  if (env && str::EqualsNoCase(env, "recording")) return AudioOutputKind::Recording;
  return AudioOutputKind::Sdl;
}

// A stable identifier for an SDL device name, so a saved device choice
// survives restarts: two 64-bit FNV-1a hashes of the name.
SoundGuid GuidFromName(const std::string& name) {
  // A zero identifier means the default device in DirectSoundCreate8, so a name whose hashes are
  // all zero gets its first byte forced to 1.
  SoundGuid g{};
  // The second hash starts from a different seed and adds a constant each step, so the two halves
  // differ.
  uint64_t h1 = 14695981039346656037ull, h2 = 1099511628211ull * 31;
  for (unsigned char c : name) {
    h1 = (h1 ^ c) * 1099511628211ull;
    h2 = (h2 ^ c) * 1099511628211ull + 0x9E37;
  }
  std::memcpy(g.bytes, &h1, 8);
  std::memcpy(g.bytes + 8, &h2, 8);
  if (g.IsZero()) g.bytes[0] = 1;
  return g;
}

// The device object itself. Its count starts at 1 for the creator, while the core it wraps lives
// on in every buffer's shared pointer.
class DeviceImpl final : public IDirectSound8 {
 public:
  explicit DeviceImpl(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}

  CoreStatus QueryInterface(const SoundGuid& iid, void** out) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // Only IID_IDirectSound8 is answered, and the returned pointer carries its own reference.
    if (iid != IID_IDirectSound8) return DSERR_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectSound8*>(this);
    return DS_OK;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) {
      // Closes the backend when the last reference goes. Buffers still alive keep the core, but
      // nothing is output any more.
      core_->Shutdown();
      delete this;
    }
    return left;
  }

  CoreStatus CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer8** out, void* outer) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (!desc || desc->size != kBufferDescSize) return DSERR_INVALIDPARAM;
    // For a null output, entering first mixes the time that has passed, so the change below takes
    // effect from now.
    auto lock = core_->Enter();
    // The cooperative level must be set before any buffer is created.
    if (core_->cooperativeLevel == 0) return DSERR_PRIOLEVELNEEDED;
    // There is one primary buffer per core. A repeat request merges its flags and returns the same
    // object with one more reference. The primary is not added to buffers, so it is never mixed.
    if (desc->flags & DSBCAPS_PRIMARYBUFFER) {
      if (desc->bufferBytes != 0 || desc->format ||
          (desc->flags & (DSBCAPS_CTRLFX | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPOSITIONNOTIFY)))
        return DSERR_INVALIDPARAM;
      if (core_->primary) {
        core_->primary->flags |= desc->flags;
        core_->primary->AddRef();
      } else {
        core_->primary = new BufferImpl(core_, *desc, true);
      }
      *out = core_->primary;
      return DS_OK;
    }
    // A secondary buffer needs a valid PCM format and a size within the limits. A 3D buffer must
    // also be mono without pan, and hardware placement is refused.
    if (!desc->format) return DSERR_INVALIDPARAM;
    if (!ValidBufferFormat(*desc->format)) return DSERR_BADFORMAT;
    if (desc->bufferBytes < DSBSIZE_MIN || desc->bufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    if ((desc->flags & DSBCAPS_CTRL3D) && (desc->format->channels != 1 || (desc->flags & DSBCAPS_CTRLPAN)))
      return DSERR_INVALIDPARAM;
    if (desc->flags & DSBCAPS_LOCHARDWARE) return DSERR_UNSUPPORTED;
    auto* buffer = new BufferImpl(core_, *desc, false);
    // The buffers list keeps creation order, which is also the order in which buffers are mixed.
    core_->buffers.push_back(buffer);
    *out = buffer;
    return DS_OK;
  }

  CoreStatus GetCaps(DSCAPS* caps) override {
    if (!caps || caps->size != kDeviceCapsSize) return DSERR_INVALIDPARAM;
    *caps = DSCAPS{};
    caps->flags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT | DSCAPS_PRIMARY16BIT |
                  DSCAPS_CONTINUOUSRATE | DSCAPS_EMULDRIVER | DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO |
                  DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
    caps->minSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->maxSecondarySampleRate = DSBFREQUENCY_MAX;
    caps->primaryBuffers = 1;
    return DS_OK;
  }

  CoreStatus DuplicateSoundBuffer(IDirectSoundBuffer8* original, IDirectSoundBuffer8** out) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // The dynamic_cast rejects buffers of any other implementation. The source must also belong to
    // this core and not be the primary.
    auto* source = dynamic_cast<BufferImpl*>(original);
    if (!source || source->core != core_ || source->isPrimary) return DSERR_INVALIDPARAM;
    auto lock = core_->Enter();
    if (source->flags & DSBCAPS_CTRLFX) return DSERR_INVALIDCALL;
    DSBUFFERDESC desc;
    desc.flags = source->flags;
    desc.bufferBytes = source->bufferBytes;
    // The format is read from the source while the core is still locked.
    desc.format = &source->format;
    auto* buffer = new BufferImpl(core_, desc, false);
    buffer->CopyFrom(*source);
    core_->buffers.push_back(buffer);
    *out = buffer;
    return DS_OK;
  }

  CoreStatus SetCooperativeLevel(void* /*window*/, uint32_t level) override {
    // Levels outside the range from DSSCL_NORMAL to DSSCL_WRITEPRIMARY are refused without
    // touching the core.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    auto lock = core_->Enter();
    core_->cooperativeLevel = level;
    return DS_OK;
  }

 private:
  std::shared_ptr<DeviceCore> core_;
  std::atomic<uint32_t> refs_{1};
};

}  // namespace

namespace audio_impl {

// The derived fields must match exactly. At 22050 Hz, stereo and 16 bits, blockAlign must be
// 2*16/8 = 4 and avgBytesPerSec must be 22050*4 = 88200.
bool ValidBufferFormat(const WAVEFORMATEX& f) {
  if (f.formatTag != WAVE_FORMAT_PCM) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < DSBFREQUENCY_MIN || f.samplesPerSec > DSBFREQUENCY_MAX) return false;
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
  return f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

// The backend pulls samples from this core, so it is closed before any other member is destroyed.
DeviceCore::~DeviceCore() { sdl_.reset(); }

std::unique_lock<std::mutex> DeviceCore::Enter() {
  std::unique_lock<std::mutex> lock(mutex);
  // A null output has no device pulling samples, so elapsed time is turned into mixing each time
  // the core is entered.
  if (kind == AudioOutputKind::Null && open) CatchUpLocked();
  return lock;
}

void DeviceCore::CatchUpLocked() {
  int64_t now = 0, frequency = 1;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  // The first call, or a counter that went backwards, only sets the baseline and mixes nothing.
  if (lastCounter_ < 0 || now < lastCounter_) {
    lastCounter_ = now;
    return;
  }
  // Capped at four seconds. For example, at 22050 Hz with a 1,000,000 tick frequency, 10,000 ticks
  // give 220 frames, and the baseline moves by 220*1,000,000/22050 = 9977 ticks. The remaining 23
  // ticks carry over to the next call. When the cap was hit, the baseline jumps to now instead.
  const int64_t elapsed = std::min(now - lastCounter_, kMaxCatchUpSeconds * frequency);
  const auto frames = static_cast<size_t>(elapsed * rate / frequency);
  if (frames == 0) return;
  // Advance by exactly the time the mixed frames stand for, so rounding
  // never loses time between calls.
  lastCounter_ = (now - lastCounter_ > elapsed) ? now
                                                : lastCounter_ + static_cast<int64_t>(frames) * frequency / rate;
  RenderLocked(frames);
}

void DeviceCore::MixLocked(int16_t* out, size_t frames) {
  while (frames > 0) {
    const size_t n = std::min(frames, kMixBlockFrames);
    const size_t samples = n * channels;
    // Buffers add into a zeroed float block. The master gain is applied to the sum before it is
    // converted to 16-bit samples.
    accum_.assign(samples, 0.0f);
    for (BufferImpl* b : buffers) b->MixLocked(accum_.data(), n);
    const float master = VolumeToGain(masterVolume);
    if (master != 1.0f)
      for (float& s : accum_) s *= master;
    ConvertMix(accum_.data(), out, samples);
    out += samples;
    frames -= n;
  }
}

size_t DeviceCore::RenderLocked(size_t frames) {
  if (!open) return 0;
  // Never larger than one block, whatever the frame count.
  scratch_.resize(std::min(frames, kMixBlockFrames) * channels);
  size_t done = 0;
  while (done < frames) {
    const size_t n = std::min(frames - done, kMixBlockFrames);
    MixLocked(scratch_.data(), n);
    // Only the recording output keeps the samples; a null output throws them away.
    if (kind == AudioOutputKind::Recording)
      recorded.insert(recorded.end(), scratch_.begin(), scratch_.begin() + static_cast<ptrdiff_t>(n * channels));
    done += n;
  }
  // Trimming from the front keeps the newest samples.
  if (recorded.size() > kMaxRecordedSamples)
    recorded.erase(recorded.begin(), recorded.begin() + static_cast<ptrdiff_t>(recorded.size() - kMaxRecordedSamples));
  return done;
}

CoreStatus DeviceCore::OpenOutput(std::string* why) {
  // The null and recording outputs have no backend to open.
  if (kind != AudioOutputKind::Sdl) return DS_OK;
  std::string error;
  // An empty name opens the default device.
  sdl_ = SdlOutput::Open(this, sdlDeviceName.empty() ? nullptr : sdlDeviceName.c_str(), rate, channels, &error);
  if (!sdl_) {
    *why = "cannot open the output device: " + (error.empty() ? std::string("no reason given") : error);
    return DSERR_NODRIVER;
  }
  return DS_OK;
}

CoreStatus DeviceCore::Reconfigure(uint32_t newRate, uint16_t newChannels, uint16_t newBits) {
  // The same format again keeps the open device: no gap in the sound.
  if (newRate == rate && newChannels == channels && newBits == bits) return DS_OK;
  // The SDL callback takes the mutex, so the device is closed without it.
  sdl_.reset();
  // The old format is kept so that a failed reopen can go back to it.
  const uint32_t oldRate = rate;
  const uint16_t oldChannels = channels, oldBits = bits;
  {
    std::lock_guard<std::mutex> lock(mutex);
    rate = newRate;
    channels = newChannels;
    bits = newBits;
  }
  // A closed core only takes on the new format.
  if (!open) return DS_OK;
  std::string why;
  if (OpenOutput(&why) == DS_OK) return DS_OK;
  DebugPrintf("Audio: %s at %u Hz; the previous format stays\n", why.c_str(), static_cast<unsigned>(newRate));
  {
    std::lock_guard<std::mutex> lock(mutex);
    rate = oldRate;
    channels = oldChannels;
    bits = oldBits;
  }
  // The reopen result is ignored here. The caller gets DSERR_BADFORMAT, and the old format stays.
  OpenOutput(&why);
  return DSERR_BADFORMAT;
}

void DeviceCore::Shutdown() {
  // Closed before the mutex is taken, for the same reason as in Reconfigure.
  sdl_.reset();
  std::lock_guard<std::mutex> lock(mutex);
  open = false;
}

}  // namespace audio_impl

void SetAudioOutputKind(AudioOutputKind kind) {
  std::lock_guard<std::mutex> lock(g_stateMutex);
  g_kind = kind;
  g_kindSet = true;
}

AudioOutputKind GetAudioOutputKind() {
  std::lock_guard<std::mutex> lock(g_stateMutex);
  // Unless SetAudioOutputKind was called first, the environment is read once, on the first query.
  if (!g_kindSet) {
    g_kind = KindFromEnvironment();
    g_kindSet = true;
  }
  return g_kind;
}

CoreStatus DirectSoundEnumerateA(DSEnumCallback callback, void* context) {
  if (!callback) return DSERR_INVALIDPARAM;
  const AudioOutputKind kind = GetAudioOutputKind();
  if (kind != AudioOutputKind::Sdl) {
    // Headless outputs list the default entry and then their one device. If the callback returns
    // false after the default entry, the device is not listed.
    if (!callback(nullptr, "Primary Sound Driver", "", context)) return DS_OK;
    callback(&kHeadlessDevice, kind == AudioOutputKind::Null ? "Null Audio Output" : "Recording Audio Output",
             kind == AudioOutputKind::Null ? "null" : "recording", context);
    return DS_OK;
  }
  std::vector<std::string> names;
  std::string driver;
  // SDL being unusable still returns DS_OK, with no entries reported.
  if (!ListSdlDevices(&names, &driver)) return DS_OK;  // no output: nothing to report
  if (!callback(nullptr, "Primary Sound Driver", "", context)) return DS_OK;
  for (const std::string& name : names) {
    const SoundGuid guid = GuidFromName(name);
    if (!callback(&guid, name.c_str(), driver.c_str(), context)) break;
  }
  return DS_OK;
}

CoreStatus DirectSoundCreate8(const SoundGuid* device, IDirectSound8** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  const AudioOutputKind kind = GetAudioOutputKind();
  auto core = std::make_shared<DeviceCore>(kind);
  // A null or zero identifier keeps the default device. A nonzero one must match a device listed
  // now, by its hashed name.
  if (device && !device->IsZero()) {
    if (kind != AudioOutputKind::Sdl) {
      if (*device != kHeadlessDevice) return FailCreate(DSERR_NODRIVER, "the chosen output device is not there");
    } else {
      std::vector<std::string> names;
      std::string driver;
      ListSdlDevices(&names, &driver);
      auto it = std::find_if(names.begin(), names.end(),
                             [&](const std::string& n) { return GuidFromName(n) == *device; });
      if (it == names.end()) return FailCreate(DSERR_NODRIVER, "the chosen output device is not there");
      core->sdlDeviceName = *it;
    }
  }
  std::string why;
  const CoreStatus opened = core->OpenOutput(&why);
  if (opened != DS_OK) return FailCreate(opened, std::move(why));
  {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    // Only a successful creation replaces the current core and clears the last failure.
    g_current = core;
    g_outputFailure.clear();
  }
  *out = new DeviceImpl(core);
  return DS_OK;
}

std::string AudioOutputFailure() {
  std::lock_guard<std::mutex> lock(g_stateMutex);
  return g_outputFailure;
}

size_t RenderAudioFrames(size_t frames) {
  std::shared_ptr<DeviceCore> core;
  {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    // The weak pointer is locked under the state mutex. That mutex is released before the core's
    // mutex is taken, so the two are never held at once.
    core = g_current.lock();
  }
  if (!core) return 0;
  std::lock_guard<std::mutex> lock(core->mutex);
  // Returns the frames rendered: zero when no device is alive or after Shutdown.
  return core->RenderLocked(frames);
}

std::vector<int16_t> TakeRecordedSamples() {
  std::shared_ptr<DeviceCore> core;
  {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    core = g_current.lock();
  }
  if (!core) return {};
  std::lock_guard<std::mutex> lock(core->mutex);
  std::vector<int16_t> samples;
  // The swap hands every recorded sample to the caller and leaves the recording empty.
  samples.swap(core->recorded);
  return samples;
}

void LoseAudioBuffers() {
  std::shared_ptr<DeviceCore> core;
  {
    std::lock_guard<std::mutex> lock(g_stateMutex);
    core = g_current.lock();
  }
  if (!core) return;
  std::lock_guard<std::mutex> lock(core->mutex);
  // Every secondary buffer is marked lost and stopped; the primary is left as it is.
  for (BufferImpl* b : core->buffers) {
    b->lost = true;
    b->playing = false;
  }
}

}  // namespace platform
