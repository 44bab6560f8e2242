// SSM models from the game data drawn through the renderer on gl: made by
// CreateModel, queued by DrawModel from a pass's prepare hook and drawn by
// RenderFrame, beside the same draws issued straight at the device (the
// reference), in the same run. Static towers, an animated mast refilled
// every frame, and one tower with 100 instances. Both sides clear the frame,
// draw with the models' own states and textures, and report a checksum of
// the last frame presented: equal checksums show equal pictures (the
// animated mast's pose may differ between the sides).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/GfxDevice.h"
#include "renderer/bench/BenchRenderer.h"
#include "renderer/models/DX8Model_SSM.h"
#include "renderer/shaders/DX8MaterialShader.h"

namespace gfx = platform::gfx;

namespace {

constexpr int kModels = 100;

std::string DataFile(const char* name) { return std::string(GAME_DATA_DIR) + name; }

JMatrix Placement(int i) {
  JMatrix m = JMatrix::Identity();
  m.m[0][0] = 8.0f;
  m.m[1][1] = -8.0f;
  m.m[2][2] = 0.05f;
  m.m[3][0] = 16.0f + float(i % 10) * 24.0f;
  m.m[3][1] = 24.0f + float(i / 10) * 24.0f;
  m.m[3][2] = 0.5f;
  return m;
}

// A checksum (FNV-1a) of the last presented frame's pixels, reported by both
// sides so a reader can see that they drew the same picture.
double FrameChecksum(gfx::Device* device) {
  gfx::Surface* frame = nullptr;
  const uint32_t size = BenchRenderer::kSize;
  if (status::Failed(device->CreateImageSurface(size, size, gfx::D3DFMT_A8R8G8B8, &frame)) || !frame) return 0;
  uint32_t hash = 2166136261u;
  gfx::LockedRect locked;
  if (status::Succeeded(device->GetFrontBuffer(frame)) && status::Succeeded(frame->LockRect(&locked, nullptr, 0))) {
    for (uint32_t y = 0; y < size; ++y) {
      const auto* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
      for (uint32_t x = 0; x < size * 4; ++x) hash = (hash ^ row[x]) * 16777619u;
    }
    frame->UnlockRect();
  }
  frame->Release();
  return double(hash);
}

// Clears the frame and queues the models (or one model at several
// placements) every frame.
class Scene : public C3DEntity {
 public:
  Scene(Lumetra* renderer, std::vector<C3DModel*> models, bool animate)
      : renderer_(renderer), models_(std::move(models)), animate_(animate) {
    for (int i = 0; i < kModels; ++i) worlds_.push_back(Placement(i));
  }
  // The frame starts cleared, colour and depth, as the game's render
  // service clears it from the pass's begin hook.
  void OnPassBegin(C3DPass*) override { renderer_->Clear(true, 0, true, 1.0f, false, 0); }
  void OnPassPrepare(C3DPass* pass) override {
    for (size_t i = 0; i < models_.size(); ++i) {
      if (animate_) models_[i]->AdvanceAnimation(0, 0.016f);
      renderer_->DrawModel(pass, models_[i], &worlds_[i]);
    }
  }
  std::vector<JMatrix> worlds_;

