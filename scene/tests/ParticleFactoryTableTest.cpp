// The particle-factory table's reader on good and bad text, and its
// factories registered with the particle service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/ParticleService.h"
#include "scene/ParticleFactoryTable.h"
#include "scene/tests/SceneTestWorld.h"

namespace scenetest {
namespace {

// Each case runs the static Parse and checks the factory count, the skipped-statement count and
// the last factory's gravity. The expected gravity of 0 in the skipping cases is what an unset
// factory holds. An unclosed factory ("never closed") is dropped without being counted as skipped.
TEST(ParticleFactoryTable, ReadsStatementsAndSkipsWhatItCannotUse) {
  struct Case {
    const char* name;
    const char* text;
    size_t factories;
    uint32_t skipped;
    float gravity;  // of the last factory
  } cases[] = {
      {"one factory", "factorytype A x\n gravity 2 ;\n}\n", 1, 0, 2.0f},
      {"extra value ignored", "factorytype A x\n gravity 2 3 ;\n radius 1 2 ;\n}\n", 1, 0, 2.0f},
      {"missing value skipped", "factorytype A x\n gravity ;\n}\n", 1, 1, 0.0f},
      {"bad number skipped", "factorytype A x\n gravity two ;\n}\n", 1, 1, 0.0f},
      {"unknown keyword skipped", "factorytype A x\n sparkle 1 ;\n gravity 3 ;\n}\n", 1, 1, 3.0f},
      {"text outside a factory", "hello world ;\nfactorytype A x\n}\n", 1, 1, 0.0f},
      {"never closed", "factorytype A x\n gravity 1 ;\n", 0, 0, 0.0f},
      {"stray brace", "}\n", 0, 1, 0.0f},
      {"short factorytype", "factorytype A ;\n", 0, 1, 0.0f},
      {"empty", "", 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    std::vector<ParticleFactoryDef> factories;
    // The counter starts at 99, so a case that expects 0 passes only if Parse writes the counter
    // rather than leaving it alone.
    uint32_t skipped = 99;
    cParticleFactoryTable::Parse(c.text, &factories, &skipped);
    EXPECT_EQ(factories.size(), c.factories) << c.name;
    EXPECT_EQ(skipped, c.skipped) << c.name;
    if (!factories.empty()) {
      EXPECT_FLOAT_EQ(factories.back().params.gravity, c.gravity) << c.name;
    }
  }
}

// The first factory sets every keyword and is checked on one field per keyword group; the second,
// under the same name, checks the fallback codes. The same text is then loaded through Load into a
// particle service.
TEST(ParticleFactoryTable, EveryKeywordAndTheDefaults) {
  const char* text =
      "factorytype \"Default Rain\" w\n"
      " emitter_lifespan 1 2 ; particle_lifespan 3 4 ; number 5 6 ; pulse_count 7 ; sleep_time 0.5 ;\n"
      " cycle 0.1 0.2 ; radius 8 9 ; aperture 0.3 0.4 ; aperture_exclusion 0.05 0.06 ; scale_type xy ;\n"
      " scale_birth 1 1.5 ; scale_death 2 2.5 ; scale_birth_y 3 3.5 ; scale_death_y 4 4.5 ;\n"
      " rotation_birth 0 1 ; rotation_death 1 2 ; gravity -1 ; colors_birth 1 2 3 4 5 6 7 8 ;\n"
      " colors_death 9 10 11 12 13 14 15 16 ; speed 10 20 ; iteration_type random ;\n"
      " drift -1 -2 -3 1 2 3 ; max_particles 321 ; shader a.tga ; shader b.tga ; box 1 2 3 ;\n"
      " weather_type rain ;\n}\n"
      "factorytype \"Default Rain\" w\n scale_type square ; weather_type hail ; iteration_type cycle ;\n}\n";
  std::vector<ParticleFactoryDef> f;
  uint32_t skipped = 0;
  cParticleFactoryTable::Parse(text, &f, &skipped);
  // Asserted rather than expected, so that f[1] below is never read from a shorter vector.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(skipped, 0u);
  const ParticleFactoryParams& p = f[0].params;
  EXPECT_EQ(p.name, "Default Rain");
  EXPECT_FLOAT_EQ(p.emitterLifespan.max, 2.0f);
  EXPECT_EQ(p.number.min, 5);
  EXPECT_EQ(p.pulseCount, 7);
  EXPECT_FLOAT_EQ(p.sleepTime, 0.5f);
  EXPECT_FLOAT_EQ(p.apertureExclusion.max, 0.06f);
  // The codes are the ones the test pins down: scale_type xy gives 1, iteration_type random gives
  // 2 and weather_type rain gives 2.
  EXPECT_EQ(p.scaleType, 1);
  EXPECT_FLOAT_EQ(p.scaleDeathY.max, 4.5f);
  EXPECT_FLOAT_EQ(p.gravity, -1.0f);
  // The eight colour numbers fill min then max, so max[3] is the eighth value (8) and
  // colors_death's first value (9) lands in min[0].
  EXPECT_EQ(p.coloursBirth.max[3], 8);
  EXPECT_EQ(p.coloursDeath.min[0], 9);
  EXPECT_EQ(p.iterationType, 2);
  // drift's six numbers are the min x y z followed by the max x y z, so the max z is the sixth
  // value, 3.
  EXPECT_FLOAT_EQ(p.driftMax.z, 3.0f);
  EXPECT_EQ(p.maxParticles, 321);
  // A repeated shader statement appends to materialNames in order instead of replacing the earlier
  // name.
  EXPECT_EQ(f[0].materialNames, (std::vector<std::string>{"a.tga", "b.tga"}));
  EXPECT_FLOAT_EQ(p.box.y, 2.0f);
  EXPECT_EQ(p.weatherType, 2);
  // Unknown words give 0; an unset factory keeps 100 particles.
  EXPECT_EQ(f[1].params.scaleType, 0);
  EXPECT_EQ(f[1].params.weatherType, 0);
  // iteration_type cycle gives 1, while square and hail are unknown words and give 0.
  EXPECT_EQ(f[1].params.iterationType, 1);
  EXPECT_EQ(f[1].params.maxParticles, 100);

  // Registered after the default factory: the later of two "Default Rain"
  // factories is the default.
  SceneWorld w;
  w.dir.Write("t.kvp", text);
  cParticleFactoryTable table;
  FactoryTableResult result;
  cParticleService service(w.table.entityManager);
  ASSERT_EQ(table.Load(w.dir.Root().string() + "/", "t.kvp", &service, &w.renderer, &result), status::Ok);
  // The service's own default factory plus the two parsed ones makes 3, with the parsed factories
  // at indices 1 and 2. No snow factory was given, so defaultSnow stays -1.
  EXPECT_EQ(service.GetFactoryCount(), 3);
  EXPECT_EQ(result.defaultRain, 2);
  EXPECT_EQ(result.defaultSnow, -1);
  // A missing table leaves the default factory alone.
  cParticleService alone(w.table.entityManager);
  // A table file that does not exist still returns Ok and registers nothing.
  ASSERT_EQ(table.Load(w.dir.Root().string() + "/", "missing.kvp", &alone, &w.renderer, &result), status::Ok);
  EXPECT_EQ(alone.GetFactoryCount(), 1);
  // A null service makes Load fail.
  EXPECT_EQ(table.Load("", "t.kvp", nullptr, &w.renderer, &result), status::Fail);
}

}  // namespace
}  // namespace scenetest
