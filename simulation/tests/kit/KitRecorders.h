/*
 * Each recorder overrides the hooks of the interface it replaces and, instead of acting, appends
 * one text entry per call to its `calls` list or stores the arguments, keeping the latest value
 * per widget, scene or box in maps so tests can also read the current state. RecordingWidgets
 * swaps itself in as the global widgets for its lifetime and puts the previous ones back on
 * destruction. RecordingPDA maps its own ids back to stored messages. RecordingAudio owns every
 * handle it returns.
 */
#pragma once
// Recorders of what the simulation asks of its neighbours: widgets, the PDA,
// audio, particles and the camera. Each keeps the calls in order as text so
// a test compares one list.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/StringHolder.h"
#include "engine/services/SoundMgr.h"
#include "game/GameCamera.h"
#include "scene/AudioManager.h"
#include "scene/ParticleFactoryManager.h"
#include "screens/GameScreensByName.h"
#include "simulation/ActionPDA.h"
#include "simulation/PdaArchive.h"
#include "simulation/SimulationWidgets.h"

namespace simkit {

// Installed as the simulation's widgets while it lives, with the screens'
// names over it (`byName`), so that what the simulation shows is recorded
// by the widget that shows it.
class RecordingWidgets : public SimulationWidgets {
 public:
  // `previous_` is captured in the initializer, before `SetSimulationWidgets(this)`, so the
  // destructor can restore it; nested recorders must therefore be destroyed in reverse order of
  // creation.
  RecordingWidgets() : previous_(GetSimulationWidgets()) {
    SetSimulationWidgets(this);
    byName.Install();
  }
  ~RecordingWidgets() override {
    // Undoes the constructor in reverse order: the name table first, then the global widgets.
    byName.Uninstall();
    SetSimulationWidgets(previous_);
  }

  void BindText(const std::string& widget, StringHolder* holder) override {
    bound[widget] = holder;
    calls.push_back("bind " + widget);
  }
  void SetSliderValue(const std::string& widget, int32_t value) override {
    sliders[widget] = value;
    calls.push_back("slider " + widget + " " + std::to_string(value));
  }
  void ShowScene(const std::string& scene, bool visible) override {
    visibleScenes[scene] = visible;
    // For example, `ShowScene("pause", false)` records "hide pause" and sets
    // `visibleScenes["pause"]` to false.
    calls.push_back((visible ? "show " : "hide ") + scene);
  }
  void SetMultiLineText(const std::string& scene, const std::string& box, const std::string& text) override {
    // Keyed by scene and box joined with a slash, e.g. "menu" and "help" give "menu/help"; the
    // call entry omits the text itself.
    texts[scene + "/" + box] = text;
    calls.push_back("text " + scene + "/" + box);
  }
  void SetLabelText(const std::string& widget, const std::string& text, C3DFont* font) override {
    labels[widget] = text;
    // A null font leaves any font recorded earlier for that widget in place.
    if (font) labelFonts[widget] = font;
    calls.push_back("label " + widget + " " + text);
  }
  void SetWidgetImage(const std::string& widget, C3DImage* image) override {
    images[widget] = image;
    calls.push_back("image " + widget);
  }
  // The current text a bound label shows ("" when unbound).
  std::string Label(const std::string& widget) const {
    auto it = bound.find(widget);
    // Reads through the bound holder at call time, so it shows later changes the simulation makes
    // to the held string; an unbound widget, a null holder or a null text all give "".
    return it != bound.end() && it->second && it->second->text ? *it->second->text : std::string();
  }

  std::map<std::string, StringHolder*> bound;
  std::map<std::string, int32_t> sliders;
  std::map<std::string, bool> visibleScenes;
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> labels;
  std::map<std::string, C3DFont*> labelFonts;
  std::map<std::string, C3DImage*> images;
  std::vector<std::string> calls;
  // Finds scenes in the table's GUI, when the world has one (SetTable).
  screens::GameScreensByName byName;

