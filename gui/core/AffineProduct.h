#pragma once
// The affine product of two matrices and the translation and scale
// matrices, written out in full so that the transform chain of every
// widget, rebuilt whenever a box moves, costs no call, no temporary set to
// zero and no loop. The product gives the same floats as
// JMath_MatrixMultiply: each element is the same sum in the same order, the
// fourth column of the operands is ignored and (0, 0, 0, 1) is written
// there. `out` may be `a` or `b`.
#include "engine/math/JMatrix.h"

[[gnu::always_inline]] inline void AffineProduct(JMatrix& out, const JMatrix& a, const JMatrix& b) {
  // Every operand read before anything is written: out may be an operand.
  const float a00 = a.m[0][0], a01 = a.m[0][1], a02 = a.m[0][2];
  const float a10 = a.m[1][0], a11 = a.m[1][1], a12 = a.m[1][2];
  const float a20 = a.m[2][0], a21 = a.m[2][1], a22 = a.m[2][2];
  const float a30 = a.m[3][0], a31 = a.m[3][1], a32 = a.m[3][2];
  const float b00 = b.m[0][0], b01 = b.m[0][1], b02 = b.m[0][2];
  const float b10 = b.m[1][0], b11 = b.m[1][1], b12 = b.m[1][2];
  const float b20 = b.m[2][0], b21 = b.m[2][1], b22 = b.m[2][2];
  const float b30 = b.m[3][0], b31 = b.m[3][1], b32 = b.m[3][2];
  out.m[0][0] = a00 * b00 + a01 * b10 + a02 * b20;
  out.m[0][1] = a00 * b01 + a01 * b11 + a02 * b21;
  out.m[0][2] = a00 * b02 + a01 * b12 + a02 * b22;
  out.m[0][3] = 0.0f;
  out.m[1][0] = a10 * b00 + a11 * b10 + a12 * b20;
  out.m[1][1] = a10 * b01 + a11 * b11 + a12 * b21;
  out.m[1][2] = a10 * b02 + a11 * b12 + a12 * b22;
  out.m[1][3] = 0.0f;
  out.m[2][0] = a20 * b00 + a21 * b10 + a22 * b20;
  out.m[2][1] = a20 * b01 + a21 * b11 + a22 * b21;
  out.m[2][2] = a20 * b02 + a21 * b12 + a22 * b22;
  out.m[2][3] = 0.0f;
  out.m[3][0] = a30 * b00 + a31 * b10 + a32 * b20 + b30;
  out.m[3][1] = a30 * b01 + a31 * b11 + a32 * b21 + b31;
  out.m[3][2] = a30 * b02 + a31 * b12 + a32 * b22 + b32;
  out.m[3][3] = 1.0f;
}

// The identity, as JMatrix::Identity makes it, known at compile time: every
// widget starts with five of them.
inline constexpr JMatrix kAffineIdentity = {
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};

// Identity with row 3 = (x, y, z, 1), as JMath_MatrixTranslation makes it.
inline JMatrix AffineTranslation(float x, float y, float z) {
  return JMatrix{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {x, y, z, 1.0f}}};
}

// diag(x, y, z, 1), the right operand of JMath_MatrixScale.
inline JMatrix AffineScale(float x, float y, float z) {
  return JMatrix{{{x, 0.0f, 0.0f, 0.0f}, {0.0f, y, 0.0f, 0.0f}, {0.0f, 0.0f, z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
}
