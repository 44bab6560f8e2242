// Device, buffer and effect-slot behaviour on the recording output; the SDL
// output on SDL's dummy driver.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "AudioTestUtil.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/audio/AudioEffects.h"

namespace audiotest {
namespace {

using DeviceTest = RecordingDevice;

// Gathers one entry per enumeration callback: whether that entry came with a guid, its
// description, and the last guid seen, which the test uses to open a device by guid.
struct Enumerated {
  std::vector<bool> hasGuid;
  std::vector<std::string> names;
  SoundGuid last{};
};

// The callback for DirectSoundEnumerateA, with the Enumerated passed as context. It returns true
// for every entry, and the test then sees both entries.
bool Collect(const SoundGuid* guid, const char* description, const char*, void* context) {
  auto* e = static_cast<Enumerated*>(context);
  e->hasGuid.push_back(guid != nullptr);
  e->names.emplace_back(description);
  if (guid) e->last = *guid;
  return true;
}

// Two entries are expected on the recording output. The first is the default device and comes with
// no guid. The second is the output itself, with a guid and its name.
TEST_F(DeviceTest, EnumeratesDefaultAndOutputAndOpensByGuid) {
  Enumerated e;
  ASSERT_EQ(DirectSoundEnumerateA(Collect, &e), DS_OK);
  ASSERT_EQ(e.names.size(), 2u);
  EXPECT_FALSE(e.hasGuid[0]);
  EXPECT_TRUE(e.hasGuid[1]);
  EXPECT_EQ(e.names[1], "Recording Audio Output");

  IDirectSound8* other = nullptr;
  ASSERT_EQ(DirectSoundCreate8(&e.last, &other, nullptr), DS_OK);
  other->Release();
  // A copy of the listed guid with its first byte's bits flipped differs from the only listed
  // guid. Opening it must fail with DSERR_NODRIVER and write null into the out pointer.
  SoundGuid unknown = e.last;
  unknown.bytes[0] ^= 0xFF;
  EXPECT_EQ(DirectSoundCreate8(&unknown, &other, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(other, nullptr);
  int dummy = 0;
  // A non-null third argument asks for aggregation, which is refused whatever the guid.
  EXPECT_EQ(DirectSoundCreate8(nullptr, &other, &dummy), DSERR_NOAGGREGATION);
}

// Each case changes one field of an otherwise valid description and names the status expected for
// it.
TEST_F(DeviceTest, RefusesBadBufferDescriptions) {
  const WAVEFORMATEX mono = Pcm(22050, 1, 16);
  const WAVEFORMATEX stereo = Pcm(22050, 2, 16);
  WAVEFORMATEX adpcm = mono;
  adpcm.formatTag = 2;
  WAVEFORMATEX bits24 = Pcm(22050, 1, 24);
  WAVEFORMATEX threeChannels = Pcm(22050, 3, 16);
  WAVEFORMATEX slowRate = Pcm(50, 1, 16);
  // For mono 16-bit the block is 2 bytes, so a blockAlign of 4 disagrees with the channel count
  // and bit depth. An avgBytesPerSec of 0 disagrees with the rate.
  WAVEFORMATEX badAlign = mono;
  badAlign.blockAlign = 4;
  WAVEFORMATEX badRate = mono;
  badRate.avgBytesPerSec = 0;
  struct Case {
    const char* what;
    uint32_t size, flags, bytes;
    const WAVEFORMATEX* format;
    CoreStatus expected;
  } cases[] = {
      {"size field", 20, kPlain, 1000, &mono, DSERR_INVALIDPARAM},
      {"no format", kBufferDescSize, kPlain, 1000, nullptr, DSERR_INVALIDPARAM},
      {"not PCM", kBufferDescSize, kPlain, 1000, &adpcm, DSERR_BADFORMAT},
      {"24 bits", kBufferDescSize, kPlain, 1000, &bits24, DSERR_BADFORMAT},
      {"3 channels", kBufferDescSize, kPlain, 1000, &threeChannels, DSERR_BADFORMAT},
      {"rate", kBufferDescSize, kPlain, 1000, &slowRate, DSERR_BADFORMAT},
      {"block align", kBufferDescSize, kPlain, 1000, &badAlign, DSERR_BADFORMAT},
      {"byte rate", kBufferDescSize, kPlain, 1000, &badRate, DSERR_BADFORMAT},
      {"too small", kBufferDescSize, kPlain, 2, &mono, DSERR_INVALIDPARAM},
      {"too large", kBufferDescSize, kPlain, DSBSIZE_MAX + 1, &mono, DSERR_INVALIDPARAM},
      {"3D stereo", kBufferDescSize, k3D, 1000, &stereo, DSERR_INVALIDPARAM},
      {"3D with pan", kBufferDescSize, k3D | DSBCAPS_CTRLPAN, 1000, &mono, DSERR_INVALIDPARAM},
      {"primary with data", kBufferDescSize, DSBCAPS_PRIMARYBUFFER, 1000, nullptr, DSERR_INVALIDPARAM},
  };
  // The same checks run for every case: the status, and that nothing is left in the out pointer.
  for (const Case& c : cases) {
    DSBUFFERDESC desc;
    desc.size = c.size;
    desc.flags = c.flags;
    desc.bufferBytes = c.bytes;
    desc.format = c.format;
    // The out pointer starts as a non-null value, the address of desc. The check below then proves
    // that a failing call writes null into it rather than leaving it untouched.
    IDirectSoundBuffer8* b = reinterpret_cast<IDirectSoundBuffer8*>(&desc);
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), c.expected) << c.what;
    EXPECT_EQ(b, nullptr) << c.what;
  }

  // A device opened afresh has no cooperative level set. Creating even a valid buffer on it needs
  // the priority level first. The description keeps its default size and flags, as the null-output
  // test does.
  IDirectSound8* fresh = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &fresh, nullptr), DS_OK);
  DSBUFFERDESC desc;
  desc.bufferBytes = 1000;
  desc.format = &mono;
  IDirectSoundBuffer8* b = nullptr;
  EXPECT_EQ(fresh->CreateSoundBuffer(&desc, &b, nullptr), DSERR_PRIOLEVELNEEDED);
  fresh->Release();
}

