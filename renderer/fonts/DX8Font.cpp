/*
 * Builds quads of font text and hands them to the renderer's passes. Callers reserve room with
 * Reserve, fill four vertices per quad through NextQuad and Place, and record them with Commit.
 * FlushBuffer then empties the page in one of two ways: it uploads the page into the page's device
 * buffers, at most once per frame, or it copies the page in chunks into the pass's allocator.
 * QueueGeometry wraps either result in a draw item queued with the renderer. The page's index
 * array and the shared QuadIndices table both number each chunk's vertices from 0, so any chunk of
 * up to kMaxQuadsPerDraw quads can be drawn with either.
 */
#include "renderer/fonts/DX8Font.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/graphics/GfxDevice.h"
#include "renderer/DeviceRelease.h"
#include "renderer/C3DPassDX8.h"
#include "renderer/Lumetra.h"
#include "renderer/shaders/DX8MaterialShader.h"

namespace gfx = platform::gfx;

namespace {
// The indices of kMaxQuadsPerDraw quads counted from 0: what every draw of
// copied quads indexes with.
const uint16_t* QuadIndices() {
  // Built once, on first use. Quad k uses vertices 4k to 4k+3 as the triangles (0,1,3) and
  // (1,2,3). With kMaxQuadsPerDraw at 16383, the highest index is 65531, which fits 16 bits.
  static const std::vector<uint16_t> indices = [] {
    std::vector<uint16_t> all(size_t(DX8Font::kMaxQuadsPerDraw) * 6);
    for (uint32_t k = 0; k < DX8Font::kMaxQuadsPerDraw; ++k) {
      const uint16_t base = static_cast<uint16_t>(4 * k);
      const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 3), uint16_t(base + 1), uint16_t(base + 2),
                                uint16_t(base + 3)};
      std::memcpy(&all[size_t(k) * 6], quad, sizeof quad);
    }
    return all;
  }();
  return indices.data();
}
}  // namespace

DX8Font::DX8Font(Lumetra* owner, uint32_t flags, std::string name)
    : C3DFont(owner, flags, std::move(name)), renderer_(owner) {}

DX8Font::~DX8Font() {
  // Only the device buffers need releasing by hand; the system arrays go with the unique_ptrs.
  for (auto& b : buffers_) {
    ReleaseDeviceObject(&b->vertexBuffer);
    ReleaseDeviceObject(&b->indexBuffer);
  }
}

void DX8Font::MakeBuffers(size_t pages) {
  buffers_.clear();
  for (size_t p = 0; p < pages; ++p) buffers_.push_back(std::make_unique<QuadBuffer>());
}

void DX8Font::Reserve(QuadBuffer& b, uint32_t more) {
  // Summed in 64 bits so that used plus more cannot wrap.
  const uint64_t need = uint64_t(b.used) + more;
  if (need <= b.capacity) return;
  // Grows to 25 quads beyond the need, capped at UINT32_MAX / 6 so that capacity * 6 indices still
  // fits 32 bits. For example, used 10 and more 20 give a capacity of 55.
  const uint32_t capacity = static_cast<uint32_t>(std::min<uint64_t>(need + 25, UINT32_MAX / 6));
  b.vertices.resize(size_t(capacity) * 4, RenderVertex{0, 0, 0, 0xFFFFFFFFu, 0, 0, 0, 0});
  b.indices.resize(size_t(capacity) * 6);
  // Only the new quads get indices written; earlier quads keep theirs, and the base restarts at 0
  // every kMaxQuadsPerDraw quads (quad 16383 gets base 0).
  for (uint32_t k = b.capacity; k < capacity; ++k) {
    // Indices count from the start of each draw's chunk of quads.
    const uint16_t base = static_cast<uint16_t>(4 * (k % kMaxQuadsPerDraw));
    const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 3), uint16_t(base + 1), uint16_t(base + 2),
                              uint16_t(base + 3)};
    std::memcpy(&b.indices[size_t(k) * 6], quad, sizeof quad);
  }
  b.capacity = capacity;
  // resize may move the arrays, so the geometry record is pointed at them again.
  b.geometry.vertices = b.vertices.data();
  b.geometry.indices = b.indices.data();
}

RenderVertex* DX8Font::NextQuad(QuadBuffer& b) { return &b.vertices[size_t(b.used) * 4]; }

// Treats (px, py) as the point (px, py, 0, 1) times a row-major 4x4 matrix, so the third row and
// the w column play no part. Only position and texture coordinates are written.
void DX8Font::Place(RenderVertex& v, float px, float py, const float* m, float u, float t) {
  v.x = px * m[0] + py * m[4] + m[12];
  v.y = px * m[1] + py * m[5] + m[13];
  v.z = px * m[2] + py * m[6] + m[14];
  v.u = u;
  v.v = t;
}

void DX8Font::Commit(QuadBuffer& b, uint32_t quads) {
  b.used += quads;
  // The 16-bit vertex count saturates at 0xFFFF for pages larger than one draw; those pages go
  // through QueueCopies, which sets the counts chunk by chunk.
  b.geometry.vertexCount = static_cast<uint16_t>(std::min<uint64_t>(uint64_t(b.used) * 4, 0xFFFF));
  b.geometry.indexCount = b.used * 6;
}

