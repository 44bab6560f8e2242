/*
 * Wraps one loaded SSMObject as a drawable model whose groups become separately shaded, separately
 * hideable parts. Build lays every group's corners end to end in one 16-bit vertex range and gives
 * each group its own index list, offset to that range. It then either fills a system-memory array
 * or takes vertex and index buffers shared by all models over the same object and colour. Draw
 * copies the playing animation's two frames and blend into frameA_, frameB_ and blend_, refills
 * vertices when verticesDirty_ is set, and queues each visible group. Anchors, bounds and line
 * hits all read the same frame pair and blend; part visibility is bit 0 of each group's flags in
 * handle_.
 */
#include "renderer/models/DX8Model_SSM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "platform/graphics/GfxDevice.h"
#include "renderer/DeviceRelease.h"
#include "renderer/C3DPassDX8.h"
#include "renderer/Lumetra.h"
#include "renderer/formats/SSMObject.h"
#include "renderer/shaders/DX8MaterialShader.h"

namespace gfx = platform::gfx;

namespace {

// Start value for running minimums; its negation starts running maximums.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// A group is filled and bounded only when its file says it is shown and it
// has something to show.
bool Drawable(const SSMGroup& g) { return (g.flags & SSMGroup::kVisible) && g.triangleCount > 0 && g.cornerCount > 0; }

// A model-space point carried by a world matrix (row vectors, as drawn).
void ToWorld(const RenderVertex& v, const JMatrix& m, float out[3]) {
  // Only the x, y and z of the vertex are used; the fourth column of the matrix is ignored.
  for (int c = 0; c < 3; ++c) out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
}

// Where the line from `o` along `d` meets the triangle (a, b, c), either
// face, in units of `d`; false when it misses, runs along its plane, or
// meets it behind `o`.
bool LineMeetsTriangle(const float o[3], const float d[3], const float a[3], const float b[3], const float c[3],
                       float* at) {
  // The two triangle edges from corner a; the hit is a + u*e1 + v*e2 = o + t*d.
  const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  // p is d crossed with e2, and det is e1 dotted with p; det near zero means the line is parallel
  // to the triangle's plane.
  const float p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
  const float det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  const float s[3] = {o[0] - a[0], o[1] - a[1], o[2] - a[2]};
  // u and v are the hit's weights along e1 and e2; the point is inside only when both are at least
  // 0 and they sum to at most 1.
  const float u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
  const float v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  // t is the distance along d, so with d of length 2 a hit 6 units away returns 3.
  const float t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
  if (t < 0.0f) return false;
  *at = t;
  return true;
}

}  // namespace

// A null object gives nullptr, as does a failed allocation or a failed Build; on a Build failure
// the half-made model is deleted here.
DX8Model_SSM* DX8Model_SSM::Create(Lumetra* owner, SSMObject* object, uint32_t flags, const std::string& name) {
  if (!object) return nullptr;
  auto* model = new (std::nothrow) DX8Model_SSM(owner, object, flags, name);
  if (model && !model->Build(flags)) {
    delete model;
    return nullptr;
  }
  return model;
}

DX8Model_SSM::DX8Model_SSM(Lumetra* owner, SSMObject* object, uint32_t flags, std::string name)
    : DX8Model(owner, flags, std::move(name)), object_(object) {
  // Each model takes its own handle from the object; the animation state and part-visibility flags
  // live in that handle.
  handle_ = object_->CreateHandle();
  SetStatic();
}

