/*
 * Holds a polymesh: one vertex set shared by a list of parts, each part with its own indices,
 * shader, visibility and draw item. Geometry changes are staged. After BeginEdit, SetPartCount,
 * SetVertices and SetIndices record counts and the caller's array pointers. EndEdit then builds
 * vertices, parts and per-part indices in that order, emptying the whole mesh when the staged set
 * does not fit together. Static meshes keep vertices and indices in managed device buffers,
 * dynamic ones in arrays their geometry points into. While an edit is open the getters report
 * nothing and Draw queues nothing; names starting with "polymesh_plane" are built as a one-part
 * quad.
 */
#include "renderer/models/DX8Model_PMesh.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/graphics/GfxDevice.h"
#include "renderer/DeviceRelease.h"
#include "renderer/Lumetra.h"
#include "renderer/shaders/DX8MaterialShader.h"

namespace gfx = platform::gfx;

// The 14-character prefix plus a two-letter code picks the anchor. Any other code, or none, falls
// back to lower-left.
DX8Model_PMesh::Anchor DX8Model_PMesh::PlaneAnchor(const std::string& name) {
  const std::string head = name.substr(0, 16);
  if (head == "polymesh_planeul") return Anchor::UpperLeft;
  if (head == "polymesh_planeur") return Anchor::UpperRight;
  if (head == "polymesh_planelr") return Anchor::LowerRight;
  if (head == "polymesh_planecc") return Anchor::Centre;
  return Anchor::LowerLeft;
}

// Allocation failure gives null. Names not starting with "polymesh_plane" give an empty mesh for
// the caller to fill through an edit.
DX8Model_PMesh* DX8Model_PMesh::Create(Lumetra* owner, uint32_t flags, const std::string& name) {
  auto* mesh = new (std::nothrow) DX8Model_PMesh(owner, flags, name);
  if (!mesh || name.rfind("polymesh_plane", 0) != 0) return mesh;
  mesh->BuildPlane(PlaneAnchor(name));
  // The plane must come out as one part. If EndEdit emptied it, for instance when the device
  // refused a buffer, the mesh is deleted and null returned.
  if (mesh->GetPartCount() != 1) {
    delete mesh;
    return nullptr;
  }
  return mesh;
}

DX8Model_PMesh::DX8Model_PMesh(Lumetra* owner, uint32_t flags, std::string name)
    : DX8Model(owner, flags, std::move(name)) {}

// Gives back each part's shader reference and every device buffer. Instance matrices are not
// owned; only the pointers are dropped.
DX8Model_PMesh::~DX8Model_PMesh() {
  DropParts();
  DropVertices();
  instances_.clear();
}

void DX8Model_PMesh::BuildPlane(Anchor anchor) {
  struct Corner {
    float x, y;
  };
  // Rows are picked by the Anchor's integer value, so their order must follow the enum's. Corners
  // run counter-clockwise from the lower-left with the anchor at the origin: a lower-left plane
  // spans 0 to 1 and an upper-right one -1 to 0.
  static constexpr Corner kPositions[5][4] = {
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}},                          // lower-left
      {{0, -1}, {1, -1}, {1, 0}, {0, 0}},                        // upper-left
      {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}},                      // upper-right
      {{-1, 0}, {0, 0}, {0, 1}, {-1, 1}},                        // lower-right
      {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},  // centre
  };
  // V is 1 at the lower corners, so the picture's top row lands at the top edge.
  static constexpr Corner kTexture[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // Without a renderer the corners are opaque white.
  const uint32_t colour = renderer_ ? renderer_->modelVertexColour : 0xFFFFFFFFu;
  RenderVertex corners[4];
  for (int i = 0; i < 4; ++i) {
    const Corner& p = kPositions[static_cast<int>(anchor)][i];
    corners[i] = {p.x, p.y, 0.0f, colour, kTexture[i].x, kTexture[i].y, 0.0f, 0.0f};
  }
  // Two triangles, 0-3-2 and 0-2-1, both dealt to part 0.
  static constexpr uint16_t kValues[6] = {0, 3, 2, 0, 2, 1};
  static constexpr uint16_t kParts[6] = {0, 0, 0, 0, 0, 0};
  // The staged pointers refer to these locals, which EndEdit consumes before the function returns.
  BeginEdit();
  SetPartCount(1);
  SetVertices(corners, 4);
  SetIndices(kValues, kParts, 6);
  EndEdit();
  // Only a plane's part is hooked to the instance list that AddInstance and RemoveInstance keep.
  // The hook comes after EndEdit because the edit makes the part anew.
  if (!parts_.empty()) parts_[0]->geometry.instances = &instances_;
}