// The primary buffer starts at 44100 Hz stereo 16-bit, so its byte rate is 44100 × 2 channels × 2
// bytes = 176400. Changing its format needs DSSCL_PRIORITY, and a 12-bit depth is refused.
TEST_F(DeviceTest, PrimaryFormatNeedsPriorityAndReadsBack) {
  WAVEFORMATEX got{};
  uint32_t written = 0;
  ASSERT_EQ(primary->GetFormat(&got, sizeof got, &written), DS_OK);
  EXPECT_EQ(written, 18u);
  EXPECT_EQ(got.samplesPerSec, 44100u);
  EXPECT_EQ(got.channels, 2);
  EXPECT_EQ(got.bitsPerSample, 16);
  EXPECT_EQ(got.avgBytesPerSec, 176400u);

  const WAVEFORMATEX mono8 = Pcm(22050, 1, 8);
  ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&mono8), DSERR_PRIOLEVELNEEDED);
  ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  WAVEFORMATEX bad = mono8;
  bad.bitsPerSample = 12;
  EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
  ASSERT_EQ(primary->SetFormat(&mono8), DS_OK);
  ASSERT_EQ(primary->GetFormat(&got, sizeof got, nullptr), DS_OK);
  EXPECT_EQ(got.samplesPerSec, 22050u);
  EXPECT_EQ(got.channels, 1);
  EXPECT_EQ(got.bitsPerSample, 8);
  // After switching to mono, one frame is one sample. Ten frames therefore give ten samples rather
  // than twenty.
  EXPECT_EQ(Render(10).size(), 10u);  // mono output now

  DSCAPS caps;
  ASSERT_EQ(device->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.maxSecondarySampleRate, DSBFREQUENCY_MAX);
  EXPECT_EQ(caps.primaryBuffers, 1u);
}

