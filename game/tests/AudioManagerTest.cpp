// The audio manager against a recording sound service: volumes from the
// settings, music and loop replacement, and the listener tick's distance,
// volume and pan for positional sounds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/entity/Entity3D.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/tests/SilentSoundMgr.h"
#include "game/tests/GameTestWorld.h"
#include "scene/AudioManager.h"

namespace gametest {
namespace {

// Remembers every handle it made and what was done to each.
class RecordingSound : public SilentSoundMgr {
 public:
  const char* GetName() override { return "RecordingSound"; }
  const char* GetDescription() override { return "records what the audio manager asks"; }
  // One record per handle, kept in `state`; operator[] creates it with these defaults on first
  // use. The counters let a test tell a repeated or skipped call apart from an unchanged value.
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
  // The handle is owned by `handles`, so its address stays valid after a release and until the
  // recorder is destroyed. Its name goes into `names` for CreateMusic's lookup.
  SoundHandle* Make(const std::string& name) {
    handles.push_back(std::make_unique<SoundHandle>());
    names[handles.back().get()] = name;
    return handles.back().get();
  }
  SoundHandle* CreateSound(const std::string& name) override { return Make(name); }
  // Only handles still in `musics` can match. After ReleaseMusic erases one, the same name yields
  // a new handle, which is how the music test sees "b.ogg" replace "a.ogg" with a different
  // pointer.
  SoundHandle* CreateMusic(const std::string& name) override {
    // The same music asked for again is the same handle.
    for (auto& [h, n] : names) {
      if (n == name && musics.count(h)) return h;
    }
    SoundHandle* h = Make(name);
    musics[h] = true;
    return h;
  }
  SoundHandle* CreateAttachedSound(const std::string& name, const void*, bool, bool) override { return Make(name); }
  // The requested point is copied into the handle with 0 as its fourth component.
  SoundHandle* CreateSoundAt(const std::string& name, JVector at, bool, bool) override {
    SoundHandle* h = Make(name);
    h->position = {at.x, at.y, at.z, 0.0f};
    return h;
  }
  // `plays` counts every call, so a tick that restarts a sound can be told from one that leaves it
  // playing.
  bool PlaySound(SoundHandle* h, bool loop) override {
    state[h].playing = true;
    state[h].loop = loop;
    ++state[h].plays;
    return true;
  }
  // Music always loops.
  bool PlayMusic(SoundHandle* h) override { return PlaySound(h, true); }
  bool StopSound(SoundHandle* h) override {
    state[h].playing = false;
    return true;
  }
  bool StopMusic(SoundHandle* h) override { return StopSound(h); }
  // Releasing only marks the record; the handle stays readable for later checks.
  bool ReleaseSound(SoundHandle* h) override {
    state[h].released = true;
    return true;
  }
  bool ReleaseMusic(SoundHandle* h) override {
    state[h].released = true;
    musics.erase(h);
    return true;
  }
  // An unknown handle gets a default record here and answers false.
  bool IsPlaying(SoundHandle* h) override { return state[h].playing; }
  // `stateBatches` counts calls, so a test can check that one batch query is made per tick.
  void GetPlayingStates(SoundHandle* const* list, size_t count, uint8_t* playing) override {
    ++stateBatches;
    SilentSoundMgr::GetPlayingStates(list, count, playing);
  }
  void SetVolume(SoundHandle* h, float v) override {
    state[h].volume = v;
    ++state[h].volumeSets;
  }
  // A null handle answers -1. Otherwise it returns the recorded volume, which is 1.0 until
  // SetVolume runs.
  float GetVolume(SoundHandle* h) override { return h ? state[h].volume : -1.0f; }
  void SetPan(SoundHandle* h, int32_t pan) override {
    state[h].pan = pan;
    ++state[h].panSets;
  }
  std::list<SoundHandle*>* GetSoundList() override { return &list; }

