// Surfaces, textures and buffers of the shared device core.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/DebugOutput.h"
#include "platform/graphics/DeviceCore.h"
#include "platform/graphics/GfxFactory.h"
#include "platform/graphics/PixelFormat.h"

namespace platform::gfx {

// --- CoreSurface ----------------------------------------------------------------

CoreSurface::CoreSurface(DeviceCore* device, Kind kind, const SurfaceDesc& desc, bool pixelsInBackend,
                         CoreTexture* texture, uint32_t level)
    : device_(device),
      kind_(kind),
      desc_(desc),
      pitch_(IsDepthFormat(desc.format) ? desc.width * DepthBytes(desc.format) : RowPitch(desc.format, desc.width)),
      pixelsInBackend_(pixelsInBackend),
      texture_(texture),
      level_(level) {
  // The byte size is pitch times storage rows, multiplied in 64 bits and then narrowed to the
  // 32-bit size field.
  desc_.size = static_cast<uint32_t>(uint64_t(pitch_) * StorageRows(desc.format, desc.height));
  // Only surfaces whose pixels live on this side get a zero-filled copy; backend surfaces keep
  // memory_ empty.
  if (!pixelsInBackend_) memory_.assign(desc_.size, 0);
  NoteContentChange();
}

void CoreSurface::NoteContentChange() {
  // One counter is shared by every surface in the process, so each change gets a version number no
  // other surface has had; being atomic, concurrent bumps still get distinct numbers.
  static std::atomic<uint64_t> lastVersion{0};
  contentVersion_ = ++lastVersion;
}

CoreSurface::~CoreSurface() {
  // Texture levels skip this because their texture forgets and destroys itself.
  if (!texture_) {
    device_->ForgetResource(this);
    device_->BackendDestroySurface(this);
  }
}

// A texture level counts on its texture and a device-owned surface counts on the device, so
// neither uses its own refs_.
uint32_t CoreSurface::AddRef() {
  if (texture_) return texture_->AddRef();
  if (ownedByDevice) return device_->AddRef();
  return ++refs_;
}

uint32_t CoreSurface::Release() {
  if (texture_) return texture_->Release();
  if (ownedByDevice) return device_->Release();
  if (--refs_ != 0) return refs_;
  // The device pointer is copied first because the members are gone after delete; the device loses
  // one reference only once the surface is destroyed.
  DeviceCore* device = device_;
  delete this;
  device->Release();
  return 0;
}

CoreStatus CoreSurface::GetDevice(Device** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

CoreStatus CoreSurface::GetDesc(SurfaceDesc* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

CoreStatus CoreSurface::LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) {
  // Only one lock at a time, and depth formats cannot be locked.
  if (!locked || locked_ || IsDepthFormat(desc_.format)) return D3DERR_INVALIDCALL;
  if (GetRefusedLocks() & kRefuseSurfaceLocks) return D3DERR_INVALIDCALL;
  Rect r{0, 0, int32_t(desc_.width), int32_t(desc_.height)};
  if (rect) {
    r = *rect;
    // right and bottom are exclusive, so the rectangle must hold at least one pixel and end no
    // further than the surface edge.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > int32_t(desc_.width) ||
        r.bottom > int32_t(desc_.height)) {
      DebugPrintf("graphics: lock rectangle (%d,%d)-(%d,%d) is outside the %ux%u surface\n", r.left, r.top,
                  r.right, r.bottom, desc_.width, desc_.height);
      return D3DERR_INVALIDCALL;
    }
    // Block-compressed rectangles must start on a multiple of 4 and end on one or at the surface
    // edge; on a 10-wide surface, right = 10 is accepted.
    if (IsBlockCompressed(desc_.format) &&
        (r.left % 4 || r.top % 4 || (r.right % 4 && r.right != int32_t(desc_.width)) ||
         (r.bottom % 4 && r.bottom != int32_t(desc_.height))))
      return D3DERR_INVALIDCALL;
  }
  uint8_t* base = nullptr;
  if (pixelsInBackend_) {
    // The pointer handed out points into lockScratch_, which stays valid until UnlockRect.
    if (!device_->BackendReadSurface(this, &lockScratch_)) return D3DERR_INVALIDCALL;
    base = lockScratch_.data();
  } else {
    base = memory_.data();
  }
  size_t offset;
  // Block formats step in 4x4 blocks of 8 bytes: left 8, top 4 gives 1 * pitch + 2 * 8 bytes.
  if (IsBlockCompressed(desc_.format))
    offset = size_t(r.top / 4) * pitch_ + size_t(r.left / 4) * 8;
  else
    offset = size_t(r.top) * pitch_ + size_t(r.left) * BytesPerPixel(desc_.format);
  locked->pitch = int32_t(pitch_);
  locked->bits = base + offset;
  locked_ = true;
  lockFlags_ = flags;
  // A writable lock takes a new version right away and another at unlock, so a reader sees a
  // change both during and after the writes.
  if (!(flags & D3DLOCK_READONLY)) NoteContentChange();
  return D3D_OK;
}

CoreStatus CoreSurface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  // A read-only lock drops the backend copy and writes nothing back.
  if (lockFlags_ & D3DLOCK_READONLY) {
    if (pixelsInBackend_) lockScratch_.clear();
    return D3D_OK;
  }
  // Written between the lock and now.
  NoteContentChange();
  // Backend surfaces get the scratch written back; memory-held texture levels are re-uploaded; a
  // standalone memory surface needs nothing more.
  if (pixelsInBackend_) {
    device_->BackendWriteSurface(this, lockScratch_);
    lockScratch_.clear();
  } else if (texture_) {
    device_->BackendUploadLevel(texture_, level_);
  }
  return D3D_OK;
}

