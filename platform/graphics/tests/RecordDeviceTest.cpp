// The record backend and the checks every backend shares.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/DebugOutput.h"
#include "platform/NativeWindow.h"
#include "platform/graphics/DeviceCore.h"
#include "platform/graphics/GfxFactory.h"
#include "platform/graphics/PixelFormat.h"
#include "platform/graphics/RecordDevice.h"

namespace gfx = platform::gfx;

namespace {

// Vertex layout passed to every draw in this file with a stride of 32: position, packed ARGB
// colour, then two texture coordinate pairs.
struct Vertex {
  float x, y, z;
  uint32_t color;
  float u0, v0, u1, v1;
};
// The draws hard-code 32 as the stride, so a field change that moved the size would make every
// draw read vertices at the wrong offsets; this stops the build instead.
static_assert(sizeof(Vertex) == 32);

// Each test gets a fresh record-backend device with a 64 x 48 back buffer and a D24S8 depth
// surface, plus the call log that device keeps; GetCallLog must yield a log for it, or the test
// stops before log_ is used.
class RecordDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d_ = gfx::CreateDirect3D(gfx::Backend::Record);
    gfx::PresentParameters pp;
    pp.backBufferWidth = 64;
    pp.backBufferHeight = 48;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = gfx::D3DFMT_D24S8;
    ASSERT_EQ(d3d_->CreateDevice(0, gfx::D3DDEVTYPE_HAL, nullptr, gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &dev_),
              gfx::D3D_OK);
    log_ = gfx::GetCallLog(dev_);
    ASSERT_NE(log_, nullptr);
  }
  void TearDown() override {
    // The simulated loss is set through a free function that takes no device, so it is cleared
    // before anything else here; a test that set it and then failed would otherwise leave the next
    // test's device answering as lost.
    gfx::SimulateDeviceLoss(gfx::DeviceLoss::None);
    if (dev_) {
      // Expecting a count of zero catches any reference a test took and did not release: a live
      // resource keeps the device's count above zero, as
      // CreationFallsBackWhenBehaviourFlagsAreRefused shows.
      EXPECT_EQ(dev_->Release(), 0u);
    }
    EXPECT_EQ(d3d_->Release(), 0u);
  }
  gfx::Direct3D* d3d_ = nullptr;
  gfx::Device* dev_ = nullptr;
  gfx::CallLog* log_ = nullptr;
};

