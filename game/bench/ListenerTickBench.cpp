// The audio manager's listener tick over 1,000 positional sounds against a
// plain loop doing the same arithmetic (distance, volume, pan) over an array.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/entity/Entity3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/tests/SilentSoundMgr.h"
#include "scene/AudioManager.h"
#include "scene/KV9InputManager.h"

namespace {

constexpr size_t kSounds = 1000;

// Keeps each sound's playing state as a service would: playing from
// PlaySound until StopSound. The last volume and pan are kept.
class PlayingSound : public SilentSoundMgr {
 public:
  struct Handle : SoundHandle {
    bool playing = false;
  };
  const char* GetName() override { return "PlayingSound"; }
  const char* GetDescription() override { return "sounds play until stopped"; }
  SoundHandle* CreateAttachedSound(const std::string&, const void*, bool, bool) override {
    handles.push_back(std::make_unique<Handle>());
    return handles.back().get();
  }
  bool PlaySound(SoundHandle* h, bool) override { return static_cast<Handle*>(h)->playing = true; }
  bool StopSound(SoundHandle* h) override {
    static_cast<Handle*>(h)->playing = false;
    return true;
  }
  bool IsPlaying(SoundHandle* h) override { return static_cast<Handle*>(h)->playing; }
  void GetPlayingStates(SoundHandle* const* list, size_t count, uint8_t* playing) override {
    for (size_t i = 0; i < count; ++i) playing[i] = list[i] && static_cast<Handle*>(list[i])->playing ? 1 : 0;
  }
  void SetVolume(SoundHandle*, float v) override { volume = v; }
  void SetPan(SoundHandle*, int32_t p) override { pan = p; }
  std::vector<std::unique_ptr<Handle>> handles;
  float volume = 0.0f;
  int32_t pan = 0;
};

struct Source {
  float x, y, z;
};

void BM_AudioManagerListenerTick(benchmark::State& state) {
  cKV9_GlobalWrapper table(
      cKV9_GlobalWrapper::InputManagerHooks{&cKV9_InputManager::Create, &cKV9_InputManager::Destroy});
  PlayingSound sound;
  table.SetSound(&sound);
  cEntity_AudioManager audio(table.entityManager);
  std::vector<std::unique_ptr<cEntity_Base3D>> objects;
  for (size_t i = 0; i < kSounds; ++i) {
    objects.push_back(std::make_unique<cEntity_Base3D>(table.entityManager));
    objects.back()->SetPosition(static_cast<float>(i % 40) * 5.0f - 100.0f, 0.0f, static_cast<float>(i / 40) * 5.0f);
    audio.AddObjectSound(objects.back().get(), "car.wav", 1.0f, 0.0f);
  }
  const float eye[3] = {0.0f, 20.0f, -10.0f};
  const float target[3] = {0.0f, 0.0f, 30.0f};
  for (auto _ : state) {
    audio.PlaceSounds(eye, target);
    benchmark::DoNotOptimize(sound.pan);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSounds));
  table.SetSound(nullptr);
}
BENCHMARK(BM_AudioManagerListenerTick);

// The same sounds as plain arrays: a position and a playing flag each. Each
// tick does what the manager's does: the distance from the eye, kept for
// each sound, the flag cleared beyond hearing and set within it, the volume
// scaled by the sound volume, and the pan between the two ears, clamped and
// 0 when both ears are as far. The eye, the ears and the sound volume are
// read from memory, as the manager has them, not folded into the code as
// constants.
void BM_PlainLoopSameArithmetic(benchmark::State& state) {
  std::vector<Source> sources;
  for (size_t i = 0; i < kSounds; ++i)
    sources.push_back({static_cast<float>(i % 40) * 5.0f - 100.0f, 0.0f, static_cast<float>(i / 40) * 5.0f});
  std::vector<uint8_t> playing(kSounds, 1);
  std::vector<float> distances(kSounds);
  std::vector<float> volumes(kSounds);
  std::vector<int32_t> pans(kSounds);
  float eye[3] = {0.0f, 20.0f, -10.0f};
  float earA[3] = {1.0f, 20.0f, -10.0f};
  float earB[3] = {-1.0f, 20.0f, -10.0f};
  float soundVolume = 1.0f;
  benchmark::DoNotOptimize(eye);
  benchmark::DoNotOptimize(earA);
  benchmark::DoNotOptimize(earB);
  benchmark::DoNotOptimize(soundVolume);
  auto dist = [](const Source& s, const float p[3]) {
    const float dx = s.x - p[0], dy = s.y - p[1], dz = s.z - p[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  for (auto _ : state) {
    for (size_t i = 0; i < kSounds; ++i) {
      const float d = dist(sources[i], eye);
      distances[i] = d;
      if (d > 100.0f) {
        if (playing[i]) playing[i] = 0;
        continue;
      }
      if (!playing[i]) playing[i] = 1;
      volumes[i] = (100.0f - d) * soundVolume * 0.01f;
      const float dA = dist(sources[i], earA);
      const float dB = dist(sources[i], earB);
      const float near = d <= 30.0f ? d / 30.0f : 1.0f;
      pans[i] = std::clamp(dA == dB ? 0 : static_cast<int32_t>((dA - dB) * 0.5f * 10000.0f * near), -10000, 10000);
    }
    benchmark::DoNotOptimize(distances.data());
    benchmark::DoNotOptimize(playing.data());
    benchmark::DoNotOptimize(pans.data());
    benchmark::DoNotOptimize(volumes.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSounds));
}
BENCHMARK(BM_PlainLoopSameArithmetic);

}  // namespace