  std::vector<std::unique_ptr<SoundHandle>> handles;
  std::map<SoundHandle*, std::string> names;
  std::map<SoundHandle*, bool> musics;
  std::map<SoundHandle*, State> state;
  std::list<SoundHandle*> list;
  int stateBatches = 0;
};

// An object whose position is its own, not a 3-D entity's translation.
class Beacon : public cEntity_Base {
 public:
  // The position comes only from `at`, which tests set directly, so the manager must ask the
  // object for its position instead of reading a 3-D translation.
  explicit Beacon(cEntity_Manager* manager) : cEntity_Base(manager, kEntityType_Base) {}
  JVector GetPosition() override { return at; }
  JVector at;
};

struct AudioWorld : GameWorld {
  // The recorder is installed before the manager is built. The destructor drops the manager first,
  // so anything it does on destruction still reaches the recorder.
  AudioWorld() {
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

// The settings run from 0 to 255 and map linearly: 255 gives 1.0 and 51 gives 0.2. "-5" ends at 0,
// and a missing key falls back to 50/255.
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
      cKV9_ConfigManager empty;
      // `empty` dies at the end of this block, so the table must be pointed back at `w.config`
      // before then.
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
  // A different name releases the old music through ReleaseMusic.
  w.audio->PlayMusic("b.ogg");
  EXPECT_TRUE(w.sound.state[first].released);
  EXPECT_NE(w.audio->GetMusic(), first);
  // An empty name stops it.
  SoundHandle* second = w.audio->GetMusic();
  w.audio->PlayMusic("");
  EXPECT_EQ(w.audio->GetMusic(), nullptr);
  EXPECT_FALSE(w.sound.state[second].playing);

  // An empty name makes no sound.
  EXPECT_EQ(w.audio->PlaySound("", false, 0), nullptr);
  // The last argument 1 shows up as the handle's callerFlag. The sound does not loop.
  SoundHandle* once = w.audio->PlaySound("x.wav", false, 1);
  ASSERT_NE(once, nullptr);
  EXPECT_TRUE(once->callerFlag);
  EXPECT_FALSE(w.sound.state[once].loop);

  // The new loop starts at volume 0 as the fading-in sound. A second cross-fade turns it into the
  // fading-out one.
  w.audio->CrossFadeLoop("rain.wav", 0.8f, 2.0f);
  SoundHandle* rain = w.audio->GetFadingIn();
  ASSERT_NE(rain, nullptr);
  EXPECT_FLOAT_EQ(w.sound.state[rain].volume, 0.0f);
  w.audio->CrossFadeLoop("wind.wav", 0.5f, 1.0f);
  EXPECT_EQ(w.audio->GetFadingOut(), rain);
  // A mix m sets the outgoing loop to 1 - m and the incoming one to m, so 0.25 gives 0.75 and
  // 0.25.
  w.audio->SetCrossFadeMix(0.25f);
  EXPECT_FLOAT_EQ(w.sound.state[rain].volume, 0.75f);
  EXPECT_FLOAT_EQ(w.sound.state[w.audio->GetFadingIn()].volume, 0.25f);
  // At a full mix the outgoing loop is stopped.
  w.audio->SetCrossFadeMix(1.0f);
  EXPECT_FALSE(w.sound.state[rain].playing);
}

TEST(AudioManager, ListenerTickPlacesPositionalSounds) {
  AudioWorld w;
  // The listener at the origin looks along +z; ear A lies one unit along
  // +x, ear B one unit along -x.
  const float eye[3] = {0.0f, 0.0f, 0.0f};
  const float target[3] = {0.0f, 0.0f, 10.0f};
  auto* object = new cEntity_Base3D(w.table.entityManager);
  // The last argument is kept as the node's value, here 7.
  w.audio->AddObjectSound(object, "car.wav", 1.0f, 7.0f);
  ASSERT_EQ(w.audio->GetNodes().size(), 1u);
  SoundHandle* h = w.audio->GetNodes()[0].handle;
  EXPECT_EQ(w.audio->GetNodes()[0].value, 7u);

  // Volume falls linearly to 0 at 100 units: 50 away gives 0.5, 20 gives 0.8, and exactly 100
  // still plays at 0 while 100.5 stops. Beside ear B, 15 away gives pan 5000 and 60 away gives
  // 10000, and the side of ear A gives the negative pan.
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
    // Pan is an integer, so it is checked to within 2.
    EXPECT_NEAR(w.sound.state[h].pan, c.pan, 2) << c.name;
    EXPECT_TRUE(w.sound.state[h].loop) << c.name;
  }
  // A tick that changes nothing tells the sound service nothing new; a
  // change of the sound volume is passed on.
  const RecordingSound::State before = w.sound.state[h];
  w.audio->PlaceSounds(eye, target);
  EXPECT_EQ(w.sound.state[h].volumeSets, before.volumeSets);
  EXPECT_EQ(w.sound.state[h].panSets, before.panSets);
  // The sound volume scales the distance volume: 0.85 × 0.5 = 0.425. The pan has not changed, so
  // it is not sent again.
  w.audio->SetSoundVolume(0.5f);
  w.audio->PlaceSounds(eye, target);
  EXPECT_NEAR(w.sound.state[h].volume, 0.85f * 0.5f, 1e-4f);
  EXPECT_EQ(w.sound.state[h].panSets, before.panSets);
  // Removing the object's sounds releases their handles and empties the node list. The object is
  // deleted only afterwards, so no node points at freed memory.
  w.audio->RemoveObjectSounds(object);
  EXPECT_TRUE(w.audio->GetNodes().empty());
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
  ASSERT_EQ(w.audio->GetNodes().size(), 2u);
  SoundHandle* carSound = w.audio->GetNodes()[0].handle;
  SoundHandle* beaconSound = w.audio->GetNodes()[1].handle;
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
    // The beacon moves only through `at`.
    beacon->at = JVector(0.0f, 0.0f, c.beaconZ);
    w.audio->PlaceSounds(eye, target);
    ++ticks;
    // With the listener at the origin, each node's distance equals the object's z.
    EXPECT_FLOAT_EQ(w.audio->GetNodes()[0].distance, c.carDistance) << c.name;
    EXPECT_FLOAT_EQ(w.audio->GetNodes()[1].distance, c.beaconDistance) << c.name;
    EXPECT_FLOAT_EQ(w.audio->GetNodes()[1].position[2], c.beaconZ) << c.name;
    EXPECT_EQ(w.sound.state[carSound].playing, c.carPlaying) << c.name;
    EXPECT_EQ(w.sound.state[beaconSound].playing, c.beaconPlaying) << c.name;
  }
  // The playing states are asked once a tick for all the sounds.
  EXPECT_EQ(w.sound.stateBatches, ticks);
  // A sound in range that ended by itself is started again by the next
  // tick, and one still playing is not.
  const int carPlays = w.sound.state[carSound].plays;
  // Marking the car as stopped stands for a sound that ended by itself. The next tick starts it
  // again and adds one play, and the tick after that adds none.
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

TEST(AudioManager, PlayingStatesOfAListAskEachSound) {
  // The service's default answer for a list: each handle's IsPlaying, 0 for
  // a null handle.
  RecordingSound sound;
  SoundHandle* a = sound.CreateSound("a.wav");
  SoundHandle* b = sound.CreateSound("b.wav");
  sound.PlaySound(b, false);
  SoundHandle* list[3] = {a, nullptr, b};
  uint8_t playing[3] = {7, 7, 7};
  // The qualified call skips both overrides and reaches the service's default answer. The 7s show
  // that every entry gets written.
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
  SoundHandle* h = w.audio->GetNodes()[0].handle;
  // 0.33 is a marker; any write by the tick would change it.
  w.sound.state[h].volume = 0.33f;
  TimeEvent event;
  // A time event with some elapsed time, so the tick has a reason to run.
  event.accumulated = 0.1f;
  w.audio->OnTimeEvent(&event);
  EXPECT_FLOAT_EQ(w.sound.state[h].volume, 0.33f);
  w.audio->RemoveObjectSounds(object);
  delete object;

  // Without a sound service, PlaySound makes no handle and PlayMusic keeps no music.
  w.table.SetSound(nullptr);
  EXPECT_EQ(w.audio->PlaySound("x.wav", true, 0), nullptr);
  w.audio->PlayMusic("m.ogg");
  EXPECT_EQ(w.audio->GetMusic(), nullptr);
}

}  // namespace
}  // namespace gametest