TEST_F(RecordDeviceTest, StateTableAnswersEveryGetWithTheLastValueSet) {
  uint32_t v = 0;
  // Fresh device defaults the renderer relies on.
  const std::pair<uint32_t, uint32_t> defaults[] = {
      {gfx::D3DRS_ZENABLE, 1},       {gfx::D3DRS_ZFUNC, gfx::D3DCMP_LESSEQUAL}, {gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_ONE},
      {gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_ZERO}, {gfx::D3DRS_CULLMODE, gfx::D3DCULL_CCW},
      {gfx::D3DRS_FOGEND, gfx::FloatBits(1.0f)}, {gfx::D3DRS_COLORWRITEENABLE, 15}, {gfx::D3DRS_LIGHTING, 1}};
  // Each default is read before anything is set, so these are the values a newly created device
  // starts with; float-valued states are compared as their bit patterns through FloatBits.
  for (auto [state, value] : defaults) {
    ASSERT_EQ(dev_->GetRenderState(state, &v), gfx::D3D_OK) << state;
    EXPECT_EQ(v, value) << state;
  }
  // ZBIAS appears twice, 3 then 7, so the table must keep only the last value written for a
  // repeated id.
  const std::pair<uint32_t, uint32_t> sets[] = {
      {gfx::D3DRS_ZBIAS, 3}, {gfx::D3DRS_ALPHAREF, 0x80}, {gfx::D3DRS_FOGCOLOR, 0x00FF8040},
      {gfx::D3DRS_FOGDENSITY, gfx::FloatBits(0.25f)}, {gfx::D3DRS_WRAP7, 1}, {gfx::D3DRS_BLENDOP, 4},
      {gfx::D3DRS_AMBIENT, 0xFFFF7F00}, {gfx::D3DRS_ZBIAS, 7}};
  for (auto [state, value] : sets) ASSERT_EQ(dev_->SetRenderState(state, value), gfx::D3D_OK);
  for (auto [state, value] : sets) {
    ASSERT_EQ(dev_->GetRenderState(state, &v), gfx::D3D_OK);
    // The first ZBIAS entry expects 3, which the later set overwrote, so ZBIAS is left out of this
    // loop and checked once against 7 below.
    if (state != gfx::D3DRS_ZBIAS) {
      EXPECT_EQ(v, value) << state;
    }
  }
  dev_->GetRenderState(gfx::D3DRS_ZBIAS, &v);
  EXPECT_EQ(v, 7u);
  // Stage states of every stage the table keeps.
  for (uint32_t stage = 0; stage < gfx::kMaxTextureStages; ++stage) {
    // stage & 1 alternates between CLAMP and the next address mode, so two neighbouring stages
    // sharing one slot in the table would read back the wrong value.
    ASSERT_EQ(dev_->SetTextureStageState(stage, gfx::D3DTSS_ADDRESSU, gfx::D3DTADDRESS_CLAMP + (stage & 1)), 0);
    ASSERT_EQ(dev_->GetTextureStageState(stage, gfx::D3DTSS_ADDRESSU, &v), 0);
    EXPECT_EQ(v, gfx::D3DTADDRESS_CLAMP + (stage & 1));
  }
  // Stage 1's colour op is never set in this test, so this reads the table's default for a stage
  // above 0.
  dev_->GetTextureStageState(1, gfx::D3DTSS_COLOROP, &v);
  EXPECT_EQ(v, gfx::D3DTOP_DISABLE);
  // Unknown ids are refused and change nothing.
  const std::pair<uint32_t, uint32_t> bad[] = {{0, 1}, {1, 1}, {138, 1}, {169, 1}, {gfx::kRenderStateLimit, 1}, {0xFFFFFFFF, 1}};
  // Every id in bad, including kRenderStateLimit itself and the largest uint32_t, must fail on set
  // and on get; the refused get shows the refused set stored nothing.
  for (auto [state, value] : bad) {
    EXPECT_EQ(dev_->SetRenderState(state, value), gfx::D3DERR_INVALIDCALL) << state;
    EXPECT_EQ(dev_->GetRenderState(state, &v), gfx::D3DERR_INVALIDCALL) << state;
  }
  // Stage 8, stage-state id 12 and kStageStateLimit each lie outside what the table accepts, so
  // each set is refused.
  EXPECT_EQ(dev_->SetTextureStageState(8, gfx::D3DTSS_COLOROP, 1), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->SetTextureStageState(0, 12, 1), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->SetTextureStageState(0, gfx::kStageStateLimit, 1), gfx::D3DERR_INVALIDCALL);
  // Transforms, material, lights and viewport come back as set.
  gfx::Matrix m;
  // Only element (3, 0) is set and compared; transform id 1 is then refused as a transform id.
  m(3, 0) = 5.0f;
  ASSERT_EQ(dev_->SetTransform(gfx::D3DTS_WORLD, &m), 0);
  gfx::Matrix out;
  ASSERT_EQ(dev_->GetTransform(gfx::D3DTS_WORLD, &out), 0);
  EXPECT_EQ(out(3, 0), 5.0f);
  EXPECT_EQ(dev_->SetTransform(1, &m), gfx::D3DERR_INVALIDCALL);
  gfx::Light light;
  light.ambient = {0.5f, 0.25f, 0, 0};
  // A light and its enable flag are stored separately; GetLight and GetLightEnable must each
  // return what was given, and light 4, never set, is refused.
  ASSERT_EQ(dev_->SetLight(3, &light), 0);
  ASSERT_EQ(dev_->LightEnable(3, true), 0);
  bool enabled = false;
  gfx::Light got;
  ASSERT_EQ(dev_->GetLight(3, &got), 0);
  ASSERT_EQ(dev_->GetLightEnable(3, &enabled), 0);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(got.ambient.g, 0.25f);
  EXPECT_EQ(dev_->GetLight(4, &got), gfx::D3DERR_INVALIDCALL);
  // x 8 plus width 32 and y 4 plus height 16 fit inside the 64 x 48 back buffer, so this viewport
  // is accepted.
  gfx::Viewport vp{8, 4, 32, 16, 0.0f, 1.0f}, vpOut;
  ASSERT_EQ(dev_->SetViewport(&vp), 0);
  dev_->GetViewport(&vpOut);
  EXPECT_EQ(vpOut.x, 8u);
  EXPECT_EQ(vpOut.height, 16u);
  // x 40 plus width 32 reaches 72, past the back buffer's 64 columns, so the set is refused.
  gfx::Viewport tooBig{40, 0, 32, 16, 0, 1};
  EXPECT_EQ(dev_->SetViewport(&tooBig), gfx::D3DERR_INVALIDCALL);
}

