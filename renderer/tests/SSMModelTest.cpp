// The SSM model resource and the renderer's container cache, on the record
// device, with model files written into a scratch folder.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/tests/ScratchDir.h"
#include "renderer/formats/SSMObject.h"
#include "renderer/formats/tests/SSMFixtures.h"
#include "renderer/models/DX8Model_SSM.h"
#include "renderer/shaders/DX8MaterialShader.h"
#include "renderer/tests/ImageTestUtil.h"
#include "renderer/tests/RendererTestUtil.h"

namespace {

namespace gfx = platform::gfx;

class SSMModels : public rtest::RecordRenderer {
 protected:
  void SetUp() override {
    RecordRenderer::SetUp();
    WriteModel("models/box.ssm", *SSMBoxModel(2, 3));
    dir.Write("models/brick.tga", rtest::TgaTopDown(2, 2, std::vector<uint32_t>(4, 0xFFAA5500u)));
  }
  void TearDown() override {
    gfx::SetRefusedBufferCreation(false);
    gfx::SetRefusedLocks(0);
    RecordRenderer::TearDown();
  }
  void WriteModel(const std::string& file, const SSMObject& model) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(model.Save(&bytes), status::Ok);
    dir.Write(file, bytes);
  }
  // The request name of a file in the scratch folder, in the game's form.
  std::string Name(const std::string& folder, const std::string& file) const {
    return dir.Root().string() + "/" + folder + "\\" + file;
  }
  DX8Model_SSM* Box(uint32_t flags = RF_UNSHARED) {
    return dynamic_cast<DX8Model_SSM*>(renderer.CreateModel(flags, Name("models", "box.ssm")));
  }

  ScratchDir dir;
};

TEST_F(SSMModels, ContainerReadOnceForTwoModels) {
  DX8Model_SSM* a = Box();
  DX8Model_SSM* b = Box();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Object(), b->Object());
  EXPECT_EQ(renderer.GetContainerCount(), 1u);
  EXPECT_NE(a->Handle(), b->Handle());
  // Each model draws with a shader instance of its own over the one picture.
  auto* sa = dynamic_cast<DX8MaterialShader*>(a->GetShader(0));
  auto* sb = dynamic_cast<DX8MaterialShader*>(b->GetShader(0));
  ASSERT_NE(sa, nullptr);
  ASSERT_NE(sb, nullptr);
  EXPECT_NE(sa, sb);
  ASSERT_NE(sa->GetLayerImage(0), nullptr);
  EXPECT_EQ(sa->GetLayerImage(0), sb->GetLayerImage(0));
  EXPECT_EQ(a->Object()->resources[0]->name, "brick.tga");
  renderer.ReleaseResource(a);
  renderer.ReleaseResource(b);
}

// Live resources of one family: the registry keeps empty slots.
uint32_t LiveCount(const ResourceRegistry& registry) {
  uint32_t live = 0;
  for (uint32_t i = 0; i < registry.UsedCount(); ++i) live += registry.Get(i) != nullptr ? 1 : 0;
  return live;
}