void DX8Model_PMesh::GetBounds(float minimum[3], float maximum[3], JMatrix* matrix) {
  // An empty mesh reports zero bounds; otherwise the first vertex seeds both corners.
  float lo[3] = {0.0f, 0.0f, 0.0f}, hi[3] = {0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < vertices_.size(); ++i) {
    const RenderVertex& v = vertices_[i];
    const float p[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = i == 0 ? p[k] : std::min(lo[k], p[k]);
      hi[k] = i == 0 ? p[k] : std::max(hi[k], p[k]);
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (minimum) minimum[k] = lo[k];
    if (maximum) maximum[k] = hi[k];
  }
  if (matrix) {
    *matrix = JMatrix::Identity();
    // The matrix is a translation to the box's centre. A lower-left unit plane gives lo (0,0,0)
    // and hi (1,1,0), so the centre is (0.5,0.5,0).
    for (int k = 0; k < 3; ++k) matrix->m[3][k] = (lo[k] + hi[k]) / 2.0f;
  }
}

// --- parts ---------------------------------------------------------------------

uint16_t DX8Model_PMesh::GetPartCount() { return editing_ ? 0 : static_cast<uint16_t>(parts_.size()); }

// Out-of-range indices and calls during an edit are ignored.
void DX8Model_PMesh::SetPartVisible(uint16_t index, bool visible) {
  if (!editing_ && index < parts_.size()) parts_[index]->visible = visible;
}

bool DX8Model_PMesh::IsPartVisible(uint16_t index) {
  return !editing_ && index < parts_.size() && parts_[index]->visible;
}

void DX8Model_PMesh::SetShader(uint16_t index, C3DBaseShader* shader) {
  if (editing_ || index >= parts_.size()) return;
  Part& part = *parts_[index];
  auto* material = dynamic_cast<DX8MaterialShader*>(shader);
  // Setting the part's current shader again leaves its reference count alone. A shader that is not
  // a DX8MaterialShader clears the part's shader.
  if (material != part.shader) {
    if (material) material->AddRef();
    if (part.shader) part.shader->Release();
    part.shader = material;
  }
  part.item.shader = part.shader;
  // Images are cleared and bound afresh from the new shader's layers, so none from the previous
  // shader remain.
  part.item.images.fill(nullptr);
  Lumetra::BindLayerImages(&part.item);
}

C3DBaseShader* DX8Model_PMesh::GetShader(uint16_t index) {
  return !editing_ && index < parts_.size() ? parts_[index]->shader : nullptr;
}

uint16_t DX8Model_PMesh::GetVertexCount() { return editing_ ? 0 : vertexCount_; }

// Unlike the getters above, this answers even while an edit is open.
const MeshGeometry* DX8Model_PMesh::PartGeometry(uint16_t index) const {
  return index < parts_.size() ? &parts_[index]->geometry : nullptr;
}

// --- editing -------------------------------------------------------------------

bool DX8Model_PMesh::BeginEdit() {
  // Edits do not nest: a second BeginEdit fails and leaves the open edit as it is.
  if (editing_) return false;
  ClearPending();
  editing_ = true;
  return true;
}

void DX8Model_PMesh::ClearPending() {
  // Optional counts tell "not staged" apart from a staged 0.
  pendingPartCount_.reset();
  pendingVertexCount_.reset();
  pendingVertices_ = nullptr;
  pendingIndexCount_.reset();
  pendingParts_ = nullptr;
  pendingValues_ = nullptr;
  changed_ = false;
}

void DX8Model_PMesh::SetVertices(const RenderVertex* vertices, uint16_t count) {
  if (!editing_) return;
  // Only the pointer is kept, so the array must stay valid until EndEdit.
  pendingVertices_ = vertices;
  pendingVertexCount_ = count;
  changed_ = true;
}

// parts[i] names the part that receives values[i]. Both arrays must hold count entries until
// EndEdit.
void DX8Model_PMesh::SetIndices(const uint16_t* values, const uint16_t* parts, uint32_t count) {
  if (!editing_) return;
  pendingValues_ = values;
  pendingParts_ = parts;
  pendingIndexCount_ = count;
  changed_ = true;
}

void DX8Model_PMesh::SetPartCount(uint16_t count) {
  if (!editing_) return;
  pendingPartCount_ = count;
  changed_ = true;
}

// Each part holds one reference on its shader, given back here.
void DX8Model_PMesh::DropParts() {
  for (auto& part : parts_) {
    if (part->shader) part->shader->Release();
    ReleaseDeviceObject(&part->indexBuffer);
  }
  parts_.clear();
}

void DX8Model_PMesh::DropVertices() {
  vertices_.clear();
  vertices_.shrink_to_fit();
  ReleaseDeviceObject(&vertexBuffer_);
  vertexCount_ = 0;
}

void DX8Model_PMesh::Clear() {
  DropParts();
  DropVertices();
  ClearPending();
}

// Static parts draw from the vertex buffer and get a null vertex array. Dynamic ones point into
// vertices_, so any change to vertices_ must be followed by this call.
void DX8Model_PMesh::PointPartsAtVertices() {
  for (auto& part : parts_) {
    part->geometry.vertexCount = vertexCount_;
    part->geometry.vertices = static_ ? nullptr : vertices_.data();
    part->geometry.vertexBuffer = vertexBuffer_;
  }
}

// The pending vertices become the polymesh's: into a managed device buffer
// when static, else into its own array. False when the device refuses the
// buffer or its lock.
bool DX8Model_PMesh::ReplaceVertices() {
  // The old vertices go first, so a failure below leaves none.
  DropVertices();
  const uint16_t count = *pendingVertexCount_;
  if (static_) {
    gfx::Device* device = renderer_ ? renderer_->GetDevice() : nullptr;
    uint8_t* data = nullptr;
    // An empty static set needs no buffer, and the count stays at the 0 that DropVertices set.
    if (count == 0) return true;
    // Each vertex takes 32 bytes, the size the copy below assumes for a RenderVertex.
    if (!device || status::Failed(device->CreateVertexBuffer(count * 32u, gfx::D3DUSAGE_WRITEONLY, 0,
                                                             gfx::D3DPOOL_MANAGED, &vertexBuffer_))) {
      vertexBuffer_ = nullptr;
      return false;
    }
    // On a failed lock the buffer is kept; the Clear that EndEdit runs on false drops it.
    if (status::Failed(vertexBuffer_->Lock(0, count * 32u, &data, 0)) || !data) return false;
    std::memcpy(data, pendingVertices_, size_t(count) * 32u);
    vertexBuffer_->Unlock();
  } else {
    vertices_.assign(pendingVertices_, pendingVertices_ + count);
  }
  vertexCount_ = count;
  return true;
}

// Deals the pending index values out to their parts in the given order.
// Every part number must name a part and every value a vertex; otherwise
// (or when the device refuses a buffer) false and nothing is dealt.
bool DX8Model_PMesh::DealIndices() {
  const uint32_t count = *pendingIndexCount_;
  // The first pass only checks and counts, so bad input returns before any part is touched.
  std::vector<uint32_t> perPart(parts_.size(), 0);
  for (uint32_t i = 0; i < count; ++i) {
    // Values are checked against vertexCount_, which is why EndEdit replaces vertices before
    // dealing indices.
    if (pendingParts_[i] >= parts_.size() || pendingValues_[i] >= vertexCount_) return false;
    ++perPart[pendingParts_[i]];
  }
  gfx::Device* device = renderer_ ? renderer_->GetDevice() : nullptr;
  // Every part is reset, including those receiving no indices, so they draw nothing rather than
  // keep their old indices.
  for (size_t p = 0; p < parts_.size(); ++p) {
    Part& part = *parts_[p];
    part.indices.clear();
    ReleaseDeviceObject(&part.indexBuffer);
    part.geometry.indexCount = 0;
    part.geometry.indices = nullptr;
    part.geometry.indexBuffer = nullptr;
    if (perPart[p] == 0) continue;
    part.indices.reserve(perPart[p]);
  }
  // Indices keep their order within each part. With BuildPlane's six values all on part 0, that
  // part gets 0,3,2,0,2,1.
  for (uint32_t i = 0; i < count; ++i) parts_[pendingParts_[i]]->indices.push_back(pendingValues_[i]);
  for (auto& part : parts_) {
    const uint32_t n = static_cast<uint32_t>(part->indices.size());
    if (n == 0) continue;
    // Static parts copy their indices, 2 bytes each, into a 16-bit index buffer and free the
    // array; for the plane that is 12 bytes.
    if (static_) {
      uint8_t* data = nullptr;
      if (!device || status::Failed(device->CreateIndexBuffer(n * 2u, gfx::D3DUSAGE_WRITEONLY, gfx::D3DFMT_INDEX16,
                                                              gfx::D3DPOOL_MANAGED, &part->indexBuffer))) {
        part->indexBuffer = nullptr;
        return false;
      }
      if (status::Failed(part->indexBuffer->Lock(0, n * 2u, &data, 0)) || !data) return false;
      std::memcpy(data, part->indices.data(), size_t(n) * 2u);
      part->indexBuffer->Unlock();
      part->indices.clear();
      part->indices.shrink_to_fit();
      part->geometry.indexBuffer = part->indexBuffer;
    } else {
      // The geometry points into the vector after all push_backs are done, so the data is not
      // moved afterwards.
      part->geometry.indices = part->indices.data();
    }
    part->geometry.indexCount = n;
  }
  return true;
}

bool DX8Model_PMesh::EndEdit() {
  if (!editing_) return false;
  // The edit ends here whatever follows. The result is true even when the staged data is refused,
  // in which case the mesh is left empty.
  editing_ = false;
  // An edit that staged nothing leaves the mesh as it was.
  if (!changed_) return true;

  bool replaced = false;
  if (pendingVertexCount_) {
    const bool sameSize = *pendingVertexCount_ == vertexCount_;
    // New vertices need an array, and a changed count needs new indices too, since old indices may
    // name vertices that no longer exist. For example, 4 vertices replaced by 4 may keep the old
    // indices, but 4 replaced by 3 without indices empties the mesh.
    if (!pendingVertices_ || !(sameSize || pendingIndexCount_)) {
      Clear();
      return true;
    }
    if (!ReplaceVertices()) {
      Clear();
      return true;
    }
    replaced = true;
  }

  if (!pendingPartCount_) {
    // With the same parts and new vertices, only their vertex pointers need refreshing.
    if (replaced) PointPartsAtVertices();
  } else {
    // New parts have no indices, so a part count staged without indices empties the mesh.
    if (!pendingIndexCount_) {
      Clear();
      return true;
    }
    // The old parts go with their shader references and index buffers. The new ones start with no
    // shader, no instance hook and an identity world.
    DropParts();
    for (uint16_t p = 0; p < *pendingPartCount_; ++p) {
      auto part = std::make_unique<Part>();
      part->item.geometry = &part->geometry;
      part->geometry.world = JMatrix::Identity();
      parts_.push_back(std::move(part));
    }
    PointPartsAtVertices();
  }

  // A failed deal empties the whole mesh, vertices included.
  if (pendingIndexCount_ && pendingValues_ && pendingParts_ && !DealIndices()) Clear();
  // Staged pointers are dropped so later calls never reach the caller's arrays.
  ClearPending();
  return true;
}

// --- plane edits -------------------------------------------------------------------

void DX8Model_PMesh::SetWidth(float w) {
  if (!Editable4()) return;
  RenderVertex* v = vertices_.data();
  // The anchor is read from the name again: the edge at the anchor stays put and the opposite edge
  // moves. A lower-left plane of width 3 spans x from 0 to 3, and a centred one from -1.5 to 1.5.
  switch (PlaneAnchor(Name())) {
    case Anchor::LowerLeft:
    case Anchor::UpperLeft: v[1].x = v[2].x = w; break;
    case Anchor::UpperRight:
    case Anchor::LowerRight: v[0].x = v[3].x = -w; break;
    case Anchor::Centre:
      v[0].x = v[3].x = -0.5f * w;
      v[1].x = v[2].x = 0.5f * w;
      break;
  }
}

void DX8Model_PMesh::SetHeight(float h) {
  if (!Editable4()) return;
  RenderVertex* v = vertices_.data();
  // Corners 2 and 3 are the upper pair and 0 and 1 the lower, so upper-anchored planes grow
  // downward to -h.
  switch (PlaneAnchor(Name())) {
    case Anchor::LowerLeft:
    case Anchor::LowerRight: v[2].y = v[3].y = h; break;
    case Anchor::UpperLeft:
    case Anchor::UpperRight: v[0].y = v[1].y = -h; break;
    case Anchor::Centre:
      v[0].y = v[1].y = -0.5f * h;
      v[2].y = v[3].y = 0.5f * h;
      break;
  }
}

void DX8Model_PMesh::SetTextureRect(int32_t set, float uLeft, float uRight, float vTop, float vBottom) {
  // Set 0 writes the first texture coordinates and set 1 the second; any other set is ignored.
  // Corners 0 and 1 take vBottom, and 2 and 3 take vTop.
  if (!Editable4() || (set != 0 && set != 1)) return;
  const float u[4] = {uLeft, uRight, uRight, uLeft};
  const float v[4] = {vBottom, vBottom, vTop, vTop};
  for (int i = 0; i < 4; ++i) {
    RenderVertex& r = vertices_[size_t(i)];
    (set == 0 ? r.u : r.u2) = u[i];
    (set == 0 ? r.v : r.v2) = v[i];
  }
}

// Moves only the far edges and keeps corner 3's coordinates. On a fresh plane an extent of (2, 2)
// makes u run from 0 to 2 and v from 0 to 2, with v = 2 at the lower corners.
void DX8Model_PMesh::SetTextureExtent(int32_t set, float u, float v) {
  if (!Editable4() || (set != 0 && set != 1)) return;
  RenderVertex* r = vertices_.data();
  if (set == 0) {
    r[1].u = r[2].u = u;
    r[0].v = r[1].v = v;
  } else {
    r[1].u2 = r[2].u2 = u;
    r[0].v2 = r[1].v2 = v;
  }
}

// --- instances and drawing ------------------------------------------------------------

void DX8Model_PMesh::AddInstance(JMatrix* matrix) { instances_.push_back(matrix); }

// Removes one occurrence only, so a matrix added twice must be removed twice.
void DX8Model_PMesh::RemoveInstance(JMatrix* matrix) {
  auto it = std::find(instances_.begin(), instances_.end(), matrix);
  if (it != instances_.end()) instances_.erase(it);
}

void DX8Model_PMesh::Draw(C3DPass* pass, const JMatrix* world) {
  if (editing_ || !renderer_) return;
  for (auto& part : parts_) {
    // Hidden parts and parts without indices are skipped.
    if (!part->visible || part->geometry.indexCount == 0) continue;
    // All parts share the one world matrix, which is the identity when none is given.
    part->geometry.world = world ? *world : JMatrix::Identity();
    // A layer's picture may have been replaced since the shader was set (a
    // preview showing another scenario): draw the pictures the layers hold
    // now, never one the shader has already let go of.
    Lumetra::BindLayerImages(&part->item);
    renderer_->QueueTriangles(pass, &part->item);
  }
}