TEST_F(RecordDeviceTest, CallLogKeepsEveryCallInOrderWithItsArgumentsAndResult) {
  // Clearing first drops whatever was logged earlier, so the log holds only the seven calls below.
  log_->Clear();
  std::vector<Vertex> verts(3, Vertex{0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0});
  const uint16_t idx[3] = {0, 1, 2};
  dev_->SetRenderState(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
  dev_->SetTextureStageState(2, gfx::D3DTSS_COLOROP, gfx::D3DTOP_MODULATE);
  dev_->SetVertexShader(gfx::kRenderVertexFvf);
  dev_->BeginScene();
  dev_->DrawIndexedPrimitiveUP(gfx::D3DPT_TRIANGLELIST, 0, 3, 1, idx, gfx::D3DFMT_INDEX16, verts.data(), 32);
  dev_->EndScene();
  // A second EndScene without a BeginScene is refused, yet it is still logged, with its failing
  // result.
  dev_->EndScene();
  // Each Call holds the op, four arguments and the result. The draw's arguments are not kept in
  // call order: the call passes minIndex 0, 3 vertices and 1 primitive, and the entry holds type,
  // 0, 1, 3, so c is the primitive count and d the vertex count.
  const std::vector<gfx::Call> expected = {
      {gfx::CallOp::SetRenderState, gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA, 0, 0, 0},
      {gfx::CallOp::SetTextureStageState, 2, gfx::D3DTSS_COLOROP, gfx::D3DTOP_MODULATE, 0, 0},
      {gfx::CallOp::SetVertexShader, gfx::kRenderVertexFvf, 0, 0, 0, 0},
      {gfx::CallOp::BeginScene, 0, 0, 0, 0, 0},
      {gfx::CallOp::DrawIndexedPrimitiveUP, gfx::D3DPT_TRIANGLELIST, 0, 1, 3, 0},
      {gfx::CallOp::EndScene, 0, 0, 0, 0, 0},
      {gfx::CallOp::EndScene, 0, 0, 0, 0, gfx::D3DERR_INVALIDCALL},
  };
  // The size is asserted first so the loop below never indexes past the end of the log.
  ASSERT_EQ(log_->Calls().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const gfx::Call& c = log_->Calls()[i];
    const gfx::Call& e = expected[i];
    EXPECT_TRUE(c.op == e.op && c.a == e.a && c.b == e.b && c.c == e.c && c.d == e.d && c.result == e.result)
        << i << ": " << gfx::FormatCall(c) << " expected " << gfx::FormatCall(e);
  }
  // Count includes refused calls, so both EndScene calls are counted.
  EXPECT_EQ(log_->Count(gfx::CallOp::EndScene), 2u);
}

TEST_F(RecordDeviceTest, SixteenBitIndicesAreCheckedAgainstTheVertexRange) {
  // Eight vertices, so every index check below works against a range inside 0 to 7.
  std::vector<Vertex> verts(8, Vertex{0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0});
  dev_->SetVertexShader(gfx::kRenderVertexFvf);
  // Draws are refused outside a scene, as the last check of this test shows, so the scene is
  // opened before the cases.
  ASSERT_EQ(dev_->BeginScene(), 0);
  struct Case {
    const char* name;
    std::vector<uint16_t> indices;
    uint32_t minIndex, numVertices, primitives, format;
    CoreStatus result;
  };
  // Each case gives the indices, the range minIndex to minIndex + numVertices - 1, and the
  // expected result. "below min index" uses 2, 3, 1 with range 2 to 7, and 1 lies below it;
  // "inside an offset range" uses 2, 3, 7, all within 2 to 7; "range past 16 bits" starts at
  // 0xFFFF and spans 2, so its end does not fit in 16 bits.
  const Case cases[] = {
      {"inside", {0, 1, 2, 5, 6, 7}, 0, 8, 2, gfx::D3DFMT_INDEX16, gfx::D3D_OK},
      {"past the vertices", {0, 1, 8}, 0, 8, 1, gfx::D3DFMT_INDEX16, gfx::D3DERR_INVALIDCALL},
      {"below min index", {2, 3, 1}, 2, 6, 1, gfx::D3DFMT_INDEX16, gfx::D3DERR_INVALIDCALL},
      {"inside an offset range", {2, 3, 7}, 2, 6, 1, gfx::D3DFMT_INDEX16, gfx::D3D_OK},
      {"largest index", {0, 1, 0xFFFF}, 0, 8, 1, gfx::D3DFMT_INDEX16, gfx::D3DERR_INVALIDCALL},
      {"32-bit indices", {0, 1, 2, 0, 0, 0}, 0, 8, 1, gfx::D3DFMT_INDEX32, gfx::D3DERR_INVALIDCALL},
      {"no vertices", {0, 0, 0}, 0, 0, 1, gfx::D3DFMT_INDEX16, gfx::D3DERR_INVALIDCALL},
      {"range past 16 bits", {0, 1, 2}, 0xFFFF, 2, 1, gfx::D3DFMT_INDEX16, gfx::D3DERR_INVALIDCALL},
  };
  // Refused draws report through the debug output; its echo to stderr stays off until the index
  // checks end, and each case runs under its own capture.
  platform::SetDebugStderr(false);
  for (const Case& c : cases) {
    platform::ScopedDebugCapture capture;
    EXPECT_EQ(dev_->DrawIndexedPrimitiveUP(gfx::D3DPT_TRIANGLELIST, c.minIndex, c.numVertices, c.primitives,
                                           c.indices.data(), c.format, verts.data(), 32),
              c.result)
        << c.name;
  }
  // The same check for index buffers, with the base vertex added.
  gfx::VertexBuffer* vb = nullptr;
  gfx::IndexBuffer* ib = nullptr;
  // 8 * 32 bytes hold eight 32-byte vertices and 6 * 2 bytes six 16-bit indices, the same ranges
  // as the user-pointer cases.
  ASSERT_EQ(dev_->CreateVertexBuffer(8 * 32, gfx::D3DUSAGE_WRITEONLY, 0, gfx::D3DPOOL_MANAGED, &vb), 0);
  ASSERT_EQ(dev_->CreateIndexBuffer(6 * 2, gfx::D3DUSAGE_WRITEONLY, gfx::D3DFMT_INDEX16, gfx::D3DPOOL_MANAGED, &ib), 0);
  uint8_t* p = nullptr;
  ASSERT_EQ(ib->Lock(0, 0, &p, 0), 0);
  const uint16_t idx[6] = {0, 1, 2, 3, 4, 5};
  std::memcpy(p, idx, sizeof idx);
  ib->Unlock();
  dev_->SetStreamSource(0, vb, 32);
  // Base vertex 2 moves indices 0 to 5 onto vertices 2 to 7, all inside the eight, so the draw is
  // accepted.
  dev_->SetIndices(ib, 2);
  EXPECT_EQ(dev_->DrawIndexedPrimitive(gfx::D3DPT_TRIANGLELIST, 0, 6, 0, 2), gfx::D3D_OK);
  dev_->SetIndices(ib, 3);  // 3 + 5 is past the 8 vertices
  {
    platform::ScopedDebugCapture capture;
    EXPECT_EQ(dev_->DrawIndexedPrimitive(gfx::D3DPT_TRIANGLELIST, 0, 6, 0, 2), gfx::D3DERR_INVALIDCALL);
    // The refusal must also give its reason through the debug output, which the capture collects.
    EXPECT_TRUE(capture.Contains("outside the vertex range"));
  }
  // Starting at index 3, two triangles need indices 3 to 8, but the buffer holds six.
  EXPECT_EQ(dev_->DrawIndexedPrimitive(gfx::D3DPT_TRIANGLELIST, 0, 6, 3, 2), gfx::D3DERR_INVALIDCALL);  // past the indices
  // Two lines from vertex 6 need vertices 6 to 9 of eight; from vertex 4 they need 4 to 7, which
  // fit.
  EXPECT_EQ(dev_->DrawPrimitive(gfx::D3DPT_LINELIST, 6, 2), gfx::D3DERR_INVALIDCALL);                   // past the vertices
  EXPECT_EQ(dev_->DrawPrimitive(gfx::D3DPT_LINELIST, 4, 2), gfx::D3D_OK);
  platform::SetDebugStderr(true);
  dev_->EndScene();
  // Outside a scene nothing draws.
  EXPECT_EQ(dev_->DrawPrimitive(gfx::D3DPT_LINELIST, 0, 1), gfx::D3DERR_INVALIDCALL);
  vb->Release();
  ib->Release();
}

TEST_F(RecordDeviceTest, SimulatedLossAnswersLikeALostDeviceUntilReset) {
  // A non-default ZBIAS is set before the loss so the check after Reset can show the state went
  // back to its default.
  dev_->SetRenderState(gfx::D3DRS_ZBIAS, 5);
  // While lost, the device reports the loss, Present fails and Reset is refused as well.
  gfx::SimulateDeviceLoss(gfx::DeviceLoss::Lost);
  EXPECT_EQ(dev_->TestCooperativeLevel(), gfx::D3DERR_DEVICELOST);
  EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), gfx::D3DERR_DEVICELOST);
  gfx::PresentParameters pp;
  pp.backBufferWidth = 32;
  pp.backBufferHeight = 16;
  pp.enableAutoDepthStencil = true;
  pp.autoDepthStencilFormat = gfx::D3DFMT_D16;
  EXPECT_EQ(dev_->Reset(&pp), gfx::D3DERR_DEVICELOST);
  // In NotReset the cooperative level asks for a reset, Present still fails as lost, and Reset
  // succeeds.
  gfx::SimulateDeviceLoss(gfx::DeviceLoss::NotReset);
  EXPECT_EQ(dev_->TestCooperativeLevel(), gfx::D3DERR_DEVICENOTRESET);
  EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), gfx::D3DERR_DEVICELOST);
  // A successful Reset also ends the simulation, so the loss reads None afterwards.
  ASSERT_EQ(dev_->Reset(&pp), gfx::D3D_OK);
  EXPECT_EQ(gfx::GetSimulatedDeviceLoss(), gfx::DeviceLoss::None);
  EXPECT_EQ(dev_->TestCooperativeLevel(), gfx::D3D_OK);
  // A reset device starts from the default state and the new size.
  uint32_t v = 99;
  dev_->GetRenderState(gfx::D3DRS_ZBIAS, &v);
  EXPECT_EQ(v, 0u);
  // The back buffer takes the 32 x 16 size given to Reset in place of the fixture's 64 x 48.
  gfx::Surface* back = nullptr;
  ASSERT_EQ(dev_->GetBackBuffer(0, 0, &back), 0);
  gfx::SurfaceDesc desc;
  back->GetDesc(&desc);
  EXPECT_EQ(desc.width, 32u);
  EXPECT_EQ(desc.height, 16u);
  back->Release();
  EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), gfx::D3D_OK);
}

