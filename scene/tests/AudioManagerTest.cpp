// The audio manager against a recording sound service: volumes from the
// settings, music and loop replacement, and the listener tick's distance,
// volume and pan for positional sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/entity/Entity3D.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/tests/SilentSoundMgr.h"
#include "scene/AudioManager.h"
#include "scene/tests/SceneTestWorld.h"

namespace scenetest {
namespace {

// Remembers every handle it made and what was done to each.
class RecordingSound : public SilentSoundMgr {
 public:
  const char* GetName() override { return "RecordingSound"; }
  const char* GetDescription() override { return "records what the audio manager asks"; }
  struct State {
    bool playing = false;
    bool loop = false;
    float volume = 1.0f;
    int32_t pan = 0;
    int plays = 0;
    int volumeSets = 0;
    int panSets = 0;
    bool released = false;
  };
  SoundHandle* Make(const std::string& name) {
    handles.push_back(std::make_unique<SoundHandle>());
    names[handles.back().get()] = name;
    return handles.back().get();
  }
  SoundHandle* CreateSound(const std::string& name) override { return Make(name); }
  SoundHandle* CreateMusic(const std::string& name) override {
    // The same music asked for again is the same handle.
    for (auto& [h, n] : names) {
      // The musics check means a released music, which is erased from musics, gets a fresh handle
      // when asked for again.
      if (n == name && musics.count(h)) return h;
    }
    SoundHandle* h = Make(name);
    musics[h] = true;
    return h;
  }
  SoundHandle* CreateAttachedSound(const std::string& name, const void* source, bool, bool) override {
    SoundHandle* h = Make(name);
    // Recorded so the placement test can check that an object's sound follows that object itself.
    sources[h] = source;
    return h;
  }
  SoundHandle* CreateSoundAt(const std::string& name, JVector at, bool, bool) override {
    SoundHandle* h = Make(name);
    h->position = {at.x, at.y, at.z, 0.0f};
    return h;
  }
  bool PlaySound(SoundHandle* h, bool loop) override {
    state[h].playing = true;
    state[h].loop = loop;
    ++state[h].plays;
    return true;
  }
  bool PlayMusic(SoundHandle* h) override { return PlaySound(h, true); }
  bool StopSound(SoundHandle* h) override {
    state[h].playing = false;
    return true;
  }
  bool StopMusic(SoundHandle* h) override { return StopSound(h); }
  bool ReleaseSound(SoundHandle* h) override {
    // The state stays in the map after release, so a test can still read what was done to a
    // dropped handle.
    state[h].released = true;
    return true;
  }
  bool ReleaseMusic(SoundHandle* h) override {
    state[h].released = true;
    musics.erase(h);
    return true;
  }
  bool IsPlaying(SoundHandle* h) override { return state[h].playing; }
  void GetPlayingStates(SoundHandle* const* list, size_t count, uint8_t* playing) override {
    // Counted so a test can check the manager asks for all playing states in one batch each tick.
    ++stateBatches;
    SilentSoundMgr::GetPlayingStates(list, count, playing);
  }
  void SetVolume(SoundHandle* h, float v) override {
    state[h].volume = v;
    ++state[h].volumeSets;
  }
  // A null handle answers -1, a volume no sound can have.
  float GetVolume(SoundHandle* h) override { return h ? state[h].volume : -1.0f; }
  void SetPan(SoundHandle* h, int32_t pan) override {
    state[h].pan = pan;
    ++state[h].panSets;
  }
  std::list<SoundHandle*>* GetSoundList() override { return &list; }

