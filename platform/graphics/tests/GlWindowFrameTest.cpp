// The gl backend drawing frames straight into the window's framebuffer: a
// frame that begins with a clear of the whole back buffer is drawn there,
// captures after its present (and during the next frame) still read it, a
// render-target switch in the middle of such a frame keeps its colour and
// depth, and frames drawn in the window and in the back buffer's texture
// come out pixel for pixel the same.
#include <vector>

#include "GlFixture.h"

namespace {
using namespace gltest;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;
constexpr uint32_t kMagenta = 0xFFFF00FF, kCyan = 0xFF00FFFF, kWhite = 0xFFFFFFFF;

class GlWindowFrameTest : public GlDeviceTest {
 protected:
  // A 16 x 16 render-target texture: magenta with its top-left 8 x 8 in `corner`.
  void FillTarget(gfx::Surface* target, gfx::Surface* back, gfx::Surface* depth, uint32_t corner) {
    ASSERT_EQ(dev_->SetRenderTarget(target, nullptr), 0);
    ASSERT_EQ(dev_->Clear(0, nullptr, gfx::D3DCLEAR_TARGET, kMagenta, 1.0f, 0), 0);
    const gfx::Rect topLeft{0, 0, 8, 8};
    ASSERT_EQ(dev_->Clear(1, &topLeft, gfx::D3DCLEAR_TARGET, corner, 1.0f, 0), 0);
    ASSERT_EQ(dev_->SetRenderTarget(back, depth), 0);
  }

  // Draws `texture` over pixels [x, x + 16) x [y, y + 16), one texel a pixel.
  void DrawTexture(gfx::Texture* texture, float x, float y) {
    dev_->SetTexture(0, texture);
    dev_->SetTextureStageState(0, gfx::D3DTSS_COLORARG1, gfx::D3DTA_TEXTURE);
    dev_->SetTextureStageState(0, gfx::D3DTSS_ALPHAARG1, gfx::D3DTA_TEXTURE);
    ASSERT_EQ(Quad(x, y, x + 16, y + 16, 0.1f, kWhite), 0);
    dev_->SetTextureStageState(0, gfx::D3DTSS_COLORARG1, gfx::D3DTA_DIFFUSE);
    dev_->SetTextureStageState(0, gfx::D3DTSS_ALPHAARG1, gfx::D3DTA_DIFFUSE);
    dev_->SetTexture(0, nullptr);
  }
};

TEST_F(GlWindowFrameTest, CapturesAfterAFrameDrawnInTheWindowShowThatFrame) {
  // Frame A began with the fixture's whole clear: it is drawn in the window.
  ASSERT_EQ(Quad(8, 8, 16, 16, 0.5f, kGreen), 0);
  EXPECT_EQ(WindowPixel(12, 12), kGreen);
  EXPECT_EQ(Pixel(12, 12), kGreen);
  EXPECT_EQ(Pixel(40, 40), 0u);
  Present();
  // After the present, the capture and the back buffer read frame A.
  std::vector<uint32_t> front = FrontBuffer();
  EXPECT_EQ(front[12 * kSize + 12], kGreen);
  EXPECT_EQ(front[40 * kSize + 40], 0u);
  EXPECT_EQ(Pixel(12, 12), kGreen);
  // Frame B follows a capture since the present: drawn in the texture, the
  // window keeps A.
  ClearWhole(kRed);
  EXPECT_EQ(WindowPixel(12, 12), kGreen);
  EXPECT_EQ(Pixel(12, 12), kRed);
  EXPECT_EQ(FrontBuffer()[12 * kSize + 12], kGreen);
  Present();
  EXPECT_EQ(FrontBuffer()[12 * kSize + 12], kRed);
  // Frame C follows one more capture; frame D none: D is drawn in the window.
  ClearWhole(kBlue);
  Present();
  ClearWhole(kYellow);
  ASSERT_EQ(Quad(32, 32, 40, 40, 0.5f, kCyan), 0);
  EXPECT_EQ(WindowPixel(4, 4), kYellow);
  EXPECT_EQ(WindowPixel(36, 36), kCyan);
  Present();
  front = FrontBuffer();
  EXPECT_EQ(front[4 * kSize + 4], kYellow);
  EXPECT_EQ(front[36 * kSize + 36], kCyan);
  // A frame that only adds to D starts from D, and captures during it read D.
  ASSERT_EQ(Quad(0, 0, 8, 8, 0.5f, kRed), 0);
  const std::vector<uint32_t> back = Pixels();
  EXPECT_EQ(back[4 * kSize + 4], kRed);
  EXPECT_EQ(back[36 * kSize + 36], kCyan);
  EXPECT_EQ(back[20 * kSize + 20], kYellow);
  EXPECT_EQ(FrontBuffer()[4 * kSize + 4], kYellow);
  Present();
  EXPECT_EQ(FrontBuffer()[4 * kSize + 4], kRed);
}

TEST_F(GlWindowFrameTest, TheFrameAfterOneDrawnInTheWindowLeavesItReadable) {
  // No capture between the frames: the second begins with a whole clear,
  // yet the first stays what the front buffer reads while it is drawn.
  ASSERT_EQ(Quad(8, 8, 16, 16, 0.5f, kGreen), 0);
  EXPECT_EQ(WindowPixel(12, 12), kGreen);
  Present();
  ClearWhole(kBlue);
  ASSERT_EQ(Quad(20, 20, 28, 28, 0.5f, kYellow), 0);
  const std::vector<uint32_t> front = FrontBuffer();
  EXPECT_EQ(front[12 * kSize + 12], kGreen);
  EXPECT_EQ(front[24 * kSize + 24], 0u);
  EXPECT_EQ(Pixel(12, 12), kBlue);
  EXPECT_EQ(Pixel(24, 24), kYellow);
  Present();
  EXPECT_EQ(FrontBuffer()[24 * kSize + 24], kYellow);
}

TEST_F(GlWindowFrameTest, AWindowThatShowsNothingGetsNoFramesAndCapturesStillReadThem) {
  // Without the test hook the offscreen driver's single-buffered window is
  // left alone: frames stay in textures, presents copy nothing into it.
  gfx::SetSingleBufferedWindowsTakeFrames(false);
  struct HookBack {
    ~HookBack() { gfx::SetSingleBufferedWindowsTakeFrames(true); }
  } hookBack;
  Present();
  const uint32_t before = WindowPixel(10, 10);
  const uint32_t colors[3] = {kRed, kGreen, kBlue};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    ClearWhole(colors[f]);
    EXPECT_EQ(WindowPixel(10, 10), before);
    EXPECT_EQ(Pixel(10, 10), colors[f]);
    Present();
    EXPECT_EQ(WindowPixel(10, 10), before);
    EXPECT_EQ(FrontBuffer()[10 * kSize + 10], colors[f]);
    EXPECT_EQ(Pixel(10, 10), colors[f]);
  }
  // The next frame begins without a capture since the present: still not in the window.
  Present();
  ClearWhole(kYellow);
  EXPECT_EQ(WindowPixel(10, 10), before);
  EXPECT_EQ(FrontBuffer()[10 * kSize + 10], kBlue);
}