TEST(RecordDirect3D, CreationFallsBackWhenBehaviourFlagsAreRefused) {
  gfx::Direct3D* d3d = gfx::CreateDirect3D(gfx::Backend::Record);
  gfx::PresentParameters pp;
  pp.backBufferWidth = 16;
  pp.backBufferHeight = 16;
  gfx::Device* dev = nullptr;
  // The refused flags are set through a free function, not on d3d, and are cleared again once the
  // accepted creation is made.
  gfx::SetRefusedBehaviorFlags(gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING | gfx::D3DCREATE_MIXED_VERTEXPROCESSING);
  // The first two flag sets are refused as unavailable and leave dev null; the third is accepted,
  // so a caller retrying with other flags still gets a device.
  EXPECT_EQ(d3d->CreateDevice(0, gfx::D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &dev), gfx::D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CreateDevice(0, gfx::D3DDEVTYPE_HAL, nullptr, 0x84, &pp, &dev), gfx::D3DERR_NOTAVAILABLE);
  EXPECT_EQ(dev, nullptr);
  ASSERT_EQ(d3d->CreateDevice(0, gfx::D3DDEVTYPE_HAL, nullptr, 0x24, &pp, &dev), gfx::D3D_OK);
  gfx::SetRefusedBehaviorFlags(0);
  uint32_t v = 0;
  // The device made with the accepted flags reports software vertex processing in its render
  // state.
  dev->GetRenderState(gfx::D3DRS_SOFTWAREVERTEXPROCESSING, &v);
  EXPECT_EQ(v, 1u);
  // A resource keeps its device alive.
  gfx::Texture* tex = nullptr;
  // A level count of 0 asks for the whole chain: 8 x 8 gives 8, 4, 2 and 1, four levels.
  ASSERT_EQ(dev->CreateTexture(8, 8, 0, 0, gfx::D3DFMT_A8R8G8B8, gfx::D3DPOOL_MANAGED, &tex), 0);
  EXPECT_EQ(tex->GetLevelCount(), 4u);
  // The texture still holds the device, so dropping the test's own reference leaves a count above
  // zero; the texture's release then ends at zero.
  EXPECT_GT(dev->Release(), 0u);
  EXPECT_EQ(tex->Release(), 0u);
  // Bad creation arguments.
  gfx::PresentParameters none;
  EXPECT_EQ(d3d->CreateDevice(0, gfx::D3DDEVTYPE_HAL, nullptr, 0x44, &none, &dev), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->CreateDevice(0, gfx::D3DDEVTYPE_HAL, nullptr, 0x64, &pp, &dev), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->CreateDevice(1, gfx::D3DDEVTYPE_HAL, nullptr, 0x44, &pp, &dev), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->Release(), 0u);
}