bool DX8Model_SSM::Build(uint32_t flags) {
  // Every corner of every group is one vertex addressed by a 16-bit index.
  uint32_t corners = 0;
  // Negative corner counts count as zero. Example: groups of 100 and 200 corners give 300
  // vertices; a total above 65535 cannot be indexed in 16 bits, so Build fails.
  for (const auto& g : object_->groups) corners += static_cast<uint32_t>(std::max(g->cornerCount, 0));
  if (corners > 0xFFFFu) return false;
  vertexCount_ = static_cast<uint16_t>(corners);

  for (size_t i = 0; i < object_->groups.size(); ++i) {
    // Records are held by pointer so that item.geometry, which points into the same record, stays
    // valid as records_ grows.
    auto record = std::make_unique<Record>();
    record->item.geometry = &record->geometry;
    // Every group's geometry sees the same instance list, so AddInstance affects all parts at
    // once.
    record->geometry.instances = &instances_;
    // A group with no handle entry, or whose shader is not a material shader, gets no shader of
    // its own and stays unshaded until SetShader.
    auto* shared = i < handle_->groups.size() ? dynamic_cast<DX8MaterialShader*>(handle_->groups[i]->shader) : nullptr;
    if (shared && renderer_) {
      // Each model draws with a shader instance of its own, so its script
      // variables are its own. A material over a picture stores RF_EMPTY,
      // which asked again would give a blank picture: only the kind of
      // shader is asked for.
      const uint32_t shaderFlags = (shared->GetFlags() & ~uint32_t(RF_FINDONLY | RF_EMPTY)) | RF_UNSHARED;
      C3DBaseShader* made = renderer_->CreateShader(shaderFlags, shared->Name());
      record->shader = dynamic_cast<DX8MaterialShader*>(made);
      // A shader of another kind is given back at once so that it is not held.
      if (!record->shader && made) made->Release();
      if (record->shader) {
        record->item.shader = record->shader;
        Lumetra::BindLayerImages(&record->item);
      }
    }
    records_.push_back(std::move(record));
  }

  // Vertices start at the first key frame with no blend, matching what a shared buffer holds.
  frameA_ = frameB_ = 0;
  blend_ = 0.0f;
  // A model that is not static draws from systemVertices_, filled here and refilled in Draw when
  // dirty.
  if (!static_) {
    systemVertices_.resize(vertexCount_);
    FillVertices(systemVertices_.data());
    for (auto& r : records_) {
      r->geometry.vertexCount = vertexCount_;
      r->geometry.vertices = systemVertices_.data();
    }
  }
  (void)flags;
  if (!BuildIndexLists()) return false;
  // A static model also needs device buffers; a failure here fails Build and so Create.
  return !static_ || AcquireShared();
}

bool DX8Model_SSM::AcquireShared() {
  // Without a renderer or device no buffer can be made, which fails Build for a static model.
  gfx::Device* device = renderer_ ? renderer_->GetDevice() : nullptr;
  if (!device) return false;
  SSMSharedBuffers& share = renderer_->SharedModelBuffers();
  // The vertex colour is written into every vertex, so buffers are shared only between models over
  // the same object with the same colour.
  const uint32_t colour = renderer_->modelVertexColour;
  shared_ = share.Acquire(device, object_, colour);
  if (!shared_) {
    // The first model over the object makes them: the first key frame's
    // vertices (FillVertices at frame 0, no blend) and every group's
    // indices, each group's list offset to its corners.
    gfx::VertexBuffer* vertices = nullptr;
    gfx::IndexBuffer* indices = nullptr;
    uint8_t* data = nullptr;
    // Any failure gives back whatever buffer was already made, so nothing is kept half built.
    auto fail = [&] {
      ReleaseDeviceObject(&vertices);
      ReleaseDeviceObject(&indices);
      return false;
    };
    if (vertexCount_ > 0) {
      // 32 bytes per vertex, matching the eight 4-byte values FillVertices writes for each one.
      if (status::Failed(device->CreateVertexBuffer(vertexCount_ * 32u, gfx::D3DUSAGE_WRITEONLY, 0,
                                                    gfx::D3DPOOL_MANAGED, &vertices)) ||
          !vertices)
        return fail();
      if (status::Failed(vertices->Lock(0, vertexCount_ * 32u, &data, 0)) || !data) return fail();
      FillVertices(reinterpret_cast<RenderVertex*>(data));
      vertices->Unlock();
    }
    size_t total = 0;
    // All groups' lists are packed back to back in one buffer of 2-byte indices.
    for (const auto& r : records_) total += r->indices.size();
    if (total > 0) {
      if (status::Failed(device->CreateIndexBuffer(uint32_t(total) * 2u, gfx::D3DUSAGE_WRITEONLY,
                                                   gfx::D3DFMT_INDEX16, gfx::D3DPOOL_MANAGED, &indices)) ||
          !indices)
        return fail();
      data = nullptr;
      if (status::Failed(indices->Lock(0, uint32_t(total) * 2u, &data, 0)) || !data) return fail();
      size_t at = 0;
      for (const auto& r : records_) {
        if (!r->indices.empty()) std::memcpy(data + at * 2u, r->indices.data(), r->indices.size() * 2u);
        at += r->indices.size();
      }
      indices->Unlock();
    }
    shared_ = share.Add(device, object_, colour, vertices, indices);
  }
  vertexBuffer_ = shared_->vertices;
  // The shared buffer is never treated as dynamic.
  dynamicBuffer_ = 0;
  uint32_t first = 0;
  for (auto& r : records_) {
    r->geometry.vertexBuffer = vertexBuffer_;
    r->geometry.vertexCount = vertexBuffer_ ? vertexCount_ : 0;
    // Each group starts where the previous lists end: lists of 30 and 60 indices get first indices
    // 0 and 30.
    r->geometry.firstIndex = first;
    // A group with an empty list keeps no index buffer, so it has nothing to draw from it.
    if (!r->indices.empty()) r->geometry.indexBuffer = shared_->indices;
    first += static_cast<uint32_t>(r->indices.size());
  }
  return true;
}

