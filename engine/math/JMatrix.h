#pragma once
// 4x4 float matrices, row-major (m[row][column]), applied to row vectors:
// a point transforms as (x, y, z, 1) x M, so the translation sits in row 3
// and the product A x B applies A first. Angles are radians.
//
// The builders below work on affine matrices (rotation, scale, translation):
// products ignore the fourth column of their operands and produce
// (0, 0, 0, 1) there.
class JVector;

struct JMatrix {
  float m[4][4];

  static constexpr JMatrix Identity() {
    return {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
  }
  static constexpr JMatrix Zero() { return {}; }
  float* Data() { return &m[0][0]; }
  const float* Data() const { return &m[0][0]; }
};

static_assert(sizeof(JMatrix) == 16 * sizeof(float), "JMatrix is sixteen packed floats");

// out = a x b as an affine product (see above). out may be a or b. Written
// out in the header: every widget's and entity's transform chain is a run of
// these, rebuilt whenever something moves, and a call across the library
// with a loop and a temporary cost more than the sums.
[[gnu::always_inline]] inline JMatrix& JMath_MatrixMultiply(JMatrix& out, const JMatrix& a, const JMatrix& b) {
  // Every operand is read before anything is written: out may be one.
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
  return out;
}
// a x b as a new matrix.
JMatrix JMath_MatrixProduct(const JMatrix& a, const JMatrix& b);

// M = identity with row 3 = (x, y, z, 1).
inline void JMath_MatrixTranslation(JMatrix& M, float x, float y, float z) {
  M = {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {x, y, z, 1.0f}}};
}
// M = M x translation(x, y, z).
void JMath_MatrixTranslate(JMatrix& M, float x, float y, float z);
// M = M x diag(x, y, z, 1).
void JMath_MatrixScale(JMatrix& M, float x, float y, float z);
void JMath_MatrixScaleVector(JMatrix& M, const JVector& v);

// Elementary rotations. With c = cos a, s = sin a:
//   Rx: row 1 = (0, c, -s, 0), row 2 = (0, s, c, 0)
//   Ry: row 0 = (c, 0, -s, 0), row 2 = (s, 0, c, 0)
//   Rz: row 0 = (c, s, 0, 0),  row 1 = (-s, c, 0, 0)
// Ry turns +X towards -Z, Rz turns +X towards +Y, Rx turns +Y towards -Z.
JMatrix JMath_RotationX(float a);
JMatrix JMath_RotationY(float a);
JMatrix JMath_RotationZ(float a);

void JMath_MatrixRotationY(JMatrix& M, float a);                   // M = Ry(a)
void JMath_MatrixRotateY(JMatrix& M, float a);                     // M = M x Ry(a)
void JMath_MatrixRotateZ(JMatrix& M, float a);                     // M = M x Rz(a)
void JMath_MatrixRotationXYZ(JMatrix& M, float x, float y, float z);  // M = Rx x Ry x Rz
void JMath_MatrixRotateXYZ(JMatrix& M, float x, float y, float z);    // M = M x Rx x Ry x Rz

// Inverse of a rotation + translation: the transposed 3x3 and the translation
// carried back through it. out may be M.
void JMath_MatrixInverseRigid(const JMatrix& M, JMatrix& out);
// Inverse of scale + rotation + translation: the rigid inverse post-multiplied
// by diag(1/|r0|^2, 1/|r1|^2, 1/|r2|^2, 1), |ri|^2 being the squared length of
// row i of M over its four elements; a zero row leaves its factor 0.
void JMath_MatrixInverse(const JMatrix& M, JMatrix& out);
