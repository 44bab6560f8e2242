/*
 * A mesh over vertex and index arrays the caller gives, owned or borrowed, which can also be
 * copied into managed device buffers that are recreated only when too small unless forced.
 * SetVertices and SetIndices reset the counts in use, which SetVertexCount and SetIndexCount then
 * clamp to what was given. Draw queues the one draw item as lines or triangles. RenderToImage
 * draws the mesh over an image's present content and writes the result back into that image.
 */
#include "renderer/resources/DX8_DynaMesh.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/GfxDevice.h"
#include "platform/graphics/ImageUtil.h"
#include "renderer/Lumetra.h"
#include "renderer/resources/DX8Image.h"
#include "renderer/shaders/DX8MaterialShader.h"

namespace gfx = platform::gfx;

namespace {

// Copies the matrix's floats byte for byte into the device type, with no transposition.
gfx::Matrix DeviceMatrix(const JMatrix& m) {
  gfx::Matrix out;
  std::memcpy(out.m, m.Data(), sizeof out.m);
  return out;
}

// Zeroing the capacity with the pointer makes the next Ensure call create a new buffer.
template <typename Buffer>
void ReleaseBuffer(Buffer** buffer, uint32_t* capacity) {
  if (*buffer) (*buffer)->Release();
  *buffer = nullptr;
  *capacity = 0;
}

}  // namespace

DX8_DynaMesh::DX8_DynaMesh(Lumetra* owner, uint32_t flags, std::string name)
    : C3DMesh(owner, flags, std::move(name)), renderer_(owner) {
  // The draw item points at this mesh's geometry for its whole life; the setters update geometry_
  // in place.
  item_.geometry = &geometry_;
}

// Arrays are freed only when the mesh was told it owns them; SetShader(nullptr) gives back the
// shader reference and clears the item's images.
DX8_DynaMesh::~DX8_DynaMesh() {
  if (ownsVertices_) delete[] vertices_;
  if (ownsIndices_) delete[] indices_;
  ReleaseBuffer(&vertexBuffer_, &vertexCapacity_);
  ReleaseBuffer(&indexBuffer_, &indexCapacity_);
  SetShader(nullptr);
}

// The current buffer is kept when it holds count vertices and force is off; otherwise it is
// replaced by one of exactly count vertices, 32 bytes each. With capacity 8, a count of 4 keeps 8,
// and a forced 4 gives 4.
bool DX8_DynaMesh::EnsureVertexBuffer(uint32_t count, bool force) {
  if (!force && vertexBuffer_ && count <= vertexCapacity_) return true;
  ReleaseBuffer(&vertexBuffer_, &vertexCapacity_);
  // Cleared before creation, so a failed creation never leaves the geometry pointing at the
  // released buffer.
  geometry_.vertexBuffer = nullptr;
  gfx::Device* device = renderer_ ? renderer_->GetDevice() : nullptr;
  if (!device || status::Failed(device->CreateVertexBuffer(count * 32u, gfx::D3DUSAGE_WRITEONLY, 0,
                                                           gfx::D3DPOOL_MANAGED, &vertexBuffer_))) {
    vertexBuffer_ = nullptr;
    return false;
  }
  vertexCapacity_ = count;
  geometry_.vertexBuffer = vertexBuffer_;
  return true;
}

// Works like EnsureVertexBuffer, over 16-bit indices of two bytes each.
bool DX8_DynaMesh::EnsureIndexBuffer(uint32_t count, bool force) {
  if (!force && indexBuffer_ && count <= indexCapacity_) return true;
  ReleaseBuffer(&indexBuffer_, &indexCapacity_);
  geometry_.indexBuffer = nullptr;
  gfx::Device* device = renderer_ ? renderer_->GetDevice() : nullptr;
  if (!device || status::Failed(device->CreateIndexBuffer(count * 2u, gfx::D3DUSAGE_WRITEONLY, gfx::D3DFMT_INDEX16,
                                                          gfx::D3DPOOL_MANAGED, &indexBuffer_))) {
    indexBuffer_ = nullptr;
    return false;
  }
  indexCapacity_ = count;
  geometry_.indexBuffer = indexBuffer_;
  return true;
}