void DX8Model_SSM::DropVertexBuffer() {
  // The shared buffer is only forgotten here; its reference is given back once, in the destructor.
  if (shared_ && vertexBuffer_ == shared_->vertices) {
    vertexBuffer_ = nullptr;
  } else {
    ReleaseDeviceObject(&vertexBuffer_);
  }
}

DX8Model_SSM::~DX8Model_SSM() {
  // Shaders are given back before the records holding the geometry and items that point at them
  // are cleared.
  for (auto& r : records_)
    if (r->shader) r->shader->Release();
  records_.clear();
  // Done while shared_ is still set, so a shared vertex buffer is recognised and not released as
  // if it were this model's.
  DropVertexBuffer();
  if (shared_ && renderer_) renderer_->SharedModelBuffers().Release(shared_);
  shared_ = nullptr;
  // The object is told of the handle before it is deleted.
  if (object_ && handle_) object_->ReleaseHandle(handle_);
  delete handle_;
  instances_.clear();
}

bool DX8Model_SSM::MakeVertexBuffer(bool dynamic) {
  // Any old buffer goes first, and every group is left without vertices, so a failure below leaves
  // nothing pointing at a dropped buffer.
  DropVertexBuffer();
  dynamicBuffer_ = dynamic ? 1 : 0;
  for (auto& r : records_) {
    r->geometry.vertexBuffer = nullptr;
    r->geometry.vertexCount = 0;
  }
  gfx::Device* device = renderer_ ? renderer_->GetDevice() : nullptr;
  // With no vertices there is nothing to make; this counts as success with no buffer.
  if (vertexCount_ == 0) return true;
  const uint32_t usage = dynamic ? gfx::D3DUSAGE_WRITEONLY | gfx::D3DUSAGE_DYNAMIC : gfx::D3DUSAGE_WRITEONLY;
  // A dynamic buffer sits in the default pool, which is why ReleaseDeviceBuffers gives it up and
  // Draw makes it again; the other kind is managed.
  const uint32_t pool = dynamic ? gfx::D3DPOOL_DEFAULT : gfx::D3DPOOL_MANAGED;
  if (!device || status::Failed(device->CreateVertexBuffer(vertexCount_ * 32u, usage, 0, pool, &vertexBuffer_)) ||
      !vertexBuffer_) {
    vertexBuffer_ = nullptr;
    return false;
  }
  for (auto& r : records_) {
    r->geometry.vertexBuffer = vertexBuffer_;
    r->geometry.vertexCount = vertexCount_;
  }
  return true;
}

bool DX8Model_SSM::RefillBuffer(bool discard) {
  if (vertexCount_ == 0) return true;
  if (!vertexBuffer_) return false;
  uint8_t* data = nullptr;
  // A dynamic buffer is locked with discard, so the whole contents are replaced each fill.
  if (status::Failed(vertexBuffer_->Lock(0, vertexCount_ * 32u, &data, discard ? gfx::D3DLOCK_DISCARD : 0)) || !data)
    return false;
  FillVertices(reinterpret_cast<RenderVertex*>(data));
  vertexBuffer_->Unlock();
  return true;
}

