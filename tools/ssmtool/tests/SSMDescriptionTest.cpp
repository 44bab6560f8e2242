#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/CameraView.h"
#include "renderer/formats/SSMObject.h"
#include "tools/ssmtool/SSMDescription.h"

namespace {

const char kShed[] =
    "# a shed\n"
    "option ZCompress Yes\r\n"
    "group body\n"
    "skin wall.tga\n"
    "box 0 0 0  2 1 1\n"
    "group roof\n"
    "skin roof.tga\n"
    "tag colour red\n"
    "prism -0.1 1 -0.1  2.1 1.5 1.1 x\n"
    "marker hook 1 1.5 0  0 0 2   # sign hook along +z\n"
    "frame low\n"
    "frame high\n"
    "offset roof 0 0.5 0\n"
    "anim lift loop play\n"
    "key low 1\n"
    "key high 0.5\n";

std::unique_ptr<SSMObject> Written(const SSMObject& m) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(status::Ok, m.Save(&bytes));
  auto back = std::make_unique<SSMObject>();
  EXPECT_EQ(status::Ok, back->Load(bytes.data(), bytes.size()));
  return back;
}

TEST(SSMDescription, BuildsAModelThatLoadsWithItsParts) {
  SSMObject m;
  std::string error;
  ASSERT_TRUE(BuildSSMFromDescription(kShed, &m, &error)) << error;
  auto back = Written(m);
  EXPECT_EQ(back->compression, 1);
  ASSERT_EQ(back->groups.size(), 3u);
  EXPECT_EQ(back->groups[0]->triangleCount, 12);  // box
  EXPECT_EQ(back->groups[1]->triangleCount, 8);   // prism: base, two slopes, two ends
  EXPECT_EQ(back->groups[1]->tags[0]->value, "red");
  ASSERT_EQ(back->resources.size(), 2u);
  EXPECT_EQ(back->resources[back->groups[1]->skins[0]->resource]->name, "roof.tga");
  ASSERT_EQ(back->frames.size(), 2u);
  ASSERT_EQ(back->anims.size(), 1u);
  EXPECT_EQ(back->anims[0]->flags, 1u);
  EXPECT_FLOAT_EQ(back->anims[0]->duration, 1.5f);
  EXPECT_EQ(back->anims[0]->keyFrames, (std::vector<uint16_t>{0, 1}));
  // The roof moves in frame "high", the body does not.
  const auto& low = back->frames[0]->vertices;
  const auto& high = back->frames[1]->vertices;
  const SSMFace& roofFace = back->faces[back->groups[1]->triangles[0]];
  const SSMFace& bodyFace = back->faces[back->groups[0]->triangles[0]];
  EXPECT_FLOAT_EQ(high[roofFace.vertex[0]].y - low[roofFace.vertex[0]].y, 0.5f);
  EXPECT_FLOAT_EQ(high[bodyFace.vertex[0]].y, low[bodyFace.vertex[0]].y);

  back->BuildAnchors();
  ASSERT_EQ(back->anchors.size(), 1u);
  const SSMAnchor& a = *back->anchors[0];
  EXPECT_EQ(a.name, "hook");
  EXPECT_FLOAT_EQ(a.lengths[0], 2.0f);
  EXPECT_FLOAT_EQ(a.lengths[1], 2.0f);
  // Axis +z, up +y, side = up x axis = +x: R is the identity and the
  // translation is minus the origin (1, 1.5, 0).
  EXPECT_NEAR(a.orientations[0].w, 1.0f, 1e-6f);
  EXPECT_NEAR(a.positions[0].x, -1.0f, 1e-6f);
  EXPECT_NEAR(a.positions[0].y, -1.5f, 1e-6f);
  EXPECT_NEAR(a.positions[0].z, 0.0f, 1e-6f);
}