  std::vector<std::unique_ptr<SoundHandle>> handles;
  std::map<SoundHandle*, std::string> names;
  std::map<SoundHandle*, bool> musics;
  std::map<SoundHandle*, const void*> sources;  // what an attached sound follows
  std::map<SoundHandle*, State> state;
  std::list<SoundHandle*> list;
  int stateBatches = 0;
};

// An object whose position is its own, not a 3-D entity's translation.
class Beacon : public cEntity_Base {
 public:
  explicit Beacon(cEntity_Manager* manager) : cEntity_Base(manager, kEntityType_Base) {}
  // Answers its own field, so the manager must ask this object rather than read a 3-D translation
  // in place.
  JVector GetPosition() override { return at; }
  JVector at;
};

struct AudioWorld : SceneWorld {
  AudioWorld() {
    // The manager is made after the sound service is set and destroyed before it is unset, so it
    // never runs without one.
    table.SetSound(&sound);
    audio = std::make_unique<cEntity_AudioManager>(table.entityManager);
  }
  ~AudioWorld() {
    audio.reset();
    table.SetSound(nullptr);
  }
  RecordingSound sound;
  std::unique_ptr<cEntity_AudioManager> audio;
};

TEST(AudioManager, VolumesFromTheSettings) {
  struct Case {
    const char* value;  // null: the key is missing
    float volume;
  } cases[] = {{"255", 1.0f}, {nullptr, 50.0f / 255.0f}, {"0", 0.0f}, {"-5", 0.0f}, {"51", 0.2f}};
  for (const Case& c : cases) {
    AudioWorld w;
    w.config.SetValue("App", "SoundVolume", c.value ? c.value : "");
    w.config.SetValue("App", "MusicVolume", c.value ? c.value : "");
    if (!c.value) {
      // A fresh configuration without the keys.
      cCore_ConfigManager empty;
      // A blank value is stored above, but the missing case needs a configuration that lacks the
      // keys altogether. The real one is put back before `empty` goes out of scope, so the table
      // never points at a destroyed manager.
      w.table.SetConfigManager(&empty);
      w.audio->LoadVolumes();
      w.table.SetConfigManager(&w.config);
    } else {
      w.audio->LoadVolumes();
    }
    EXPECT_NEAR(w.audio->GetSoundVolume(), c.volume, 1e-6f) << (c.value ? c.value : "missing");
    EXPECT_NEAR(w.audio->GetMusicVolume(), c.volume, 1e-6f) << (c.value ? c.value : "missing");
  }
}

TEST(AudioManager, MusicAndLoopReplacement) {
  AudioWorld w;
  w.audio->PlayMusic("a.ogg");
  SoundHandle* first = w.audio->GetMusic();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(w.sound.state[first].plays, 1);
  // The same music again changes nothing.
  w.audio->PlayMusic("a.ogg");
  EXPECT_EQ(w.audio->GetMusic(), first);
  EXPECT_EQ(w.sound.state[first].plays, 1);
  w.audio->PlayMusic("b.ogg");
  EXPECT_TRUE(w.sound.state[first].released);
  EXPECT_NE(w.audio->GetMusic(), first);
  // An empty name stops it.
  SoundHandle* second = w.audio->GetMusic();
  w.audio->PlayMusic("");
  EXPECT_EQ(w.audio->GetMusic(), nullptr);
  EXPECT_FALSE(w.sound.state[second].playing);

  EXPECT_EQ(w.audio->PlaySound("", false, 0), nullptr);
  SoundHandle* once = w.audio->PlaySound("x.wav", false, 1);
  ASSERT_NE(once, nullptr);
  // A non-zero third argument to PlaySound is expected to set the handle's caller flag.
  EXPECT_TRUE(once->callerFlag);
  EXPECT_FALSE(w.sound.state[once].loop);

  w.audio->CrossFadeLoop("rain.wav", 0.8f, 2.0f);
  SoundHandle* rain = w.audio->GetFadingIn();
  ASSERT_NE(rain, nullptr);
  // The loop fading in starts silent.
  EXPECT_FLOAT_EQ(w.sound.state[rain].volume, 0.0f);
  w.audio->CrossFadeLoop("wind.wav", 0.5f, 1.0f);
  // A second cross-fade turns the loop that was fading in into the one fading out.
  EXPECT_EQ(w.audio->GetFadingOut(), rain);
  w.audio->SetCrossFadeMix(0.25f);
  // The mix is expected to set the outgoing loop to 1 - mix (0.75) and the incoming one to mix
  // (0.25), whatever volumes the calls were given.
  EXPECT_FLOAT_EQ(w.sound.state[rain].volume, 0.75f);
  EXPECT_FLOAT_EQ(w.sound.state[w.audio->GetFadingIn()].volume, 0.25f);
  w.audio->SetCrossFadeMix(1.0f);
  // At full mix the outgoing loop is stopped.
  EXPECT_FALSE(w.sound.state[rain].playing);
}

TEST(AudioManager, ListenerTickPlacesPositionalSounds) {
  AudioWorld w;
  // The listener at the origin looks along +z; ear A lies one unit along
  // +x, ear B one unit along -x.
  const float eye[3] = {0.0f, 0.0f, 0.0f};
  const float target[3] = {0.0f, 0.0f, 10.0f};
  auto* object = new cEntity_Base3D(w.table.entityManager);
  // A non-zero third argument asks for a looping sound; the fourth is kept as the slot's value (7
  // here).
  w.audio->AddObjectSound(object, "car.wav", 1.0f, 7.0f);
  ASSERT_EQ(w.audio->GetPositionalSounds().Count(), 1u);
  SoundHandle* h = w.audio->GetPositionalSounds().Handle(0);
  EXPECT_EQ(w.audio->GetPositionalSounds().Value(0), 7u);

  struct Case {
    const char* name;
    float x, z;
    bool playing;
    float volume;  // checked when playing
    int32_t pan;
  } cases[] = {
      {"straight ahead", 0.0f, 50.0f, true, 0.5f, 0},
      {"exactly 100 away", 0.0f, 100.0f, true, 0.0f, 0},
      {"100.5 away", 0.0f, 100.5f, false, 0.0f, 0},
      {"back within 100", 0.0f, 20.0f, true, 0.8f, 0},
      {"level with ear B, far", -60.0f, 0.0f, true, 0.4f, 10000},
      {"level with ear A, far", 60.0f, 0.0f, true, 0.4f, -10000},
      {"level with ear B, 15 away", -15.0f, 0.0f, true, 0.85f, 5000},
  };
  for (const Case& c : cases) {
    object->SetPosition(c.x, 0.0f, c.z);
    w.audio->PlaceSounds(eye, target);
    EXPECT_EQ(w.sound.state[h].playing, c.playing) << c.name;
    if (!c.playing) continue;
    EXPECT_NEAR(w.sound.state[h].volume, c.volume, 1e-4f) << c.name;
    // A tolerance of 2 allows for float rounding in the pan's ear distances.
    EXPECT_NEAR(w.sound.state[h].pan, c.pan, 2) << c.name;
    EXPECT_TRUE(w.sound.state[h].loop) << c.name;
  }
  // A tick that changes nothing tells the sound service nothing new; a
  // change of the sound volume is passed on.
  const RecordingSound::State before = w.sound.state[h];
  w.audio->PlaceSounds(eye, target);
  EXPECT_EQ(w.sound.state[h].volumeSets, before.volumeSets);
  EXPECT_EQ(w.sound.state[h].panSets, before.panSets);
  w.audio->SetSoundVolume(0.5f);
  w.audio->PlaceSounds(eye, target);
  // The last case left the car 15 away, at 0.85. Halving the sound volume is expected to give
  // 0.425 with no new pan sent.
  EXPECT_NEAR(w.sound.state[h].volume, 0.85f * 0.5f, 1e-4f);
  EXPECT_EQ(w.sound.state[h].panSets, before.panSets);
  w.audio->RemoveObjectSounds(object);
  EXPECT_TRUE(w.audio->GetPositionalSounds().Empty());
  // Removing an object's sounds releases their handles, not just stops them.
  EXPECT_TRUE(w.sound.state[h].released);
  delete object;
}

TEST(AudioManager, ListenerTickFollowsEveryKindOfObject) {
  AudioWorld w;
  const float eye[3] = {0.0f, 0.0f, 0.0f};
  const float target[3] = {0.0f, 0.0f, 10.0f};
  auto* car = new cEntity_Base3D(w.table.entityManager);
  auto* beacon = new Beacon(w.table.entityManager);
  w.audio->AddObjectSound(car, "car.wav", 1.0f, 0.0f);
  w.audio->AddObjectSound(beacon, "beep.wav", 0.0f, 0.0f);
  ASSERT_EQ(w.audio->GetPositionalSounds().Count(), 2u);
  SoundHandle* carSound = w.audio->GetPositionalSounds().Handle(0);
  SoundHandle* beaconSound = w.audio->GetPositionalSounds().Handle(1);
  struct Case {
    const char* name;
    float carZ, beaconZ;
    bool carPlaying, beaconPlaying;
    float carDistance, beaconDistance;
  } cases[] = {
      {"both near", 10.0f, 40.0f, true, true, 10.0f, 40.0f},
      {"car moved away", 150.0f, 40.0f, false, true, 150.0f, 40.0f},
      {"beacon moved away, car back", 20.0f, 120.0f, true, false, 20.0f, 120.0f},
  };
  int ticks = 0;
  for (const Case& c : cases) {
    car->SetPosition(0.0f, 0.0f, c.carZ);
    // The beacon is no 3-D entity, so only asking it each tick can pick up this change.
    beacon->at = JVector(0.0f, 0.0f, c.beaconZ);
    w.audio->PlaceSounds(eye, target);
    ++ticks;
    EXPECT_FLOAT_EQ(w.audio->GetPositionalSounds().Distance(0), c.carDistance) << c.name;
    EXPECT_FLOAT_EQ(w.audio->GetPositionalSounds().Distance(1), c.beaconDistance) << c.name;
    // The slot's stored z tracking the beacon shows its position is copied in afresh each tick.
    EXPECT_FLOAT_EQ(w.audio->GetPositionalSounds().Position(1)[2], c.beaconZ) << c.name;
    EXPECT_EQ(w.sound.state[carSound].playing, c.carPlaying) << c.name;
    EXPECT_EQ(w.sound.state[beaconSound].playing, c.beaconPlaying) << c.name;
  }
  // The playing states are asked once a tick for all the sounds.
  EXPECT_EQ(w.sound.stateBatches, ticks);
  // A sound in range that ended by itself is started again by the next
  // tick, and one still playing is not.
  const int carPlays = w.sound.state[carSound].plays;
  // Marks the car's sound as finished without the manager's knowledge, as if it had run out.
  w.sound.state[carSound].playing = false;
  w.audio->PlaceSounds(eye, target);
  EXPECT_TRUE(w.sound.state[carSound].playing);
  EXPECT_EQ(w.sound.state[carSound].plays, carPlays + 1);
  w.audio->PlaceSounds(eye, target);
  EXPECT_EQ(w.sound.state[carSound].plays, carPlays + 1);
  w.audio->RemoveObjectSounds(car);
  w.audio->RemoveObjectSounds(beacon);
  delete car;
  delete beacon;
}

// The test's buildings are identities only: nothing reads through them.
// The locator answers where each stands now.
char g_buildingIds[2];
float g_buildingAt[2][3];
BOInstance* BuildingId(int k) { return reinterpret_cast<BOInstance*>(&g_buildingIds[k]); }
// Answers false for any pointer that is not one of the two test buildings.
bool LocateBuilding(BOInstance* building, float at[3]) {
  for (int k = 0; k < 2; ++k) {
    if (building != BuildingId(k)) continue;
    for (int c = 0; c < 3; ++c) at[c] = g_buildingAt[k][c];
    return true;
  }
  return false;
}

// What the service holds for one sound after a listener tick, worked out
// afresh from its position with nothing kept between ticks.
struct Placement {
  float distance;
  bool playing;
  float volume;  // when playing
  int32_t pan;   // when playing
};

Placement PlaceFromScratch(const float p[3], const float eye[3], const float target[3], float soundVolume) {
  auto length = [](const float a[3], const float b[3]) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  };
  // An ear: eye + unit(forward x (0, up, 0)).
  auto ear = [&](float up, float out[3]) {
    const float f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    // forward x (0, up, 0): with forward (0, 0, 10) and up -1 this is (10, 0, 0), so ear A lies at
    // +x.
    const float c[3] = {f[1] * 0.0f - f[2] * up, f[2] * 0.0f - f[0] * 0.0f, f[0] * up - f[1] * 0.0f};
    const float n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int k = 0; k < 3; ++k) out[k] = eye[k] + c[k] / n;
  };
  float earA[3], earB[3];
  ear(-1.0f, earA);
  ear(1.0f, earB);
  Placement out{length(p, eye), false, 0.0f, 0};
  // Strictly beyond 100 is out of hearing; exactly 100 plays at volume 0.
  if (out.distance > 100.0f) return out;
  out.playing = true;
  out.volume = (100.0f - out.distance) * soundVolume * 0.01f;
  const float dA = length(p, earA);
  const float dB = length(p, earB);
  // Within 30 units the pan shrinks in proportion to distance, so a sound 15 away pans half as
  // far.
  const float near = out.distance <= 30.0f ? out.distance / 30.0f : 1.0f;
  // Equal ear distances give 0, and the result is clamped to the service's range of -10000 to
  // 10000.
  out.pan = dA == dB ? 0 : std::clamp(static_cast<int32_t>((dA - dB) * 0.5f * 10000.0f * near), -10000, 10000);
  return out;
}

