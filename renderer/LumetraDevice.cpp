// The graphics interface and device behind the renderer: adapters and their
// modes, mode checks, device creation with falling-back vertex processing,
// reset, release, the capability query and the error report.
#include <algorithm>
#include <cstring>

#include "platform/DebugOutput.h"
#include "platform/graphics/ErrorNames.h"
#include "platform/graphics/GfxDevice.h"
#include "platform/window/Window.h"
#include "renderer/DisplayFormats.h"
#include "renderer/Lumetra.h"
#include "renderer/models/DX8Model.h"

namespace gfx = platform::gfx;
using lumetra::ColourWidths;

namespace {

// Builds the colour widths from the mode record's first five channel-bit entries, in the order
// ColourWidths declares its members; CheckMode and BuildPresentParameters turn the result into a
// colour format.
ColourWidths RecordWidths(const C3DDisplayMode& mode) {
  const auto bits = [&](int i) { return static_cast<uint32_t>(mode.channelBits[i]); };
  return ColourWidths{bits(0), bits(1), bits(2), bits(3), bits(4)};
}

// Two modes match only when width, height and all five channel widths are equal. Nothing else the
// device mode carries is compared.
bool SameMode(const C3DModeEntry& entry, uint32_t width, uint32_t height, const ColourWidths& w) {
  return entry.width == width && entry.height == height && entry.redBits == w.red && entry.greenBits == w.green &&
         entry.blueBits == w.blue && entry.alphaBits == w.alpha && entry.xBits == w.x;
}

// The three ways of creating the device, in the order they are tried, with
// the vertex-processing bytes each leaves on success.
struct CreationTry {
  uint32_t flags;
  bool hardware;
  bool software;
};
// Tried in this order: hardware, then mixed, then software vertex processing, and the first
// success wins. Mixed sets both bytes, so GetFlagB and IsSoftwareVertexProcessing both answer true
// after it.
constexpr CreationTry kCreationTries[] = {
    {gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING | gfx::D3DCREATE_MULTITHREADED, true, false},
    {gfx::D3DCREATE_MIXED_VERTEXPROCESSING | gfx::D3DCREATE_MULTITHREADED, true, true},
    {gfx::D3DCREATE_SOFTWARE_VERTEXPROCESSING | gfx::D3DCREATE_MULTITHREADED, false, true},
};

}  // namespace

// A zero status prints nothing. Any other status prints the prefix and the status's name to debug
// output.
void Lumetra::ReportError(CoreStatus code) const {
  if (code == 0) return;
  platform::DebugPrintf("%s%s\n", kErrorPrefix, gfx::GetErrorName(code));
}

// Rebuilds the adapter list from scratch each call. Without an interface the list stays empty and
// 0 is returned; a count below 1 is returned as it is, with the list empty.
int32_t Lumetra::EnumerateAdapters() {
  adapters_.clear();
  if (!d3d_) return 0;
  const int32_t count = static_cast<int32_t>(d3d_->GetAdapterCount());
  if (count < 1) return count;
  adapters_.resize(static_cast<size_t>(count));
  for (uint32_t a = 0; a < static_cast<uint32_t>(count); ++a) {
    C3DAdapter& adapter = adapters_[a];
    gfx::AdapterIdentifier id;
    if (status::Succeeded(d3d_->GetAdapterIdentifier(a, 0, &id))) {
      // strnlen bounds each copy by the fixed field size, so a field with no terminator cannot be
      // read past its end.
      adapter.driver.assign(id.driver, strnlen(id.driver, sizeof id.driver));
      adapter.description.assign(id.description, strnlen(id.description, sizeof id.description));
    }
    const uint32_t modeCount = d3d_->GetAdapterModeCount(a);
    for (uint32_t m = 0; m < modeCount; ++m) {
      gfx::DisplayMode mode;
      // A mode that fails to enumerate is skipped rather than ending the adapter's list.
      if (status::Failed(d3d_->EnumAdapterModes(a, m, &mode))) continue;
      const ColourWidths w = lumetra::WidthsFromColourFormat(mode.format);
      // Device formats with the same channel widths collapse into one entry. For example, two
      // formats at 800x600 whose widths match are listed once, in first-seen order.
      const bool known = std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](const C3DModeEntry& e) {
        return SameMode(e, mode.width, mode.height, w);
      });
      if (!known) adapter.modes.push_back(C3DModeEntry{mode.width, mode.height, w.red, w.green, w.blue, w.alpha, w.x});
    }
    // Stays -1 when the desktop mode cannot be read or matches no listed entry.
    adapter.desktopMode = -1;
    gfx::DisplayMode desktop;
    if (status::Succeeded(d3d_->GetAdapterDisplayMode(a, &desktop))) {
      const ColourWidths w = lumetra::WidthsFromColourFormat(desktop.format);
      for (size_t i = 0; i < adapter.modes.size(); ++i) {
        if (SameMode(adapter.modes[i], desktop.width, desktop.height, w)) {
          adapter.desktopMode = static_cast<int32_t>(i);
          break;
        }
      }
    }
  }
  return count;
}