// Only while buffers are in use: both are recreated at exactly these sizes, even smaller ones, and
// left unfilled; the counts in use are untouched.
void DX8_DynaMesh::Reserve(uint32_t vertexCount, uint32_t indexCount) {
  if (!useBuffers_) return;
  EnsureVertexBuffer(vertexCount, true);
  EnsureIndexBuffer(indexCount, true);
}

// Anything that is not a DX8MaterialShader becomes null. The reference moves only on a change, so
// setting the same shader twice adds one reference.
void DX8_DynaMesh::SetShader(C3DMaterialShader* shader) {
  auto* material = dynamic_cast<DX8MaterialShader*>(shader);
  if (material != shader_) {
    if (shader_) shader_->Release();
    shader_ = material;
    if (shader_) shader_->AddRef();
  }
  item_.shader = shader_;
  // Each image slot gets the shader's layer image of that number, or null past its layer count.
  for (size_t k = 0; k < item_.images.size(); ++k)
    item_.images[k] = shader_ && k < shader_->GetLayerCount() ? shader_->GetLayerImage(int32_t(k)) : nullptr;
}

bool DX8_DynaMesh::SetVertices(RenderVertex* vertices, uint32_t count, bool owns, bool force) {
  // Refused before any state changes, so the previous array and counts stay as they were.
  if (count > kMaxVertices) return false;
  // An owned array given again is kept, not freed under the caller.
  if (ownsVertices_ && vertices_ != vertices) delete[] vertices_;
  vertices_ = vertices;
  ownsVertices_ = owns;
  // Counts drop to zero first, so a failure below leaves a mesh that draws nothing, with its
  // geometry already pointing at the new array.
  vertexCount_ = 0;
  SetVertexCount(0);
  geometry_.vertices = vertices;
  if (useBuffers_) {
    if (!EnsureVertexBuffer(count, force)) return false;
    if (count > 0 && vertices) {
      uint8_t* data = nullptr;
      // A refused lock returns false with the counts still at zero.
      if (status::Failed(vertexBuffer_->Lock(0, count * 32u, &data, 0))) return false;
      std::memcpy(data, vertices, size_t(count) * 32u);
      vertexBuffer_->Unlock();
    }
  }
  // A null array counts as empty whatever count says; the count in use is reset to all of them.
  vertexCount_ = vertices ? count : 0;
  SetVertexCount(int32_t(vertexCount_));
  return true;
}

bool DX8_DynaMesh::SetIndices(uint16_t* indices, uint32_t count, bool owns, bool force) {
  // The bound keeps the byte size, count * 2, below 2^31.
  if (count > 0x3FFFFFFFu) return false;
  if (ownsIndices_ && indices_ != indices) delete[] indices_;
  indices_ = indices;
  ownsIndices_ = owns;
  indexCount_ = 0;
  SetIndexCount(0);
  geometry_.indices = indices;
  if (useBuffers_) {
    if (!EnsureIndexBuffer(count, force)) return false;
    if (count > 0 && indices) {
      uint8_t* data = nullptr;
      if (status::Failed(indexBuffer_->Lock(0, count * 2u, &data, 0))) return false;
      std::memcpy(data, indices, size_t(count) * 2u);
      indexBuffer_->Unlock();
    }
  }
  indexCount_ = indices ? count : 0;
  SetIndexCount(int32_t(std::min<uint32_t>(indexCount_, INT32_MAX)));
  return true;
}

// Clamped in 64 bits so negative requests become zero; with 600 given, 1000 gives 600 and -5 gives
// 0. The geometry stores the count in 16 bits.
int32_t DX8_DynaMesh::SetVertexCount(int32_t count) {
  verticesInUse_ = uint32_t(std::clamp<int64_t>(count, 0, vertexCount_));
  geometry_.vertexCount = uint16_t(verticesInUse_);
  return int32_t(verticesInUse_);
}

// With no index array given, any request gives 0.
int32_t DX8_DynaMesh::SetIndexCount(int32_t count) {
  indicesInUse_ = uint32_t(std::clamp<int64_t>(count, 0, indexCount_));
  geometry_.indexCount = indicesInUse_;
  return int32_t(indicesInUse_);
}

// Takes effect at the next SetVertices or SetIndices; Reserve does nothing while it is off.
uint8_t DX8_DynaMesh::SetUseBuffers(uint8_t use) { return useBuffers_ = use; }
uint8_t DX8_DynaMesh::SetLineMode(uint8_t lines) { return lineMode_ = lines; }

