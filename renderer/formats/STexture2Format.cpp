/*
 * Converts the pixel planes of a texture's levels between their stored layout and
 * 8-bit-per-channel buffers, after checking the header and each level against the stream. Colour
 * is stored either as one palette index per byte or as a little-endian value of two to four bytes,
 * whose channels are found by shift, mask and bit width. Alpha, when the format has it, is a
 * separate plane with one value per pixel. Each accessor resolves its level through Level, which
 * reports and rejects indices out of range. The Get calls return the byte count needed when given
 * a null buffer and 0 after filling one, so a caller sizes its buffer with a first call.
 */
#include "renderer/formats/STexture2Format.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Widens a right-aligned value of `bits` bits to 8 by repeating its high bits
// into the low ones, so full scale maps to 255.
uint8_t Expand(uint32_t value, uint8_t bits) {
  // For 5 bits, 31 becomes 248, and one pass (8 / 5 = 1) adds 248 >> 5 = 7 to give 255; 16 becomes
  // 128 + 4 = 132. For 8 bits the single pass adds 0. For 1 bit, eight passes turn 128 into 255.
  uint32_t v = (value << (8 - bits)) & 0xFFu;
  uint32_t t = v;
  for (int i = 0; i < 8 / bits; ++i) {
    t >>= bits;
    v = (v + t) & 0xFFu;
  }
  return static_cast<uint8_t>(v);
}

// Little-endian: byte 0 is the lowest byte of the value.
uint32_t ReadPacked(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t{p[i]} << (8 * i);
  return v;
}

