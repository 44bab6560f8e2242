// A renderer module for the library manager's tests: adapters, modes,
// accepted depth formats, device creation and capabilities are set from the
// environment; the interesting calls are logged.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "FakeDescriptor.h"
#include "FakeSupport.h"
#include "engine/services/Core3D.h"
#include "engine/services/tests/FakeCore3D.h"

#include "FakeRendererIdentity.h"

namespace {

// A renderer module built on the recording fake renderer, whose adapters, display modes, accepted
// depth formats, device creation and capabilities are read from `fake::Setting` and
// `fake::Enabled`. EnumerateAdapters fills `adapters_`, and GetModeList hands them out. CheckMode
// accepts a mode only while no device exists. CreateDevice sets `device_`, which RenderFrame and
// ResetDevice then need. Every call the manager drives is logged with `kFakeTag` or a "gfx"
// prefix.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) {
    // Empty pieces are dropped, so "a;;b;" gives two parts.
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

std::string Describe(const C3DDisplayMode* mode) {
  char text[160];
  // Longer text is cut at the 160-byte buffer.
  std::snprintf(text, sizeof(text), "windowed=%d %dx%d bits=%d.%d.%d.%d.%d depth=%d/%d/%d ms=%d bb=%d",
                mode->windowed, mode->width, mode->height, mode->channelBits[0], mode->channelBits[1],
                mode->channelBits[2], mode->channelBits[3], mode->channelBits[4], mode->depthBits,
                mode->stencilBits, mode->paddingBits, mode->multiSampleType, mode->backBufferCount);
  return text;
}

// The recording renderer of the engine tests answers the frame and resource
// calls; this module adds what the library manager drives.
class FakeRenderer final : public fake3d::FakeCore3D {
 public:
  FakeRenderer() { fake::Log(std::string(kFakeTag) + " created"); }
  ~FakeRenderer() override { fake::Log(std::string(kFakeTag) + " destroyed"); }

  bool Init() override {
    fake::Log(std::string(kFakeTag) + " Init");
    // Init fails unless FAKE_GFX_INIT is enabled.
    return fake::Enabled("FAKE_GFX_INIT");
  }
  void Shutdown() override {
    fake::Log(std::string(kFakeTag) + " Shutdown");
    // After Shutdown, GetModeList reports zero adapters until EnumerateAdapters runs again.
    adapters_.clear();
  }
  bool ApplyConfig() override {
    for (const auto& entry : settings_) fake::Log("gfx ApplyConfig " + entry.first + "=" + entry.second->value);
    return true;
  }
  void ClearConfig() override {
    fake::Log("gfx ClearConfig");
    DeleteSettings();
  }
  const char* GetName() override { return "[FakeRenderer]"; }
  eServiceType GetServiceType() override { return eService_Graphics; }

  void SetWindow(platform::HWND) override { fake::Log("gfx SetWindow"); }

  int32_t EnumerateAdapters() override {
    fake::Log("gfx EnumerateAdapters");
    adapters_.clear();
    // A non-numeric or negative count gives no adapters. Every adapter gets the same mode list,
    // read again for each one.
    const int count = std::atoi(fake::Setting("FAKE_GFX_ADAPTERS", "1").c_str());
    for (int a = 0; a < count; ++a) {
      C3DAdapter adapter;
      adapter.driver = "fake";
      adapter.description = "fake adapter";
      for (const std::string& mode :
           Split(fake::Setting("FAKE_GFX_MODES", "1024,768,8,8,8,0,8;800,600,8,8,8,0,8;640,480,5,6,5,0,0"), ';')) {
        const std::vector<std::string> v = Split(mode, ',');
        // A mode must have exactly seven fields. For example, "800,600,8,8,8,0,8" sets width 800,
        // height 600, red, green and blue 8, alpha 0 and xBits 8.
        if (v.size() != 7) continue;
        C3DModeEntry entry;
        uint32_t* fields[7] = {&entry.width,     &entry.height,    &entry.redBits, &entry.greenBits,
                               &entry.blueBits, &entry.alphaBits, &entry.xBits};
        for (int i = 0; i < 7; ++i) *fields[i] = static_cast<uint32_t>(std::atoi(v[static_cast<size_t>(i)].c_str()));
        adapter.modes.push_back(entry);
      }
      adapter.desktopMode = std::atoi(fake::Setting("FAKE_GFX_DESKTOP", "0").c_str());
      adapters_.push_back(adapter);
    }
    return static_cast<int32_t>(adapters_.size());
  }
  int32_t GetModeList(C3DAdapter** adapters) override {
    // The pointer goes stale when a later EnumerateAdapters, FreeModeList or Shutdown clears
    // `adapters_`.
    if (adapters) *adapters = adapters_.empty() ? nullptr : adapters_.data();
    return static_cast<int32_t>(adapters_.size());
  }
  void FreeModeList() override {
    fake::Log("gfx FreeModeList");
    adapters_.clear();
  }