void DX8_DynaMesh::Draw(C3DPass* pass, const JMatrix* world) {
  if (!renderer_) return;
  const bool lines = lineMode_ != 0;
  // Line mode needs only vertices; triangles need both counts nonzero, else nothing is queued.
  if (lines ? verticesInUse_ == 0 : (verticesInUse_ == 0 || indicesInUse_ == 0)) return;
  geometry_.world = world ? *world : JMatrix::Identity();
  // A layer's picture may have been replaced since the shader was set (a
  // preview showing another scenario): draw the pictures the layers hold
  // now, never one the shader has already let go of.
  Lumetra::BindLayerImages(&item_);
  if (lines) {
    renderer_->QueueLines(pass, &item_);
  } else {
    renderer_->QueueTriangles(pass, &item_);
  }
}

// Needs the device, both counts in use, a material shader and a target with a device texture;
// otherwise nothing happens.
void DX8_DynaMesh::RenderToImage(C3DImage* image, const JMatrix* world, const JMatrix* view,
                                 const JMatrix* projection) {
  auto* target = dynamic_cast<DX8Image*>(image);
  if (!renderer_ || !renderer_->GetDevice() || indicesInUse_ == 0 || verticesInUse_ == 0 || !shader_ || !target ||
      !target->GetDeviceTexture())
    return;
  DrawInto(shader_, target, world ? *world : JMatrix::Identity(), view ? *view : JMatrix::Identity(),
           projection ? *projection : JMatrix::Identity());
}

