/*
 * Builds an SSMObject mesh model from a line-based text description. BuildSSMFromDescription
 * strips comments, splits each line into words and passes them to Builder::Statement, which adds
 * vertices, faces, groups, tags, skins, frames and animations at once. Every shape goes into the
 * current group, and each vertex remembers its group in a list parallel to the positions.
 * Builder::Finish then writes one vertex list per frame, applying the frame's turns and offsets
 * and then the scale, turns animation keys into frame indices and validates the model. Any failure
 * clears the model.
 */
#include "tools/ssmtool/SSMDescription.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "base/StringUtil.h"
#include "platform/Locale.h"

namespace {

// Geometry is kept in doubles at the described size and becomes float only when Finish writes the
// frames.
struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }

// Keeps state across the statements of one description, so statements must arrive in file order:
// shapes and tags go to the latest group, offsets and turns to the latest frame, keys to the
// latest animation.
class Builder {
 public:
  explicit Builder(SSMObject* m) : m_(m) {}

  bool Statement(const std::vector<std::string>& w, std::string* why);
  bool Finish(std::string* why);

 private:
  // Parses `count` words starting at index `from`, so "box 0 0 0 1 2 3" is read with from 1 and
  // count 6; infinities and NaN are rejected as well as text.
  bool Numbers(const std::vector<std::string>& w, size_t from, size_t count, std::vector<double>* out,
               std::string* why);
  int Vertex(V3 p);
  void Face(const std::array<int, 3>& corners, V3 inside, V3 normalHint);
  void Quad(int a, int b, int c, int d, V3 inside);
  bool NeedGroup(std::string* why);
  void Box(V3 lo, V3 hi);
  void Prism(V3 lo, V3 hi, bool alongX);
  void Hull(const std::array<V3, 8>& corners);
  void Tube(int axis, V3 start, double length, double r0, double r1, int sides);
  void Marker(const std::string& name, V3 o, V3 d);
  int ResourceFor(const std::string& texture);

  SSMObject* m_;
  // Every position is written this many times as large (the shapes, the
  // texture coordinates and the frames' offsets are given at the described
  // size): models the game draws shrunk are described at the size they show.
  double scale_ = 1.0;
  bool scaled_ = false;
  std::vector<V3> base_;
  std::vector<int> vertexGroup_;  // owning group of each vertex
  int group_ = -1;
  struct Frame {
    std::string name;
    std::map<int, V3> offsets;  // group -> offset
    // group -> turn by an angle (degrees; 90 takes +x to -z) about
    // the vertical line through (x, z); applied before the offset.
    struct Turn {
      double degrees = 0, x = 0, z = 0;
    };
    std::map<int, Turn> turns;
  };
  std::vector<Frame> frames_;
  std::vector<std::pair<std::string, float>> pendingKeys_;
  std::vector<std::vector<std::pair<std::string, float>>> keys_;
};

bool Builder::Numbers(const std::vector<std::string>& w, size_t from, size_t count, std::vector<double>* out,
                      std::string* why) {
  if (w.size() < from + count) {
    *why = "'" + w[0] + "' needs " + std::to_string(count) + " numbers";
    return false;
  }
  out->clear();
  for (size_t i = from; i < from + count; ++i) {
    double v;
    if (!platform::TryParseDouble(w[i], &v) || !std::isfinite(v)) {
      *why = "'" + w[i] + "' is not a number";
      return false;
    }
    out->push_back(v);
  }
  return true;
}

// Stores the unscaled position with the current group and returns its index; faces hold these
// indices as int16_t, which is why Finish refuses more than 32767 vertices.
int Builder::Vertex(V3 p) {
  base_.push_back(p);
  vertexGroup_.push_back(group_);
  return static_cast<int>(base_.size()) - 1;
}