TEST_F(GlWindowFrameTest, RenderTargetSwitchesKeepTheFrameItsDepthAndTheTextureTheyFill) {
  gfx::Texture* texture = nullptr;
  ASSERT_EQ(dev_->CreateTexture(16, 16, 1, gfx::D3DUSAGE_RENDERTARGET, gfx::D3DFMT_A8R8G8B8, gfx::D3DPOOL_DEFAULT,
                                &texture),
            0);
  gfx::Surface *target = nullptr, *back = nullptr, *depth = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &target), 0);
  ASSERT_EQ(dev_->GetBackBuffer(0, 0, &back), 0);
  ASSERT_EQ(dev_->GetDepthStencilSurface(&depth), 0);
  dev_->SetRenderState(gfx::D3DRS_ZENABLE, gfx::D3DZB_TRUE);
  dev_->SetRenderState(gfx::D3DRS_ZFUNC, gfx::D3DCMP_LESSEQUAL);

  // A frame drawn in the window switches to the texture and back: the
  // colour and depth drawn before the switch are kept.
  ASSERT_EQ(Quad(0, 0, 32, 32, 0.2f, kRed), 0);
  EXPECT_EQ(WindowPixel(8, 8), kRed);
  FillTarget(target, back, depth, kGreen);
  ASSERT_EQ(Quad(16, 16, 48, 48, 0.5f, kBlue), 0);  // behind the red quad where they meet
  DrawTexture(texture, 48, 0);
  std::vector<uint32_t> px = Pixels();
  EXPECT_EQ(px[8 * kSize + 8], kRed);
  EXPECT_EQ(px[24 * kSize + 24], kRed);
  EXPECT_EQ(px[40 * kSize + 40], kBlue);
  EXPECT_EQ(px[4 * kSize + 52], kGreen);  // the texture's top-left stays top-left
  EXPECT_EQ(px[12 * kSize + 60], kMagenta);
  Present();
  EXPECT_EQ(FrontBuffer(), px);

  // After a frame drawn in the texture, a frame that fills the texture first
  // and then clears the whole back buffer is drawn in the window.
  ClearWhole(kBlue);
  Present();
  FillTarget(target, back, depth, kCyan);
  ClearWhole(kYellow);
  EXPECT_EQ(WindowPixel(30, 30), kYellow);
  DrawTexture(texture, 0, 48);
  ASSERT_EQ(Quad(8, 8, 16, 16, 0.5f, kGreen), 0);
  px = Pixels();
  EXPECT_EQ(WindowPixel(4, 52), kCyan);
  EXPECT_EQ(px[52 * kSize + 4], kCyan);
  EXPECT_EQ(px[60 * kSize + 12], kMagenta);
  EXPECT_EQ(px[12 * kSize + 12], kGreen);
  EXPECT_EQ(px[30 * kSize + 30], kYellow);
  Present();
  EXPECT_EQ(FrontBuffer(), px);
  depth->Release();
  back->Release();
  target->Release();
  texture->Release();
}