TEST(RecordDirect3D, ModeListHoldsTheWindowSizeAsDesktopModeOnce) {
  // Direct3DCreate8 accepts D3D_SDK_VERSION; one above it returns null.
  gfx::Direct3D* d3d = gfx::Direct3DCreate8(gfx::D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(gfx::Direct3DCreate8(gfx::D3D_SDK_VERSION + 1), nullptr);
  // Once this window is the display window, its 1000 x 700 size is the adapter's desktop mode.
  platform::NativeWindow window{nullptr, 1000, 700};
  d3d->SetDisplayWindow(&window);
  gfx::DisplayMode desktop, mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), 0);
  EXPECT_EQ(desktop.width, 1000u);
  EXPECT_EQ(desktop.height, 700u);
  // 1000 x 700 in the desktop format must appear exactly once, neither missing from the list nor
  // repeated in it.
  int found = 0;
  for (uint32_t i = 0; i < d3d->GetAdapterModeCount(0); ++i) {
    ASSERT_EQ(d3d->EnumAdapterModes(0, i, &mode), 0);
    found += mode.width == 1000 && mode.height == 700 && mode.format == desktop.format;
  }
  EXPECT_EQ(found, 1);
  // GetAdapterModeCount is one past the last index, so enumerating it is refused.
  EXPECT_EQ(d3d->EnumAdapterModes(0, d3d->GetAdapterModeCount(0), &mode), gfx::D3DERR_INVALIDCALL);
  // The windowed check accepts X8R8G8B8 and reports A4R4G4B4 as unavailable.
  EXPECT_EQ(d3d->CheckDeviceType(0, gfx::D3DDEVTYPE_HAL, gfx::D3DFMT_X8R8G8B8, gfx::D3DFMT_X8R8G8B8, true), 0);
  EXPECT_EQ(d3d->CheckDeviceType(0, gfx::D3DDEVTYPE_HAL, gfx::D3DFMT_A4R4G4B4, gfx::D3DFMT_A4R4G4B4, true),
            gfx::D3DERR_NOTAVAILABLE);
  gfx::AdapterIdentifier id;
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), 0);
  EXPECT_GT(std::strlen(id.description), 0u);
  d3d->Release();
}