  bool Accepts(const C3DDisplayMode* mode) {
    // Windowed modes are refused unless FAKE_GFX_WINDOWED is enabled. The default "all" accepts
    // any depth format. Otherwise a comma list like "24/8/0,16/0/0" must hold the mode's
    // depth/stencil/padding bits exactly.
    if (mode->windowed && !fake::Enabled("FAKE_GFX_WINDOWED")) return false;
    const std::string depths = fake::Setting("FAKE_GFX_DEPTHS", "all");
    if (depths == "all") return true;
    char format[40];
    std::snprintf(format, sizeof(format), "%d/%d/%d", mode->depthBits, mode->stencilBits, mode->paddingBits);
    for (const std::string& accepted : Split(depths, ',')) {
      if (accepted == format) return true;
    }
    return false;
  }
  CoreStatus CreateDevice(const C3DDisplayMode* mode) override {
    fake::Log("gfx CreateDevice " + Describe(mode));
    // CreateDevice does not consult Accepts; only FAKE_GFX_CREATE decides.
    if (!fake::Enabled("FAKE_GFX_CREATE")) return status::Fail;
    device_ = true;
    return status::Ok;
  }
  bool CheckMode(const C3DDisplayMode* mode) override {
    // Once a device exists, every mode is refused.
    const bool accepted = !device_ && Accepts(mode);
    fake::Log(std::string("gfx CheckMode ") + Describe(mode) + (accepted ? " yes" : " no"));
    return accepted;
  }
  bool ResetDevice(const C3DDisplayMode*) override { return device_; }
  bool ReleaseDevice() override {
    fake::Log("gfx ReleaseDevice");
    // A second release in a row returns false.
    const bool had = device_;
    device_ = false;
    return had;
  }
  CoreStatus RenderFrame() override {
    fake::Log("gfx RenderFrame");
    // The passes are not run here, unlike the base fake's RenderFrame, so `frames` stays
    // unchanged.
    return device_ ? status::Ok : status::Fail;
  }

  uint32_t ComputeCapability(int32_t index) override {
    // Base 0 lets "0x400" parse as hex. An index past the list, or a non-number, gives 0.
    const std::vector<std::string> caps = Split(fake::Setting("FAKE_GFX_CAPS", "1024,65535,65535,1000000"), ',');
    if (index < 0 || static_cast<size_t>(index) >= caps.size()) return 0;
    return static_cast<uint32_t>(std::strtoul(caps[static_cast<size_t>(index)].c_str(), nullptr, 0));
  }
  CoreStatus GetCapability(int32_t index, uint32_t* value) override {
    // Only indices 0 to 3 are allowed, whatever the list's length. An index past a shorter list
    // still returns Ok with 0.
    if (index < 0 || index > 3 || !value) return status::Fail;
    *value = ComputeCapability(index);
    return status::Ok;
  }

 private:
  std::vector<C3DAdapter> adapters_;
  bool device_ = false;
};

fake::Descriptor<FakeRenderer> g_descriptor("FakeRenderer", kFakeVersion, eService_Graphics);
CoreBaseDescriptor* g_descriptors[] = {&g_descriptor};

}  // namespace

// The count 1 must match the length of `g_descriptors`.
FAKE_PLUGIN_EXPORTS(g_descriptors, 1)
