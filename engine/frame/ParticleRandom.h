#pragma once
// The particles' own random numbers. Particles are a picture of the weather
// and the fires, not part of the game: their draws come from a stream of
// their own, so however many particles a frame emits or draws, the game's
// shared sequence (weather, offers, events) goes on as it would without them.
#include <cstdint>

int ParticleRand();                  // 0..32767, the runtime generator's range
float ParticleUniform(float lo, float hi);  // evenly in [lo, hi]
void ParticleSeed(uint32_t seed);    // the stream starts from seed 1