TEST_F(SSMModels, UnusedContainersAreReleasedWithTheirShaders) {
  const uint32_t shadersBefore = LiveCount(renderer.Registry(Lumetra::Family::Shaders));
  WriteModel("models/other.ssm", *SSMBoxModel(1, 1));
  DX8Model_SSM* box = Box();
  auto* other = dynamic_cast<DX8Model_SSM*>(renderer.CreateModel(RF_UNSHARED, Name("models", "other.ssm")));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(renderer.GetContainerCount(), 2u);
  ASSERT_NE(box->Object()->resources[0]->shader, nullptr);
  EXPECT_EQ(renderer.ReleaseUnusedContainers(), 0u);

  // A released model keeps its file until the next update deletes it.
  renderer.ReleaseResource(other);
  EXPECT_EQ(renderer.ReleaseUnusedContainers(), 0u);
  renderer.Update(0.0f);
  EXPECT_EQ(renderer.ReleaseUnusedContainers(), 1u);
  EXPECT_EQ(renderer.GetContainerCount(), 1u);
  EXPECT_NE(box->Object()->resources[0]->shader, nullptr);  // the file still in use keeps its shader

  renderer.ReleaseResource(box);
  renderer.Update(0.0f);
  EXPECT_EQ(renderer.ReleaseUnusedContainers(), 1u);
  EXPECT_EQ(renderer.GetContainerCount(), 0u);
  for (int round = 0; round < 3; ++round) renderer.Update(0.0f);
  EXPECT_EQ(LiveCount(renderer.Registry(Lumetra::Family::Shaders)), shadersBefore);

  // The file is read again for the next model made from it.
  DX8Model_SSM* again = Box();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(renderer.GetContainerCount(), 1u);
  EXPECT_NE(again->Object()->resources[0]->shader, nullptr);
  renderer.ReleaseResource(again);
}

TEST_F(SSMModels, TextureReferences) {
  struct Case {
    const char* what;
    const char* reference;
    const char* script;   // written beside the model when set
    const char* name;     // the record's name afterwards
    bool shader;
  };
  const Case cases[] = {
      {"picture without script", "file;textures\\Brick.TGA", nullptr, "brick.tga", true},
      {"script beside the model", "brick.tga", "layer 0; image models\\ brick.tga;", "brick.jsm", true},
      {"missing picture", "nothing.bmp", nullptr, "nothing.bmp", false},
      {"not a texture kind", "Brick.DDS", nullptr, "Brick.DDS", false},
      {"shorter than an extension", "tga", nullptr, "tga", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir local;
    auto model = SSMBoxModel(1, 1);
    model->resources[0]->name = c.reference;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(model->Save(&bytes), status::Ok);
    const std::string file = "case" + std::to_string(n++) + ".ssm";
    local.Write("models/" + file, bytes);
    local.Write("models/brick.tga", rtest::TgaTopDown(2, 2, std::vector<uint32_t>(4, 0xFF112233u)));
    if (c.script) local.Write("models/brick.jsm", std::string(c.script));
    renderer.SetResourcePath(local.Root().string() + "/");
    SSMObject* container = renderer.LoadContainer(local.Root().string() + "/models\\" + file, 0);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->resources[0]->name, c.name);
    EXPECT_EQ(container->resources[0]->shader != nullptr, c.shader);
  }
}

TEST_F(SSMModels, MissingFileCachesNothing) {
  const std::string name = Name("models", "later.ssm");
  C3DModel* fallback = renderer.CreateModel(0, name);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->GetName(), "default_model");
  EXPECT_EQ(renderer.CreateModel(RF_NOFALLBACK, name), nullptr);
  EXPECT_EQ(renderer.GetContainerCount(), 0u);
  WriteModel("models/later.ssm", *SSMBoxModel(1, 1));
  C3DModel* model = renderer.CreateModel(RF_NOFALLBACK, name);
  EXPECT_NE(dynamic_cast<DX8Model_SSM*>(model), nullptr);
  renderer.ReleaseResource(fallback);
  renderer.ReleaseResource(model);
}

TEST_F(SSMModels, CorruptFilesAreRefused) {
  std::vector<uint8_t> good;
  ASSERT_EQ(SSMBoxModel(1, 2)->Save(&good), status::Ok);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
  std::vector<uint8_t> faceOut = good;
  faceOut[22] = 0xFF;  // first face's first vertex far out of range
  faceOut[23] = 0x7F;
  const Case cases[] = {{"wrong magic", badMagic}, {"cut short", cut}, {"face past the vertices", faceOut},
                        {"empty", {}}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "bad" + std::to_string(n++) + ".ssm";
    dir.Write("models/" + file, c.bytes);
    EXPECT_EQ(renderer.CreateModel(RF_NOFALLBACK, Name("models", file)), nullptr);
  }
  EXPECT_EQ(renderer.GetContainerCount(), 0u);
}