TEST_F(GlWindowFrameTest, FramesInTheWindowAndInTheTextureDrawTheSamePixels) {
  // Culling both ways, a viewport off the origin, clear rectangles, the
  // depth test, lines and wireframe: the window's bottom-up rows must come
  // out as the texture's top-down ones.
  auto scene = [&] {
    ClearWhole(0xFF203040);
    const gfx::Rect rects[2] = {{2, 3, 20, 9}, {50, 40, 63, 61}};
    ASSERT_EQ(dev_->Clear(2, rects, gfx::D3DCLEAR_TARGET, kWhite, 1.0f, 0), 0);
    dev_->SetRenderState(gfx::D3DRS_ZENABLE, gfx::D3DZB_TRUE);
    dev_->SetRenderState(gfx::D3DRS_CULLMODE, gfx::D3DCULL_CCW);
    const gfx::Viewport vp{6, 10, 40, 30, 0, 1};
    dev_->SetViewport(&vp);
    Vertex tri[3] = {{0, 0, 0.5f, kRed, 0, 0, 0, 0}, {30, 2, 0.5f, kGreen, 0, 0, 0, 0},
                     {10, 27, 0.5f, kBlue, 0, 0, 0, 0}};
    ASSERT_EQ(dev_->DrawPrimitiveUP(gfx::D3DPT_TRIANGLELIST, 1, tri, 32), 0);  // clockwise: drawn
    std::swap(tri[1], tri[2]);
    for (Vertex& v : tri) v.x += 20;
    ASSERT_EQ(dev_->DrawPrimitiveUP(gfx::D3DPT_TRIANGLELIST, 1, tri, 32), 0);  // counter-clockwise: culled
    const gfx::Viewport whole{0, 0, kSize, kSize, 0, 1};
    dev_->SetViewport(&whole);
    dev_->SetRenderState(gfx::D3DRS_CULLMODE, gfx::D3DCULL_NONE);
    ASSERT_EQ(Quad(30, 30, 60, 60, 0.3f, kYellow), 0);
    ASSERT_EQ(Quad(40, 20, 62, 50, 0.6f, kCyan), 0);  // behind the yellow quad where they meet
    const Vertex line[2] = {{1.0f, 62.0f, 0.1f, kMagenta, 0, 0, 0, 0}, {40.0f, 44.0f, 0.1f, kMagenta, 0, 0, 0, 0}};
    ASSERT_EQ(dev_->DrawPrimitiveUP(gfx::D3DPT_LINELIST, 1, line, 32), 0);
    // Edges through pixel centres and lines halfway between them: the rules
    // for pixels on an edge must decide alike in both.
    const Vertex onCentres[3] = {{30, 2, 0.1f, kGreen, 0, 0, 0, 0}, {40, 2, 0.1f, kGreen, 0, 0, 0, 0},
                                 {30, 12, 0.1f, kGreen, 0, 0, 0, 0}};
    ASSERT_EQ(dev_->DrawPrimitiveUP(gfx::D3DPT_TRIANGLELIST, 1, onCentres, 32), 0);
    dev_->SetRenderState(gfx::D3DRS_FILLMODE, gfx::D3DFILL_WIREFRAME);
    ASSERT_EQ(Quad(4, 44, 24, 60, 0.1f, kGreen), 0);
    dev_->SetRenderState(gfx::D3DRS_FILLMODE, gfx::D3DFILL_SOLID);
  };
  // The fixture's whole clear put the first frame in the window.
  scene();
  EXPECT_EQ(WindowPixel(40, 40), kYellow);
  const std::vector<uint32_t> inWindow = Pixels();
  Present();
  FrontBuffer();  // a capture since the present: the next frame is drawn in the texture
  scene();
  EXPECT_EQ(WindowPixel(5, 5), kWhite);  // the window still holds the first frame
  EXPECT_EQ(WindowPixel(1, 30), 0xFF203040u);
  const std::vector<uint32_t> inTexture = Pixels();
  int differing = 0;
  for (size_t i = 0; i < inWindow.size(); ++i) differing += inWindow[i] != inTexture[i];
  EXPECT_EQ(differing, 0);
  // The scene itself came out as drawn.
  EXPECT_EQ(inTexture[5 * kSize + 5], kWhite);
  EXPECT_EQ(inTexture[55 * kSize + 62], kWhite);
  EXPECT_EQ(inTexture[45 * kSize + 45], kYellow);
  EXPECT_EQ(inTexture[25 * kSize + 55], kCyan);
  EXPECT_EQ(inTexture[1 * kSize + 30], 0xFF203040u);
  EXPECT_EQ(inTexture[5 * kSize + 33], kGreen);
  EXPECT_EQ(inTexture[50 * kSize + 14], 0xFF203040u);  // inside the wireframe quad
}

}  // namespace