TEST_F(RecordDeviceTest, ClearsReachTheFrontBufferAfterPresent) {
  const gfx::Rect rect{0, 0, 8, 8};
  // The whole target and the depth are cleared, then an 8 x 8 corner in another colour, so one
  // capture checks both clears.
  ASSERT_EQ(dev_->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), 0);
  ASSERT_EQ(dev_->Clear(1, &rect, gfx::D3DCLEAR_TARGET, 0xFFA0B0C0, 1.0f, 0), 0);
  ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), 0);
  gfx::Surface* shot = nullptr;
  // The image surface is 80 x 50, larger than the 64 x 48 frame, so pixels past the frame's right
  // edge can be checked.
  ASSERT_EQ(dev_->CreateImageSurface(80, 50, gfx::D3DFMT_A8R8G8B8, &shot), 0);
  ASSERT_EQ(dev_->GetFrontBuffer(shot), 0);
  gfx::LockedRect lr;
  ASSERT_EQ(shot->LockRect(&lr, nullptr, gfx::D3DLOCK_READONLY), 0);
  // Pixels are 4 bytes and rows lr.pitch bytes apart, so a pixel sits at bits + y * pitch + x * 4.
  auto at = [&](int x, int y) { return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4); };
  EXPECT_EQ(at(0, 0), 0xFFA0B0C0u);
  EXPECT_EQ(at(10, 10), 0xFF102030u);
  EXPECT_EQ(at(70, 10), 0u);  // outside the 64x48 frame: untouched
  shot->UnlockRect();
  // Bad arguments change nothing.
  EXPECT_EQ(dev_->Clear(0, nullptr, 0, 0, 1.0f, 0), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->Clear(1, nullptr, gfx::D3DCLEAR_TARGET, 0, 1.0f, 0), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->Clear(0, nullptr, gfx::D3DCLEAR_ZBUFFER, 0, 2.0f, 0), gfx::D3DERR_INVALIDCALL);
  shot->Release();
}