// Hands out a pointer into the renderer's own list; EnumerateAdapters and FreeModeList clear it.
// The count is returned even when no out-pointer is given.
int32_t Lumetra::GetModeList(C3DAdapter** adapters) {
  if (adapters) *adapters = adapters_.empty() ? nullptr : adapters_.data();
  return static_cast<int32_t>(adapters_.size());
}

void Lumetra::FreeModeList() { adapters_.clear(); }

// Checks only while no device exists. The same format is checked for both the display and the back
// buffer, and the answer is true only for a zero result.
bool Lumetra::CheckMode(const C3DDisplayMode* mode) {
  if (!mode || !d3d_ || device_) return false;
  const uint32_t format = lumetra::ColourFormatFromWidths(RecordWidths(*mode));
  return d3d_->CheckDeviceType(static_cast<uint32_t>(mode->adapter), gfx::D3DDEVTYPE_HAL, format, format,
                               mode->windowed != 0) == 0;
}

bool Lumetra::BuildPresentParameters(const C3DDisplayMode* mode, gfx::PresentParameters* params) {
  if (!mode || !d3d_) return false;
  *params = gfx::PresentParameters{};
  params->backBufferWidth = static_cast<uint32_t>(mode->width);
  params->backBufferHeight = static_cast<uint32_t>(mode->height);
  params->backBufferFormat = lumetra::ColourFormatFromWidths(RecordWidths(*mode));
  params->backBufferCount = static_cast<uint32_t>(mode->backBufferCount);
  // Only types 2 to 16 pass through; 0, 1 or 17 all become no multisampling.
  params->multiSampleType = mode->multiSampleType >= 2 && mode->multiSampleType <= 16
                                ? static_cast<uint32_t>(mode->multiSampleType)
                                : gfx::D3DMULTISAMPLE_NONE;
  params->swapEffect = gfx::D3DSWAPEFFECT_DISCARD;
  // The device window is the one last given to SetWindow.
  params->deviceWindow = const_cast<platform::NativeWindow*>(platform::GetNativeWindow(window_));
  params->windowed = mode->windowed != 0;
  params->enableAutoDepthStencil = true;
  params->autoDepthStencilFormat =
      lumetra::DepthFormatFromWidths(static_cast<uint32_t>(mode->depthBits), static_cast<uint32_t>(mode->stencilBits),
                                     static_cast<uint32_t>(mode->paddingBits));
  params->flags = 0;
  params->fullScreenRefreshRate = gfx::D3DPRESENT_RATE_DEFAULT;
  params->presentationInterval = gfx::D3DPRESENT_INTERVAL_DEFAULT;
  return true;
}

