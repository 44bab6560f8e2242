/*
 * Holds the process-wide settings behind the graphics factory: the default backend and the test
 * hooks that make devices refuse flags, formats, buffers or locks, or act lost. Each hook is a
 * plain global with a setter and getter, read later by the device code. Direct3DCreate8 reads the
 * backend when it is called, so a SetDefaultBackend call only affects interface objects created
 * after it.
 */
#include "platform/graphics/GfxFactory.h"

#include <cstdlib>
#include <cstring>

#include "platform/graphics/DeviceCore.h"

namespace platform::gfx {
namespace {

Backend InitialBackend() {
  // Read once, during static initialisation; only the exact value "record" picks Record, and any
  // other value or no variable gives Gl.
  const char* env = std::getenv("GAME_GFX_BACKEND");
  return (env && std::strcmp(env, "record") == 0) ? Backend::Record : Backend::Gl;
}

Backend g_backend = InitialBackend();
DeviceLoss g_loss = DeviceLoss::None;
uint32_t g_refusedFlags = 0;
uint32_t g_refusedTextureFormat = 0;
bool g_refusedBuffers = false;
uint32_t g_refusedLocks = 0;
bool g_singleBufferedTakesFrames = false;
bool g_displayFramesPaced = true;

}  // namespace

void SetDefaultBackend(Backend backend) { g_backend = backend; }
Backend GetDefaultBackend() { return g_backend; }

Direct3D* Direct3DCreate8(uint32_t sdkVersion) {
  // Any version other than D3D_SDK_VERSION gets null and no object is created.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return CreateDirect3D(g_backend);
}

// Each call allocates a new interface object.
Direct3D* CreateDirect3D(Backend backend) { return new Direct3DCore(backend); }

void SimulateDeviceLoss(DeviceLoss state) { g_loss = state; }
DeviceLoss GetSimulatedDeviceLoss() { return g_loss; }
void SetRefusedBehaviorFlags(uint32_t mask) { g_refusedFlags = mask; }
uint32_t GetRefusedBehaviorFlags() { return g_refusedFlags; }
void SetRefusedTextureFormat(uint32_t format) { g_refusedTextureFormat = format; }
uint32_t GetRefusedTextureFormat() { return g_refusedTextureFormat; }
void SetRefusedBufferCreation(bool refuse) { g_refusedBuffers = refuse; }
bool GetRefusedBufferCreation() { return g_refusedBuffers; }
void SetRefusedLocks(uint32_t kinds) { g_refusedLocks = kinds; }
uint32_t GetRefusedLocks() { return g_refusedLocks; }
void SetSingleBufferedWindowsTakeFrames(bool on) { g_singleBufferedTakesFrames = on; }
bool GetSingleBufferedWindowsTakeFrames() { return g_singleBufferedTakesFrames; }
void SetDisplayFramesPaced(bool on) { g_displayFramesPaced = on; }
bool GetDisplayFramesPaced() { return g_displayFramesPaced; }

}  // namespace platform::gfx