TEST_F(SSMModels, TooManyCornersForSixteenBitIndicesIsRefused) {
  SSMObject object;
  for (int i = 0; i < 2; ++i) {
    auto g = std::make_unique<SSMGroup>();
    g->cornerCount = 40000;
    object.groups.push_back(std::move(g));
  }
  EXPECT_EQ(DX8Model_SSM::Create(&renderer, &object, 0, "big.ssm"), nullptr);
  EXPECT_TRUE(object.handles.empty());
}

TEST_F(SSMModels, RefusedBuffersFallBack) {
  gfx::SetRefusedBufferCreation(true);
  C3DModel* model = renderer.CreateModel(0, Name("models", "box.ssm"));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetName(), "default_model");
  EXPECT_EQ(renderer.CreateModel(RF_NOFALLBACK, Name("models", "box.ssm")), nullptr);
  gfx::SetRefusedBufferCreation(false);
  gfx::SetRefusedLocks(gfx::kRefuseBufferLocks);
  EXPECT_EQ(renderer.CreateModel(RF_NOFALLBACK, Name("models", "box.ssm")), nullptr);
  gfx::SetRefusedLocks(0);
  renderer.ReleaseResource(model);
}

TEST_F(SSMModels, BlendsKeyFramesInSystemMemory) {
  DX8Model_SSM* model = Box();
  ASSERT_NE(model, nullptr);
  model->SetDynamic();
  C3DPassDX8* pass = ViewedPass();
  model->Draw(pass, nullptr);
  ASSERT_NE(model->SystemVertices(), nullptr);
  // Frame f lifts every vertex by 0.25 f; keys last 0.5 s each.
  const float restY = model->SystemVertices()[0].y;
  ASSERT_EQ(model->FindAnimation("lift"), 0);
  EXPECT_EQ(model->FindAnimation("LIFT"), -1);
  model->PlayAnimation(0, 1.0f, 1.0f, true, false);
  model->AdvanceAnimation(0, 0.25f);  // half way from frame 0 to frame 1
  model->Draw(pass, nullptr);
  EXPECT_FLOAT_EQ(model->SystemVertices()[0].y, restY + 0.125f);
  model->AdvanceAnimation(0, 0.5f);  // half way from frame 1 to frame 2
  model->Draw(pass, nullptr);
  EXPECT_FLOAT_EQ(model->SystemVertices()[0].y, restY + 0.375f);
  EXPECT_TRUE(model->IsAnimationPlaying(0));
  EXPECT_FLOAT_EQ(model->GetAnimationLength(0), 1.5f);
  renderer.ReleaseResource(model);
}

TEST_F(SSMModels, StaticModelSwitchesBuffersWithTheAnimation) {
  DX8Model_SSM* model = Box();
  C3DPassDX8* pass = ViewedPass();
  model->Draw(pass, nullptr);
  EXPECT_FALSE(model->HasDynamicBuffer());
  EXPECT_EQ(pass->DrawList().size(), 2u);
  // Non-looping: after the last key the animation stops by itself.
  model->PlayAnimation(0, 1.0f, 1.0f, false, false);
  model->PlayAnimation(0, 1.0f, 2.0f, true, true);  // ignored while one runs
  EXPECT_FALSE(model->IsAnimationLooping(0));
  model->Draw(pass, nullptr);
  EXPECT_TRUE(model->HasDynamicBuffer());
  EXPECT_EQ(model->CurrentAnimation(), 0);
  model->AdvanceAnimation(0, 5.0f);
  EXPECT_FALSE(model->IsAnimationPlaying(0));
  model->Draw(pass, nullptr);
  EXPECT_EQ(model->CurrentAnimation(), -1);
  EXPECT_FALSE(model->HasDynamicBuffer());
  renderer.ReleaseResource(model);
}