// The corners are ordered so that (b - a) x (c - a) points into the solid:
// the game's cameras mirror the horizontal axis, which turns that order
// clockwise on the screen for a face seen from outside, and clockwise
// faces are the ones the renderer's default culling keeps. Texture
// coordinates project the corner onto the face's plane.
void Builder::Face(const std::array<int, 3>& corners, V3 inside, V3 normalHint) {
  std::array<int, 3> c = corners;
  const V3 a = base_[size_t(c[0])], b = base_[size_t(c[1])], d = base_[size_t(c[2])];
  V3 n = Cross(b - a, d - a);
  const V3 centre = (a + b + d) * (1.0 / 3.0);
  // A nonzero hint wins over the inside point; Tube passes an empty inside point and a hint.
  // Example: a=(0,0,0), b=(1,0,0), d=(0,1,0) gives n=(0,0,1); with inside (0,0,-1), out is
  // (1/3,1/3,1), the dot is positive, so b and d swap and n becomes (0,0,-1).
  const V3 out = Length(normalHint) > 0 ? normalHint : centre - inside;
  if (Dot(n, out) > 0) {
    std::swap(c[1], c[2]);
    n = n * -1.0;
  }
  SSMFace face;
  // Projects onto the plane of the dominant normal axis, with ties going to x and then y;
  // positions are still unscaled here, so texture coordinates stay at the described size.
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  for (int k = 0; k < 3; ++k) {
    const V3 p = base_[size_t(c[size_t(k)])];
    face.vertex[k] = static_cast<int16_t>(c[size_t(k)]);
    double u, v;
    if (ax >= ay && ax >= az) {
      u = p.z;
      v = -p.y;
    } else if (ay >= az) {
      u = p.x;
      v = p.z;
    } else {
      u = p.x;
      v = -p.y;
    }
    face.uv[k][0] = static_cast<float>(u);
    face.uv[k][1] = static_cast<float>(v);
  }
  // Shapes are only built after NeedGroup succeeds, and Marker sets group_ itself, so the group
  // here is never -1.
  face.group = static_cast<int16_t>(group_);
  m_->faces.push_back(face);
}

// Splits along the a-c diagonal; Face fixes each triangle's winding on its own, so the corners
// only need to go around the quad.
void Builder::Quad(int a, int b, int c, int d, V3 inside) {
  Face({a, b, c}, inside, {});
  Face({a, c, d}, inside, {});
}

bool Builder::NeedGroup(std::string* why) {
  if (group_ >= 0) return true;
  *why = "a shape or skin before any group";
  return false;
}

