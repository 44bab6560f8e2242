#pragma once
// The window's own framebuffer (GL's default framebuffer) as a place the gl
// device can draw a frame into without a copy at present: whether it can
// stand in for the device's back buffer, and the copies between it and the
// device's textures and depth renderbuffer. Its rows run bottom-up, so every
// copy and read here turns them into the device's top-row-first order.
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/graphics/GlStateCache.h"

namespace platform::gfx {

class GlWindowFramebuffer {
 public:
  // Makes the copy framebuffer and looks at the default framebuffer of the
  // current context.
  void Create(GlStateCache* gl);
  void Destroy();

  // True when the window's buffers hold what the device's back buffer and
  // D24S8 depth surface hold: 8 bits a colour channel (and alpha when
  // `alpha`), 24-bit depth with 8-bit stencil, one sample a pixel.
  bool Fits(bool alpha) const { return colorFits_ && depthFits_ && (!alpha || alphaFits_); }
  // A window that swaps keeps the presented frame in its front buffer; a
  // single-buffered one (a pbuffer) keeps it only until the next draw.
  bool doubleBuffered() const { return doubleBuffered_; }

  // Copies the window's colour into level 0 of `texture` (width x height),
  // top row first. `presented` reads the frame a double-buffered window
  // shows rather than the one being drawn: from the front buffer, or from
  // the back buffer where only a copying swap's back buffer holds it (the
  // caller has drawn nothing there since). False when GL refuses to read
  // it.
  bool CopyColorToTexture(GlStateCache* gl, GLuint texture, uint32_t width, uint32_t height, bool presented);
  // The window stops standing in for the back buffer from here on.
  void Refuse() { colorFits_ = false; }
  // Where the frame a double-buffered window shows can be read back.
  // Some window systems answer a read of the front buffer with black and no
  // error; some of those swap by copying, so the back buffer still holds the
  // shown frame until the next draw. A marker colour is cleared, presented
  // and read back once from each before the window takes frames (one frame
  // of that near-black colour is shown). A single-buffered window reads its
  // only buffer.
  enum class ShownFrame { kFront, kBackUntilDrawn, kNowhere };
  template <typename Swap>
  ShownFrame FindShownFrame(GlStateCache* gl, Swap swap);
  // Drawing a frame in the window keeps the shown frame readable.
  bool ShownFrameSurvivesDrawing() const { return !doubleBuffered_ || shownFrame_ == ShownFrame::kFront; }
  // A GL error raised before a copy here asked GL for its own, kept for the
  // device to report at present (GL_NO_ERROR when none); taking clears it.
  GLenum TakeEarlierError() {
    const GLenum e = earlierError_;
    earlierError_ = GL_NO_ERROR;
    return e;
  }
  // Copies the `mask` buffers (GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT)
  // between the window and a depth-stencil renderbuffer of the same size.
  // False (and a debug line) when GL refuses.
  bool CopyDepthStencil(GlStateCache* gl, GLuint renderbuffer, uint32_t width, uint32_t height, bool toWindow,
                        GLbitfield mask);
  // Reads the window's colour being drawn as A8R8G8B8 words, top row first.
  void ReadColor(GlStateCache* gl, uint32_t width, uint32_t height, uint32_t* out);

 private:
  GLuint fbo_ = 0;  // holds the texture or renderbuffer a copy goes to or comes from
  // Clears GL's error flag before a call whose own error is wanted.
  void KeepEarlierError();

  bool colorFits_ = false, alphaFits_ = false, depthFits_ = false, doubleBuffered_ = false;
  ShownFrame shownFrame_ = ShownFrame::kFront;
  GLenum earlierError_ = GL_NO_ERROR;
};

template <typename Swap>
GlWindowFramebuffer::ShownFrame GlWindowFramebuffer::FindShownFrame(GlStateCache* gl, Swap swap) {
  shownFrame_ = ShownFrame::kFront;
  if (!doubleBuffered_) return shownFrame_;
  constexpr uint8_t kMarker[3] = {3, 5, 7};
  gl->BindDrawFramebuffer(0);
  gl->Enable(GL_SCISSOR_TEST, false);
  gl->ColorMask(true, true, true, true);
  gl->ClearColor(kMarker[0] / 255.0f, kMarker[1] / 255.0f, kMarker[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  swap();
  gl->BindReadFramebuffer(0);
  KeepEarlierError();
  auto readsMarker = [&](GLenum buffer) {
    glReadBuffer(buffer);
    uint8_t pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return glGetError() == GL_NO_ERROR && pixel[0] == kMarker[0] && pixel[1] == kMarker[1] &&
           pixel[2] == kMarker[2];
  };
  if (readsMarker(GL_FRONT)) {
    shownFrame_ = ShownFrame::kFront;
  } else if (readsMarker(GL_BACK)) {
    shownFrame_ = ShownFrame::kBackUntilDrawn;
  } else {
    shownFrame_ = ShownFrame::kNowhere;
  }
  glReadBuffer(GL_BACK);
  return shownFrame_;
}

}  // namespace platform::gfx