 private:
  Lumetra* renderer_;
  std::vector<C3DModel*> models_;
  bool animate_;
};

enum class Kind { Static, Animated, Instanced };

// The texture-stage states a stage request carries, in its order.
constexpr std::array<uint32_t, 11> kStageStates = {
    gfx::D3DTSS_ADDRESSU, gfx::D3DTSS_ADDRESSV,  gfx::D3DTSS_MAGFILTER, gfx::D3DTSS_MINFILTER,
    gfx::D3DTSS_MIPFILTER, gfx::D3DTSS_COLOROP, gfx::D3DTSS_COLORARG1, gfx::D3DTSS_COLORARG2,
    gfx::D3DTSS_ALPHAOP,  gfx::D3DTSS_ALPHAARG1, gfx::D3DTSS_ALPHAARG2};

void ThroughRenderer(benchmark::State& state, Kind kind) {
  BenchRenderer bench(state, gfx::Backend::Gl);
  if (!bench.ready) return;
  bench.renderer.SetResourcePath(GAME_DATA_DIR);
  Lumetra& r = bench.renderer;
  const std::string file = DataFile(kind == Kind::Animated ? "Models\\signal_mast.ssm" : "Models\\tower.ssm");
  std::vector<C3DModel*> models;
  std::vector<JMatrix> instances;
  const int made = kind == Kind::Instanced ? 1 : kModels;
  for (int i = 0; i < made; ++i) {
    C3DModel* model = r.CreateModel(RF_UNSHARED | RF_NOFALLBACK, file);
    if (!model) {
      state.SkipWithError("the model did not load");
      return;
    }
    if (kind == Kind::Animated) model->PlayAnimation(model->FindAnimation("default"), 1.0f, 1.0f, true, false);
    models.push_back(model);
  }
  Scene scene(&r, models, kind == Kind::Animated);
  if (kind == Kind::Instanced) {
    for (JMatrix& world : scene.worlds_) models[0]->AddInstance(&world);
  }
  bench.pass->SetBeginHook(&scene);
  bench.pass->SetPrepareHook(&scene);
  for (auto _ : state) {
    if (r.RenderFrame() != 0) {
      state.SkipWithError("frame failed");
      break;
    }
  }
  bench.pass->SetBeginHook(nullptr);
  bench.pass->SetPrepareHook(nullptr);
  state.counters["models/s"] = benchmark::Counter(double(kModels) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frame_checksum"] = FrameChecksum(r.GetDevice());
  for (C3DModel* model : models) r.ReleaseResource(model);
}

// The same geometry, states and textures, drawn by hand as a program
// without a renderer would: group by group, each group's render and stage
// states and texture set once, then one world transform and one indexed
// draw per placement. Static and instanced placements draw from the first
// model's group buffers; with `ownBuffers` each static placement is a model
// of its own drawn from that model's buffers (shared by the models of one
// file), binding them per placement as a program unaware of the sharing
// would. The animated kind keeps one dynamic buffer per placement, as the
// renderer keeps one per model, and refills each every frame with the
// model's shown vertices.
void AtTheDevice(benchmark::State& state, Kind kind, bool ownBuffers = false) {
  BenchRenderer bench(state, gfx::Backend::Gl);
  if (!bench.ready) return;
  bench.renderer.SetResourcePath(GAME_DATA_DIR);
  Lumetra& r = bench.renderer;
  gfx::Device* device = r.GetDevice();
  const bool animated = kind == Kind::Animated;
  std::vector<DX8Model_SSM*> models;
  for (int i = 0; i < (ownBuffers ? kModels : 1); ++i) {
    auto* made = dynamic_cast<DX8Model_SSM*>(r.CreateModel(
        RF_UNSHARED | RF_NOFALLBACK, DataFile(animated ? "Models\\signal_mast.ssm" : "Models\\tower.ssm")));
    if (!made) {
      state.SkipWithError("the model did not load");
      return;
    }
    models.push_back(made);
  }
  DX8Model_SSM* model = models[0];
  if (animated) model->PlayAnimation(model->FindAnimation("default"), 1.0f, 1.0f, true, false);
  // One frame through the renderer leaves the pass's view, lights and fog
  // on the device.
  Scene once(&r, {model}, false);
  bench.pass->SetPrepareHook(&once);
  r.RenderFrame();
  bench.pass->SetPrepareHook(nullptr);
  struct Group {
    std::vector<gfx::VertexBuffer*> vb;  // per model
    std::vector<gfx::IndexBuffer*> ib;   // per model
    uint32_t vertices, triangles;
    uint32_t firstIndex;  // where the group's indices start in its index buffer
    gfx::Texture* texture;
    lumetra::ShaderStateBlock block;
    lumetra::StageRequest stage;
  };
  std::vector<Group> groups;
  for (uint16_t g = 0; g < model->GetPartCount(); ++g) {
    const MeshGeometry* geometry = model->GroupGeometry(g);
    auto* shader = dynamic_cast<DX8MaterialShader*>(model->GetShader(g));
    auto* image = dynamic_cast<DeviceImage*>(shader->GetLayerImage(0));
    Group group{{},
                {},
                geometry->vertexCount,
                geometry->indexCount / 3,
                geometry->firstIndex,
                image ? image->GetDeviceTexture() : nullptr,
                shader->GetStateBlock(), shader->GetPassLayerRequest(0)};
    for (DX8Model_SSM* m : models) {
      group.vb.push_back(m->GroupGeometry(g)->vertexBuffer);
      group.ib.push_back(m->GroupGeometry(g)->indexBuffer);
    }
    groups.push_back(std::move(group));
  }
  const uint32_t bytes = model->VertexTotal() * 32u;
  std::vector<gfx::VertexBuffer*> dynamic(animated ? kModels : 0, nullptr);
  for (gfx::VertexBuffer*& vb : dynamic) {
    if (status::Failed(device->CreateVertexBuffer(bytes, gfx::D3DUSAGE_WRITEONLY | gfx::D3DUSAGE_DYNAMIC, 0,
                                                  gfx::D3DPOOL_DEFAULT, &vb))) {
      state.SkipWithError("no dynamic buffer");
      return;
    }
  }
  std::vector<RenderVertex> source(model->VertexTotal());
  if (animated) model->CopyShownVertices(source.data());
  gfx::Matrix viewMatrix, projection;
  std::memcpy(viewMatrix.m, bench.view->view.Data(), sizeof viewMatrix.m);
  std::memcpy(projection.m, bench.view->projection.Data(), sizeof projection.m);
  std::vector<gfx::Matrix> worlds(kModels);
  for (int i = 0; i < kModels; ++i) std::memcpy(worlds[size_t(i)].m, Placement(i).Data(), sizeof worlds[0].m);
  for (auto _ : state) {
    device->BeginScene();
    device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->SetTransform(gfx::D3DTS_VIEW, &viewMatrix);
    device->SetTransform(gfx::D3DTS_PROJECTION, &projection);
    device->SetVertexShader(gfx::kRenderVertexFvf);
    for (gfx::VertexBuffer* vb : dynamic) {
      uint8_t* data = nullptr;
      if (status::Succeeded(vb->Lock(0, bytes, &data, gfx::D3DLOCK_DISCARD)) && data) {
        std::memcpy(data, source.data(), bytes);
        vb->Unlock();
      }
    }
    for (const Group& g : groups) {
      for (size_t k = 0; k < lumetra::kShaderBlockStates.size(); ++k)
        device->SetRenderState(lumetra::kShaderBlockStates[k], g.block.values[k]);
      for (size_t k = 0; k < kStageStates.size(); ++k) device->SetTextureStageState(0, kStageStates[k], g.stage.values[k]);
      device->SetTexture(0, g.texture);
      device->SetIndices(g.ib[0], 0);
      if (!animated) device->SetStreamSource(0, g.vb[0], 32);
      for (int i = 0; i < kModels; ++i) {
        device->SetTransform(gfx::D3DTS_WORLD, &worlds[size_t(i)]);
        if (animated) device->SetStreamSource(0, dynamic[size_t(i)], 32);
        if (ownBuffers) {
          device->SetStreamSource(0, g.vb[size_t(i)], 32);
          device->SetIndices(g.ib[size_t(i)], 0);
        }
        device->DrawIndexedPrimitive(gfx::D3DPT_TRIANGLELIST, 0, g.vertices, g.firstIndex, g.triangles);
      }
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  state.counters["models/s"] = benchmark::Counter(double(kModels) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frame_checksum"] = FrameChecksum(device);
  for (gfx::VertexBuffer* vb : dynamic) vb->Release();
  r.ForgetLastTextures();
  for (DX8Model_SSM* m : models) r.ReleaseResource(m);
}

void BM_CreateModelTower(benchmark::State& state) {
  BenchRenderer bench(state, gfx::Backend::Gl);
  if (!bench.ready) return;
  bench.renderer.SetResourcePath(GAME_DATA_DIR);
  for (auto _ : state) {
    C3DModel* model = bench.renderer.CreateModel(RF_UNSHARED | RF_NOFALLBACK, DataFile("Models\\tower.ssm"));
    benchmark::DoNotOptimize(model);
    bench.renderer.ReleaseResource(model);
    bench.renderer.Update(0.0f);
  }
}

void BM_SSMStaticRenderer(benchmark::State& s) { ThroughRenderer(s, Kind::Static); }
void BM_SSMStaticDevice(benchmark::State& s) { AtTheDevice(s, Kind::Static); }
void BM_SSMStaticDeviceOwnBuffers(benchmark::State& s) { AtTheDevice(s, Kind::Static, true); }
void BM_SSMAnimatedRenderer(benchmark::State& s) { ThroughRenderer(s, Kind::Animated); }
void BM_SSMAnimatedDevice(benchmark::State& s) { AtTheDevice(s, Kind::Animated); }
void BM_SSMInstancedRenderer(benchmark::State& s) { ThroughRenderer(s, Kind::Instanced); }
void BM_SSMInstancedDevice(benchmark::State& s) { AtTheDevice(s, Kind::Instanced); }

BENCHMARK(BM_CreateModelTower)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SSMStaticRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SSMStaticDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SSMStaticDeviceOwnBuffers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SSMAnimatedRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SSMAnimatedDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SSMInstancedRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SSMInstancedDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
