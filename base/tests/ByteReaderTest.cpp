// Reading many 32-bit values at once gives what reading them one by one
// gives, and a short read takes nothing and latches the failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "base/ByteReader.h"

namespace {

TEST(ByteReaderTest, ManyValuesAtOnceMatchOneByOne) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 23; ++i) bytes.push_back(static_cast<uint8_t>(i * 37 + 5));
  struct Case {
    const char* what;
    size_t skip;   // bytes read before
    size_t count;  // values asked for
    bool ok;
  };
  const Case cases[] = {
      {"none", 0, 0, true},
      {"all that fit", 0, 5, true},
      {"after an odd start", 3, 5, true},
      {"one too many", 0, 6, false},
      {"one too many after an odd start", 4, 5, false},
      {"a count whose byte size wraps", 0, std::numeric_limits<size_t>::max() / 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader many(bytes.data(), bytes.size());
    ByteReader single(bytes.data(), bytes.size());
    ASSERT_TRUE(many.Skip(c.skip));
    ASSERT_TRUE(single.Skip(c.skip));
    std::vector<uint32_t> got(c.ok ? c.count : 4, 0xDEADBEEFu);
    EXPECT_EQ(many.U32s(got.data(), c.count), c.ok);
    EXPECT_EQ(many.Ok(), c.ok);
    if (c.ok) {
      for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(got[i], single.U32()) << "value " << i;
      EXPECT_EQ(many.Position(), single.Position());
      EXPECT_EQ(many.U8(), single.U8());
    } else {
      for (uint32_t v : got) EXPECT_EQ(v, 0xDEADBEEFu);  // nothing written
      EXPECT_EQ(many.Position(), c.skip);
      EXPECT_EQ(many.U32(), 0u);  // the failure stays
      EXPECT_FALSE(many.U32s(got.data(), 0));
    }
  }
}

}  // namespace