TEST(AudioManager, ListenerTickOverAddsMovesStopsAndRemovals) {
  AudioWorld w;
  cEntity_AudioManager::SetBuildingLocator(&LocateBuilding);
  // The listener sits above and off the axis, so the ears are not along x and every expected value
  // needs the general formula.
  const float eye[3] = {5.0f, 12.0f, -20.0f};
  const float target[3] = {0.0f, 0.0f, 40.0f};
  std::unique_ptr<cEntity_Base3D> cars[3];
  for (auto& car : cars) car = std::make_unique<cEntity_Base3D>(w.table.entityManager);
  Beacon beacon(w.table.entityManager);

  // The sounds the manager should have, in the order it should have them.
  struct Live {
    const void* owner;
    int building;  // -1: a moving object
    bool loop;     // the sound's, kept when its owner is given a new one
    // These differ when a sound is replaced: the handle plays with the new call's flag while the
    // slot keeps the old one, until a tick restarts it.
    bool playedLoop;  // what its handle was last played with
    std::string file;
    float fixedAt[3];  // a building's position when its sound was made
  };
  // Kept in the manager's slot order, so an owner's index here is its slot index.
  std::vector<Live> live;
  // Handles the manager let go of, with what had been done to them then.
  struct Dropped {
    SoundHandle* handle;
    bool removed;  // else replaced by a new sound of the same owner
    RecordingSound::State then;
  };
  std::vector<Dropped> dropped;
  float soundVolume = 1.0f;

  enum class Do { AddCar, AddBeacon, AddBuilding, MoveCar, MoveBeacon, EndsByItself, StopAll, Remove, SoundVolume };
  struct Step {
    const char* name;
    Do what;
    int who;  // a car or a building
    float x, z;
    bool loop;
    const char* file;
  } steps[] = {
      {"car 0 added near", Do::AddCar, 0, 0.0f, 20.0f, true, "car0.wav"},
      {"car 1 added out of hearing", Do::AddCar, 1, 0.0f, 150.0f, true, "car1.wav"},
      {"beacon added to the left", Do::AddBeacon, 0, -40.0f, 10.0f, false, "beep.wav"},
      {"building 0 added", Do::AddBuilding, 0, 30.0f, 30.0f, true, "hum.wav"},
      {"car 1 drives into hearing", Do::MoveCar, 1, 10.0f, 60.0f, false, nullptr},
      {"car 0 drives out of hearing", Do::MoveCar, 0, 0.0f, 130.0f, false, nullptr},
      {"car 2 added", Do::AddCar, 2, -5.0f, -15.0f, false, "car2.wav"},
      {"car 1 removed from the middle", Do::Remove, 1, 0.0f, 0.0f, false, nullptr},
      {"car 2's sound ends by itself", Do::EndsByItself, 2, 0.0f, 0.0f, false, nullptr},
      {"car 0 comes back close", Do::MoveCar, 0, 20.0f, -10.0f, false, nullptr},
      {"every sound stopped", Do::StopAll, 0, 0.0f, 0.0f, false, nullptr},
      {"car 2 given a new sound", Do::AddCar, 2, -5.0f, -15.0f, true, "horn.wav"},
      {"sound volume halved", Do::SoundVolume, 0, 0.5f, 0.0f, false, nullptr},
      {"beacon moves beside the listener", Do::MoveBeacon, 0, 6.0f, -18.0f, false, nullptr},
      {"building 1 added out of hearing", Do::AddBuilding, 1, 200.0f, 0.0f, true, "fan.wav"},
      {"building 0 given a new sound where it now stands", Do::AddBuilding, 0, 35.0f, 25.0f, false, "hum2.wav"},
      {"building 0 removed", Do::Remove, -1, 0.0f, 0.0f, false, nullptr},
      {"car 0 removed", Do::Remove, 0, 0.0f, 0.0f, false, nullptr},
      {"car 1 added again, last", Do::AddCar, 1, -3.0f, 40.0f, true, "car1.wav"},
      {"car 2 drives past ear B", Do::MoveCar, 2, -70.0f, -20.0f, false, nullptr},
  };
  auto find = [&](const void* owner) {
    return std::find_if(live.begin(), live.end(), [&](const Live& l) { return l.owner == owner; });
  };
  // The manager's handle of a sound it still has.
  auto handleOf = [&](const void* owner) {
    const auto it = find(owner);
    return w.audio->GetPositionalSounds().Handle(static_cast<size_t>(it - live.begin()));
  };
  std::vector<Dropped> letGo;
  auto addObject = [&](const Step& step, cEntity_Base* object) {
    const auto it = find(object);
    if (it == live.end()) {
      // A new owner takes the last slot.
      live.push_back({object, -1, step.loop, step.loop, step.file, {}});
    } else {
      // The new sound takes the old one's place and keeps its loop flag.
      letGo.push_back({handleOf(object), false, {}});
      it->file = step.file;
      it->playedLoop = step.loop;
    }
    w.audio->AddObjectSound(object, step.file, step.loop ? 1.0f : 0.0f, 0.0f);
  };
  for (const Step& step : steps) {
    letGo.clear();
    switch (step.what) {
      case Do::AddCar:
        cars[step.who]->SetPosition(step.x, 0.0f, step.z);
        addObject(step, cars[step.who].get());
        break;
      case Do::AddBeacon:
        beacon.at = JVector(step.x, 0.0f, step.z);
        addObject(step, &beacon);
        break;
      case Do::AddBuilding: {
        // Buildings stand 2 units up; the locator reports this position when the sound is added.
        float* at = g_buildingAt[step.who];
        at[0] = step.x;
        at[1] = 2.0f;
        at[2] = step.z;
        const auto it = find(BuildingId(step.who));
        if (it == live.end()) {
          live.push_back({BuildingId(step.who), step.who, step.loop, step.loop, step.file, {at[0], at[1], at[2]}});
        } else {
          letGo.push_back({handleOf(BuildingId(step.who)), false, {}});
          it->file = step.file;
          it->playedLoop = step.loop;
          // The replacement sound is expected at where the building now stands, not where its
          // first sound was made.
          std::copy_n(at, 3, it->fixedAt);
        }
        w.audio->AddBuildingSound(BuildingId(step.who), step.file, step.loop ? 1.0f : 0.0f, 0.0f);
        break;
      }
      case Do::MoveCar:
        cars[step.who]->SetPosition(step.x, 0.0f, step.z);
        break;
      case Do::MoveBeacon:
        beacon.at = JVector(step.x, 0.0f, step.z);
        break;
      case Do::EndsByItself:
        w.sound.state[handleOf(cars[step.who].get())].playing = false;
        break;
      case Do::StopAll:
        for (auto& [h, state] : w.sound.state) state.playing = false;
        break;
      case Do::Remove: {
        // A negative index stands for building 0.
        const void* owner = step.who < 0 ? static_cast<const void*>(BuildingId(0)) : cars[step.who].get();
        letGo.push_back({handleOf(owner), true, {}});
        live.erase(find(owner));
        if (step.who < 0) {
          w.audio->RemoveBuildingSounds(BuildingId(0));
        } else {
          w.audio->RemoveObjectSounds(cars[step.who].get());
        }
        break;
      }
      case Do::SoundVolume:
        soundVolume = step.x;
        w.audio->SetSoundVolume(step.x);
        break;
    }
    // What a let-go handle holds once its owner's call is done stays so.
    for (Dropped& d : letGo) {
      // Snapshotted right after the owner's call, so any later change must come from the tick.
      d.then = w.sound.state[d.handle];
      dropped.push_back(d);
    }
    std::vector<bool> wasPlaying;
    // Taken before the tick to tell which sounds the tick itself restarts; the bound keeps reading
    // inside both lists.
    for (size_t i = 0; i < live.size() && i < w.audio->GetPositionalSounds().Count(); ++i)
      wasPlaying.push_back(w.sound.state[w.audio->GetPositionalSounds().Handle(i)].playing);
    w.audio->PlaceSounds(eye, target);

    const PositionalSounds& sounds = w.audio->GetPositionalSounds();
    ASSERT_EQ(sounds.Count(), live.size()) << step.name;
    for (size_t i = 0; i < live.size(); ++i) {
      Live& l = live[i];
      SoundHandle* h = sounds.Handle(i);
      ASSERT_NE(h, nullptr) << step.name;
      const std::string& name = w.sound.names[h];
      // Only the end of the recorded name is compared, so a name carrying more in front of the
      // file still matches.
      EXPECT_TRUE(name.size() >= l.file.size() && name.compare(name.size() - l.file.size(), l.file.size(), l.file) == 0)
          << step.name << ": sound " << i << " is " << name << ", not " << l.file;
      float p[3];
      if (l.building >= 0) {
        // A building sound stays where it was made even if the building has since moved.
        std::copy_n(l.fixedAt, 3, p);
      } else {
        EXPECT_EQ(w.sound.sources[h], l.owner) << step.name << ": sound " << i;
        const JVector at = static_cast<cEntity_Base*>(const_cast<void*>(l.owner))->GetPosition();
        p[0] = at.x;
        p[1] = at.y;
        p[2] = at.z;
      }
      const Placement want = PlaceFromScratch(p, eye, target, soundVolume);
      for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(sounds.Position(i)[c], p[c]) << step.name << ": sound " << i;
      EXPECT_FLOAT_EQ(sounds.Distance(i), want.distance) << step.name << ": sound " << i;
      const RecordingSound::State& got = w.sound.state[h];
      EXPECT_EQ(got.playing, want.playing) << step.name << ": sound " << i;
      EXPECT_FALSE(got.released) << step.name << ": sound " << i;
      if (!want.playing) continue;
      // A sound the tick started again plays with its own loop flag.
      if (!wasPlaying[i]) l.playedLoop = l.loop;
      EXPECT_EQ(got.loop, l.playedLoop) << step.name << ": sound " << i;
      EXPECT_NEAR(got.volume, want.volume, 1e-5f) << step.name << ": sound " << i;
      EXPECT_NEAR(got.pan, want.pan, 1) << step.name << ": sound " << i;
    }
    // A let-go sound is stopped, released when removed (only stopped when
    // replaced), and the tick leaves it alone.
    for (const Dropped& d : dropped) {
      const RecordingSound::State& now = w.sound.state[d.handle];
      const std::string& name = w.sound.names[d.handle];
      EXPECT_FALSE(now.playing) << step.name << ": " << name;
      EXPECT_EQ(now.released, d.removed) << step.name << ": " << name;
      EXPECT_EQ(now.plays, d.then.plays) << step.name << ": " << name;
      EXPECT_EQ(now.volumeSets, d.then.volumeSets) << step.name << ": " << name;
      EXPECT_EQ(now.panSets, d.then.panSets) << step.name << ": " << name;
    }
  }
  // Car 1, building 0 and car 0 removed, and car 2 and building 0 replaced: five handles in all.
  EXPECT_EQ(dropped.size(), 5u);
  w.audio->RemoveObjectSounds(cars[1].get());
  w.audio->RemoveObjectSounds(cars[2].get());
  w.audio->RemoveObjectSounds(&beacon);
  w.audio->RemoveBuildingSounds(BuildingId(1));
  EXPECT_TRUE(w.audio->GetPositionalSounds().Empty());
  // The locator is static, so it is cleared so that it does not outlive this test's buildings.
  cEntity_AudioManager::SetBuildingLocator(nullptr);
}