TEST(SSMDescription, TurnSwingsAGroupAboutAVerticalLineBeforeItsOffset) {
  const char* kRadar =
      "group mast\nbox -0.1 0 -0.1  0.1 1 0.1\n"
      "group dish\nbox 1 1 -0.5  3 1.2 0.5\n"
      "frame a\nframe b\nturn dish 90 1 0\nframe c\nturn dish 180 1 0\noffset dish 0 1 0\n";
  SSMObject m;
  std::string error;
  ASSERT_TRUE(BuildSSMFromDescription(kRadar, &m, &error)) << error;
  auto back = Written(m);
  ASSERT_EQ(back->frames.size(), 3u);
  const SSMGroup& dish = *back->groups[1];
  float lo[3][3], hi[3][3];
  for (size_t f = 0; f < 3; ++f) {
    for (int k = 0; k < 3; ++k) {
      lo[f][k] = 1e9f;
      hi[f][k] = -1e9f;
    }
    for (auto t : dish.triangles) {
      for (auto v : back->faces[t].vertex) {
        const auto& p = back->frames[f]->vertices[v];
        const float c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
          lo[f][k] = std::min(lo[f][k], c[k]);
          hi[f][k] = std::max(hi[f][k], c[k]);
        }
      }
    }
  }
  // Frame b: the dish, 2 along x from the line x = 1, now lies along -z.
  EXPECT_NEAR(lo[1][0], 0.5f, 1e-5f);
  EXPECT_NEAR(hi[1][0], 1.5f, 1e-5f);
  EXPECT_NEAR(lo[1][2], -2.0f, 1e-5f);
  EXPECT_NEAR(hi[1][2], 0.0f, 1e-5f);
  // Frame c: half a turn puts it on the -x side, then lifts it by 1.
  EXPECT_NEAR(lo[2][0], -1.0f, 1e-5f);
  EXPECT_NEAR(hi[2][0], 1.0f, 1e-5f);
  EXPECT_NEAR(lo[2][1], 2.0f, 1e-5f);
  // The mast stays where it is.
  EXPECT_EQ(back->frames[2]->vertices[back->faces[back->groups[0]->triangles[0]].vertex[0]].x,
            back->frames[0]->vertices[back->faces[back->groups[0]->triangles[0]].vertex[0]].x);
}

TEST(SSMDescription, ScaleWritesEveryPositionThatManyTimesAsLarge) {
  const char* kPlain = "group g\nbox -1 0 -2  1 0.5 2\nmarker m 0 0.5 0  0 0 1\nframe a\nframe b\noffset g 0 1 0\n";
  const std::string scaled = std::string("scale 4\n") + kPlain;
  SSMObject plain, big;
  std::string error;
  ASSERT_TRUE(BuildSSMFromDescription(kPlain, &plain, &error)) << error;
  ASSERT_TRUE(BuildSSMFromDescription(scaled, &big, &error)) << error;
  auto a = Written(plain), b = Written(big);
  ASSERT_EQ(a->frames.size(), b->frames.size());
  for (size_t f = 0; f < a->frames.size(); ++f) {
    ASSERT_EQ(a->frames[f]->vertices.size(), b->frames[f]->vertices.size());
    for (size_t v = 0; v < a->frames[f]->vertices.size(); ++v) {
      EXPECT_FLOAT_EQ(b->frames[f]->vertices[v].x, 4 * a->frames[f]->vertices[v].x);
      EXPECT_FLOAT_EQ(b->frames[f]->vertices[v].y, 4 * a->frames[f]->vertices[v].y);
      EXPECT_FLOAT_EQ(b->frames[f]->vertices[v].z, 4 * a->frames[f]->vertices[v].z);
    }
  }
  // The offset of frame b is scaled with the shape: 1 becomes 4.
  const auto& low = b->frames[0]->vertices;
  const auto& high = b->frames[1]->vertices;
  EXPECT_FLOAT_EQ(high[0].y - low[0].y, 4.0f);
  // Texture coordinates keep the described size.
  ASSERT_EQ(a->faces.size(), b->faces.size());
  for (size_t i = 0; i < a->faces.size(); ++i) EXPECT_EQ(a->faces[i].uv[0][0], b->faces[i].uv[0][0]);
}