// The front buffer holds the frame as it was presented: clears after the
// present wait for the next one; rectangles are cut to the viewport, and one
// wholly outside it changes nothing.
TEST_F(RecordDeviceTest, FrontBufferHoldsThePresentedFrameAndClearsStayInTheViewport) {
  gfx::Surface* shot = nullptr;
  ASSERT_EQ(dev_->CreateImageSurface(64, 48, gfx::D3DFMT_A8R8G8B8, &shot), 0);
  // Each read captures the front buffer afresh, so every case sees what the latest Present showed.
  const auto read = [&](int x, int y) {
    EXPECT_EQ(dev_->GetFrontBuffer(shot), 0);
    gfx::LockedRect lr;
    EXPECT_EQ(shot->LockRect(&lr, nullptr, gfx::D3DLOCK_READONLY), 0);
    const uint32_t pixel = *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4);
    shot->UnlockRect();
    return pixel;
  };
  ASSERT_EQ(dev_->Clear(0, nullptr, gfx::D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), 0);
  // partly runs past both edges and is cut to columns 60 to 63 and rows 40 to 47; outside starts
  // at column 70, past the width of 64, so it changes nothing; inside covers columns 10 to 12 and
  // rows 12 to 13, as right and bottom are exclusive.
  const gfx::Rect partly{60, 40, 100, 100}, outside{70, 0, 90, 10}, inside{10, 12, 13, 14};
  ASSERT_EQ(dev_->Clear(1, &partly, gfx::D3DCLEAR_TARGET, 0xFF445566, 1.0f, 0), 0);
  ASSERT_EQ(dev_->Clear(1, &outside, gfx::D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), 0);
  ASSERT_EQ(dev_->Clear(1, &inside, gfx::D3DCLEAR_TARGET, 0xFF778899, 1.0f, 0), 0);
  ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), 0);
  // This black clear follows the present, so none of the cases below may see it.
  ASSERT_EQ(dev_->Clear(0, nullptr, gfx::D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), 0);
  struct Case {
    const char* name;
    int x, y;
    uint32_t argb;
  };
  const Case cases[] = {
      {"the whole clear", 0, 0, 0xFF112233},       {"the last pixel", 63, 47, 0xFF445566},
      {"the cut rectangle", 60, 40, 0xFF445566},   {"beside the cut rectangle", 59, 40, 0xFF112233},
      {"the inner rectangle", 10, 12, 0xFF778899}, {"its last pixel", 12, 13, 0xFF778899},
      {"past its right edge", 13, 13, 0xFF112233}, {"past its bottom edge", 12, 14, 0xFF112233},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.x, c.y), c.argb) << c.name;
  // The next present shows the clear made after the first.
  ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), 0);
  // The second present shows the black clear, even over the inner rectangle.
  EXPECT_EQ(read(10, 12), 0xFF000000u);
  shot->Release();
}

// A whole clear with the colour already there, and a present of a frame
// nothing drew on since the last, keep their bytes instead of writing them
// again; anything written in between (a lock of the back buffer, another
// colour, a partial clear) is seen by the next clear and present.
TEST_F(RecordDeviceTest, RepeatedFramesStillShowEveryChangeBetweenThem) {
  gfx::Surface* shot = nullptr;
  ASSERT_EQ(dev_->CreateImageSurface(64, 48, gfx::D3DFMT_A8R8G8B8, &shot), 0);
  gfx::Surface* back = nullptr;
  // The back buffer is fetched so paint can change pixels through a lock, without any clear.
  ASSERT_EQ(dev_->GetBackBuffer(0, gfx::D3DBACKBUFFER_TYPE_MONO, &back), 0);
  const auto read = [&](int x, int y) {
    EXPECT_EQ(dev_->GetFrontBuffer(shot), 0);
    gfx::LockedRect lr;
    EXPECT_EQ(shot->LockRect(&lr, nullptr, gfx::D3DLOCK_READONLY), 0);
    const uint32_t pixel = *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4);
    shot->UnlockRect();
    return pixel;
  };
  const auto frame = [&](uint32_t color) {
    EXPECT_EQ(dev_->Clear(0, nullptr, gfx::D3DCLEAR_TARGET, color, 1.0f, 0), 0);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), 0);
  };
  // paint copies exactly 4 bytes at x * 4, so it asserts a 4-byte format before writing.
  const auto paint = [&](int x, int y, uint32_t color) {
    gfx::SurfaceDesc d;
    back->GetDesc(&d);
    gfx::LockedRect lr;
    ASSERT_EQ(back->LockRect(&lr, nullptr, 0), 0);
    ASSERT_EQ(gfx::BytesPerPixel(d.format), 4u);
    std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &color, 4);
    back->UnlockRect();
  };
  const gfx::Rect corner{0, 0, 4, 4};
  struct Case {
    const char* name;
    std::function<void()> step;
    int x, y;
    uint32_t argb;
  };
  // The cases run in order, each on what the last left. The painted pixel at (5, 5) and the white
  // corner each lie under a later whole clear with the same 0xFF204060 cleared before, so that
  // clear must still rewrite them; "a clear not presented yet" must leave the front buffer on the
  // previous colour until the next case presents.
  const Case cases[] = {
      {"a first frame", [&] { frame(0xFF204060); }, 5, 5, 0xFF204060},
      {"the same frame again", [&] { frame(0xFF204060); }, 5, 5, 0xFF204060},
      {"a pixel painted, then presented", [&] { paint(5, 5, 0xFF0000FF); dev_->Present(nullptr, nullptr, nullptr, nullptr); }, 5, 5, 0xFF0000FF},
      {"the same clear over the painted pixel", [&] { frame(0xFF204060); }, 5, 5, 0xFF204060},
      {"a corner cleared, then presented", [&] { dev_->Clear(1, &corner, gfx::D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0); dev_->Present(nullptr, nullptr, nullptr, nullptr); }, 1, 1, 0xFFFFFFFF},
      {"the same clear over the corner", [&] { frame(0xFF204060); }, 1, 1, 0xFF204060},
      {"another colour", [&] { frame(0xFF806040); }, 30, 30, 0xFF806040},
      {"a clear not presented yet", [&] { dev_->Clear(0, nullptr, gfx::D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0); }, 30, 30, 0xFF806040},
      {"then presented", [&] { dev_->Present(nullptr, nullptr, nullptr, nullptr); }, 30, 30, 0xFF112233},
  };
  for (const Case& c : cases) {
    c.step();
    EXPECT_EQ(read(c.x, c.y), c.argb) << c.name;
  }
  back->Release();
  shot->Release();
}