// Bit 0 of i picks hi.x, bit 1 hi.y and bit 2 hi.z, so v[5] is (hi.x, lo.y, hi.z); each box adds 8
// vertices of its own and 12 faces.
void Builder::Box(V3 lo, V3 hi) {
  int v[8];
  for (int i = 0; i < 8; ++i) v[i] = Vertex({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  const V3 centre = (lo + hi) * 0.5;
  Quad(v[0], v[1], v[3], v[2], centre);  // z = lo
  Quad(v[4], v[6], v[7], v[5], centre);  // z = hi
  Quad(v[0], v[4], v[5], v[1], centre);  // y = lo
  Quad(v[2], v[3], v[7], v[6], centre);  // y = hi
  Quad(v[0], v[2], v[6], v[4], centre);  // x = lo
  Quad(v[1], v[5], v[7], v[3], centre);  // x = hi
}

// The rectangle at lo.y is the base and the ridge runs at hi.y along the middle of the other axis;
// the inside point a third of the way up is the centroid of the triangular cross-section, so it
// lies inside.
void Builder::Prism(V3 lo, V3 hi, bool alongX) {
  const int b0 = Vertex({lo.x, lo.y, lo.z}), b1 = Vertex({hi.x, lo.y, lo.z});
  const int b2 = Vertex({hi.x, lo.y, hi.z}), b3 = Vertex({lo.x, lo.y, hi.z});
  int r0, r1;
  if (alongX) {
    r0 = Vertex({lo.x, hi.y, (lo.z + hi.z) / 2});
    r1 = Vertex({hi.x, hi.y, (lo.z + hi.z) / 2});
  } else {
    r0 = Vertex({(lo.x + hi.x) / 2, hi.y, lo.z});
    r1 = Vertex({(lo.x + hi.x) / 2, hi.y, hi.z});
  }
  const V3 inside = {(lo.x + hi.x) / 2, lo.y + (hi.y - lo.y) / 3, (lo.z + hi.z) / 2};
  Quad(b0, b1, b2, b3, inside);
  if (alongX) {
    Quad(b0, b1, r1, r0, inside);
    Quad(b3, b2, r1, r0, inside);
    Face({b0, b3, r0}, inside, {});
    Face({b1, b2, r1}, inside, {});
  } else {
    Quad(b0, b3, r1, r0, inside);
    Quad(b1, b2, r1, r0, inside);
    Face({b0, b1, r0}, inside, {});
    Face({b3, b2, r1}, inside, {});
  }
}

// Two end quads and the four sides between them; every face turns away
// from the corners' centre, so the hull must be convex.
void Builder::Hull(const std::array<V3, 8>& corners) {
  // Corners 0-3 are one end and 4-7 the other, in matching order around; the centre is the mean of
  // all eight.
  int v[8];
  V3 centre;
  for (size_t i = 0; i < 8; ++i) {
    v[i] = Vertex(corners[i]);
    centre = centre + corners[i] * 0.125;
  }
  Quad(v[0], v[1], v[2], v[3], centre);
  Quad(v[4], v[5], v[6], v[7], centre);
  // Side i joins corner i and the next corner with their partners at the other end.
  for (int i = 0; i < 4; ++i) Quad(v[i], v[(i + 1) % 4], v[4 + (i + 1) % 4], v[4 + i], centre);
}

// A ring of `sides` corners at each end, turned half a step so that a ring
// of 4 or 8 lies flat on its lowest side; an end of radius 0 is a point.
// The sides face away from the axis and the caps away from the other end.
void Builder::Tube(int axis, V3 start, double length, double r0, double r1, int sides) {
  // Maps an offset along the axis and the two following axes (cyclic) onto x, y, z; for axis 1
  // (y), u goes to z and w to x.
  auto along = [&](V3 p, double a, double u, double w) {
    double c[3] = {p.x, p.y, p.z};
    c[axis] += a;
    c[(axis + 1) % 3] += u;
    c[(axis + 2) % 3] += w;
    return V3{c[0], c[1], c[2]};
  };
  const double pi = 3.14159265358979323846;
  auto ring = [&](double a, double r) {
    std::vector<int> out;
    if (r == 0) {
      out.push_back(Vertex(along(start, a, 0, 0)));
      return out;
    }
    for (int i = 0; i < sides; ++i) {
      // For 4 sides the angles are 45, 135, 225 and 315 degrees, so the ring's edges are parallel
      // to the other axes.
      const double t = (2.0 * i + 1.0) * pi / sides;
      out.push_back(Vertex(along(start, a, r * std::cos(t), r * std::sin(t))));
    }
    return out;
  };
  const std::vector<int> a = ring(0, r0), b = ring(length, r1);
  // Index wraps around the ring; for a point end every index gives its one vertex.
  auto at = [&](const std::vector<int>& r, int i) { return r[size_t(i % int(r.size()))]; };
  for (int i = 0; i < sides; ++i) {
    const int p = at(a, i), q = at(a, i + 1), s = at(b, i + 1), t = at(b, i);
    // The face's outward hint: from the axis towards the side's middle.
    const V3 mid = (base_[size_t(p)] + base_[size_t(q)] + base_[size_t(s)] + base_[size_t(t)]) * 0.25;
    double m[3] = {mid.x - start.x, mid.y - start.y, mid.z - start.z};
    m[axis] = 0;
    const V3 out{m[0], m[1], m[2]};
    // At a point end two corners are the same vertex, so the triangle that would be degenerate is
    // skipped.
    if (p != q) Face({p, q, s}, {}, out);
    if (s != t) Face({p, s, t}, {}, out);
  }
  const V3 forward = along({}, length, 0, 0);
  auto cap = [&](const std::vector<int>& r, double at, V3 outward) {
    // A point end gets no cap; each capped end adds a centre vertex and a fan of triangles.
    if (r.size() < 3) return;
    const int centre = Vertex(along(start, at, 0, 0));
    for (size_t i = 0; i < r.size(); ++i) Face({centre, r[i], r[(i + 1) % r.size()]}, {}, outward);
  };
  cap(a, 0, forward * -1.0);
  cap(b, length, forward);
}

// Two triangles on the shared edge origin -> origin + d. The first one's
// apex lies beside the origin, so the origin is the nearer shared vertex;
// its winding makes the first triangle's normal the anchor's up direction.
void Builder::Marker(const std::string& name, V3 o, V3 d) {
  auto g = std::make_unique<SSMGroup>();
  g->name = name;
  g->flags = SSMGroup::kAnchorMarker;
  const int saved = group_;
  group_ = static_cast<int>(m_->groups.size());
  m_->groups.push_back(std::move(g));
  // Statement has already rejected a zero-length axis, so the division is defined.
  const double len = Length(d);
  const V3 axis = d * (1.0 / len);
  // Up is world +y with its part along the axis removed; for a vertical axis that leaves nothing,
  // so +x is used instead.
  V3 up = V3{0, 1, 0} - axis * axis.y;
  if (Length(up) < 1e-6) up = V3{1, 0, 0} - axis * axis.x;
  up = up * (1.0 / Length(up));
  const V3 side = Cross(up, axis);
  const int near = Vertex(o), far = Vertex(o + d);
  const int apex = Vertex(o + side * (0.25 * len) + axis * (0.1 * len));
  const int other = Vertex(o + d * 0.5 - side * (0.25 * len));
  // The anchor's normal is (a2 - a0) x (a1 - a2) of the first triangle.
  std::array<int, 3> t0 = {apex, far, near};
  const V3 n = Cross(base_[size_t(t0[2])] - base_[size_t(t0[0])], base_[size_t(t0[1])] - base_[size_t(t0[2])]);
  // Swaps two corners if needed so the anchor's normal points along up.
  if (Dot(n, up) < 0) std::swap(t0[1], t0[2]);
  SSMFace f0, f1;
  for (int k = 0; k < 3; ++k) f0.vertex[k] = static_cast<int16_t>(t0[size_t(k)]);
  f1.vertex[0] = static_cast<int16_t>(near);
  f1.vertex[1] = static_cast<int16_t>(far);
  f1.vertex[2] = static_cast<int16_t>(other);
  f0.group = f1.group = static_cast<int16_t>(group_);
  m_->faces.push_back(f0);
  m_->faces.push_back(f1);
  // Restores the group being built, so shapes after a marker go on into it rather than into the
  // marker's group.
  group_ = saved;
}

// Looks up a resource by name, so skins naming the same texture share one resource; the returned
// index is stored as uint16_t.
int Builder::ResourceFor(const std::string& texture) {
  for (size_t i = 0; i < m_->resources.size(); ++i)
    if (m_->resources[i]->name == texture) return static_cast<int>(i);
  auto r = std::make_unique<SSMResource>();
  r->name = texture;
  m_->resources.push_back(std::move(r));
  return static_cast<int>(m_->resources.size()) - 1;
}

// The caller never passes an empty word list. `words(count)` counts the statement word too, so its
// message reports count - 1.
bool Builder::Statement(const std::vector<std::string>& w, std::string* why) {
  const std::string& op = w[0];
  std::vector<double> n;
  auto words = [&](size_t count) {
    if (w.size() >= count) return true;
    *why = "'" + op + "' needs " + std::to_string(count - 1) + " words";
    return false;
  };
  if (op == "option" || op == "tag") {
    if (!words(3)) return false;
    auto t = std::make_unique<SSMTag>();
    t->key = w[1];
    t->value = w[2];
    if (op == "option") {
      m_->tags.push_back(std::move(t));
    } else {
      if (!NeedGroup(why)) return false;
      m_->groups[size_t(group_)]->tags.push_back(std::move(t));
    }
    return true;
  }
  if (op == "scale") {
    std::vector<double> n;
    if (!Numbers(w, 1, 1, &n, why)) return false;
    if (scaled_) {
      *why = "scale given twice";
      return false;
    }
    if (!(n[0] > 0.0)) {
      *why = "scale must be above 0";
      return false;
    }
    // Kept apart until Finish, so a scale statement affects every shape wherever it appears in the
    // file.
    scale_ = n[0];
    scaled_ = true;
    return true;
  }
  if (op == "group") {
    if (!words(2)) return false;
    for (const auto& g : m_->groups)
      if (g->name == w[1]) {
        *why = "group '" + w[1] + "' given twice";
        return false;
      }
    auto g = std::make_unique<SSMGroup>();
    g->name = w[1];
    // Any third word other than "hidden" leaves the group visible; names are kept unique because
    // offset and turn find groups by name.
    g->flags = (w.size() > 2 && w[2] == "hidden") ? 0u : SSMGroup::kVisible;
    group_ = static_cast<int>(m_->groups.size());
    m_->groups.push_back(std::move(g));
    return true;
  }
  if (op == "skin") {
    if (!words(2) || !NeedGroup(why)) return false;
    auto s = std::make_unique<SSMSkin>();
    s->name = w[1];
    s->resource = static_cast<uint16_t>(ResourceFor(w[1]));
    m_->groups[size_t(group_)]->skins.push_back(std::move(s));
    return true;
  }
  if (op == "box" || op == "prism") {
    if (!NeedGroup(why) || !Numbers(w, 1, 6, &n, why)) return false;
    // The two corners can be given in any order: "box 2 0 0 0 1 1" gives lo (0,0,0) and hi
    // (2,1,1).
    const V3 lo{std::min(n[0], n[3]), std::min(n[1], n[4]), std::min(n[2], n[5])};
    const V3 hi{std::max(n[0], n[3]), std::max(n[1], n[4]), std::max(n[2], n[5])};
    if (lo.x == hi.x || lo.y == hi.y || lo.z == hi.z) {
      *why = "a flat " + op;
      return false;
    }
    if (op == "box") {
      Box(lo, hi);
    } else {
      if (w.size() >= 8 && w[7] != "x" && w[7] != "z") {
        *why = "prism ridge runs along x or z";
        return false;
      }
      // With no eighth word the ridge runs along x.
      Prism(lo, hi, w.size() < 8 || w[7] == "x");
    }
    return true;
  }
  if (op == "hull") {
    if (!NeedGroup(why) || !Numbers(w, 1, 24, &n, why)) return false;
    std::array<V3, 8> c;
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (size_t i = 0; i < 8; ++i) {
      c[i] = {n[3 * i], n[3 * i + 1], n[3 * i + 2]};
      lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y), std::min(lo.z, c[i].z)};
      hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y), std::max(hi.z, c[i].z)};
    }
    if (lo.x == hi.x || lo.y == hi.y || lo.z == hi.z) {
      *why = "a flat hull";
      return false;
    }
    Hull(c);
    return true;
  }
  if (op == "tube") {
    // Word layout: axis, start x y z, length, start radius, end radius, then optional sides (8
    // when left out).
    if (!NeedGroup(why) || !words(8)) return false;
    const int axis = w[1] == "x" ? 0 : w[1] == "y" ? 1 : w[1] == "z" ? 2 : -1;
    if (axis < 0) {
      *why = "a tube runs along x, y or z";
      return false;
    }
    if (!Numbers(w, 2, 6, &n, why)) return false;
    double sides = 8;
    if (w.size() > 8) {
      std::vector<double> s;
      if (!Numbers(w, 8, 1, &s, why)) return false;
      sides = s[0];
    }
    // One radius may be 0, which gives a cone; the length must not be 0.
    if (n[3] == 0 || n[4] < 0 || n[5] < 0 || (n[4] == 0 && n[5] == 0)) {
      *why = "a tube needs a length and a radius above 0";
      return false;
    }
    if (sides < 3 || sides > 64 || sides != std::floor(sides)) {
      *why = "a tube has 3 to 64 sides";
      return false;
    }
    Tube(axis, {n[0], n[1], n[2]}, n[3], n[4], n[5], static_cast<int>(sides));
    return true;
  }
  if (op == "marker") {
    // No current group is needed: Marker creates its own group.
    if (!words(8) || !Numbers(w, 2, 6, &n, why)) return false;
    const V3 d{n[3], n[4], n[5]};
    if (Length(d) == 0) {
      *why = "marker axis of zero length";
      return false;
    }
    Marker(w[1], {n[0], n[1], n[2]}, d);
    return true;
  }
  if (op == "frame") {
    if (!words(2)) return false;
    frames_.push_back({w[1], {}, {}});
    return true;
  }
  if (op == "offset" || op == "turn") {
    if (!words(5) || !Numbers(w, 2, 3, &n, why)) return false;
    if (frames_.empty()) {
      *why = op + " before any frame";
      return false;
    }
    // The group is found by name when the statement is read, so it must be declared earlier; a
    // second offset or turn for the same group in one frame replaces the first.
    for (size_t g = 0; g < m_->groups.size(); ++g)
      if (m_->groups[g]->name == w[1]) {
        if (op == "offset") {
          frames_.back().offsets[static_cast<int>(g)] = {n[0], n[1], n[2]};
        } else {
          frames_.back().turns[static_cast<int>(g)] = {n[0], n[1], n[2]};
        }
        return true;
      }
    *why = "no group '" + w[1] + "'";
    return false;
  }
  if (op == "anim") {
    if (!words(2)) return false;
    auto a = std::make_unique<SSMAnim>();
    a->name = w[1];
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "play") {
        // Only "play" sets a flag; "loop" is accepted and sets nothing.
        a->flags |= 1u;
      } else if (w[i] != "loop") {
        *why = "unknown animation option '" + w[i] + "'";
        return false;
      }
    }
    m_->anims.push_back(std::move(a));
    // Opens a key list at the same index as the new animation, which Finish relies on.
    keys_.emplace_back();
    return true;
  }
  if (op == "key") {
    if (!words(3) || !Numbers(w, 2, 1, &n, why)) return false;
    if (keys_.empty()) {
      *why = "key before any anim";
      return false;
    }
    if (n[0] <= 0) {
      *why = "key duration must be above 0";
      return false;
    }
    // The frame is named, not looked up, so a key may name a frame declared later in the file.
    keys_.back().emplace_back(w[1], static_cast<float>(n[0]));
    return true;
  }
  *why = "unknown statement '" + op + "'";
  return false;
}

