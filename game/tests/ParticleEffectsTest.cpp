// The particle-effect manager in the game: the factories the game manager
// loads from the real table, the weather's wind, and the tornado's damage
// through the game's scene host.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/entity/EntityManager.h"
#include "engine/frame/ParticleEmitter.h"
#include "engine/frame/ParticleFactory.h"
#include "game/tests/GameTestWorld.h"
#include "scene/ParticleFactoryManager.h"

namespace gametest {
namespace {

// Loads the world with every fake, so the particle factories come from the data folder's real
// table.
TEST(ParticleEffects, StartMoveStopOnTheRealTable) {
  GameWorld w;
  ASSERT_EQ(w.Load(), status::Ok) << w.manager->GetLoadingFailure();
  cEntity_ParticleFactoryManager* effects = w.table.particleFactoryManager;
  ASSERT_NE(effects, nullptr);
  auto* weather = dynamic_cast<LWeather*>(w.table.weatherManager);
  ASSERT_NE(weather, nullptr);
  // Every emitter started below is expected to carry this wind as its force.
  effects->SetWind(&weather->wind);

  struct Case {
    const char* name;
    uint32_t (*start)(cEntity_ParticleFactoryManager*);
    uint16_t factory;
    bool weather;
  } cases[] = {
      {"snow", [](cEntity_ParticleFactoryManager* m) { return m->StartSnow(); }, 2, true},
      {"rain", [](cEntity_ParticleFactoryManager* m) { return m->StartRain(); }, 8, true},
      {"storm rain", [](cEntity_ParticleFactoryManager* m) { return m->StartStormRain(); }, 7, true},
      {"falling", [](cEntity_ParticleFactoryManager* m) { return m->StartFallingEffect(); }, 1, true},
      {"blizzard", [](cEntity_ParticleFactoryManager* m) { return m->StartBlizzard(); }, 10, true},
      {"sandstorm", [](cEntity_ParticleFactoryManager* m) { return m->StartSandstormEffect(); }, 4, false},
  };
  // Ids must be nonzero and strictly rising in start order.
  uint32_t lastId = 0;
  for (const Case& c : cases) {
    const uint32_t id = c.start(effects);
    ASSERT_NE(id, 0u) << c.name;
    EXPECT_GT(id, lastId) << c.name;
    lastId = id;
    cParticleEmitter* emitter = effects->GetEffectEmitter(id);
    ASSERT_NE(emitter, nullptr) << c.name;
    // Each case uses its own factory index, so that factory holds exactly one emitter after the
    // start.
    EXPECT_EQ(w.manager->GetParticleFactory(c.factory)->GetEmitterCount(), 1) << c.name;
    EXPECT_EQ(emitter->force, &weather->wind) << c.name;
    if (c.weather) {
      // Only the weather cases check this floor; the sandstorm's floor is left unchecked.
      EXPECT_FLOAT_EQ(emitter->floorHeight, -100000.0f) << c.name;
    }
  }
  const uint32_t fire = effects->StartBuildingEffect(JVector(5.0f, 0.0f, 5.0f), false);
  ASSERT_NE(fire, 0u);
  EXPECT_EQ(effects->MoveEffect(fire, JVector(6.0f, 0.0f, 6.0f)), status::Ok);
  EXPECT_FLOAT_EQ(effects->GetEffectEmitter(fire)->GetPosition().x, 6.0f);
  // The setter takes a signed id, hence the cast; the value shows up as the emitter's lifeScale.
  effects->SetEmitterParam1(static_cast<int32_t>(fire), 0.5f);
  EXPECT_FLOAT_EQ(effects->GetEffectEmitter(fire)->lifeScale, 0.5f);
  EXPECT_NE(effects->StartNamedEffect("smoke plume", JVector(0.0f, 0.0f, 0.0f)), 0u);
  // An unknown factory name gives 0, the same id a failed start gives.
  EXPECT_EQ(effects->StartNamedEffect("no such factory", JVector(0.0f, 0.0f, 0.0f)), 0u);

  EXPECT_EQ(effects->StopEffect(fire), status::Ok);
  // A stopped effect keeps its emitter, reachable by id, but marked suppressed.
  EXPECT_TRUE(effects->GetEffectEmitter(fire)->suppressed);
  // 999999 is far above any id handed out here, so stop, move and lookup all fail.
  EXPECT_EQ(effects->StopEffect(999999), status::Fail);
  EXPECT_EQ(effects->MoveEffect(999999, JVector(0.0f, 0.0f, 0.0f)), status::Fail);
  EXPECT_EQ(effects->GetEffectEmitter(999999), nullptr);

  // Weather effects follow the wind and the view each update.
  effects->UpdateEffects();
  // Id 1 is taken to be snow, the first effect started in this world; its drift is 0.3 times the
  // wind's x.
  cParticleEmitter* snow = effects->GetEffectEmitter(1);
  ASSERT_NE(snow, nullptr);
  EXPECT_FLOAT_EQ(snow->drift.x, weather->wind.x * 0.3f);

  // Switched off, every effect goes at the next update.
  const size_t running = effects->GetEffectCount();
  EXPECT_GT(running, 0u);
  effects->SetEnabled(false);
  effects->UpdateEffects();
  EXPECT_EQ(effects->GetEffectCount(), 0u);
}

// A demolition's smoke plume dies down by itself: nothing stops it, and a
// plume that never ended hung over the next building put on the spot.
TEST(ParticleEffects, ADemolitionsSmokeDiesDownByItself) {
  GameWorld w;
  ASSERT_EQ(w.Load(), status::Ok) << w.manager->GetLoadingFailure();
  cEntity_ParticleFactoryManager* effects = w.table.particleFactoryManager;
  ASSERT_NE(effects, nullptr);
  // The id comes back signed and is checked to be positive before it is cast for the lookup.
  const int32_t id = effects->StartEffect(kParticleEffect_Demolition, JVector(5.0f, 0.0f, 5.0f), JVector(0.0f, 1.0f, 0.0f));
  ASSERT_GT(id, 0);
  cParticleEmitter* smoke = effects->GetEffectEmitter(static_cast<uint32_t>(id));
  ASSERT_NE(smoke, nullptr);
  // At most 900 steps of 1/30 s, which is 30 s. The loop stops early once the emitter reports it
  // is finished.
  for (int frame = 0; frame < 30 * 30 && !smoke->IsFinished(); ++frame) smoke->Update(1.0f / 30.0f);
  EXPECT_TRUE(smoke->IsEmissionFinished()) << "still smoking after 30 s";
  EXPECT_TRUE(smoke->IsFinished()) << "its last puffs still up after 30 s";
}

TEST(ParticleEffects, TornadoEndsAtTheEdgeAndDamagesBuildings) {
  GameWorld w;
  ASSERT_EQ(w.Load(), status::Ok);
  cEntity_ParticleFactoryManager* effects = w.table.particleFactoryManager;
  // One update moves the tornado from x = 0 to 100, so each update uses a sixteenth of this wind.
  JVector gale(1600.0f, 0.0f, 0.0f);  // 100 units an update
  effects->SetWind(&gale);
  const uint32_t id = effects->StartTornado(JVector(0.0f, 0.0f, 0.0f));
  ASSERT_NE(id, 0u);
  effects->UpdateEffects();
  EXPECT_FLOAT_EQ(effects->GetEffectEmitter(id)->GetPosition().x, 100.0f);
  EXPECT_FALSE(effects->GetEffectEmitter(id)->suppressed);
  effects->UpdateEffects();
  // At the second update the tornado is expected to be suppressed.
  EXPECT_TRUE(effects->GetEffectEmitter(id)->suppressed);
  const auto& calls = Log().calls;
  // The log is shared and was reset by the world's constructor, so both recorded damage calls come
  // from these two updates.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "buildings tornado"), 2);
}

TEST(ParticleEffects, TooFewFactoriesStartNothing) {
  GameWorld w;
  // A table of two factories: indices 3 and up do not exist.
  w.dir.Write("Particles/factories.kvp", "factorytype One a\n}\nfactorytype Two b\n}\n");
  w.table.entityManager->SetResourcePath(w.dir.Root().string() + "/");
  ASSERT_EQ(w.Load(), status::Ok) << w.manager->GetLoadingFailure();
  // The file lists two factories, yet the manager reports three.
  ASSERT_EQ(w.manager->GetParticleFactoryCount(), 3);
  cEntity_ParticleFactoryManager* effects = w.table.particleFactoryManager;
  EXPECT_EQ(effects->StartBlizzard(), 0u);
  EXPECT_EQ(effects->StartRain(), 0u);
  EXPECT_EQ(effects->StartTornado(JVector(0.0f, 0.0f, 0.0f)), 0u);
  EXPECT_EQ(effects->GetEffectCount(), 0u);
  // Snow uses factory index 2, which still exists.
  EXPECT_NE(effects->StartSnow(), 0u);
  EXPECT_EQ(effects->GetEffectCount(), 1u);
  // Filled beforehand, so an empty result shows that Save cleared it.
  std::vector<uint8_t> saved = {1, 2, 3};
  EXPECT_TRUE(effects->Save(&saved));
  EXPECT_TRUE(saved.empty());
  EXPECT_FALSE(effects->Load(nullptr, 0));
}

}  // namespace
}  // namespace gametest
