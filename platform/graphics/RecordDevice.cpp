#include "platform/graphics/RecordDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/PixelFormat.h"

namespace platform::gfx {
namespace {

class RecordDevice final : public DeviceCore {
 public:
  RecordDevice(Direct3DCore* d3d, const PresentParameters& params, uint32_t flags) : DeviceCore(d3d, params, flags) {
    SetLogging(true);
  }
  ~RecordDevice() override { DestroySwapChain(); }

  bool KeepsPixelsInBackend(uint32_t, uint32_t, CoreSurface::Kind) const override { return false; }

 protected:
  CoreStatus BackendClear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float,
                          uint32_t) override {
    CoreSurface* target = renderTarget();
    if (!(flags & D3DCLEAR_TARGET) || !target || IsBlockCompressed(target->desc().format)) return D3D_OK;
    const Viewport& vp = viewport();
    const Rect whole{int32_t(vp.x), int32_t(vp.y), int32_t(vp.x + vp.width), int32_t(vp.y + vp.height)};
    const uint32_t format = target->desc().format;
    const uint32_t bpp = BytesPerPixel(format);
    // The colour encoded once; each rectangle's first row filled with it and
    // copied down its other rows (a frame's clear is most of a recorded
    // frame's cost otherwise).
    uint8_t pixel[16] = {};
    if (bpp == 0 || bpp > sizeof pixel) return D3D_OK;
    // A frame's clear most often fills the whole target with the colour the
    // last one left there, untouched since: the bytes are already right.
    const bool covered = WholeTarget(target, count, rects);
    if (covered && target == solid_.surface && target->contentVersion() == solid_.version && color == solid_.color)
      return D3D_OK;
    WriteArgb(format, pixel, color);
    for (uint32_t i = 0; i < std::max(count, 1u); ++i) {
      Rect r = whole;
      if (count) {
        r.left = std::max(r.left, rects[i].left);
        r.top = std::max(r.top, rects[i].top);
        r.right = std::min(r.right, rects[i].right);
        r.bottom = std::min(r.bottom, rects[i].bottom);
      }
      if (r.left >= r.right || r.top >= r.bottom) continue;
      const size_t rowBytes = size_t(r.right - r.left) * bpp;
      uint8_t* first = target->memory().data() + size_t(r.top) * target->pitch() + size_t(r.left) * bpp;
      for (size_t x = 0; x < rowBytes; x += bpp) std::memcpy(first + x, pixel, bpp);
      for (int32_t y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(first + size_t(y - r.top) * target->pitch(), first, rowBytes);
    }
    target->NoteContentChange();
    solid_ = covered ? SolidFill{target, target->contentVersion(), color} : SolidFill{};
    return D3D_OK;
  }

  CoreStatus BackendDraw(const DrawCall&) override { return D3D_OK; }

  // The presented frame is kept as the back buffer's bytes and decoded
  // only when the front buffer is read, which few frames are.
  CoreStatus BackendPresent() override {
    CoreSurface* back = backBufferSurface();
    const SurfaceDesc& d = back->desc();
    // The same bytes as the frame presented last (nothing drew since):
    // the copy kept then stands.
    if (back == presentedSurface_ && back->contentVersion() == presentedVersion_) return D3D_OK;
    presentedSurface_ = back;
    presentedVersion_ = back->contentVersion();
    presented_.assign(back->memory().data(), back->memory().data() + size_t(back->pitch()) * d.height);
    presentedFormat_ = d.format;
    presentedPitch_ = back->pitch();
    presentedWidth_ = d.width;
    presentedHeight_ = d.height;
    decoded_ = false;
    return D3D_OK;
  }

  bool BackendFrontBuffer(std::vector<uint32_t>* pixels) override {
    if (!decoded_ && !presented_.empty()) {
      front_.assign(size_t(presentedWidth_) * presentedHeight_, 0);
      DecodeToArgb(presentedFormat_, presented_.data(), presentedPitch_, presentedWidth_, presentedHeight_,
                   front_.data());
      decoded_ = true;
    }
    const SurfaceDesc& d = backBufferSurface()->desc();
    if (front_.size() != size_t(d.width) * d.height) front_.assign(size_t(d.width) * d.height, 0xFF000000u);
    *pixels = front_;
    return true;
  }

 private:
  // Whether a clear covers every pixel of the target: no rectangles, or one
  // that holds the whole surface, under a viewport that holds it too.
  bool WholeTarget(const CoreSurface* target, uint32_t count, const Rect* rects) const {
    const SurfaceDesc& d = target->desc();
    const Viewport& vp = viewport();
    if (vp.x != 0 || vp.y != 0 || vp.width < d.width || vp.height < d.height) return false;
    for (uint32_t i = 0; i < count; ++i) {
      if (rects[i].left <= 0 && rects[i].top <= 0 && rects[i].right >= int32_t(d.width) &&
          rects[i].bottom >= int32_t(d.height))
        return true;
    }
    return count == 0;
  }

  // The target the last clear filled whole, its content version after that
  // fill, and the colour.
  struct SolidFill {
    const CoreSurface* surface = nullptr;
    uint64_t version = 0;
    uint32_t color = 0;
  };
  SolidFill solid_;
  const CoreSurface* presentedSurface_ = nullptr;
  uint64_t presentedVersion_ = 0;
  std::vector<uint32_t> front_;
  std::vector<uint8_t> presented_;
  uint32_t presentedFormat_ = 0;
  uint32_t presentedPitch_ = 0;
  uint32_t presentedWidth_ = 0;
  uint32_t presentedHeight_ = 0;
  bool decoded_ = true;
};

}  // namespace

CoreStatus CreateRecordDevice(Direct3DCore* d3d, const PresentParameters& params, uint32_t behaviorFlags,
                              DeviceCore** device) {
  auto* d = new RecordDevice(d3d, params, behaviorFlags);
  const CoreStatus r = d->InitSwapChain();
  if (status::Failed(r)) {
    d->Release();
    return r;
  }
  *device = d;
  return D3D_OK;
}

CallLog* GetCallLog(Device* device) {
  auto* core = dynamic_cast<DeviceCore*>(device);
  return core ? core->callLog() : nullptr;
}

}  // namespace platform::gfx
