#pragma once
// Colours the pixel probes compare a frame with: the mean colour of one of
// the run tree's pictures, and how far two colours' hues lie apart whatever
// the light.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/world/TerrainSurface.h"
#include "platform/tests/ScreenshotBmp.h"

namespace frontend {

inline platform::testing::ShotColour UnpackColour(uint32_t p) {
  return {float((p >> 16) & 255), float((p >> 8) & 255), float(p & 255)};
}

// How far apart two colours' hues are: the distance of their channel
// shares, so that a texture darkened by the light still matches.
inline float ShareDistance(platform::testing::ShotColour a, platform::testing::ShotColour b) {
  const float sa = std::max(a.Sum(), 1.0f), sb = std::max(b.Sum(), 1.0f);
  return std::max({std::fabs(a.r / sa - b.r / sb), std::fabs(a.g / sa - b.g / sb), std::fabs(a.b / sa - b.b / sb)});
}

// The mean colour of a picture file (TGA or JPEG) of the run tree.
inline platform::testing::ShotColour MeanOfImage(const std::string& path) {
  TerrainImage image;
  std::string why;
  EXPECT_TRUE(LoadTerrainImage(path, &image, &why)) << path << ": " << why;
  platform::testing::ShotColour c;
  for (uint32_t p : image.pixels) {
    const platform::testing::ShotColour q = UnpackColour(p);
    c.r += q.r, c.g += q.g, c.b += q.b;
  }
  const float n = float(std::max<size_t>(image.pixels.size(), 1));
  return {c.r / n, c.g / n, c.b / n};
}

}  // namespace frontend