void DX8Model_SSM::FillVertices(RenderVertex* out) const {
  // Without a renderer the vertices are white.
  const uint32_t colour = renderer_ ? renderer_->modelVertexColour : 0xFFFFFFFFu;
  const size_t frames = object_->frames.size();
  // A frame index outside the object's frames gives no frame; without frame A no group is filled,
  // and without frame B there is no blend.
  const SSMFrame* a = size_t(frameA_) < frames ? object_->frames[size_t(frameA_)].get() : nullptr;
  const SSMFrame* b = size_t(frameB_) < frames ? object_->frames[size_t(frameB_)].get() : nullptr;
  const float t = blend_;
  size_t next = 0;
  for (const auto& g : object_->groups) {
    const size_t count = static_cast<size_t>(std::max(g->cornerCount, 0));
    if (Drawable(*g) && a) {
      for (size_t c = 0; c < count && c < g->corners.size(); ++c) {
        const SSMCorner& corner = g->corners[c];
        const size_t vi = static_cast<size_t>(corner.vertex);
        // A corner naming a vertex the frame lacks is placed at the zero vector.
        SSMVec3 p = vi < a->vertices.size() ? a->vertices[vi] : SSMVec3{};
        if (t != 0.0f && b && vi < b->vertices.size()) {
          const SSMVec3& q = b->vertices[vi];
          // Linear blend from frame A to B: with p.x 0, q.x 4 and t 0.25 the result is 1.
          p = {(q.x - p.x) * t + p.x, (q.y - p.y) * t + p.y, (q.z - p.z) * t + p.z};
        }
        // Both texture coordinate pairs get the corner's one pair.
        out[next + c] = {p.x, p.y, p.z, colour, corner.u, corner.v, corner.u, corner.v};
      }
    }
    // A group not filled keeps its range, so every fill puts each group at
    // the same place.
    next += count;
  }
}

bool DX8Model_SSM::BuildIndexLists() {
  uint32_t base = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    const SSMGroup& g = *object_->groups[i];
    Record& r = *records_[i];
    // At most three indices per triangle, and never more than the group stores.
    const size_t n = std::min(size_t(3) * size_t(std::max(g.triangleCount, 0)), g.cornerIndices.size());
    r.indices.resize(n);
    // Indices inside a group count from its first corner; base moves them to the group's place in
    // the whole range, so index 5 of a group after 100 corners becomes 105.
    for (size_t k = 0; k < n; ++k) r.indices[k] = static_cast<uint16_t>(g.cornerIndices[k] + base);
    base += static_cast<uint32_t>(std::max(g.cornerCount, 0));
    r.geometry.indexCount = static_cast<uint32_t>(n);
    if (n == 0) continue;
    // The list stays in memory too: a model made dynamic later draws from
    // it. A static model's device copy is in the shared index buffer.
    r.geometry.indices = r.indices.data();
  }
  return true;
}

const MeshGeometry* DX8Model_SSM::GroupGeometry(uint16_t index) const {
  // Out-of-range indices give nullptr.
  return index < records_.size() ? &records_[index]->geometry : nullptr;
}

// --- anchors -----------------------------------------------------------------

int32_t DX8Model_SSM::GetAnchorCount() { return object_ ? static_cast<int32_t>(object_->anchors.size()) : 0; }

// An index out of range clears the root anchor; -1 means none, so Draw uses an identity root.
void DX8Model_SSM::SetAnchor(int32_t index) { rootAnchor_ = index >= 0 && index < GetAnchorCount() ? index : -1; }

std::string DX8Model_SSM::GetAnchorName(int32_t index) {
  // Out-of-range indices give an empty name.
  return index >= 0 && index < GetAnchorCount() ? object_->anchors[size_t(index)]->name : "";
}

bool DX8Model_SSM::AnchorTransformAt(int32_t index, int32_t frameA, int32_t frameB, float blend, float q[4],
                                     float p[3], float* length) const {
  if (!object_ || index < 0 || size_t(index) >= object_->anchors.size()) return false;
  const SSMAnchor& a = *object_->anchors[size_t(index)];
  const size_t fa = size_t(frameA), fb = size_t(frameB);
  // Frame A must exist in all three of the anchor's tracks or nothing is written and false is
  // returned.
  if (frameA < 0 || fa >= a.positions.size() || fa >= a.orientations.size() || fa >= a.lengths.size()) return false;
  SSMQuat rotation = a.orientations[fa];
  SSMVec3 position = a.positions[fa];
  float l = a.lengths[fa];
  // Frame B is used only when the blend is not zero and all three of its tracks have it; otherwise
  // frame A alone is returned.
  if (blend != 0.0f && frameB >= 0 && fb < a.positions.size() && fb < a.orientations.size() && fb < a.lengths.size()) {
    const SSMVec3& pb = a.positions[fb];
    // Length and position are blended linearly, and orientation by spherical interpolation.
    l = l + (a.lengths[fb] - l) * blend;
    position = {position.x + (pb.x - position.x) * blend, position.y + (pb.y - position.y) * blend,
                position.z + (pb.z - position.z) * blend};
    rotation = SSMQuatSlerp(rotation, a.orientations[fb], blend);
  }
  // Each output is optional; a null pointer skips it.
  if (q) {
    q[0] = rotation.x;
    q[1] = rotation.y;
    q[2] = rotation.z;
    q[3] = rotation.w;
  }
  if (p) {
    p[0] = position.x;
    p[1] = position.y;
    p[2] = position.z;
  }
  if (length) *length = l;
  return true;
}

