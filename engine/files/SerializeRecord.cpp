/*
 * Packs values into a growing byte record and unpacks them with a checked cursor. The writer
 * appends little-endian bytes to one vector, growing it once per value or array through Grow, and
 * Release hands the bytes out as a block and empties the vector for the next record. The reader
 * walks a borrowed buffer with pos_. Every fixed-size read goes through Take, which tests the
 * length against the bytes left and, on failure, clears ok_ for good. The string reads check their
 * length prefix and their text together before moving pos_.
 */
#include "engine/files/SerializeRecord.h"

#include <cstring>
#include <limits>

void SaveRecordWriter::PutU8(uint8_t v) { bytes_.push_back(v); }

// The record grows once per value (or once per array), not once per byte:
// saves write many thousand values.
uint8_t* SaveRecordWriter::Grow(size_t n) {
  // The old size is where the new bytes start. The returned pointer lasts only until the vector
  // next grows, because resize may move the storage.
  const size_t at = bytes_.size();
  bytes_.resize(at + n);
  return bytes_.data() + at;
}

void SaveRecordWriter::PutU16(uint16_t v) {
  // Low byte first: 0x1234 is written as 0x34 then 0x12.
  uint8_t* out = Grow(2);
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
}

void SaveRecordWriter::PutU32(uint32_t v) { PutU32s(&v, 1); }

void SaveRecordWriter::PutU32s(const uint32_t* values, size_t n) {
  // Writes nothing for zero values or a null array. Otherwise one growth of n*4 bytes, so three
  // values add 12 bytes.
  if (n == 0 || !values) return;
  uint8_t* out = Grow(n * 4);
  for (size_t i = 0; i < n; ++i, out += 4) {
    const uint32_t v = values[i];
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
  }
}

// Signed-to-unsigned conversion is modular, so -1 is written as FF FF FF FF.
void SaveRecordWriter::PutI32(int32_t v) { PutU32(static_cast<uint32_t>(v)); }

void SaveRecordWriter::PutF32(float v) {
  uint32_t bits;
  // memcpy moves the float's bit pattern into an integer without breaking aliasing rules.
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(bits);
}

void SaveRecordWriter::PutBytes(const void* bytes, size_t n) {
  if (n == 0 || !bytes) return;
  const auto* p = static_cast<const uint8_t*>(bytes);
  bytes_.insert(bytes_.end(), p, p + n);
}

bool SaveRecordWriter::PutString8(std::string_view s) {
  // The check comes before any byte is written, so a rejected string leaves the record as it was.
  // 255 characters fit and 256 do not.
  if (s.size() > std::numeric_limits<uint8_t>::max()) return false;
  PutU8(static_cast<uint8_t>(s.size()));
  PutBytes(s.data(), s.size());
  return true;
}

bool SaveRecordWriter::PutString16(std::string_view s) {
  if (s.size() > std::numeric_limits<uint16_t>::max()) return false;
  PutU16(static_cast<uint16_t>(s.size()));
  PutBytes(s.data(), s.size());
  return true;
}

bool SaveRecordWriter::Release(SerialBlock* bytes, uint32_t* n) {
  if (!bytes || !n) return false;
  // On failure neither output is touched and bytes_ keeps its contents.
  if (bytes_.size() > std::numeric_limits<uint32_t>::max()) return false;
  *n = static_cast<uint32_t>(bytes_.size());
  if (bytes_.empty()) {
    // An empty record hands out a null block with n = 0.
    bytes->reset();
  } else {
    *bytes = std::make_unique<uint8_t[]>(bytes_.size());
    std::memcpy(bytes->get(), bytes_.data(), bytes_.size());
  }
  // clear keeps the vector's capacity, so the next record reuses it.
  bytes_.clear();
  return true;
}

SaveRecordReader::SaveRecordReader(const uint8_t* bytes, uint32_t n)
    : bytes_(bytes), size_(bytes ? n : 0), ok_(bytes != nullptr || n == 0) {}

bool SaveRecordReader::Take(size_t n, const uint8_t** at) {
  // Comparing n with size_ - pos_ instead of pos_ + n with size_ keeps a huge n from wrapping
  // around, and pos_ never passes size_. With size 10 and pos 8, a 4-byte read fails because 4 >
  // 2.
  if (!ok_ || n > size_ - pos_) {
    ok_ = false;
    return false;
  }
  *at = bytes_ + pos_;
  pos_ += n;
  return true;
}

bool SaveRecordReader::GetU8(uint8_t* v) {
  const uint8_t* p;
  if (!Take(1, &p)) return false;
  *v = p[0];
  return true;
}

bool SaveRecordReader::GetU16(uint16_t* v) {
  const uint8_t* p;
  if (!Take(2, &p)) return false;
  *v = static_cast<uint16_t>(p[0] | (p[1] << 8));
  return true;
}

bool SaveRecordReader::GetU32(uint32_t* v) {
  const uint8_t* p;
  if (!Take(4, &p)) return false;
  *v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  return true;
}

bool SaveRecordReader::GetI32(int32_t* v) {
  uint32_t u;
  if (!GetU32(&u)) return false;
  *v = static_cast<int32_t>(u);
  return true;
}

bool SaveRecordReader::GetF32(float* v) {
  uint32_t u;
  if (!GetU32(&u)) return false;
  std::memcpy(v, &u, sizeof u);
  return true;
}

bool SaveRecordReader::GetBytes(void* out, size_t n) {
  const uint8_t* p;
  if (!Take(n, &p)) return false;
  // With n = 0 the memcpy is skipped, so out may then be null.
  if (n) std::memcpy(out, p, n);
  return true;
}

bool SaveRecordReader::GetString8(std::string* s) {
  // Length and text are checked together so a failed read consumes nothing
  // a later caller could mistake for data.
  if (!ok_ || Remaining() < 1 || bytes_[pos_] > Remaining() - 1) {
    ok_ = false;
    return false;
  }
  const size_t n = bytes_[pos_];
  s->assign(reinterpret_cast<const char*>(bytes_ + pos_ + 1), n);
  pos_ += 1 + n;
  return true;
}

bool SaveRecordReader::GetString16(std::string* s) {
  // The two-byte prefix must exist before it is read, and the text is checked next. pos_ moves
  // only when both fit.
  if (!ok_ || Remaining() < 2) {
    ok_ = false;
    return false;
  }
  const size_t n = size_t(bytes_[pos_]) | (size_t(bytes_[pos_ + 1]) << 8);
  if (n > Remaining() - 2) {
    ok_ = false;
    return false;
  }
  s->assign(reinterpret_cast<const char*>(bytes_ + pos_ + 2), n);
  pos_ += 2 + n;
  return true;
}

// Advances the position under Take's bounds rule; the pointer it gets back is not used.
bool SaveRecordReader::Skip(size_t n) {
  const uint8_t* p;
  return Take(n, &p);
}
