#pragma once
// A stored picture (a DXT1 DDS, as a save's preview is kept) decoded to
// A8R8G8B8 words, top row first, and the two figures the preview tests
// read from a picture: its mean colour and how many colours it has.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/graphics/DdsFile.h"
#include "platform/graphics/Dxt1.h"
#include "platform/graphics/GfxConstants.h"

namespace platform::testing {

// False for anything but a well-formed DXT1 DDS.
inline bool DecodeDxt1Dds(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height,
                          std::vector<uint32_t>* pixels) {
  gfx::DdsImage image;
  if (!gfx::ReadDds(data, size, &image) || image.format != gfx::D3DFMT_DXT1 || image.levels.empty()) return false;
  const uint32_t w = image.width, h = image.height;
  const uint32_t blocksWide = (w + 3) / 4, blocksHigh = (h + 3) / 4;
  const std::vector<uint8_t>& level = image.levels.front();
  if (level.size() < size_t(blocksWide) * blocksHigh * 8) return false;
  pixels->assign(size_t(w) * h, 0);
  for (uint32_t by = 0; by < blocksHigh; ++by) {
    for (uint32_t bx = 0; bx < blocksWide; ++bx) {
      uint32_t block[16];
      gfx::DecodeDxt1Block(&level[(size_t(by) * blocksWide + bx) * 8], block);
      for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        if (x < w && y < h) (*pixels)[size_t(y) * w + x] = block[i];
      }
    }
  }
  *width = w;
  *height = h;
  return true;
}

// The channels' means, packed as 0x00RRGGBB.
inline uint32_t MeanColour(const std::vector<uint32_t>& pixels) {
  if (pixels.empty()) return 0;
  uint64_t sum[3] = {};
  for (uint32_t p : pixels)
    for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 255;
  uint32_t mean = 0;
  for (int c = 0; c < 3; ++c) mean |= uint32_t((sum[c] + pixels.size() / 2) / pixels.size()) << (16 - 8 * c);
  return mean;
}

inline size_t DistinctColours(const std::vector<uint32_t>& pixels) {
  std::set<uint32_t> seen;
  for (uint32_t p : pixels) seen.insert(p & 0xFFFFFF);
  return seen.size();
}

// The largest difference of one channel between two colours.
inline int ChannelDiff(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int s = 0; s < 24; s += 8) {
    const int d = int((a >> s) & 255) - int((b >> s) & 255);
    worst = d < 0 ? (-d > worst ? -d : worst) : (d > worst ? d : worst);
  }
  return worst;
}

}  // namespace platform::testing