bool CoreSurface::ReadPixels(std::vector<uint8_t>* out) {
  if (pixelsInBackend_) return device_->BackendReadSurface(this, out);
  *out = memory_;
  return true;
}

bool CoreSurface::WritePixels(const std::vector<uint8_t>& pixels) {
  // Only a buffer of exactly the surface's byte size is accepted.
  if (pixels.size() != desc_.size) return false;
  NoteContentChange();
  if (pixelsInBackend_) return device_->BackendWriteSurface(this, pixels);
  memory_ = pixels;
  if (texture_) device_->BackendUploadLevel(texture_, level_);
  return true;
}

// --- CoreTexture ----------------------------------------------------------------

CoreTexture::CoreTexture(DeviceCore* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                         uint32_t format, uint32_t pool, bool pixelsInBackend)
    : device_(device), width_(width), height_(height), usage_(usage), format_(format), pool_(pool) {
  // Each level halves both sides, clamped to 1: on a 256x64 texture, level 7 is 2x1.
  for (uint32_t i = 0; i < levels; ++i) {
    SurfaceDesc desc;
    desc.format = format;
    desc.usage = usage;
    desc.pool = pool;
    desc.width = std::max(1u, width >> i);
    desc.height = std::max(1u, height >> i);
    levels_.push_back(std::make_unique<CoreSurface>(device, CoreSurface::Kind::TextureLevel, desc,
                                                    pixelsInBackend, this, i));
  }
}

// The level surfaces are destroyed after this body, when levels_ is destroyed; their destructors
// skip device clean-up because texture_ is set.
CoreTexture::~CoreTexture() {
  device_->ForgetResource(this);
  device_->BackendDestroyTexture(this);
}

uint32_t CoreTexture::Release() {
  if (--refs_ != 0) return refs_;
  DeviceCore* device = device_;
  delete this;
  device->Release();
  return 0;
}

CoreStatus CoreTexture::GetDevice(Device** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

CoreStatus CoreTexture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->GetDesc(desc);
}

CoreStatus CoreTexture::GetSurfaceLevel(uint32_t level, Surface** surface) {
  if (!surface || level >= levels_.size()) return D3DERR_INVALIDCALL;
  // The level's own AddRef would forward to the texture anyway, so the caller releases the level
  // through the texture's count.
  AddRef();
  *surface = levels_[level].get();
  return D3D_OK;
}

CoreStatus CoreTexture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->LockRect(locked, rect, flags);
}

CoreStatus CoreTexture::UnlockRect(uint32_t level) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->UnlockRect();
}

// --- buffers ---------------------------------------------------------------------

CoreBuffer::CoreBuffer(DeviceCore* device, uint32_t length, uint32_t usage, uint32_t format, uint32_t fvf,
                       uint32_t pool, uint32_t type)
    : device_(device), usage_(usage), format_(format), fvf_(fvf), pool_(pool), type_(type), bytes_(length, 0) {}

CoreBuffer::~CoreBuffer() {
  device_->ForgetResource(this);
  device_->BackendDestroyBuffer(this);
}

CoreStatus CoreBuffer::LockBytes(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) {
  if (!data || locked_) return D3DERR_INVALIDCALL;
  if (GetRefusedLocks() & kRefuseBufferLocks) return D3DERR_INVALIDCALL;
  // Offset 0 with size 0 locks the whole buffer; a nonzero offset with size 0 stays an empty lock,
  // and its unlock uploads nothing.
  if (size == 0 && offset == 0) size = length();
  // Compares against the bytes left instead of adding, so offset + size cannot wrap: length 100,
  // offset 90, size 20 fails because 20 > 10.
  if (offset > length() || size > length() - offset) {
    DebugPrintf("graphics: buffer lock of %u bytes at %u is outside its %u bytes\n", size, offset, length());
    return D3DERR_INVALIDCALL;
  }
  locked_ = true;
  lockOffset_ = offset;
  lockSize_ = size;
  lockFlags_ = flags;
  *data = bytes_.data() + offset;
  return D3D_OK;
}

CoreStatus CoreBuffer::UnlockBytes() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  // Only the locked range is uploaded, and only after a lock that was not read-only.
  if (!(lockFlags_ & D3DLOCK_READONLY) && lockSize_) device_->BackendUploadBuffer(this, lockOffset_, lockSize_);
  return D3D_OK;
}

void CoreBuffer::Describe(BufferDesc* desc) const {
  desc->format = format_;
  desc->type = type_;
  desc->usage = usage_;
  desc->pool = pool_;
  desc->size = length();
  desc->fvf = fvf_;
}

// Same teardown as the other resources: free the buffer, then release the device it counted on.
uint32_t CoreBuffer::ReleaseBuffer() {
  if (--refs_ != 0) return refs_;
  DeviceCore* device = device_;
  delete this;
  device->Release();
  return 0;
}

CoreStatus CoreBuffer::DeviceOf(Device** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

}  // namespace platform::gfx