bool DX8Font::Upload(QuadBuffer& b, uint32_t quads) {
  gfx::Device* device = renderer_ ? renderer_->GetDevice() : nullptr;
  if (!device) return false;
  // Device buffers are recreated only when they are too small or missing, and then sized for
  // exactly `quads`; a smaller later upload reuses them.
  if (b.deviceCapacity < quads || !b.vertexBuffer || !b.indexBuffer) {
    ReleaseDeviceObject(&b.vertexBuffer);
    ReleaseDeviceObject(&b.indexBuffer);
    b.deviceCapacity = 0;
    b.geometry.vertexBuffer = nullptr;
    b.geometry.indexBuffer = nullptr;
    // 128 bytes hold the four 32-byte vertices of a quad, and 12 bytes its six 16-bit indices.
    if (status::Failed(device->CreateVertexBuffer(quads * 128u, gfx::D3DUSAGE_WRITEONLY, 0, gfx::D3DPOOL_MANAGED,
                                                  &b.vertexBuffer)) ||
        status::Failed(device->CreateIndexBuffer(quads * 12u, gfx::D3DUSAGE_WRITEONLY, gfx::D3DFMT_INDEX16,
                                                 gfx::D3DPOOL_MANAGED, &b.indexBuffer))) {
      // After a failed creation both buffers are dropped and deviceCapacity stays 0, so the next
      // upload tries again.
      ReleaseDeviceObject(&b.vertexBuffer);
      ReleaseDeviceObject(&b.indexBuffer);
      return false;
    }
    b.deviceCapacity = quads;
  }
  uint8_t* data = nullptr;
  if (status::Failed(b.vertexBuffer->Lock(0, quads * 128u, &data, 0)) || !data) return false;
  std::memcpy(data, b.vertices.data(), size_t(quads) * 128u);
  b.vertexBuffer->Unlock();
  data = nullptr;
  // The page's index array starts with a chunk whose indices begin at 0, which suits any upload of
  // at most kMaxQuadsPerDraw quads.
  if (status::Failed(b.indexBuffer->Lock(0, quads * 12u, &data, 0)) || !data) return false;
  std::memcpy(data, b.indices.data(), size_t(quads) * 12u);
  b.indexBuffer->Unlock();
  b.geometry.vertexBuffer = b.vertexBuffer;
  b.geometry.indexBuffer = b.indexBuffer;
  // The counts describe only the uploaded quads; FlushBuffer uploads no more than
  // kMaxQuadsPerDraw, so they fit 16 bits.
  b.geometry.vertexCount = static_cast<uint16_t>(quads * 4);
  b.geometry.indexCount = quads * 6;
  return true;
}

void DX8Font::QueueGeometry(C3DPass* pass, MeshGeometry* geometry, DX8MaterialShader* shader) {
  auto* dx8 = dynamic_cast<C3DPassDX8*>(pass);
  // A pass that is not a C3DPassDX8, a missing shader or an exhausted allocator drops the draw
  // without a report.
  if (!dx8 || !shader) return;
  void* memory = dx8->Allocator().Allocate(sizeof(DrawItem));
  if (!memory) return;
  // The item is built in the pass's memory and lives as long as the allocator keeps that memory.
  auto* item = new (memory) DrawItem();
  item->geometry = geometry;
  item->shader = shader;
  Lumetra::BindLayerImages(item);
  renderer_->QueueTriangles(pass, item);
}

void DX8Font::FlushBuffer(QuadBuffer& b, C3DPass* pass, DX8MaterialShader* shader) {
  const uint32_t quads = b.used;
  if (quads == 0) return;
  // Emptied before anything can fail, so a page whose draw is lost does not carry its quads into
  // the next flush.
  b.used = 0;
  if (!renderer_) return;
  const uint64_t frame = renderer_->GetFrameSerial();
  // Only a page's first flush in a frame, and only when it fits one draw, may use the device
  // buffers. A 20000-quad page, or a second window's flush in the same frame, takes the copying
  // path.
  if (quads <= kMaxQuadsPerDraw && b.uploadedInFrame != frame) {
    if (!Upload(b, quads)) return;
    b.uploadedInFrame = frame;
    // The item keeps a copy of the buffer's geometry record in the pass's
    // memory: the record's counts follow the text laid out after this flush.
    auto* dx8 = dynamic_cast<C3DPassDX8*>(pass);
    void* memory = dx8 ? dx8->Allocator().Allocate(sizeof(MeshGeometry)) : nullptr;
    if (memory) QueueGeometry(pass, new (memory) MeshGeometry(b.geometry), shader);
    return;
  }
  QueueCopies(b, quads, pass, shader);
}

void DX8Font::QueueCopies(QuadBuffer& b, uint32_t quads, C3DPass* pass, DX8MaterialShader* shader) {
  // The system arrays are filled again by the next text: each draw reads a
  // copy in the pass's memory, which lives until the pass is reset.
  auto* dx8 = dynamic_cast<C3DPassDX8*>(pass);
  if (!dx8) return;
  const uint16_t* indices = QuadIndices();
  // For example, 20000 quads make two draws, of 16383 and 3617 quads, both indexed by the shared
  // QuadIndices table.
  for (uint32_t first = 0; first < quads; first += kMaxQuadsPerDraw) {
    const uint32_t count = std::min(kMaxQuadsPerDraw, quads - first);
    const size_t bytes = size_t(count) * 4 * sizeof(RenderVertex);
    void* memory = dx8->Allocator().Allocate(sizeof(MeshGeometry));
    void* vertices = dx8->Allocator().Allocate(static_cast<int64_t>(bytes));
    // An allocation failure stops the loop; chunks already queued still draw.
    if (!memory || !vertices) return;
    std::memcpy(vertices, &b.vertices[size_t(first) * 4], bytes);
    auto* chunk = new (memory) MeshGeometry();
    chunk->vertexCount = static_cast<uint16_t>(count * 4);
    chunk->vertices = static_cast<const RenderVertex*>(vertices);
    chunk->indexCount = count * 6;
    chunk->indices = indices;
    QueueGeometry(pass, chunk, shader);
  }
}
