#pragma once
// Reads a screenshot the window layer saved (a 24-bit BMP of a known size,
// rows bottom-up or top-down) back as A8R8G8B8 words, top row first, for
// the pixel probes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::testing {

inline bool ReadScreenshotBmp(const std::string& path, int width, int height, std::vector<uint32_t>* pixels) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bmp{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bmp.size() != 54u + size_t(width) * 3 * height) return false;
  int32_t stored = 0;
  std::memcpy(&stored, &bmp[22], 4);
  pixels->assign(size_t(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const int row = stored > 0 ? height - 1 - y : y;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &bmp[54 + (size_t(row) * width + x) * 3];
      (*pixels)[size_t(y) * width + x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  }
  return true;
}

// A colour as the mean of pixels' channels, 0-255 each.
struct ShotColour {
  float r = 0, g = 0, b = 0;
  float Sum() const { return r + g + b; }
};

// The mean colour of the square of side 2 r + 1 around (x, y) of a picture
// `width` pixels wide, clipped to the picture; black when nothing is left.
inline ShotColour MeanAround(const std::vector<uint32_t>& pixels, int width, int height, int x, int y, int r) {
  ShotColour c;
  int n = 0;
  if (pixels.size() != size_t(width) * size_t(height)) return c;
  for (int j = std::max(0, y - r); j <= std::min(height - 1, y + r); ++j)
    for (int i = std::max(0, x - r); i <= std::min(width - 1, x + r); ++i, ++n) {
      const uint32_t p = pixels[size_t(j) * size_t(width) + size_t(i)];
      c.r += float((p >> 16) & 255), c.g += float((p >> 8) & 255), c.b += float(p & 255);
    }
  return n ? ShotColour{c.r / float(n), c.g / float(n), c.b / float(n)} : c;
}

// A saved screenshot of a known size, read back for the pixel probes.
class Screenshot {
 public:
  Screenshot(int width, int height) : width_(width), height_(height) {}
  bool Load(const std::string& path) { return ReadScreenshotBmp(path, width_, height_, &pixels_); }
  // The mean colour of the square of side 2 r + 1 around (x, y).
  ShotColour Mean(int x, int y, int r) const { return MeanAround(pixels_, width_, height_, x, y, r); }
  // A8R8G8B8 words, top row first.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace platform::testing