TEST_F(SSMModels, RunningAnimationSurvivesAReset) {
  DX8Model_SSM* model = Box();
  C3DPassDX8* pass = ViewedPass();
  model->PlayAnimation(0, 1.0f, 1.0f, true, false);
  model->Draw(pass, nullptr);
  ASSERT_TRUE(model->HasDynamicBuffer());
  gfx::SimulateDeviceLoss(gfx::DeviceLoss::NotReset);
  EXPECT_EQ(renderer.RenderFrame(), 1);  // reset, nothing drawn
  EXPECT_EQ(gfx::GetSimulatedDeviceLoss(), gfx::DeviceLoss::None);
  EXPECT_EQ(model->VertexBuffer(), nullptr);
  pass->ResetForFrame();
  model->AdvanceAnimation(0, 0.1f);
  model->Draw(pass, nullptr);
  EXPECT_NE(model->VertexBuffer(), nullptr);
  EXPECT_TRUE(model->HasDynamicBuffer());
  EXPECT_EQ(pass->DrawList().size(), 2u);
  EXPECT_EQ(pass->DrawList()[0]->geometry->vertexBuffer, model->VertexBuffer());
  // A buffer that cannot be made again skips the draw, and the next draw
  // tries again.
  model->ReleaseDeviceBuffers();
  gfx::SetRefusedBufferCreation(true);
  pass->ResetForFrame();
  model->Draw(pass, nullptr);
  EXPECT_TRUE(pass->DrawList().empty());
  gfx::SetRefusedBufferCreation(false);
  model->Draw(pass, nullptr);
  EXPECT_EQ(pass->DrawList().size(), 2u);
  EXPECT_EQ(renderer.RenderFrame(), 0);
  renderer.ReleaseResource(model);
}

TEST_F(SSMModels, PartsShadersAndInstances) {
  DX8Model_SSM* model = Box();
  ASSERT_EQ(model->GetPartCount(), 2);
  EXPECT_EQ(model->GetPartName(1), "box1");
  EXPECT_EQ(model->GetPartName(2), "");
  // A hidden part is not drawn.
  model->SetPartVisible(1, false);
  EXPECT_FALSE(model->IsPartVisible(1));
  C3DPassDX8* pass = ViewedPass();
  model->Draw(pass, nullptr);
  EXPECT_EQ(pass->DrawList().size(), 1u);
  // The model holds its own reference on a shader it is given.
  C3DBaseShader* solid = renderer.CreateShader(RF_BUILTIN, "solid shader");
  model->SetShader(0, solid);
  EXPECT_EQ(solid->GetRefCount(), 2);
  solid->Release();
  EXPECT_EQ(model->GetShader(0), solid);
  EXPECT_EQ(renderer.GetShader(uint32_t(solid->GetRegistryIndex())), solid);
  // Every part draws once per instance through the one shared list.
  JMatrix a = JMatrix::Identity(), b = JMatrix::Identity();
  model->AddInstance(&a);
  model->AddInstance(&b);
  EXPECT_EQ(model->GroupGeometry(0)->instances, model->GroupGeometry(1)->instances);
  EXPECT_EQ(model->GroupGeometry(1)->instances->size(), 2u);
  model->RemoveInstance(&a);
  EXPECT_EQ(model->GroupGeometry(0)->instances->size(), 1u);
  // Anchor queries on a model without anchors.
  model->SetAnchor(0);
  EXPECT_EQ(model->GetAnchor(), -1);
  EXPECT_FALSE(model->GetAnchorMatrix(0, &a));
  EXPECT_EQ(model->GetVertexCount(), 16);
  EXPECT_EQ(model->GetFaceCount(), 24);
  renderer.ReleaseResource(model);
  renderer.Update(0.0f);
}