bool DX8Model_SSM::AnchorMatrixAt(int32_t index, int32_t frameA, int32_t frameB, float blend, JMatrix* out) const {
  // The length starts at 1 so the scale is set even if no length is read.
  float q[4], p[3], l = 1.0f;
  if (!out || !AnchorTransformAt(index, frameA, frameB, blend, q, p, &l)) return false;
  // The rotation rows are built from the unit quaternion's x, y, z and w, with the position in the
  // fourth row.
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  JMatrix m = JMatrix::Identity();
  m.m[0][0] = 1 - 2 * (y * y + z * z);
  m.m[0][1] = 2 * (x * y - z * w);
  m.m[0][2] = 2 * (x * z + y * w);
  m.m[1][0] = 2 * (x * y + z * w);
  m.m[1][1] = 1 - 2 * (x * x + z * z);
  m.m[1][2] = 2 * (y * z - x * w);
  m.m[2][0] = 2 * (x * z - y * w);
  m.m[2][1] = 2 * (y * z + x * w);
  m.m[2][2] = 1 - 2 * (x * x + y * y);
  m.m[3][0] = p[0];
  m.m[3][1] = p[1];
  m.m[3][2] = p[2];
  // A zero-length anchor axis would scale by infinity: it keeps unit scale.
  const float s = l != 0.0f ? 1.0f / l : 1.0f;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] *= s;
  *out = m;
  return true;
}

bool DX8Model_SSM::GetAnchorTransform(int32_t index, float rotation[4], float position[3], float* scale) {
  // Uses the frames and blend copied from the animation at the last Draw.
  return AnchorTransformAt(index, frameA_, frameB_, blend_, rotation, position, scale);
}

bool DX8Model_SSM::GetAnchorMatrix(int32_t index, JMatrix* out) {
  return AnchorMatrixAt(index, frameA_, frameB_, blend_, out);
}

void DX8Model_SSM::GetBounds(float minimum[3], float maximum[3], JMatrix* matrix) {
  if (!object_ || !handle_) return;
  // With no animation the bounds are those of frame 0 with no blend.
  int32_t fa = 0, fb = 0;
  float t = 0.0f;
  const SSMAnimHandle* chosen = nullptr;
  for (const auto& h : handle_->anims)
    if (h->state & 1u) {
      chosen = h.get();
      break;
    }
  if (!chosen && !handle_->anims.empty()) chosen = handle_->anims.back().get();
  if (chosen) {
    fa = chosen->frameA;
    fb = chosen->frameB;
    t = chosen->blend;
  }
  JMatrix m = JMatrix::Identity();
  // A root anchor whose matrix cannot be built at these frames falls back to identity.
  if (rootAnchor_ != -1 && !AnchorMatrixAt(rootAnchor_, fa, fb, t, &m)) m = JMatrix::Identity();

  float lo[3] = {kFloatMax, kFloatMax, kFloatMax};
  float hi[3] = {-kFloatMax, -kFloatMax, -kFloatMax};
  for (size_t i = 0; i < object_->groups.size(); ++i) {
    const SSMGroup& g = *object_->groups[i];
    // Hidden parts and empty groups add nothing to the box.
    if (!IsPartVisible(static_cast<uint16_t>(i)) || g.triangleCount <= 0 || g.cornerCount <= 0) continue;
    // A group with no stored box for frame A adds nothing.
    if (fa < 0 || size_t(fa) >= g.frameBoxes.size()) continue;
    SSMBox box = g.frameBoxes[size_t(fa)];
    if (t != 0.0f && fb >= 0 && size_t(fb) < g.frameBoxes.size()) {
      const SSMBox& b = g.frameBoxes[size_t(fb)];
      // Each of the six box faces is blended linearly toward frame B's box.
      box = {box.minX + (b.minX - box.minX) * t, box.minY + (b.minY - box.minY) * t,
             box.minZ + (b.minZ - box.minZ) * t, box.maxX + (b.maxX - box.maxX) * t,
             box.maxY + (b.maxY - box.maxY) * t, box.maxZ + (b.maxZ - box.maxZ) * t};
    }
    lo[0] = std::min(lo[0], box.minX);
    lo[1] = std::min(lo[1], box.minY);
    lo[2] = std::min(lo[2], box.minZ);
    hi[0] = std::max(hi[0], box.maxX);
    hi[1] = std::max(hi[1], box.maxY);
    hi[2] = std::max(hi[2], box.maxZ);
  }
  float outLo[3] = {kFloatMax, kFloatMax, kFloatMax};
  float outHi[3] = {-kFloatMax, -kFloatMax, -kFloatMax};
  // The eight corners of the box are carried by the anchor matrix, and the result is the
  // axis-aligned box around them.
  for (int corner = 0; corner < 8; ++corner) {
    const float p[3] = {(corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1], (corner & 4) ? hi[2] : lo[2]};
    for (int c = 0; c < 3; ++c) {
      const float v = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
      outLo[c] = std::min(outLo[c], v);
      outHi[c] = std::max(outHi[c], v);
    }
  }
  for (int c = 0; c < 3; ++c) {
    if (minimum) minimum[c] = outLo[c];
    if (maximum) maximum[c] = outHi[c];
  }
  if (matrix) {
    *matrix = JMatrix::Identity();
    // The matrix output is a pure translation to the centre of the box.
    for (int c = 0; c < 3; ++c) matrix->m[3][c] = (outLo[c] + outHi[c]) / 2.0f;
  }
}

