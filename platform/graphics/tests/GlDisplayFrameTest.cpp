// The gl backend on a double-buffered window of an X display (a virtual
// server of the suite's own): every frame that begins with a whole clear is
// drawn straight into the window, and captures between frames read the
// shown one, whether the display lets its front buffer be read or only
// keeps the shown frame in the back buffer after a copying swap. A capture
// asked for once a frame has been drawn over the only copy of the shown
// one is refused, and later frames are kept where captures find them.
#include <cstdlib>
#include <memory>
#include <vector>

#include "GlFixture.h"
#include "VirtualDisplay.h"

namespace {
using namespace gltest;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

class GlDisplayFrameTest : public GlDeviceTest {
 public:
  static void SetUpTestSuite() {
    display_ = std::make_unique<VirtualDisplay>();
    if (display_->name().empty()) return;  // no server: the tests skip
    setenv("DISPLAY", display_->name().c_str(), 1);
    OpenWindow("x11", 0);
  }
  static void TearDownTestSuite() {
    GlDeviceTest::TearDownTestSuite();
    display_.reset();
  }

 protected:
  // Whether GL reads the shown frame from the window's front buffer.
  static uint32_t FrontBufferPixel(int x, int y) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    uint32_t pixel = 0;
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return pixel;
  }

  static inline std::unique_ptr<VirtualDisplay> display_;
};

TEST_F(GlDisplayFrameTest, EveryFrameIsDrawnInTheWindowAndCapturesBetweenFramesReadTheShownOne) {
  const uint32_t colors[3] = {kRed, kGreen, kBlue};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    ClearWhole(colors[f]);
    ASSERT_EQ(Quad(20, 20, 28, 28, 0.5f, kYellow), 0);
    EXPECT_EQ(WindowPixel(10, 10), colors[f]);
    EXPECT_EQ(WindowPixel(24, 24), kYellow);
    Present();
  }
  // Between frames the capture and the back buffer read the shown frame.
  std::vector<uint32_t> front = FrontBuffer();
  EXPECT_EQ(front[10 * kSize + 10], kBlue);
  EXPECT_EQ(front[24 * kSize + 24], kYellow);
  EXPECT_EQ(Pixel(10, 10), kBlue);
  // The frame after a capture is drawn in the texture: the window keeps the
  // shown frame, which captures during the frame still read.
  ClearWhole(kGreen);
  EXPECT_EQ(WindowPixel(10, 10), kBlue);
  EXPECT_EQ(Pixel(10, 10), kGreen);
  EXPECT_EQ(FrontBuffer()[10 * kSize + 10], kBlue);
  Present();
  front = FrontBuffer();
  EXPECT_EQ(front[10 * kSize + 10], kGreen);
  EXPECT_EQ(front[24 * kSize + 24], kGreen);
}

TEST_F(GlDisplayFrameTest, ACaptureAfterTheOnlyCopyOfTheShownFrameWasDrawnOverIsRefused) {
  ClearWhole(kGreen);
  Present();
  const bool frontReads = FrontBufferPixel(10, 10) == kGreen;
  // The next frame is drawn in the window, over the back buffer.
  ClearWhole(kBlue);
  EXPECT_EQ(WindowPixel(10, 10), kBlue);
  gfx::Surface* shot = nullptr;
  ASSERT_EQ(dev_->CreateImageSurface(kSize, kSize, gfx::D3DFMT_A8R8G8B8, &shot), 0);
  const CoreStatus captured = dev_->GetFrontBuffer(shot);
  shot->Release();
  if (frontReads) {
    EXPECT_EQ(captured, 0);
    EXPECT_EQ(FrontBuffer()[10 * kSize + 10], kGreen);
    return;
  }
  EXPECT_NE(captured, 0) << "a capture of a frame no buffer holds any more must not succeed";
  Present();
  EXPECT_EQ(FrontBuffer()[10 * kSize + 10], kBlue);
  // From here on frames stay in textures: captures during them read the
  // shown frame.
  for (const uint32_t color : {kRed, kYellow}) {
    ClearWhole(color);
    EXPECT_NE(WindowPixel(10, 10), color);
    EXPECT_NE(FrontBuffer()[10 * kSize + 10], color);
    Present();
    EXPECT_EQ(FrontBuffer()[10 * kSize + 10], color);
  }
}

}  // namespace