TEST_F(RecordDeviceTest, LocksRefuseBadRectanglesAndDoubleLocks) {
  gfx::Texture* dxt = nullptr;
  // DXT1 stores 4 x 4 blocks of 8 bytes, so a 16 x 8 texture has rows of four blocks, 32 bytes:
  // the pitch each accepted lock must report.
  ASSERT_EQ(dev_->CreateTexture(16, 8, 1, 0, gfx::D3DFMT_DXT1, gfx::D3DPOOL_MANAGED, &dxt), 0);
  struct Case {
    gfx::Rect rect;
    bool ok;
  };
  // Accepted rectangles are non-empty, inside 16 x 8 and on block edges: {1,0,4,4} starts off a
  // block edge, {0,0,17,8} passes the width, {0,0,0,0} is empty, {-4,0,4,4} starts before 0 and
  // {8,0,4,4} ends before it starts.
  const Case cases[] = {{{0, 0, 16, 8}, true},  {{4, 4, 8, 8}, true},   {{1, 0, 4, 4}, false}, {{0, 0, 17, 8}, false},
                        {{0, 0, 0, 0}, false},   {{-4, 0, 4, 4}, false}, {{8, 0, 4, 4}, false}};
  for (const Case& c : cases) {
    gfx::LockedRect lr;
    const CoreStatus r = dxt->LockRect(0, &lr, &c.rect, 0);
    EXPECT_EQ(status::Succeeded(r), c.ok) << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    if (status::Succeeded(r)) {
      EXPECT_EQ(lr.pitch, 32);
      gfx::LockedRect again;
      // While a lock is held a second lock of the same level is refused; the unlock lets the next
      // case start unlocked.
      EXPECT_EQ(dxt->LockRect(0, &again, nullptr, 0), gfx::D3DERR_INVALIDCALL);
      EXPECT_EQ(dxt->UnlockRect(0), 0);
    }
  }
  // With no lock held, unlocking level 0 is refused, and level 1 does not exist in a one-level
  // texture.
  EXPECT_EQ(dxt->UnlockRect(0), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(dxt->UnlockRect(1), gfx::D3DERR_INVALIDCALL);
  gfx::Texture* none = nullptr;
  // A zero width, a depth format and a render target in the managed pool are each refused, and
  // none stays null.
  EXPECT_EQ(dev_->CreateTexture(0, 8, 1, 0, gfx::D3DFMT_A8R8G8B8, gfx::D3DPOOL_MANAGED, &none), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->CreateTexture(8, 8, 1, 0, gfx::D3DFMT_D16, gfx::D3DPOOL_MANAGED, &none), gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(dev_->CreateTexture(8, 8, 1, gfx::D3DUSAGE_RENDERTARGET, gfx::D3DFMT_A8R8G8B8, gfx::D3DPOOL_MANAGED, &none),
            gfx::D3DERR_INVALIDCALL);
  EXPECT_EQ(none, nullptr);
  dxt->Release();
}

}  // namespace