bool DX8Model_SSM::FirstHitOnLine(const JMatrix& world, const float from[3], const float along[3], float* at) {
  if (!object_ || !handle_ || vertexCount_ == 0 || !at) return false;
  // The vertices are filled afresh at the current frames, so hits follow the pose last copied in
  // Draw whatever buffer the model draws from.
  std::vector<RenderVertex> shown(vertexCount_);
  FillVertices(shown.data());
  bool met = false;
  float nearest = kFloatMax;
  for (size_t i = 0; i < records_.size() && i < handle_->groups.size(); ++i) {
    // A hidden part is not drawn, so nothing behind it is hidden by it.
    if (!(handle_->groups[i]->flags & 1u) || i >= object_->groups.size() || !Drawable(*object_->groups[i])) continue;
    const std::vector<uint16_t>& list = records_[i]->indices;
    for (size_t k = 0; k + 2 < list.size(); k += 3) {
      // A triangle naming a vertex past the range is skipped.
      if (list[k] >= vertexCount_ || list[k + 1] >= vertexCount_ || list[k + 2] >= vertexCount_) continue;
      float a[3], b[3], c[3], t = 0.0f;
      ToWorld(shown[list[k]], world, a);
      ToWorld(shown[list[k + 1]], world, b);
      ToWorld(shown[list[k + 2]], world, c);
      // Only the nearest meeting point is kept; t is in units of `along`, so it is a distance only
      // when `along` has unit length.
      if (LineMeetsTriangle(from, along, a, b, c, &t) && t < nearest) {
        nearest = t;
        met = true;
      }
    }
  }
  // The output is left untouched when nothing is met.
  if (met) *at = nearest;
  return met;
}

// --- parts -------------------------------------------------------------------

uint16_t DX8Model_SSM::GetPartCount() { return object_ ? static_cast<uint16_t>(object_->groups.size()) : 0; }

void DX8Model_SSM::SetPartVisible(uint16_t index, bool visible) {
  if (!handle_ || index >= handle_->groups.size()) return;
  uint32_t& flags = handle_->groups[index]->flags;
  // Only bit 0 is changed; it is what Draw, GetBounds and FirstHitOnLine read.
  flags = visible ? (flags | 1u) : (flags & ~1u);
}

bool DX8Model_SSM::IsPartVisible(uint16_t index) {
  return handle_ && index < handle_->groups.size() && (handle_->groups[index]->flags & 1u);
}

std::string DX8Model_SSM::GetPartName(uint16_t index) {
  return object_ && index < object_->groups.size() ? object_->groups[index]->name : "";
}

void DX8Model_SSM::SetShader(uint16_t index, C3DBaseShader* shader) {
  if (index >= records_.size()) return;
  Record& r = *records_[index];
  // A shader that is not a material shader clears the group's shader.
  auto* material = dynamic_cast<DX8MaterialShader*>(shader);
  // The new shader gains a reference before the old one loses one, so setting the same shader
  // again keeps it alive.
  if (material) material->AddRef();
  if (r.shader) r.shader->Release();
  r.shader = material;
  r.item.shader = material;
  // Images bound for the old shader are cleared before the new shader's layers are bound.
  r.item.images.fill(nullptr);
  Lumetra::BindLayerImages(&r.item);
}

C3DBaseShader* DX8Model_SSM::GetShader(uint16_t index) {
  return index < records_.size() ? records_[index]->shader : nullptr;
}

