// The widgets' own affine product gives exactly the floats of the engine's
// matrix product, whatever the values (signed zeros, infinities and NaNs
// included) and when the result overwrites an operand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "gui/core/AffineProduct.h"

namespace {

// Each element draws a pick from 0 to 39: picks below 10 take one of the ten special values (both
// zeros, ±1, huge values, a subnormal, both infinities and a NaN), so about a quarter of the
// elements are special. The other picks take a uniform value in [-100, 100).
JMatrix RandomMatrix(std::mt19937& random) {
  static const float kSpecial[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e30f, -1e30f, 1e-40f,
                                   std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN()};
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  std::uniform_int_distribution<int> pick(0, 39);
  JMatrix m;
  for (auto& row : m.m) {
    for (float& f : row) {
      const int p = pick(random);
      // For example, p = 3 gives -1.0f, and p = 25 draws from the uniform range.
      f = p < 10 ? kSpecial[p] : value(random);
    }
  }
  return m;
}

// The same bits in every element; any NaN matches any NaN, since which
// operand's NaN a sum passes on is the compiler's choice.
bool SameBits(const JMatrix& a, const JMatrix& b) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const float x = a.m[i][j];
      const float y = b.m[i][j];
      if (std::isnan(x) && std::isnan(y)) continue;
      // Comparing the bytes rather than using == tells 0.0f from -0.0f, which == would count as
      // equal.
      if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
  }
  return true;
}

// Each random pair is checked three ways: with a separate output, with the output being a, and
// with the output being b. A product that overwrote an operand before it had read all of it would
// fail the second or third check.
TEST(AffineProduct, MatchesTheEngineProductBitForBit) {
  std::mt19937 random(7);
  for (int n = 0; n < 20000; ++n) {
    const JMatrix a = RandomMatrix(random);
    const JMatrix b = RandomMatrix(random);
    JMatrix expected;
    JMath_MatrixMultiply(expected, a, b);
    // The output starts random, so an element that AffineProduct never writes keeps its random
    // contents and shows up as a mismatch.
    JMatrix got = RandomMatrix(random);
    AffineProduct(got, a, b);
    ASSERT_TRUE(SameBits(got, expected)) << "pair " << n;
    JMatrix left = a;
    AffineProduct(left, left, b);
    ASSERT_TRUE(SameBits(left, expected)) << "out is a, pair " << n;
    JMatrix right = b;
    AffineProduct(right, a, right);
    ASSERT_TRUE(SameBits(right, expected)) << "out is b, pair " << n;
  }
}

// Translation sits in row 3, so the left operand acts first. Scale then move keeps the offset at
// 5; move then scale scales the offset 5 by 2, giving 10. Column 3 stays (0, 0, 0, 1).
TEST(AffineProduct, AppliesTheLeftOperandFirst) {
  JMatrix scale = JMatrix::Identity();
  scale.m[0][0] = 2.0f;
  JMatrix move = JMatrix::Identity();
  move.m[3][0] = 5.0f;
  JMatrix out;
  AffineProduct(out, scale, move);
  EXPECT_EQ(out.m[0][0], 2.0f);
  EXPECT_EQ(out.m[3][0], 5.0f);
  AffineProduct(out, move, scale);
  EXPECT_EQ(out.m[3][0], 10.0f);
  EXPECT_EQ(out.m[3][3], 1.0f);
  EXPECT_EQ(out.m[0][3], 0.0f);
}

TEST(AffineProduct, IdentityTranslationAndScaleAreTheEngineMatrices) {
  ASSERT_TRUE(SameBits(kAffineIdentity, JMatrix::Identity()));
  std::mt19937 random(11);
  for (int n = 0; n < 2000; ++n) {
    const JMatrix m = RandomMatrix(random);
    // The diagonal elements serve as translation and scale factors, so the special values reach
    // these builders as well.
    const float x = m.m[0][0], y = m.m[1][1], z = m.m[2][2];
    JMatrix expected;
    JMath_MatrixTranslation(expected, x, y, z);
    ASSERT_TRUE(SameBits(AffineTranslation(x, y, z), expected)) << n;
    JMatrix scaled = RandomMatrix(random);
    JMatrix mine = scaled;
    JMath_MatrixScale(scaled, x, y, z);
    // JMath_MatrixScale changes scaled in place, and it must equal the old matrix times
    // AffineScale on its right.
    AffineProduct(mine, mine, AffineScale(x, y, z));
    ASSERT_TRUE(SameBits(mine, scaled)) << n;
  }
}

}  // namespace
