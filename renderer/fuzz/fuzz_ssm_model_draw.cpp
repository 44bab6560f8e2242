// Arbitrary bytes as an ".ssm" model file asked for by name through the
// model factory on the record device, then animated and drawn.
//
// The renderer and its device are made once per process (making them
// builds the overlay font's glyph texture, most of an input's time when it
// was done per input). After each input the model is released, the released
// resources deleted and the loaded file dropped: the renderer must then
// hold no model file and exactly the models, meshes and shaders it held
// when made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/math/CameraView.h"
#include "platform/DebugOutput.h"
#include "platform/graphics/GfxFactory.h"
#include "platform/graphics/RecordDevice.h"
#include "platform/tests/FuzzFiles.h"
#include "renderer/Lumetra.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "reset failed: %s\n", what);
  std::abort();
}

uint32_t LiveCount(const ResourceRegistry& registry) {
  uint32_t live = 0;
  for (uint32_t i = 0; i < registry.UsedCount(); ++i) live += registry.Get(i) != nullptr ? 1 : 0;
  return live;
}

uint32_t PendingCount(const Lumetra& renderer) {
  uint32_t pending = 0;
  for (Lumetra::Family family : {Lumetra::Family::Fonts, Lumetra::Family::Images, Lumetra::Family::Lights,
                                 Lumetra::Family::Models, Lumetra::Family::Meshes, Lumetra::Family::Shaders})
    pending += renderer.Registry(family).PendingCount();
  return pending;
}

// A renderer on a 32 x 32 record device with one pass and one view, and
// the solid shader every model is drawn with.
struct Stage {
  Lumetra renderer;
  C3DPass* pass = nullptr;
  C3DBaseShader* solid = nullptr;
  uint32_t models = 0;
  uint32_t meshes = 0;
  uint32_t shaders = 0;

  bool Make() {
    platform::gfx::SetDefaultBackend(platform::gfx::Backend::Record);
    // Texture references resolve under a folder that does not exist.
    renderer.SetResourcePath("/nonexistent-fuzz-root/");
    if (!renderer.Init()) return false;
    C3DDisplayMode mode{};
    mode.windowed = 1;
    mode.width = 32;
    mode.height = 32;
    mode.channelBits[0] = mode.channelBits[1] = mode.channelBits[2] = 8;
    mode.channelBits[4] = 8;
    mode.depthBits = 24;
    mode.stencilBits = 8;
    mode.backBufferCount = 1;
    if (renderer.CreateDevice(&mode) != 0) return false;
    pass = renderer.InsertPass(-1);
    CameraView* view = renderer.AddView();
    view->view = JMatrix::Identity();
    view->projection = JMatrix::Identity();
    pass->SetPassView(view);
    solid = renderer.CreateShader(RF_BUILTIN, "solid shader");
    models = LiveCount(renderer.Registry(Lumetra::Family::Models));
    meshes = LiveCount(renderer.Registry(Lumetra::Family::Meshes));
    shaders = LiveCount(renderer.Registry(Lumetra::Family::Shaders));
    return true;
  }

  // Deletes what the input released (a deleted resource may release others
  // of another family, deleted at the next round) and the model file it
  // loaded, and checks the renderer holds what it held when made.
  void Reset() {
    const auto flush = [this] {
      for (int round = 0; round < 4 && PendingCount(renderer) != 0; ++round) renderer.Update(0.0f);
      if (PendingCount(renderer) != 0) Fail("released resources left undeleted");
    };
    flush();
    renderer.ReleaseUnusedContainers();
    flush();
    if (renderer.GetContainerCount() != 0) Fail("a model file outlived its models");
    if (LiveCount(renderer.Registry(Lumetra::Family::Shaders)) != shaders) Fail("a shader outlived its model file");
    if (LiveCount(renderer.Registry(Lumetra::Family::Models)) != models) Fail("a model outlived its release");
    if (LiveCount(renderer.Registry(Lumetra::Family::Meshes)) != meshes) Fail("a mesh outlived its model");
    if (platform::gfx::CallLog* log = platform::gfx::GetCallLog(renderer.GetDevice())) log->Clear();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::SetDebugStderr(false), true);
  (void)quiet;
  static Stage* const stage = [] {
    auto* made = new Stage();
    if (!made->Make()) std::abort();
    return made;
  }();
  // The model factory reads files by name.
  static const std::string file = FuzzFile("model.ssm");
  FuzzWriteFile(file, data, size);
  Lumetra& renderer = stage->renderer;
  C3DModel* model = renderer.CreateModel(RF_NOFALLBACK, file);
  if (!model) {
    stage->Reset();
    return 0;
  }
  model->SetShader(0, stage->solid);
  for (int32_t a = 0; a < model->GetAnimationCount() && a < 4; ++a) {
    model->PlayAnimation(a, 1.0f, 1.0f, (a & 1) != 0, (a & 2) != 0);
    for (int step = 0; step < 3; ++step) {
      model->AdvanceAnimation(a, 0.37f);
      model->Draw(stage->pass, nullptr);
    }
    model->StopAnimation(a);
  }
  model->SetAnchor(0);
  float lo[3], hi[3];
  JMatrix m;
  model->GetBounds(lo, hi, &m);
  model->Draw(stage->pass, nullptr);
  renderer.RenderFrame();
  renderer.ReleaseResource(model);
  stage->Reset();
  return 0;
}