// --- animations ----------------------------------------------------------------

int32_t DX8Model_SSM::GetAnimationCount() { return object_ ? static_cast<int32_t>(object_->anims.size()) : 0; }

void DX8Model_SSM::PlayAnimation(int32_t index, float, float speed, bool loop, bool reverse) {
  // A call is ignored while an animation is current, so one must be stopped first; the second
  // parameter is not used and play starts at 0.
  if (!handle_ || currentAnim_ >= 0 || index < 0 || index >= GetAnimationCount()) return;
  const uint8_t mode = static_cast<uint8_t>((loop ? SSMAnimHandle::kLoop : 0) | (reverse ? SSMAnimHandle::kReverse : 0));
  handle_->Play(static_cast<int16_t>(index), 0, speed, mode);
  currentAnim_ = index;
  // Vertices are refilled at every draw from here until the animation ends or is stopped.
  verticesDirty_ = 1;
}

void DX8Model_SSM::AdvanceAnimation(int32_t index, float dt) {
  if (handle_) handle_->Advance(static_cast<int16_t>(index), dt);
}

void DX8Model_SSM::StopAnimation(int32_t index) {
  if (!handle_) return;
  handle_->Stop(static_cast<int16_t>(index));
  // The vertices keep their last fill: with the flag cleared, Draw no longer refills them.
  verticesDirty_ = 0;
  currentAnim_ = -1;
}

float DX8Model_SSM::GetAnimationLength(int32_t index) {
  return index >= 0 && index < GetAnimationCount() ? object_->anims[size_t(index)]->duration : 0.0f;
}

float DX8Model_SSM::GetAnimationTime(int32_t index) {
  if (!handle_ || index < 0 || size_t(index) >= handle_->anims.size()) return 0.0f;
  // An animation that is not playing reports time 0.
  return handle_->IsPlaying(static_cast<int16_t>(index)) ? handle_->anims[size_t(index)]->time : 0.0f;
}

void DX8Model_SSM::SetAnimationWeight(int32_t index, float weight) {
  if (handle_) handle_->SetWeight(static_cast<int16_t>(index), weight);
}
float DX8Model_SSM::GetAnimationWeight(int32_t index) {
  return handle_ ? handle_->GetWeight(static_cast<int16_t>(index)) : 0.0f;
}
void DX8Model_SSM::SetAnimationSpeed(int32_t index, float speed) {
  if (handle_) handle_->SetSpeed(static_cast<int16_t>(index), speed);
}
float DX8Model_SSM::GetAnimationSpeed(int32_t index) {
  return handle_ ? handle_->GetSpeed(static_cast<int16_t>(index)) : 1.0f;
}
void DX8Model_SSM::SetAnimationLoop(int32_t index, bool loop) {
  if (handle_) handle_->SetLoop(static_cast<int16_t>(index), loop);
}
bool DX8Model_SSM::IsAnimationLooping(int32_t index) {
  return handle_ && handle_->GetLoop(static_cast<int16_t>(index)) != 0;
}
void DX8Model_SSM::SetAnimationReverse(int32_t index, bool reverse) {
  if (handle_) handle_->SetReverse(static_cast<int16_t>(index), reverse);
}
bool DX8Model_SSM::IsAnimationReversed(int32_t index) {
  return handle_ && handle_->GetReverse(static_cast<int16_t>(index)) != 0;
}
bool DX8Model_SSM::IsAnimationPlaying(uint32_t index) {
  // Indices past 0x7FFF do not fit the handle's 16-bit index and are reported as not playing.
  return handle_ && index <= 0x7FFF && handle_->IsPlaying(static_cast<int16_t>(index)) != 0;
}

std::string DX8Model_SSM::GetAnimationName(int32_t index) {
  return index >= 0 && index < GetAnimationCount() ? object_->anims[size_t(index)]->name : "";
}

int32_t DX8Model_SSM::FindAnimation(const std::string& name) {
  if (!object_) return -1;
  for (size_t i = 0; i < object_->anims.size(); ++i)
    if (object_->anims[i]->name == name) return static_cast<int32_t>(i);
  return -1;
}

// Without an object both counts give 0xFFFF, and counts above 65535 are cut to 16 bits.
uint16_t DX8Model_SSM::GetVertexCount() { return object_ ? static_cast<uint16_t>(object_->vertexCount) : 0xFFFF; }
uint16_t DX8Model_SSM::GetFaceCount() { return object_ ? static_cast<uint16_t>(object_->faceCount) : 0xFFFF; }

