/*
 * Gives the particles their own random stream; ParticleUniform scales one integer draw by the
 * runtime maximum into [lo, hi].
 */
#include "engine/frame/ParticleRandom.h"

#include "platform/Random.h"

namespace {
platform::RandomStream g_particles;
}

int ParticleRand() { return g_particles.Next(); }

float ParticleUniform(float lo, float hi) {
  const float u = static_cast<float>(g_particles.Next()) / static_cast<float>(platform::kRandMax);
  return lo + (hi - lo) * u;
}

void ParticleSeed(uint32_t seed) { g_particles.Seed(seed); }