TEST_F(SSMModels, BoundsFollowVisiblePartsAndFrames) {
  DX8Model_SSM* model = Box();
  float lo[3], hi[3];
  JMatrix centre;
  model->GetBounds(lo, hi, &centre);
  EXPECT_FLOAT_EQ(lo[0], 0.3f);
  EXPECT_FLOAT_EQ(hi[0], 3.3f);
  EXPECT_FLOAT_EQ(lo[1], 0.0f);  // the last animation's frame 0 when none plays
  EXPECT_FLOAT_EQ(centre.m[3][0], 1.8f);
  model->SetPartVisible(1, false);
  model->GetBounds(lo, hi, &centre);
  EXPECT_FLOAT_EQ(hi[0], 1.3f);
  model->PlayAnimation(0, 1.0f, 1.0f, true, false);
  model->AdvanceAnimation(0, 0.75f);  // half way from frame 1 to frame 2
  model->GetBounds(lo, hi, &centre);
  EXPECT_FLOAT_EQ(lo[1], 0.375f);
  renderer.ReleaseResource(model);
}

// A pick line meets the triangles the model shows, where it shows them: not
// the empty space its bounds take in (between its two boxes), not a hidden
// part, and carried by the world matrix it is drawn with.
TEST_F(SSMModels, APickLineMeetsTheShownTrianglesNotTheBounds) {
  DX8Model_SSM* model = Box();
  ASSERT_NE(model, nullptr);
  // The boxes: x 0.3 to 1.3 and 2.3 to 3.3, y 0 to 1, z -0.7 to 0.3.
  JMatrix moved = JMatrix::Identity();
  moved.m[3][0] = 10.0f;
  struct Case {
    const char* what;
    bool firstShown;
    const JMatrix* world;
    float from[3], along[3];
    bool met;
    float at;
  };
  const JMatrix still = JMatrix::Identity();
  const Case cases[] = {
      {"down onto the first box's top", true, &still, {0.8f, 5.0f, -0.2f}, {0.0f, -10.0f, 0.0f}, true, 0.4f},
      {"down between the boxes", true, &still, {1.8f, 5.0f, -0.2f}, {0.0f, -10.0f, 0.0f}, false, 0.0f},
      {"across, into the first box's side", true, &still, {-1.0f, 0.5f, -0.2f}, {10.0f, 0.0f, 0.0f}, true, 0.13f},
      {"across, the first box hidden", false, &still, {-1.0f, 0.5f, -0.2f}, {10.0f, 0.0f, 0.0f}, true, 0.33f},
      {"up, away from the boxes", true, &still, {0.8f, 5.0f, -0.2f}, {0.0f, 10.0f, 0.0f}, false, 0.0f},
      {"down where the moved model stands", true, &moved, {10.8f, 5.0f, -0.2f}, {0.0f, -10.0f, 0.0f}, true, 0.4f},
      {"down where it stood before it moved", true, &moved, {0.8f, 5.0f, -0.2f}, {0.0f, -10.0f, 0.0f}, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model->SetPartVisible(0, c.firstShown);
    float at = -1.0f;
    EXPECT_EQ(model->FirstHitOnLine(*c.world, c.from, c.along, &at), c.met);
    if (c.met) EXPECT_NEAR(at, c.at, 1e-4f);
  }
  renderer.ReleaseResource(model);
}

// Queues the models in the pass's prepare hook, as the game's scene does.
class QueueModels : public C3DEntity {
 public:
  QueueModels(Lumetra* renderer, std::vector<DX8Model_SSM*> models) : renderer_(renderer), models_(std::move(models)) {}
  void OnPassPrepare(C3DPass* pass) override {
    for (DX8Model_SSM* model : models_) renderer_->DrawModel(pass, model, nullptr);
  }

 private:
  Lumetra* renderer_;
  std::vector<DX8Model_SSM*> models_;
};

// The vertices in a device buffer, `count` of them.
std::vector<RenderVertex> BufferVertices(gfx::VertexBuffer* buffer, uint16_t count) {
  std::vector<RenderVertex> out(count);
  uint8_t* data = nullptr;
  if (!buffer || status::Failed(buffer->Lock(0, count * 32u, &data, 0)) || !data) return {};
  std::memcpy(out.data(), data, count * 32u);
  buffer->Unlock();
  return out;
}

bool SameVertices(const std::vector<RenderVertex>& a, const std::vector<RenderVertex>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(RenderVertex)) == 0;
}