// The buffer holds 100 frames of mono 16-bit, that is 200 bytes, filled with the value 1000. A
// lock of 100 bytes at offset 150 wraps into 50 bytes at the end and 50 at the start.
TEST_F(DeviceTest, LockWrapsAndLockedDataIsNotMixed) {
  const WAVEFORMATEX mono = Pcm(44100, 1, 16);
  IDirectSoundBuffer8* b = MakeBuffer(kPlain, mono, 100, 1000);
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_EQ(b->Lock(150, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 50u);
  EXPECT_EQ(n2, 50u);
  ASSERT_NE(p2, nullptr);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // A buffer that is still locked contributes nothing. Four stereo frames come out as eight zero
  // samples even though the buffer is playing.
  std::vector<int16_t> locked = Render(4);
  EXPECT_EQ(locked, std::vector<int16_t>(8, 0));
  EXPECT_EQ(b->Unlock(p2, n2, p1, n1 + 1), DS_OK);  // parts may come back in any order
  // Once unlocked, the same buffer is mixed at its fill value.
  EXPECT_EQ(Render(1)[0], 1000);

  // An offset equal to the 200-byte size and a length one past it are both refused. So are an
  // Unlock of memory that no Lock returned and any Lock of the primary buffer.
  EXPECT_EQ(b->Lock(200, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 201, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  int16_t stray = 0;
  EXPECT_EQ(b->Unlock(&stray, 2, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(primary->Lock(0, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDCALL);
}

// The one-shot holds 100 frames at 2000 and the loop holds 30 frames at 300. While both play, the
// left sample of the mix is their sum, 2300.
TEST_F(DeviceTest, OneShotEndsAndLoopWraps) {
  const WAVEFORMATEX mono = Pcm(44100, 1, 16);
  IDirectSoundBuffer8* once = MakeBuffer(kPlain, mono, 100, 2000);
  IDirectSoundBuffer8* loop = MakeBuffer(kPlain, mono, 30, 300);
  ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(once), DSBSTATUS_PLAYING | DSBSTATUS_LOCSOFTWARE);
  EXPECT_EQ(Status(loop), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING | DSBSTATUS_LOCSOFTWARE);

  std::vector<int16_t> out = Render(60);
  EXPECT_EQ(out[0], 2300);
  // After 60 frames the one-shot's play cursor is at 60 × 2 = 120 bytes. The write cursor runs 441
  // frames, or 882 bytes, ahead, taken modulo the 200-byte buffer.
  uint32_t play = 0, write = 0;
  ASSERT_EQ(once->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_EQ(play, 120u);
  EXPECT_EQ(write, (play + 441 * 2) % 200);  // 10 ms ahead, wrapped
  ASSERT_EQ(loop->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 0u);  // 60 frames = two turns of 30

  // The second render covers frames 60 to 119 of the one-shot. Its index 39 is therefore the
  // one-shot's last frame, and from index 40 on only the loop's 300 remains.
  out = Render(60);
  EXPECT_EQ(out[2 * 39], 2300);  // frame 99 of the one-shot
  EXPECT_EQ(out[2 * 40], 300);   // the one-shot has ended
  // A one-shot that has run out stops and rewinds its play cursor to 0.
  EXPECT_EQ(Status(once), 0u);
  ASSERT_EQ(once->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 0u);
  EXPECT_NE(Status(loop), 0u);

  ASSERT_EQ(loop->SetCurrentPosition(20), DS_OK);
  ASSERT_EQ(loop->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 20u);
  // Byte 60 is the loop buffer's size (30 frames × 2 bytes), so it is one past the last valid
  // position.
  EXPECT_EQ(loop->SetCurrentPosition(60), DSERR_INVALIDPARAM);
  ASSERT_EQ(loop->Stop(), DS_OK);
  EXPECT_EQ(Status(loop), 0u);
  EXPECT_EQ(Render(1)[0], 0);
  // Play's first argument must be 0, so passing 1 is refused even on a stopped buffer.
  EXPECT_EQ(loop->Play(1, 0, 0), DSERR_INVALIDPARAM);
}

// Ranges checked: volume from -10000 to 0, pan from -10000 to 10000, frequency refused at 99 and
// at 200001. DSBFREQUENCY_ORIGINAL returns the buffer to its format's rate of 22050.
TEST_F(DeviceTest, ControlsCheckRangesAndCreationFlags) {
  const WAVEFORMATEX mono = Pcm(22050, 1, 16);
  IDirectSoundBuffer8* plain = MakeBuffer(kPlain, mono, 100, 0);
  IDirectSoundBuffer8* bare = MakeBuffer(0, mono, 100, 0);
  int32_t v = 0;
  uint32_t f = 0;
  EXPECT_EQ(plain->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(plain->SetVolume(1), DSERR_INVALIDPARAM);
  ASSERT_EQ(plain->SetVolume(-1234), DS_OK);
  ASSERT_EQ(plain->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -1234);
  EXPECT_EQ(plain->SetPan(10001), DSERR_INVALIDPARAM);
  ASSERT_EQ(plain->SetPan(-10000), DS_OK);
  ASSERT_EQ(plain->GetPan(&v), DS_OK);
  EXPECT_EQ(v, -10000);
  ASSERT_EQ(plain->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 22050u);
  EXPECT_EQ(plain->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(plain->SetFrequency(200001), DSERR_INVALIDPARAM);
  ASSERT_EQ(plain->SetFrequency(11025), DS_OK);
  ASSERT_EQ(plain->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 11025u);
  ASSERT_EQ(plain->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(plain->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 22050u);

  // A buffer created with no control flags refuses every control and offers no 3D interface. The
  // out pointer is left null.
  EXPECT_EQ(bare->SetVolume(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(bare->SetPan(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(bare->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(bare->SetFX(0, nullptr, nullptr), DSERR_CONTROLUNAVAIL);
  void* none = nullptr;
  EXPECT_EQ(bare->QueryInterface(IID_IDirectSound3DBuffer, &none), DSERR_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

// The data is filled only after duplicating, yet the copy plays it, so the two buffers share one
// block of data. Pan and play state stay per buffer: the copy plays right-only while the original
// stays stopped.
TEST_F(DeviceTest, DuplicateSharesDataButNotSettings) {
  const WAVEFORMATEX mono = Pcm(44100, 1, 16);
  IDirectSoundBuffer8* original = MakeBuffer(kPlain, mono, 50, 1000);
  IDirectSoundBuffer8* copy = nullptr;
  ASSERT_EQ(device->DuplicateSoundBuffer(original, &copy), DS_OK);
  owned.push_back(copy);
  Fill(original, std::vector<uint8_t>(100, 0x10));  // 0x1010 = 4112 in every sample
  ASSERT_EQ(copy->SetPan(10000), DS_OK);  // right only
  ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
  const std::vector<int16_t> out = Render(1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 4112);
  EXPECT_EQ(Status(original), 0u);

  // Buffers created with effects cannot be duplicated (DSERR_INVALIDCALL), and the primary buffer
  // is refused with DSERR_INVALIDPARAM.
  IDirectSoundBuffer8* fx = MakeBuffer(kFx, mono, 50, 0);
  IDirectSoundBuffer8* none = nullptr;
  EXPECT_EQ(device->DuplicateSoundBuffer(fx, &none), DSERR_INVALIDCALL);
  EXPECT_EQ(device->DuplicateSoundBuffer(primary, &none), DSERR_INVALIDPARAM);
  EXPECT_EQ(none, nullptr);
}

// Losing a looping buffer leaves DSBSTATUS_BUFFERLOST as its only status bit, so it no longer
// counts as playing. Play and Lock are refused until Restore. After Restore the buffer's fill
// value of 500 is heard again.
TEST_F(DeviceTest, LostBuffersRefusePlayUntilRestored) {
  IDirectSoundBuffer8* b = MakeBuffer(kPlain, Pcm(44100, 1, 16), 50, 500);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  LoseAudioBuffers();
  EXPECT_EQ(Status(b), DSBSTATUS_BUFFERLOST);
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  void* p = nullptr;
  uint32_t n = 0;
  EXPECT_EQ(b->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_BUFFERLOST);
  ASSERT_EQ(b->Restore(), DS_OK);
  EXPECT_EQ(Status(b), 0u);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Render(1)[0], 500);
}

// The chain is echo, reverb, echo. GetObjectInPath counts instances of the requested class, so
// echo index 1 is the third slot. Echo index 2 does not exist.
TEST_F(DeviceTest, EffectSlotsFollowTheRequestedOrder) {
  const WAVEFORMATEX mono = Pcm(44100, 1, 16);
  IDirectSoundBuffer8* b = MakeBuffer(kFx, mono, 100, 0);
  DSEFFECTDESC chain[3];
  chain[0].effectClass = GUID_DSFX_STANDARD_ECHO;
  chain[1].effectClass = GUID_DSFX_WAVES_REVERB;
  chain[2].effectClass = GUID_DSFX_STANDARD_ECHO;
  uint32_t results[3] = {};
  ASSERT_EQ(b->SetFX(3, chain, results), DS_OK);
  EXPECT_EQ(results[0], DSFXR_LOCSOFTWARE);

  IDirectSoundFXEcho8* second = nullptr;
  ASSERT_EQ(b->GetObjectInPath(GUID_DSFX_STANDARD_ECHO, 1, IID_IDirectSoundFXEcho8, reinterpret_cast<void**>(&second)),
            DS_OK);
  DSFXEcho echo{};
  ASSERT_EQ(second->GetAllParameters(&echo), DS_OK);
  EXPECT_FLOAT_EQ(echo.leftDelay, 333.0f);
  echo.feedback = 40;
  ASSERT_EQ(second->SetAllParameters(&echo), DS_OK);
  // A rejected SetAllParameters changes nothing. The feedback set just before survives, and so
  // does the 333 default delay.
  DSFXEcho bad = echo;
  bad.leftDelay = 0.5f;
  EXPECT_EQ(second->SetAllParameters(&bad), DSERR_INVALIDPARAM);
  ASSERT_EQ(second->GetAllParameters(&echo), DS_OK);
  EXPECT_FLOAT_EQ(echo.feedback, 40.0f);
  EXPECT_FLOAT_EQ(echo.leftDelay, 333.0f);
  second->Release();

  void* out = nullptr;
  EXPECT_EQ(b->GetObjectInPath(GUID_DSFX_STANDARD_ECHO, 2, IID_IDirectSoundFXEcho8, &out), DSERR_OBJECTNOTFOUND);
  // Asking the reverb slot for the echo interface fails with DSERR_NOINTERFACE, and a class that
  // is not in the chain is not found.
  EXPECT_EQ(b->GetObjectInPath(GUID_DSFX_WAVES_REVERB, 0, IID_IDirectSoundFXEcho8, &out), DSERR_NOINTERFACE);
  EXPECT_EQ(b->GetObjectInPath(GUID_DSFX_STANDARD_GARGLE, 0, IID_IDirectSoundFXGargle8, &out),
            DSERR_OBJECTNOTFOUND);

  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The effect chain cannot change while the buffer plays; it must be stopped first.
  EXPECT_EQ(b->SetFX(0, nullptr, nullptr), DSERR_INVALIDCALL);
  ASSERT_EQ(b->Stop(), DS_OK);
  // Hardware placement is not available; the buffer is left without effects.
  chain[1].flags = DSFX_LOCHARDWARE;
  // A failed SetFX still fills the per-slot results: the slot before the failure reports software
  // and the failing slot reports failure. The echo of the earlier chain is gone too.
  EXPECT_EQ(b->SetFX(2, chain, results), DSERR_FXUNAVAILABLE);
  EXPECT_EQ(results[0], DSFXR_LOCSOFTWARE);
  EXPECT_EQ(results[1], DSFXR_FAILED);
  EXPECT_EQ(b->GetObjectInPath(GUID_DSFX_STANDARD_ECHO, 0, IID_IDirectSoundFXEcho8, &out), DSERR_OBJECTNOTFOUND);
  DSEFFECTDESC unknown;
  unknown.effectClass = IID_IDirectSound8;
  // An effect class that is not known reports DSFXR_UNKNOWN in its result slot.
  EXPECT_EQ(b->SetFX(1, &unknown, results), DSERR_FXUNAVAILABLE);
  EXPECT_EQ(results[0], DSFXR_UNKNOWN);
}

// Deferred settings are stored but not visible to the getters until the listener commits. After
// the commit both the buffer's position and the listener's roll-off read back.
TEST_F(DeviceTest, DeferredThreeDSettingsWaitForCommit) {
  IDirectSound3DListener8* listener = nullptr;
  ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), DS_OK);
  IDirectSoundBuffer8* b = MakeBuffer(k3D, Pcm(44100, 1, 16), 100, 8000);
  IDirectSound3DBuffer8* b3 = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3)), DS_OK);

  ASSERT_EQ(b3->SetPosition(4, 0, 0, DS3D_DEFERRED), DS_OK);
  ASSERT_EQ(listener->SetRolloffFactor(2, DS3D_DEFERRED), DS_OK);
  SoundVector p;
  float rolloff = 0;
  ASSERT_EQ(b3->GetPosition(&p), DS_OK);
  ASSERT_EQ(listener->GetRolloffFactor(&rolloff), DS_OK);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(rolloff, 1.0f);
  ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
  ASSERT_EQ(b3->GetPosition(&p), DS_OK);
  ASSERT_EQ(listener->GetRolloffFactor(&rolloff), DS_OK);
  EXPECT_EQ(p.x, 4.0f);
  EXPECT_EQ(rolloff, 2.0f);

  // Refused values: a minimum distance of 0, a NaN maximum distance, mode 3, an apply flag of 7,
  // and a listener orientation whose front vector is zero.
  EXPECT_EQ(b3->SetMinDistance(0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  EXPECT_EQ(b3->SetMaxDistance(std::nanf(""), DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  EXPECT_EQ(b3->SetMode(3, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  EXPECT_EQ(b3->SetPosition(1, 2, 3, 7), DSERR_INVALIDPARAM);
  EXPECT_EQ(listener->SetOrientation(0, 1, 0, 0, 2, 0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);  // parallel
  EXPECT_EQ(listener->SetOrientation(0, 0, 0, 0, 1, 0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  ASSERT_EQ(listener->SetRolloffFactor(1, DS3D_IMMEDIATE), DS_OK);

  // Source 4 units to the right, minimum distance 1, roll-off 1: a quarter
  // of the level, all of it on the right.
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::vector<int16_t> out = Render(1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 2000);
  // Turning the listener to face the source centres it.
  ASSERT_EQ(listener->SetOrientation(1, 0, 0, 0, 1, 0, DS3D_IMMEDIATE), DS_OK);
  out = Render(1);
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[1], 2000);
  // Beyond the maximum distance with MUTE3DATMAXDISTANCE: silence.
  ASSERT_EQ(b3->SetMaxDistance(3, DS3D_IMMEDIATE), DS_OK);
  out = Render(1);
  EXPECT_EQ(out[0], 0);
  // With 3D processing disabled, the 8000 fill value is heard unattenuated, even though the source
  // is beyond the maximum distance.
  ASSERT_EQ(b3->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE), DS_OK);
  EXPECT_EQ(Render(1)[0], 8000);
  b3->Release();
  listener->Release();
}

// Known codes map to their names; DSERR_INVALIDPARAM is reported under the name E_INVALIDARG, and
// any other code gives "Unknown".
TEST(AudioErrorNames, KnownAndUnknownCodes) {
  EXPECT_STREQ(DXGetErrorString8(DSERR_BUFFERLOST), "DSERR_BUFFERLOST");
  EXPECT_STREQ(DXGetErrorString8(DSERR_INVALIDPARAM), "E_INVALIDARG");
  EXPECT_STREQ(DXGetErrorString8(0x12345), "Unknown");
}

// With the null output, the TestClock alone moves playback. The output kind is global to the
// process, so the test sets Recording back at its end for the fixture tests.
TEST(NullOutput, PlaybackAdvancesWithTheClock) {
  TestClock clock;
  SetAudioOutputKind(AudioOutputKind::Null);
  IDirectSound8* device = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
  ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  const WAVEFORMATEX mono = Pcm(22050, 1, 16);
  DSBUFFERDESC desc;
  desc.bufferBytes = 2205 * 2;  // 100 ms
  desc.format = &mono;
  IDirectSoundBuffer8* b = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // After 50 ms at 22050 Hz about 1102 frames, or about 2205 bytes, have played. The check allows
  // 4 bytes of rounding.
  clock.AdvanceSeconds(0.05);
  uint32_t status = 0, play = 0;
  ASSERT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);
  ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_NEAR(play, 2205u, 4u);
  // In all 110 ms have passed against the buffer's 100 ms, so the one-shot has ended and no status
  // bit remains.
  clock.AdvanceSeconds(0.06);
  ASSERT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  b->Release();
  device->Release();
  SetAudioOutputKind(AudioOutputKind::Recording);
}

// The default device at priority level and its primary buffer.
void OpenPrimary(IDirectSound8** device, IDirectSoundBuffer8** primary) {
  // An ASSERT failing inside this void helper returns only from the helper. Each caller checks
  // HasFatalFailure straight after calling it.
  ASSERT_EQ(DirectSoundCreate8(nullptr, device, nullptr), DS_OK);
  ASSERT_EQ((*device)->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  DSBUFFERDESC desc;
  desc.flags = DSBCAPS_PRIMARYBUFFER;
  ASSERT_EQ((*device)->CreateSoundBuffer(&desc, primary, nullptr), DS_OK);
}

TEST(SdlOutput, OpensOnTheDummyDriver) {
  // SDL's dummy driver opens a device without any sound hardware, so the test can run headless.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetAudioOutputKind(AudioOutputKind::Sdl);
  IDirectSound8* device = nullptr;
  IDirectSoundBuffer8* primary = nullptr;
  OpenPrimary(&device, &primary);
  if (HasFatalFailure()) return;
  const WAVEFORMATEX format = Pcm(48000, 2, 16);
  EXPECT_EQ(primary->SetFormat(&format), DS_OK);
  primary->Release();
  device->Release();
  SetAudioOutputKind(AudioOutputKind::Recording);
}

// SDL's playback devices open now, by id, with their status.
std::vector<std::pair<SDL_AudioDeviceID, SDL_AudioStatus>> OpenSdlDevices() {
  std::vector<std::pair<SDL_AudioDeviceID, SDL_AudioStatus>> open;
  // Only ids 1 to 64 are probed; a device opened under a higher id would not be listed.
  for (SDL_AudioDeviceID id = 1; id <= 64; ++id) {
    const SDL_AudioStatus status = SDL_GetAudioDeviceStatus(id);
    if (status != SDL_AUDIO_STOPPED) open.emplace_back(id, status);
  }
  return open;
}

// SDL's audio starts once per process: reading the device list or closing
// the device leaves it started. Setting the format the device already has
// keeps the SDL device open, so the sound has no gap; another format opens
// it anew.
TEST(SdlOutput, TheSameFormatKeepsTheDeviceOpenAndTheAudioSystemStaysStarted) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetAudioOutputKind(AudioOutputKind::Sdl);
  Enumerated listed;
  ASSERT_EQ(DirectSoundEnumerateA(Collect, &listed), DS_OK);
  // Listing the devices on the SDL output must leave SDL's audio subsystem initialised, which
  // SDL_WasInit reports.
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "reading the device list stopped SDL's audio";

  IDirectSound8* device = nullptr;
  IDirectSoundBuffer8* primary = nullptr;
  OpenPrimary(&device, &primary);
  if (HasFatalFailure()) return;
  const WAVEFORMATEX stereo = Pcm(44100, 2, 16);
  ASSERT_EQ(primary->SetFormat(&stereo), DS_OK);
  auto open = OpenSdlDevices();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].second, SDL_AUDIO_PLAYING);
  // A mark on that very SDL device, which a device opened again would not
  // carry: the test pauses it.
  const SDL_AudioDeviceID id = open[0].first;
  SDL_PauseAudioDevice(id, 1);
  // The same format is set twice more. Each time the one device must keep its id and its paused
  // state, which an SDL device opened anew would not have.
  for (int again = 0; again < 2; ++again) {
    ASSERT_EQ(primary->SetFormat(&stereo), DS_OK);
    EXPECT_EQ(OpenSdlDevices(), (std::vector<std::pair<SDL_AudioDeviceID, SDL_AudioStatus>>{{id, SDL_AUDIO_PAUSED}}))
        << "the same format opened the device again";
  }
  const WAVEFORMATEX mono = Pcm(22050, 1, 16);
  // Another format must replace the device. The new one is playing, so the pause mark is gone.
  ASSERT_EQ(primary->SetFormat(&mono), DS_OK);
  open = OpenSdlDevices();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].second, SDL_AUDIO_PLAYING) << "another format kept the device of the old one";

  primary->Release();
  device->Release();
  // Releasing the device closes every SDL playback device while SDL's audio subsystem stays
  // initialised.
  EXPECT_TRUE(OpenSdlDevices().empty());
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing the device stopped SDL's audio";
  SetAudioOutputKind(AudioOutputKind::Recording);
}

// An output that cannot be opened (SDL asked for an audio driver it does
// not have): no device, the reason kept for the program to say, and nothing
// logged here. A device created afterwards clears the reason.
TEST(NoOutput, ADeviceThatCannotOpenKeepsWhyAndLogsNothing) {
  // The driver name is one SDL does not have, so the SDL output fails to open.
  setenv("SDL_AUDIODRIVER", "no-such-output", 1);
  SetAudioOutputKind(AudioOutputKind::Sdl);
  {
    // Collects whatever is written to the debug output, so the test can check that the failure
    // logs nothing.
    ScopedDebugCapture debug;
    for (int attempt = 0; attempt < 2; ++attempt) {
      // The out pointer starts as a non-null value so the test can see the failing call write null
      // into it. Two attempts check that the reason is kept on each failure.
      IDirectSound8* device = reinterpret_cast<IDirectSound8*>(&attempt);
      EXPECT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DSERR_NODRIVER);
      EXPECT_EQ(device, nullptr);
      const std::string why = AudioOutputFailure();
      // rfind from position 0 returns 0 only when the reason starts with that prefix.
      EXPECT_EQ(why.rfind("cannot open the output device: ", 0), 0u) << why;
      EXPECT_NE(why.find("no-such-output"), std::string::npos) << why;
    }
    EXPECT_EQ(debug.Text(), "");
  }
  // A recording device created once SDL_AUDIODRIVER is unset succeeds. Success empties the kept
  // reason.
  unsetenv("SDL_AUDIODRIVER");
  SetAudioOutputKind(AudioOutputKind::Recording);
  IDirectSound8* device = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
  EXPECT_EQ(AudioOutputFailure(), "");
  device->Release();
}

}  // namespace
}  // namespace audiotest