TEST(AudioManager, PlayingStatesOfAListAskEachSound) {
  // The service's default answer for a list: each handle's IsPlaying, 0 for
  // a null handle.
  RecordingSound sound;
  SoundHandle* a = sound.CreateSound("a.wav");
  SoundHandle* b = sound.CreateSound("b.wav");
  sound.PlaySound(b, false);
  SoundHandle* list[3] = {a, nullptr, b};
  // Starting from 7 shows that every entry is overwritten, the null handle's included.
  uint8_t playing[3] = {7, 7, 7};
  // Calls the base version directly, so the recorder's override and its batch count are bypassed.
  sound.SoundMgr::GetPlayingStates(list, 3, playing);
  EXPECT_EQ(playing[0], 0);
  EXPECT_EQ(playing[1], 0);
  EXPECT_EQ(playing[2], 1);
}

TEST(AudioManager, NoListenerNoSoundServiceNothingHappens) {
  AudioWorld w;
  // No main camera: the tick places nothing.
  auto* object = new cEntity_Base3D(w.table.entityManager);
  w.audio->AddObjectSound(object, "car.wav", 0.0f, 0.0f);
  SoundHandle* h = w.audio->GetPositionalSounds().Handle(0);
  w.sound.state[h].volume = 0.33f;
  TimeEvent event;
  event.accumulated = 0.1f;
  w.audio->OnTimeEvent(&event);
  // With no main camera the tick sets no volume, so the hand-set 0.33 survives.
  EXPECT_FLOAT_EQ(w.sound.state[h].volume, 0.33f);
  w.audio->RemoveObjectSounds(object);
  delete object;

  w.table.SetSound(nullptr);
  // With no sound service, playing a sound returns null and music leaves no handle.
  EXPECT_EQ(w.audio->PlaySound("x.wav", true, 0), nullptr);
  w.audio->PlayMusic("m.ogg");
  EXPECT_EQ(w.audio->GetMusic(), nullptr);
}

}  // namespace
}  // namespace scenetest