TEST_F(SSMModels, ModelsOfOneFileShareTheirBuffersAndBindThemOnce) {
  RemoveMetricsOverlay();
  DX8Model_SSM* a = Box();
  DX8Model_SSM* b = Box();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  SSMSharedBuffers& share = renderer.SharedModelBuffers();
  EXPECT_EQ(share.EntryCount(), 1u);
  ASSERT_NE(a->Shared(), nullptr);
  EXPECT_EQ(a->Shared(), b->Shared());
  EXPECT_EQ(a->Shared()->users, 2u);
  EXPECT_TRUE(a->DrawsSharedVertices());
  EXPECT_EQ(a->VertexBuffer(), b->VertexBuffer());
  // The groups' index lists lie one after another in one buffer.
  const MeshGeometry* g0 = a->GroupGeometry(0);
  const MeshGeometry* g1 = a->GroupGeometry(1);
  ASSERT_NE(g0->indexBuffer, nullptr);
  EXPECT_EQ(g0->indexBuffer, g1->indexBuffer);
  EXPECT_EQ(g0->indexBuffer, b->GroupGeometry(0)->indexBuffer);
  EXPECT_EQ(g0->firstIndex, 0u);
  EXPECT_EQ(g1->firstIndex, g0->indexCount);
  // The shared vertices are the ones a model shows.
  std::vector<RenderVertex> shown(a->VertexTotal());
  a->CopyShownVertices(shown.data());
  EXPECT_TRUE(SameVertices(BufferVertices(a->VertexBuffer(), a->VertexTotal()), shown));

  // Four draws (two parts of two models) bind the buffers once, each part
  // from its own place in the index buffer.
  C3DPassDX8* pass = ViewedPass();
  QueueModels scene(&renderer, {a, b});
  pass->SetPrepareHook(&scene);
  Log().Clear();
  ASSERT_EQ(renderer.RenderFrame(), 0);
  const auto draws = Calls(gfx::CallOp::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 4u);
  std::vector<uint32_t> starts;
  for (const gfx::Call& call : draws) {
    EXPECT_EQ(call.result, 0) << gfx::FormatCall(call);
    starts.push_back(call.b);
  }
  EXPECT_EQ(starts, (std::vector<uint32_t>{0, g1->firstIndex, 0, g1->firstIndex}));
  EXPECT_EQ(Count(gfx::CallOp::SetStreamSource), 1u);
  EXPECT_EQ(Count(gfx::CallOp::SetIndices), 1u);
  pass->SetPrepareHook(nullptr);

  // The last user releases them.
  renderer.ReleaseResource(a);
  renderer.Update(0.0f);
  ASSERT_EQ(share.EntryCount(), 1u);
  EXPECT_EQ(b->Shared()->users, 1u);
  renderer.ReleaseResource(b);
  renderer.Update(0.0f);
  EXPECT_EQ(share.EntryCount(), 0u);
  // A model made afterwards makes them again.
  DX8Model_SSM* c = Box();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(share.EntryCount(), 1u);
  EXPECT_EQ(c->Shared()->users, 1u);
  renderer.ReleaseResource(c);
  renderer.Update(0.0f);
  EXPECT_EQ(share.EntryCount(), 0u);
}