bool Builder::Finish(std::string* why) {
  if (base_.size() > 32767) {
    *why = "more than 32767 vertices";
    return false;
  }
  // With no frame statement the model gets one frame holding the base positions.
  if (frames_.empty()) frames_.push_back({"base", {}, {}});
  m_->vertexCount = static_cast<int32_t>(base_.size());
  for (const Frame& f : frames_) {
    auto frame = std::make_unique<SSMFrame>();
    frame->name = f.name;
    for (size_t v = 0; v < base_.size(); ++v) {
      V3 p = base_[v];
      auto turn = f.turns.find(vertexGroup_[v]);
      if (turn != f.turns.end()) {
        // Turn 90 degrees about (0,0): p=(1,0,0) gives x = 0 and z = -1, taking +x to -z.
        const double a = turn->second.degrees * 3.14159265358979323846 / 180.0;
        const double dx = p.x - turn->second.x, dz = p.z - turn->second.z;
        p.x = turn->second.x + dx * std::cos(a) + dz * std::sin(a);
        p.z = turn->second.z - dx * std::sin(a) + dz * std::cos(a);
      }
      // Groups with no turn or offset in this frame keep their base positions.
      auto it = f.offsets.find(vertexGroup_[v]);
      if (it != f.offsets.end()) p = p + it->second;
      p = p * scale_;
      frame->vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
    m_->frames.push_back(std::move(frame));
  }
  for (size_t a = 0; a < m_->anims.size(); ++a) {
    SSMAnim& anim = *m_->anims[a];
    if (keys_[a].empty()) {
      *why = "animation '" + anim.name + "' has no keys";
      return false;
    }
    for (const auto& [frameName, seconds] : keys_[a]) {
      // If frame names repeat, the first frame with that name wins.
      size_t f = 0;
      while (f < frames_.size() && frames_[f].name != frameName) ++f;
      if (f == frames_.size()) {
        *why = "animation '" + anim.name + "' names no frame '" + frameName + "'";
        return false;
      }
      anim.keyFrames.push_back(static_cast<uint16_t>(f));
      anim.keyDurations.push_back(seconds);
      // The animation's duration is the sum of its keys: keys of 0.5 and 1.5 seconds give 2.0.
      anim.duration += seconds;
    }
    anim.keyCount = static_cast<int16_t>(anim.keyFrames.size());
  }
  m_->faceCount = static_cast<int32_t>(m_->faces.size());
  return SSMValidate(*m_, why);
}

}  // namespace

// Clears the model first and again on any failure, so the caller gets either a finished model or
// an empty one. Errors from statements carry their line number; errors from Finish carry none.
bool BuildSSMFromDescription(const std::string& text, SSMObject* model, std::string* error) {
  model->Clear();
  Builder builder(model);
  int lineNumber = 0;
  for (const std::string& rawLine : str::Split(text, "\n")) {
    ++lineNumber;
    // '#' starts a comment that runs to the end of the line; '\r' is treated as a word separator,
    // so lines ending in CRLF parse the same.
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::vector<std::string> words;
    for (const std::string& w : str::Split(line, " \t\r"))
      if (!w.empty()) words.push_back(w);
    if (words.empty()) continue;
    std::string why;
    if (!builder.Statement(words, &why)) {
      *error = "line " + std::to_string(lineNumber) + ": " + why;
      model->Clear();
      return false;
    }
  }
  std::string why;
  if (!builder.Finish(&why)) {
    *error = why;
    model->Clear();
    return false;
  }
  return true;
}