// Every face of a closed model, seen through the game camera's view (its
// horizontal axis mirrored) from outside, winds clockwise on the screen
// (rows growing downward) when its outer side turns to the camera, so the
// renderer's default culling of counter-clockwise faces keeps it, and
// counter-clockwise when it turns away, so the faces behind are culled.
TEST(SSMDescription, OuterFacesWindClockwiseOnTheGameCamerasScreen) {
  const char* kSolids =
      "group box\nbox -1 -1 -1 1 1 1\n"
      "group roof\nprism -1 1 -1 1 2 1 z\n"
      "group mast\ntube y 3 -1 0  2 0.5 0.25 8\n"
      "group wing\nhull -3 0 -3  -2 0 -3  -2 0.5 -3  -3 0.5 -3   -3 0 -2  -2 0 -2  -2 0.5 -2  -3 0.5 -2\n";
  SSMObject m;
  std::string error;
  ASSERT_TRUE(BuildSSMFromDescription(kSolids, &m, &error)) << error;
  const auto& v = m.frames[0]->vertices;
  // A point inside each solid.
  const float inside[4][3] = {{0, 0, 0}, {0, 1.3f, 0}, {3, 0, 0}, {-2.5f, 0.25f, -2.5f}};
  struct Eye {
    const char* name;
    float at[3];
  } eyes[] = {{"high from the front", {4, 12, -20}}, {"low from the side", {-25, 3, 2}},
              {"from behind", {6, 9, 22}},          {"straight down", {0.5f, 30, 0.3f}}};
  for (const Eye& eye : eyes) {
    SCOPED_TRACE(eye.name);
    CameraView view;
    view.fieldOfView = 1.047f;
    view.farPlane = 3000.0f;
    const float target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    view.LookAt(eye.at, target, up);
    view.BuildProjection();
    auto screen = [&](const SSMVec3& p, float* x, float* y) {
      float w[4] = {p.x, p.y, p.z, 1}, c[4] = {}, s[4] = {};
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) c[j] += w[i] * view.view.m[i][j];
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) s[j] += c[i] * view.projection.m[i][j];
      *x = s[0] / s[3];
      *y = -s[1] / s[3];
    };
    int facing = 0, away = 0;
    for (const SSMFace& f : m.faces) {
      const SSMVec3 a = v[f.vertex[0]], b = v[f.vertex[1]], c = v[f.vertex[2]];
      const float* in = inside[f.group];
      const float mid[3] = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
      // The face's plane normal, turned to the solid's outside.
      const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
      const float wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
      float n[3] = {uy * wz - uz * wy, uz * wx - ux * wz, ux * wy - uy * wx};
      if (n[0] * (mid[0] - in[0]) + n[1] * (mid[1] - in[1]) + n[2] * (mid[2] - in[2]) < 0)
        for (float& k : n) k = -k;
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      const float toEye[3] = {eye.at[0] - mid[0], eye.at[1] - mid[1], eye.at[2] - mid[2]};
      const float distance = std::sqrt(toEye[0] * toEye[0] + toEye[1] * toEye[1] + toEye[2] * toEye[2]);
      const float towards = (n[0] * toEye[0] + n[1] * toEye[1] + n[2] * toEye[2]) / (length * distance);
      if (std::fabs(towards) < 0.05f) continue;  // seen edge-on
      float ax, ay, bx, by, cx, cy;
      screen(a, &ax, &ay), screen(b, &bx, &by), screen(c, &cx, &cy);
      const bool clockwise = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay) > 0;
      EXPECT_EQ(clockwise, towards > 0) << "group " << f.group << " face at " << mid[0] << " " << mid[1] << " "
                                        << mid[2];
      ++(towards > 0 ? facing : away);
    }
    EXPECT_GT(facing, 4);
    EXPECT_GT(away, 4);
  }
}