CoreStatus Lumetra::CreateDevice(const C3DDisplayMode* mode) {
  gfx::PresentParameters params;
  // Fails on a null mode or a missing interface, so d3d_ is known to be set below.
  if (!BuildPresentParameters(mode, &params)) return status::Fail;
  // A second creation replaces the device rather than leaking it.
  if (device_) {
    device_->Release();
    device_ = nullptr;
  }
  CoreStatus result = status::Fail;
  for (const CreationTry& attempt : kCreationTries) {
    // Each try gets a fresh copy, because creation takes the parameters by pointer. Only the
    // winning copy is stored.
    gfx::PresentParameters tried = params;
    gfx::Device* created = nullptr;
    result = d3d_->CreateDevice(static_cast<uint32_t>(mode->adapter), gfx::D3DDEVTYPE_HAL, tried.deviceWindow,
                                attempt.flags, &tried, &created);
    if (status::Succeeded(result) && created) {
      device_ = created;
      params_ = tried;
      hardwareVertexProcessing_ = attempt.hardware;
      softwareVertexProcessing_ = attempt.software;
      // SetupDevice records the mode and sends the states before the overlay builds its objects on
      // the new device.
      SetupDevice(mode);
      PrepareMetricsOverlay();
      return status::Ok;
    }
    if (created) created->Release();
  }
  // Once all three tries fail, both vertex-processing flags are cleared. A success status that
  // gave no device is reported as a plain failure.
  softwareVertexProcessing_ = false;
  hardwareVertexProcessing_ = false;
  ReportError(status::Failed(result) ? result : status::Fail);
  device_ = nullptr;
  return status::Fail;
}

void Lumetra::SetupDevice(const C3DDisplayMode* mode) {
  mode_ = *mode;
  // Sends every render state through the shadow, with the current wireframe setting, and then the
  // stage defaults. The caps are zeroed first, so fields the query leaves unwritten read as 0.
  states_.FullFlush(device_, wireframe_);
  states_.SetupStages(device_);
  caps_ = gfx::Caps{};
  device_->GetDeviceCaps(&caps_);
}

bool Lumetra::ResetDevice(const C3DDisplayMode* mode) {
  gfx::PresentParameters params;
  // A reset needs an existing device; it never creates one.
  if (!BuildPresentParameters(mode, &params) || !device_) return false;
  // Buffers in the device's own pool do not survive a reset: their models
  // let them go now and make them again when next drawn.
  for (uint32_t i = 0; i < models_.UsedCount(); ++i)
    if (auto* model = dynamic_cast<DX8Model*>(models_.Get(i))) model->ReleaseDeviceBuffers();
  const CoreStatus result = device_->Reset(&params);
  if (status::Succeeded(result)) {
    params_ = params;
    SetupDevice(mode);
    PrepareMetricsOverlay();
    return true;
  }
  // A failed reset drops the device and closes the scene, so the caller has to create a device
  // again.
  ReportError(result);
  device_->Release();
  device_ = nullptr;
  sceneOpen_ = false;
  return false;
}

bool Lumetra::ReleaseDevice() {
  if (!d3d_ || !device_) return false;
  // The last-texture, image, stream and index shadows are cleared, so the next device's first
  // draws set them all again.
  sceneOpen_ = false;  // a scene of the released device ends with it
  lastTextures_.fill(nullptr);
  lastImages_.fill(nullptr);
  lastImageTextures_.fill(nullptr);
  lastStream_ = nullptr;
  lastIndices_ = nullptr;
  ReleaseOverlayObjects();
  // Resources already given up go now, while their device still exists.
  fonts_.FlushPending();
  images_.FlushPending();
  lights_.FlushPending();
  models_.FlushPending();
  shaders_.FlushPending();
  // Shaders deleted just now gave back their layer images.
  images_.FlushPending();
  device_->Release();
  device_ = nullptr;
  return true;
}

uint32_t Lumetra::ComputeCapability(int32_t index) {
  // The capabilities describe the device; none are known without one.
  if (!device_) return 0;
  // Index 0 is the smaller texture side; for example, 2048 by 1024 gives 1024. Index 3 asks the
  // device at call time, while the others come from the caps read at setup.
  switch (index) {
    case 0: return std::min(caps_.maxTextureWidth, caps_.maxTextureHeight);
    case 1: return caps_.maxVertexIndex;
    case 2: return caps_.maxPrimitiveCount;
    case 3: return device_->GetAvailableTextureMem();
    default: return 0;
  }
}

CoreStatus Lumetra::GetCapability(int32_t index, uint32_t* value) {
  // Only indices 0 to 3 with a place to write succeed. Without a device this still answers Ok,
  // with 0.
  if (index < 0 || index > 3 || !value) return status::Fail;
  *value = ComputeCapability(index);
  return status::Ok;
}

// True after hardware or mixed vertex processing was chosen.
bool Lumetra::GetFlagB() { return hardwareVertexProcessing_; }