TEST_F(SSMModels, AnAnimatedModelLeavesTheSharedVerticesAlone) {
  DX8Model_SSM* a = Box();
  DX8Model_SSM* b = Box();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  gfx::VertexBuffer* shared = b->VertexBuffer();
  const std::vector<RenderVertex> rest = BufferVertices(shared, b->VertexTotal());
  ASSERT_FALSE(rest.empty());
  C3DPassDX8* pass = ViewedPass();
  // Running: a dynamic buffer of its own, the shared index buffer kept.
  a->PlayAnimation(0, 1.0f, 1.0f, false, false);
  a->AdvanceAnimation(0, 0.25f);
  a->Draw(pass, nullptr);
  EXPECT_TRUE(a->HasDynamicBuffer());
  EXPECT_NE(a->VertexBuffer(), shared);
  EXPECT_EQ(a->GroupGeometry(0)->indexBuffer, b->GroupGeometry(0)->indexBuffer);
  // Ended on its last key: a managed buffer of its own with that frame;
  // the shared one still holds the first frame.
  a->AdvanceAnimation(0, 5.0f);
  a->Draw(pass, nullptr);
  EXPECT_FALSE(a->HasDynamicBuffer());
  EXPECT_FALSE(a->DrawsSharedVertices());
  ASSERT_NE(a->VertexBuffer(), nullptr);
  std::vector<RenderVertex> shown(a->VertexTotal());
  a->CopyShownVertices(shown.data());
  EXPECT_TRUE(SameVertices(BufferVertices(a->VertexBuffer(), a->VertexTotal()), shown));
  EXPECT_FALSE(SameVertices(shown, rest));
  EXPECT_TRUE(SameVertices(BufferVertices(shared, b->VertexTotal()), rest));
  EXPECT_TRUE(b->DrawsSharedVertices());
  EXPECT_EQ(b->Shared()->users, 2u);  // a still holds the index buffer
  renderer.ReleaseResource(a);
  renderer.ReleaseResource(b);
  renderer.Update(0.0f);
  EXPECT_EQ(renderer.SharedModelBuffers().EntryCount(), 0u);
}

TEST_F(SSMModels, SharedBuffersSurviveADeviceReset) {
  RemoveMetricsOverlay();
  DX8Model_SSM* a = Box();
  DX8Model_SSM* b = Box();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const SSMSharedBuffers::Entry* entry = a->Shared();
  const std::vector<RenderVertex> before = BufferVertices(a->VertexBuffer(), a->VertexTotal());
  C3DPassDX8* pass = ViewedPass();
  QueueModels scene(&renderer, {a, b});
  pass->SetPrepareHook(&scene);
  ASSERT_EQ(renderer.RenderFrame(), 0);
  gfx::SimulateDeviceLoss(gfx::DeviceLoss::NotReset);
  EXPECT_EQ(renderer.RenderFrame(), 1);  // reset, nothing drawn
  EXPECT_EQ(gfx::GetSimulatedDeviceLoss(), gfx::DeviceLoss::None);
  // The managed buffers are kept with their contents, still shared, and
  // the next frame binds and draws them again.
  EXPECT_EQ(a->Shared(), entry);
  EXPECT_EQ(b->Shared(), entry);
  EXPECT_EQ(renderer.SharedModelBuffers().EntryCount(), 1u);
  EXPECT_TRUE(SameVertices(BufferVertices(a->VertexBuffer(), a->VertexTotal()), before));
  Log().Clear();
  ASSERT_EQ(renderer.RenderFrame(), 0);
  const auto draws = Calls(gfx::CallOp::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 4u);
  for (const gfx::Call& call : draws) EXPECT_EQ(call.result, 0) << gfx::FormatCall(call);
  EXPECT_EQ(Count(gfx::CallOp::SetStreamSource), 1u);
  EXPECT_EQ(Count(gfx::CallOp::SetIndices), 1u);
  pass->SetPrepareHook(nullptr);
  renderer.ReleaseResource(a);
  renderer.ReleaseResource(b);
  renderer.Update(0.0f);
  EXPECT_EQ(renderer.SharedModelBuffers().EntryCount(), 0u);
}

}  // namespace