// A fuselage (a tube to a cone's point) and a swept wing (a hull): the
// face counts of each shape, and every face wound as one seen from outside
// (its corners' (b - a) x (c - a) pointing back towards the shape's axis or
// centre, as the winding test above explains).
TEST(SSMDescription, TubesAndHullsFaceOutwards) {
  const char* kPlane =
      "group body\ntube x -2 0 0  3 0.5 0.5\ngroup nose\ntube x 1 0 0  1 0.5 0 6\n"
      "group wing\nhull 0 -0.1 0  1 -0.1 0  1 0.1 0  0 0.1 0   0.8 -0.05 3  1.3 -0.05 3  1.3 0.05 3  0.8 0.05 3\n";
  SSMObject m;
  std::string error;
  ASSERT_TRUE(BuildSSMFromDescription(kPlane, &m, &error)) << error;
  auto back = Written(m);
  ASSERT_EQ(back->groups.size(), 3u);
  EXPECT_EQ(back->groups[0]->triangleCount, 16 + 8 + 8);  // sides and two caps
  EXPECT_EQ(back->groups[1]->triangleCount, 6 + 6);       // a cone has one cap
  EXPECT_EQ(back->groups[2]->triangleCount, 12);
  const auto& v = back->frames[0]->vertices;
  for (const SSMFace& f : back->faces) {
    const SSMVec3 a = v[f.vertex[0]], b = v[f.vertex[1]], c = v[f.vertex[2]];
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
    const float n[3] = {uy * wz - uz * wy, uz * wx - ux * wz, ux * wy - uy * wx};
    const float mid[3] = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
    // A point inside each shape: the body's middle, a quarter up the
    // cone's axis, the wing's corners' centre.
    const float inside[3][3] = {{-0.5f, 0, 0}, {1.25f, 0, 0}, {0.775f, 0, 1.5f}};
    const float* in = inside[f.group];
    EXPECT_LT(n[0] * (mid[0] - in[0]) + n[1] * (mid[1] - in[1]) + n[2] * (mid[2] - in[2]), 0.0f)
        << "group " << f.group << " face at " << mid[0] << " " << mid[1] << " " << mid[2];
  }
}

TEST(SSMDescription, RefusesBadDescriptionsNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"group g\nbox 0 0 0 1 1\n", "line 2: 'box' needs 6 numbers"},
      {"box 0 0 0 1 1 1\n", "line 1: a shape or skin before any group"},
      {"group g\nbox 0 0 0 1 one 1\n", "line 2: 'one' is not a number"},
      {"group g\nbox 0 0 0 1 0 1\n", "line 2: a flat box"},
      {"group g\ngroup g\n", "line 2: group 'g' given twice"},
      {"\n\nspin g\n", "line 3: unknown statement 'spin'"},
      {"group g\noffset g 0 1 0\n", "line 2: offset before any frame"},
      {"group g\nframe f\noffset h 0 1 0\n", "line 3: no group 'h'"},
      {"key f 1\n", "line 1: key before any anim"},
      {"anim a\nkey f 0\n", "line 2: key duration must be above 0"},
      {"anim a\n", "animation 'a' has no keys"},
      {"group g\nbox 0 0 0 1 1 1\nanim a\nkey nowhere 1\n", "animation 'a' names no frame 'nowhere'"},
      {"marker m 0 0 0 0 0 0\n", "line 1: marker axis of zero length"},
      {"group g\nprism 0 0 0 1 1 1 y\n", "line 2: prism ridge runs along x or z"},
      {"group g\nhull 0 0 0 1 0 0 1 1 0 0 1 0  0 0 0 1 0 0 1 1 0 0 1 0\n", "line 2: a flat hull"},
      {"group g\nhull 0 0 0 1 0 0\n", "line 2: 'hull' needs 24 numbers"},
      {"group g\ntube w 0 0 0 1 1 1\n", "line 2: a tube runs along x, y or z"},
      {"group g\ntube x 0 0 0 1 0 0\n", "line 2: a tube needs a length and a radius above 0"},
      {"group g\ntube y 0 0 0 0 1 1\n", "line 2: a tube needs a length and a radius above 0"},
      {"group g\ntube z 0 0 0 1 1 1 2\n", "line 2: a tube has 3 to 64 sides"},
      {"group g\ntube z 0 0 0 1 1 1 5.5\n", "line 2: a tube has 3 to 64 sides"},
      {"scale 0\n", "line 1: scale must be above 0"},
      {"scale -2\n", "line 1: scale must be above 0"},
      {"scale 2\nscale 3\n", "line 2: scale given twice"},
      {"scale big\n", "line 1: 'big' is not a number"},
  };
  for (const Case& c : cases) {
    SSMObject m;
    std::string error;
    EXPECT_FALSE(BuildSSMFromDescription(c.text, &m, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(m.faces.empty());
    EXPECT_TRUE(m.groups.empty());
  }
}

}  // namespace