// --- instances and drawing -------------------------------------------------------

void DX8Model_SSM::AddInstance(JMatrix* matrix) { instances_.push_back(matrix); }

void DX8Model_SSM::RemoveInstance(JMatrix* matrix) {
  auto it = std::find(instances_.begin(), instances_.end(), matrix);
  // Only the first matching entry is removed, so a matrix added twice stays once.
  if (it != instances_.end()) instances_.erase(it);
}

void DX8Model_SSM::ReleaseDeviceBuffers() {
  // Only the dynamic buffer lives in the device's own pool; it is made
  // again (and refilled) at the next draw.
  if (!dynamicBuffer_ || !vertexBuffer_) return;
  DropVertexBuffer();
  // Groups are cleared too, so nothing queued later points at the released buffer.
  for (auto& r : records_) r->geometry.vertexBuffer = nullptr;
  // Marks the vertices for refill, which makes Draw build and fill a new buffer.
  verticesDirty_ = 1;
}

void DX8Model_SSM::Draw(C3DPass* pass, const JMatrix* world) {
  // Passes of another kind, or a model without renderer, object or handle, draw nothing.
  auto* ours = dynamic_cast<C3DPassDX8*>(pass);
  if (!ours || !renderer_ || !object_ || !handle_) return;
  if (currentAnim_ >= 0 && size_t(currentAnim_) < handle_->anims.size()) {
    const SSMAnimHandle& h = *handle_->anims[size_t(currentAnim_)];
    frameA_ = h.frameA;
    frameB_ = h.frameB;
    blend_ = h.blend;
    // When state bit 0 is clear the animation is over: its last frames are kept and it is no
    // longer current, so this draw fills them once into a non-dynamic buffer and clears
    // verticesDirty_.
    if (!(h.state & 1u)) currentAnim_ = -1;
  }
  const JMatrix w = world ? *world : JMatrix::Identity();
  // The root anchor matrix is rebuilt only when the anchor, animation, frames or blend differ from
  // those last drawn.
  if (rootAnchor_ != drawnRootAnchor_ || currentAnim_ != drawnAnim_ || frameA_ != drawnFrameA_ ||
      frameB_ != drawnFrameB_ || blend_ != drawnBlend_) {
    // With no root anchor the lookup fails and the root is identity.
    if (!GetAnchorMatrix(rootAnchor_, &rootMatrix_)) rootMatrix_ = JMatrix::Identity();
  }
  // The world matrix is recombined every draw, since the world passed in may change even when the
  // pose does not.
  drawMatrix_ = JMath_MatrixProduct(rootMatrix_, w);
  drawnRootAnchor_ = rootAnchor_;
  drawnAnim_ = currentAnim_;
  drawnFrameA_ = frameA_;
  drawnFrameB_ = frameB_;
  drawnBlend_ = blend_;

  // A buffer lost to a device reset is made and filled again; a model
  // made dynamic after creation gets its system array.
  if (static_ && vertexCount_ > 0 && !vertexBuffer_) verticesDirty_ = 1;
  if (!static_ && systemVertices_.size() != vertexCount_) {
    systemVertices_.resize(vertexCount_);
    DropVertexBuffer();
    dynamicBuffer_ = 0;
    for (auto& r : records_) {
      r->geometry.vertexBuffer = nullptr;
      r->geometry.vertices = systemVertices_.data();
      r->geometry.vertexCount = vertexCount_;
    }
    verticesDirty_ = 1;
  }
  if (verticesDirty_) {
    // While an animation is current the flag stays set, so every draw refills vertices.
    const bool animating = currentAnim_ >= 0;
    if (!static_) {
      FillVertices(systemVertices_.data());
    } else {
      const bool wantDynamic = animating;
      // The shared buffer is never written: other models draw from it.
      if (!vertexBuffer_ || DrawsSharedVertices() || (dynamicBuffer_ != 0) != wantDynamic) {
        // Without a buffer the draw is skipped; the next one tries again.
        if (!MakeVertexBuffer(wantDynamic)) return;
      }
      if (!RefillBuffer(wantDynamic)) return;
    }
    if (!animating) verticesDirty_ = 0;
  }

  for (size_t i = 0; i < records_.size(); ++i) {
    // A hidden part is not drawn.
    if (!(handle_->groups[i]->flags & 1u)) continue;
    records_[i]->geometry.world = drawMatrix_;
    renderer_->QueueTriangles(ours, &records_[i]->item);
  }
}