void WritePacked(uint8_t* p, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

STexture2Format::STexture2Format() {
  // Starts as a grey ramp: index i gives i in each of the first three bytes and 0 in the fourth.
  for (int i = 0; i < 256; ++i) {
    palette[i][0] = palette[i][1] = palette[i][2] = static_cast<uint8_t>(i);
    palette[i][3] = 0;
  }
}

bool STexture2Format::ValidateHeader(std::string* reason) const {
  auto fail = [reason](const char* why) {
    *reason = why;
    return false;
  };
  if (width < 0 || height < 0) return fail("format size out of range");
  if (bytesPerPixel < 1 || bytesPerPixel > 4) return fail("bytes per pixel not 1 to 4");
  if (bitsPerPixel < 0 || bitsPerPixel > 32) return fail("bits per pixel out of range");
  // Indexed formats keep one byte a pixel; packed ones two to four.
  if (IsIndexed() != (bytesPerPixel == 1)) return fail("bits and bytes per pixel disagree");
  if (m_iMIPDepth < 0) return fail("level count out of range");
  for (const STexture2Channel* c : {&red, &green, &blue, &alpha})
    if (c->bits > 8) return fail("channel wider than 8 bits");
  if (!IsIndexed()) {
    // Shifts are checked only for packed formats. A colour channel of 0 bits is refused because
    // Expand divides 8 by the channel's width.
    for (const STexture2Channel* c : {&red, &green, &blue}) {
      if (c->bits == 0) return fail("colour channel of 0 bits");
      if (c->shift >= 8 * bytesPerPixel) return fail("channel shift past the pixel");
    }
  }
  if (HasAlpha() && alpha.bits == 0) return fail("alpha channel of 0 bits");
  // Indices must run in order within 0 to 255, the palette's size.
  if (firstIndex < 0 || lastIndex > 255 || firstIndex > lastIndex) return fail("palette range out of order");
  return true;
}

bool STexture2Format::ValidateLevel(const STexture2Level& l, uint64_t streamSize, std::string* reason) const {
  auto fail = [reason](const char* why) {
    *reason = why;
    return false;
  };
  if (l.width < 0 || l.height < 0 || l.pitch < 0) return fail("level size out of range");
  // A level with any zero dimension counts as not loaded and passes without further checks.
  if (l.width == 0 || l.height == 0 || l.pitch == 0) return true;  // never loaded
  if (l.pitch < int32_t{l.width} * bytesPerPixel) return fail("level pitch shorter than a row");
  // Expanded pixels must stay addressable by the 32-bit sizes of GetRGBData.
  if (int64_t{l.width} * l.height > kMaxLevelPixels) return fail("level has too many pixels");
  // The colour plane takes pitch bytes per row and the alpha plane one byte per pixel; for
  // example, width 100, pitch 200 and height 50 give 10000 and 5000 bytes. An offset of 0 is not
  // checked against the stream.
  const uint64_t rgbBytes = uint64_t(uint16_t(l.pitch)) * uint16_t(l.height);
  const uint64_t alphaBytes = uint64_t(uint16_t(l.width)) * uint16_t(l.height);
  if (l.rgbOffset > 0 && uint64_t(l.rgbOffset) + rgbBytes > streamSize) return fail("colour plane past the end");
  if (HasAlpha() && l.alphaOffset > 0 && uint64_t(l.alphaOffset) + alphaBytes > streamSize)
    return fail("alpha plane past the end");
  return true;
}

STexture2Level* STexture2Format::Level(int16_t level) {
  if (level < 0) {
    Error("Layer Index < 0");
    return nullptr;
  }
  // The index is bounded both by the declared level count and by the level records actually held.
  if (level >= m_iMIPDepth || static_cast<size_t>(level) >= levels.size()) {
    Error("Layer Index >= m_iMIPDepth");
    return nullptr;
  }
  return levels[static_cast<size_t>(level)].get();
}

void STexture2Format::ReleaseData() {
  // Only the pixel planes are emptied. The level records and their sizes remain, so later Get and
  // Set calls report the empty buffer.
  for (auto& l : levels) {
    l->rgb = {};
    l->alpha = {};
  }
}

int32_t STexture2Format::GetRGBData(int16_t level, uint8_t* out, bool expand) {
  STexture2Level* l = Level(level);
  if (!l) return -1;
  // A level the stream never loaded (no pitch) is not held to the pixel
  // limit when read, so its size may not fit the 32-bit answer.
  const int64_t pixels = int64_t{l->width} * l->height;
  // Packed formats, and indexed ones when expanded through the palette, give 4 bytes per pixel;
  // unexpanded indexed ones give 1. For example, a 256 by 256 packed level needs 262144 bytes.
  const int64_t bytes = (!IsIndexed() || expand) ? pixels * 4 : pixels;
  if (bytes > INT32_MAX) {
    Error("Layer too large");
    return -1;
  }
  if (!out) return static_cast<int32_t>(bytes);
  if (l->rgb.empty()) {
    Error("RGB Buffer is NULL");
    return -1;
  }
  // Source rows are pitch bytes apart, while output rows are packed tight, at width or width * 4
  // bytes.
  for (int y = 0; y < l->height; ++y) {
    const uint8_t* row = l->rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(l->pitch);
    if (bytesPerPixel == 1) {
      if (expand) {
        uint8_t* o = out + static_cast<size_t>(y) * static_cast<size_t>(l->width) * 4;
        for (int x = 0; x < l->width; ++x) {
          const uint8_t* e = palette[row[x]];
          o[4 * x + 0] = e[0];
          o[4 * x + 1] = e[1];
          o[4 * x + 2] = e[2];
          // The palette's fourth byte is not used, and the fourth output byte is always 0; alpha
          // comes only from GetAlphaData.
          o[4 * x + 3] = 0;
        }
      } else {
        std::memcpy(out + static_cast<size_t>(y) * static_cast<size_t>(l->width), row, static_cast<size_t>(l->width));
      }
      continue;
    }
    // The output bytes are blue, green, red and 0, each channel widened to 8 bits by Expand.
    uint8_t* o = out + static_cast<size_t>(y) * static_cast<size_t>(l->width) * 4;
    for (int x = 0; x < l->width; ++x) {
      const uint32_t p = ReadPacked(row + x * bytesPerPixel, bytesPerPixel);
      o[4 * x + 0] = Expand((p >> blue.shift) & blue.mask, blue.bits);
      o[4 * x + 1] = Expand((p >> green.shift) & green.mask, green.bits);
      o[4 * x + 2] = Expand((p >> red.shift) & red.mask, red.bits);
      o[4 * x + 3] = 0;
    }
  }
  return 0;
}

int32_t STexture2Format::GetAlphaData(int16_t level, uint8_t* out) {
  STexture2Level* l = Level(level);
  if (!l) return -1;
  if (!HasAlpha()) {
    Error("No Alpha in Format");
    return -1;
  }
  const int32_t pixels = int32_t{l->width} * l->height;
  if (!out) return pixels;
  if (l->alpha.empty()) {
    Error("Alpha Buffer is NULL");
    return -1;
  }
  // Each stored alpha value is widened like colour, so the full value of alpha.bits maps to 255.
  for (int32_t i = 0; i < pixels; ++i) out[i] = Expand(l->alpha[static_cast<size_t>(i)], alpha.bits);
  return 0;
}

void STexture2Format::WriteRGB(STexture2Level& l, const uint8_t* in) const {
  for (int y = 0; y < l.height; ++y) {
    uint8_t* row = l.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(l.pitch);
    if (bytesPerPixel == 1) {
      std::memcpy(row, in + static_cast<size_t>(y) * static_cast<size_t>(l.width), static_cast<size_t>(l.width));
      continue;
    }
    // Reverses GetRGBData: reads blue, green and red from bytes 0 to 2 of each input pixel, keeps
    // each channel's top bits and adds them at their shifts. For example, with 5 bits at shift 11,
    // red 255 becomes 31 << 11. The fourth input byte is ignored.
    const uint8_t* src = in + static_cast<size_t>(y) * static_cast<size_t>(l.width) * 4;
    for (int x = 0; x < l.width; ++x) {
      const uint32_t v = (uint32_t{static_cast<uint8_t>(src[4 * x + 0] >> (8 - blue.bits))} << blue.shift) +
                         (uint32_t{static_cast<uint8_t>(src[4 * x + 1] >> (8 - green.bits))} << green.shift) +
                         (uint32_t{static_cast<uint8_t>(src[4 * x + 2] >> (8 - red.bits))} << red.shift);
      WritePacked(row + x * bytesPerPixel, bytesPerPixel, v);
    }
  }
}

// One byte of alpha per input byte (SetAlphaData) or per pixel (SetRGBAData).
void STexture2Format::WriteAlpha(STexture2Level& l, const uint8_t* in) const {
  const size_t pixels = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
  // Keeps the top alpha.bits bits of each byte; for example, 4 bits turn 200 into 12.
  for (size_t i = 0; i < pixels; ++i) l.alpha[i] = static_cast<uint8_t>(in[i] >> (8 - alpha.bits));
}

bool STexture2Format::SetRGBData(int16_t level, const uint8_t* in) {
  STexture2Level* l = Level(level);
  if (!l) return false;
  if (!in) return Error("Input Buffer is NULL");
  if (l->rgb.empty()) return Error("RGB Buffer is NULL");
  // The checks run in this order, so a null input is reported before an empty or a locked plane.
  if (l->lockRGB) return Error("RGB Buffer is Locked");
  WriteRGB(*l, in);
  return true;
}

bool STexture2Format::SetAlphaData(int16_t level, const uint8_t* in) {
  STexture2Level* l = Level(level);
  if (!l) return false;
  if (!HasAlpha()) return Error("No Alpha in Format");
  if (!in) return Error("Input Buffer is NULL");
  if (l->alpha.empty()) return Error("Alpha Buffer is NULL");
  if (l->lockAlpha) return Error("Alpha Buffer is Locked");
  WriteAlpha(*l, in);
  return true;
}

bool STexture2Format::SetRGBAData(int16_t level, const uint8_t* in) {
  STexture2Level* l = Level(level);
  if (!l) return false;
  if (!in) return Error("Input Buffer is NULL");
  // Refused only when both planes are locked; with one locked, the other is still written below.
  if (l->lockRGB && l->lockAlpha) return Error("RGB and Alpha Buffers Locked");
  if (HasAlpha() && l->alpha.empty()) return Error("Alpha Buffer is NULL");
  if (l->rgb.empty()) return Error("RGB Buffer is NULL");
  const bool writeAlpha = HasAlpha() && !l->lockAlpha;
  // Without alpha to write, a locked colour plane refuses the call too.
  if (!writeAlpha && l->lockRGB) return Error("RGB Buffer is Locked");
  if (!l->lockRGB) WriteRGB(*l, in);
  if (writeAlpha) {
    const size_t pixels = static_cast<size_t>(l->width) * static_cast<size_t>(l->height);
    // full is the largest alpha value, for example 15 for 4 bits.
    const uint8_t full = static_cast<uint8_t>(0xFFu >> (8 - alpha.bits));
    for (size_t i = 0; i < pixels; ++i) {
      if (bytesPerPixel == 1) {
        // Indexed input has one byte per pixel: the colour-key index becomes transparent and every
        // other index fully opaque. Packed input takes alpha from the fourth byte of each pixel.
        l->alpha[i] = (in[i] == colourKey) ? 0 : full;
      } else {
        l->alpha[i] = static_cast<uint8_t>(in[4 * i + 3] >> (8 - alpha.bits));
      }
    }
  }
  return true;
}

bool STexture2Format::SetRGBGenerator(int16_t level, bool value) {
  STexture2Level* l = Level(level);
  if (!l) return false;
  // The tag name ends in the character '0' + level, for example GenRGBMIP-2 for level 2, and the
  // tag holds "1" or "0".
  SetTag(std::string("GenRGBMIP-") + static_cast<char>('0' + level), value ? "1" : "0");
  l->genRGB = value;
  return true;
}

bool STexture2Format::SetAlphaGenerator(int16_t level, bool value) {
  STexture2Level* l = Level(level);
  if (!l) return false;
  if (!HasAlpha()) return Error("No Alpha in Format");
  SetTag(std::string("GenAlphaMIP-") + static_cast<char>('0' + level), value ? "1" : "0");
  l->genAlpha = value;
  return true;
}

bool STexture2Format::SetPalette(const uint8_t entries[256][4]) {
  // Copies all 256 four-byte entries; GetRGBData reads the first three bytes of each.
  std::memcpy(palette, entries, sizeof palette);
  return true;
}