 private:
  SimulationWidgets* previous_;
};

// Stored messages take ids from 1000 (the player's own); smaller ids are the
// PDA's standard messages, posted as empty ones here.
class RecordingPDA : public ActionPDA, public PdaArchive {
 public:
  static constexpr uint32_t kFirstId = 1000;
  struct Message {
    std::string subject;
    std::string body;
  };
  CoreStatus Execute(cEntity_Base*, uintptr_t, const std::string&) override { return 0; }
  uint32_t AddMessage(const std::string& subject, const std::string& body) override {
    stored.push_back({subject, body});
    // The id is 1000 plus the message's index, so the first stored message gets 1000 and the third
    // gets 1002.
    return kFirstId + static_cast<uint32_t>(stored.size() - 1);
  }
  void PostMessage(uint32_t id) override {
    // An id outside the stored range, including the standard ids below 1000, posts an empty
    // Message; the entry's second field is always 0.
    posted.push_back(Find(id));
    entries.push_back({id, 0});
  }

  std::vector<Entry> PostedEntries() override { return entries; }
  bool GetMessage(uint32_t id, std::string* subject, std::string* body) override {
    // `id >= kFirstId` is tested first, so the unsigned subtraction cannot wrap; on false,
    // `subject` and `body` are left untouched.
    if (id < kFirstId || id - kFirstId >= stored.size()) return false;
    *subject = stored[id - kFirstId].subject;
    *body = stored[id - kFirstId].body;
    return true;
  }
  uint32_t StoreMessage(const std::string& subject, const std::string& body) override {
    return AddMessage(subject, body);
  }
  void RestorePosted(const std::vector<Entry>& list) override {
    // Replaces the entries and rebuilds `posted` from them, keeping the two lists parallel.
    entries = list;
    posted.clear();
    for (const Entry& e : list) posted.push_back(Find(e.id));
  }

  std::vector<Message> stored;
  std::vector<Message> posted;
  std::vector<Entry> entries;  // parallel to posted

 private:
  Message Find(uint32_t id) const {
    return id >= kFirstId && id - kFirstId < stored.size() ? stored[id - kFirstId] : Message{};
  }
};

class RecordingSoundHandle : public SoundHandle {};

class RecordingAudio : public cEntity_AudioManager {
 public:
  using cEntity_AudioManager::cEntity_AudioManager;
  SoundHandle* PlaySound(const std::string& fileName, bool loop, uint8_t flag) override {
    calls.push_back("play " + fileName + (loop ? " loop " : " once ") + std::to_string(flag));
    // The recorder owns each handle; returned pointers stay valid for its lifetime, and StopSound
    // frees nothing.
    handles.push_back(std::make_unique<RecordingSoundHandle>());
    return handles.back().get();
  }
  void StopSound(SoundHandle*) override { calls.push_back("stop"); }
  void AddObjectSound(cEntity_Base*, const std::string& fileName, float, float) override {
    calls.push_back("object " + fileName);
  }
  void RemoveObjectSounds(cEntity_Base*) override { calls.push_back("remove object"); }
  void AddBuildingSound(BOInstance*, const std::string& name, float, float) override {
    calls.push_back("building " + name);
  }
  void RemoveBuildingSounds(BOInstance*) override { calls.push_back("remove building"); }

  std::vector<std::string> calls;
  std::vector<std::unique_ptr<RecordingSoundHandle>> handles;
};

class RecordingParticles : public cEntity_ParticleFactoryManager {
 public:
  struct Effect {
    int32_t kind;
    JVector position;
    JVector direction;
  };
  using cEntity_ParticleFactoryManager::cEntity_ParticleFactoryManager;
  int32_t StartEffect(int32_t kind, const JVector& position, const JVector& direction) override {
    effects.push_back({kind, position, direction});
    // Returns the count after the push, so the first effect gets 1: its index plus one.
    return static_cast<int32_t>(effects.size());
  }
  void StartSandstorm() override { ++sandstorms; }
  void ReleaseEffect(int32_t) override {}
  void SetEmitterParam1(int32_t, float) override {}
  void SetEmitterParam2(int32_t, float) override {}

  std::vector<Effect> effects;
  int sandstorms = 0;
};

class RecordingCamera : public cEntity_GameCamera {
 public:
  using cEntity_GameCamera::cEntity_GameCamera;
  void SetFocusXZ(float, float) override {}
  void SetZoom(float) override {}
  // Only shakes are recorded; focus and zoom calls are dropped.
  void StartShake(int32_t strength, float duration) override { shakes.emplace_back(strength, duration); }
  std::vector<std::pair<int32_t, float>> shakes;
};

}  // namespace simkit