// Renders into a temporary render target of the image's size in the format of its top level, then
// copies the result over level 0 without filtering. The viewport, the textures and the stage
// states are restored afterwards.
void DX8_DynaMesh::DrawInto(DX8MaterialShader* shader, DX8Image* image, const JMatrix& world, const JMatrix& view,
                            const JMatrix& projection) {
  gfx::Device* device = renderer_->GetDevice();
  lumetra::RenderStateCache& states = renderer_->GetStateCache();
  gfx::Surface* level0 = nullptr;
  // The held reference to level 0 is released at every exit below.
  if (status::Failed(image->GetDeviceTexture()->GetSurfaceLevel(0, &level0)) || !level0) return;
  gfx::SurfaceDesc desc;
  level0->GetDesc(&desc);
  const uint32_t width = image->GetWidth(), height = image->GetHeight();
  gfx::Texture* targetTexture = nullptr;
  gfx::Surface* targetSurface = nullptr;
  // Zero size or a failed creation releases what was obtained and returns before the viewport is
  // touched.
  if (width == 0 || height == 0 ||
      status::Failed(device->CreateTexture(width, height, 1, gfx::D3DUSAGE_RENDERTARGET, desc.format,
                                           gfx::D3DPOOL_DEFAULT, &targetTexture)) ||
      status::Failed(targetTexture->GetSurfaceLevel(0, &targetSurface))) {
    if (targetTexture) targetTexture->Release();
    level0->Release();
    return;
  }
  gfx::Viewport saved;
  device->GetViewport(&saved);
  {
    gfx::RenderToSurface scene(device, width, height, desc.format, false, 0);
    const gfx::Viewport viewport{0, 0, width, height, 0.0f, 1.0f};
    if (status::Succeeded(scene.BeginScene(targetSurface, &viewport))) {
      device->SetViewport(&viewport);
      device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET, 0xFFFF00FFu, 1.0f, 0);

      // The image's present content as the backdrop, point-sampled.
      gfx::Matrix m;
      // The unit quad is scaled to the image size in pixels, moved 100 units along view z and
      // projected by 2/width and 2/height, so it fills the viewport exactly; 0.0005 puts the depth
      // 100 at 0.05.
      m(0, 0) = float(width);
      m(1, 1) = float(height);
      device->SetTransform(gfx::D3DTS_WORLD, &m);
      m = gfx::Matrix();
      m(3, 2) = 100.0f;
      device->SetTransform(gfx::D3DTS_VIEW, &m);
      m = gfx::Matrix();
      m(0, 0) = 2.0f / float(width);
      m(1, 1) = 2.0f / float(height);
      m(2, 2) = 0.0005f;
      device->SetTransform(gfx::D3DTS_PROJECTION, &m);
      // Every stage is reset before stage 0 passes the texture's colour and alpha straight through
      // with point sampling.
      for (int32_t stage = 0; stage < 4; ++stage) states.ApplyStage(device, stage, lumetra::DefaultStageRequest());
      lumetra::StageRequest copy{{gfx::D3DTADDRESS_WRAP, gfx::D3DTADDRESS_WRAP, gfx::D3DTEXF_POINT, gfx::D3DTEXF_POINT,
                                  gfx::D3DTEXF_POINT, gfx::D3DTOP_SELECTARG1, gfx::D3DTA_TEXTURE, gfx::D3DTA_TEXTURE,
                                  gfx::D3DTOP_SELECTARG1, gfx::D3DTA_TEXTURE, gfx::D3DTA_TEXTURE}};
      states.ApplyStage(device, 0, copy);
      device->SetTexture(0, image->GetDeviceTexture());
      device->SetTexture(1, nullptr);
      const RenderVertex quad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0, 0, 0},
                                    {0.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0, 0, 0},
                                    {0.5f, -0.5f, 0, 0xFFFFFFFFu, 1, 1, 0, 0},
                                    {-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 1, 0, 0}};
      // Two triangles, (0,1,3) and (1,2,3), over the quad's four corners.
      const uint16_t quadIndices[6] = {0, 1, 3, 1, 2, 3};
      device->SetVertexShader(gfx::kRenderVertexFvf);
      device->DrawIndexedPrimitiveUP(gfx::D3DPT_TRIANGLELIST, 0, 4, 2, quadIndices, gfx::D3DFMT_INDEX16, quad, 32);

      // The mesh with its material.
      const gfx::Matrix w = DeviceMatrix(world), v = DeviceMatrix(view), p = DeviceMatrix(projection);
      device->SetTransform(gfx::D3DTS_WORLD, &w);
      device->SetTransform(gfx::D3DTS_VIEW, &v);
      device->SetTransform(gfx::D3DTS_PROJECTION, &p);
      // Reset again so the backdrop's stage settings do not carry into the material's layers.
      for (int32_t stage = 0; stage < 4; ++stage) states.ApplyStage(device, stage, lumetra::DefaultStageRequest());
      states.ApplyShaderBlock(device, shader->GetStateBlock());
      int32_t stage = 0;
      // Binds up to four layers, stopping at the first disabled one; the stage after the last
      // bound one gets no texture.
      for (; stage < std::min<int32_t>(shader->GetLayerCount(), 4); ++stage) {
        if (!shader->IsPassLayerEnabled(stage)) break;
        auto* layerImage = dynamic_cast<DeviceImage*>(shader->GetLayerImage(stage));
        device->SetTexture(uint32_t(stage), layerImage ? layerImage->GetDeviceTexture() : nullptr);
        states.ApplyStage(device, stage, shader->GetPassLayerRequest(stage));
      }
      if (stage < 4) device->SetTexture(uint32_t(stage), nullptr);
      const MeshGeometry& g = geometry_;
      // Device buffers when both exist, else the arrays, needing one triangle at least; indexCount
      // / 3 drops trailing indices, so 8 give 2 triangles.
      if (g.vertexBuffer && g.indexBuffer) {
        device->SetStreamSource(0, g.vertexBuffer, 32);
        device->SetIndices(g.indexBuffer, 0);
        device->DrawIndexedPrimitive(gfx::D3DPT_TRIANGLELIST, 0, g.vertexCount, 0, g.indexCount / 3u);
      } else if (g.vertices && g.indices && g.indexCount >= 3) {
        device->DrawIndexedPrimitiveUP(gfx::D3DPT_TRIANGLELIST, 0, g.vertexCount, g.indexCount / 3u, g.indices,
                                       gfx::D3DFMT_INDEX16, g.vertices, 32);
      }
      scene.EndScene();
      // Level 0 is overwritten only when the scene began.
      gfx::LoadSurfaceFromSurface(level0, nullptr, targetSurface, nullptr, gfx::D3DX_FILTER_NONE, 0);
    }
  }
  targetSurface->Release();
  targetTexture->Release();
  level0->Release();
  device->SetViewport(&saved);
  // All four stages are unbound and the renderer forgets its last textures, so later draws bind
  // theirs again before the stage setup is restored.
  for (uint32_t stage = 0; stage < 4; ++stage) device->SetTexture(stage, nullptr);
  renderer_->ForgetLastTextures();
  states.SetupStages(device);
}
