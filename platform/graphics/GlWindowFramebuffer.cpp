/*
 * Checks whether the current context's window framebuffer can stand in for the device's back
 * buffer and depth surface, then copies between it and device objects. Create reads the window's
 * sample count, buffering, channel, depth and stencil bits, and clip-control support into the fit
 * flags. Each copy binds the window as one side and fbo_ as the other, attaches the target only
 * for the blit, and flips rows by reversing the destination y range. KeepEarlierError moves older
 * GL errors aside first, so each copy checks only its own error. Create must run first, since the
 * copies use fbo_.
 */
#include "platform/graphics/GlWindowFramebuffer.h"

#include <algorithm>

#include "platform/DebugOutput.h"

namespace platform::gfx {

void GlWindowFramebuffer::Create(GlStateCache* gl) {
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  gl->BindReadFramebuffer(0);
  // A buffer the window lacks answers with an error, and counts as no bits.
  auto size = [](GLenum attachment, GLenum what) {
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, what, &bits);
    return glGetError() == GL_NO_ERROR ? bits : 0;
  };
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  GLboolean doubleBuffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  doubleBuffered_ = doubleBuffered == GL_TRUE;
  const GLenum color = doubleBuffered_ ? GL_BACK_LEFT : GL_FRONT_LEFT;
  // Any multisampling rules the window out: GL_SAMPLES of 4 leaves colorFits_ false even with
  // 8-bit channels.
  colorFits_ = samples == 0 && size(color, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
               size(color, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
               size(color, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
  alphaFits_ = size(color, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 8;
  // Drawing there turns the window's origin to the top, which needs clip control.
  colorFits_ = colorFits_ && (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"));
  const GLint depthBits = size(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  const GLint stencilBits = size(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
  depthFits_ = depthBits == 24 && stencilBits == 8;
  // Once, the depth the window was given (24 bits are asked of it): frames
  // are drawn into the window only where it holds 24, and otherwise keep
  // their depth in the device's own 24-bit renderbuffer, never fewer bits.
  DebugTracef("graphics: the window's depth buffer has %d bits, stencil %d\n", depthBits, stencilBits);
}

void GlWindowFramebuffer::KeepEarlierError() {
  // Drains every pending error, but only the first is kept until TakeEarlierError, so the oldest
  // is what gets reported.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (earlierError_ == GL_NO_ERROR) earlierError_ = e;
}

void GlWindowFramebuffer::Destroy() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  fbo_ = 0;
}

bool GlWindowFramebuffer::CopyColorToTexture(GlStateCache* gl, GLuint texture, uint32_t width, uint32_t height,
                                             bool presented) {
  gl->Enable(GL_SCISSOR_TEST, false);
  gl->BindReadFramebuffer(0);
  // With kBackUntilDrawn the read stays on the back buffer, which still holds the shown frame.
  const bool front = presented && doubleBuffered_ && shownFrame_ == ShownFrame::kFront;
  if (front) {
    KeepEarlierError();
    glReadBuffer(GL_FRONT);
    // A refused front read returns before fbo_ is bound or the texture is attached.
    if (glGetError() != GL_NO_ERROR) return false;
  }
  gl->BindDrawFramebuffer(fbo_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const GLint w = GLint(width), h = GLint(height);
  // Destination y runs from h to 0, so with h = 4 the window's bottom row 0 lands in texture row
  // 3.
  glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  // Later reads of the window expect the back buffer.
  if (front) glReadBuffer(GL_BACK);
  return true;
}

bool GlWindowFramebuffer::CopyDepthStencil(GlStateCache* gl, GLuint renderbuffer, uint32_t width, uint32_t height,
                                           bool toWindow, GLbitfield mask) {
  // No buffers or no renderbuffer means nothing to copy, and this counts as success.
  if (!mask || !renderbuffer) return true;
  gl->Enable(GL_SCISSOR_TEST, false);
  gl->DepthMask(true);
  gl->StencilMask(0xFF);
  KeepEarlierError();
  // The renderbuffer goes on fbo_'s side, which is the read side when copying into the window.
  const GLenum side = toWindow ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER;
  if (toWindow) {
    gl->BindReadFramebuffer(fbo_);
    gl->BindDrawFramebuffer(0);
  } else {
    gl->BindReadFramebuffer(0);
    gl->BindDrawFramebuffer(fbo_);
  }
  glFramebufferRenderbuffer(side, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
  const GLint w = GLint(width), h = GLint(height);
  glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, mask, GL_NEAREST);
  glFramebufferRenderbuffer(side, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  // Earlier errors were cleared above, so this error comes from the attach or the blit.
  const GLenum err = glGetError();
  if (err == GL_NO_ERROR) return true;
  DebugPrintf("graphics: depth copy %s the window refused (0x%X)\n", toWindow ? "to" : "from", err);
  return false;
}

void GlWindowFramebuffer::ReadColor(GlStateCache* gl, uint32_t width, uint32_t height, uint32_t* out) {
  gl->BindReadFramebuffer(0);
  glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, out);
  // Swaps rows in place from both ends: height 5 swaps 0↔4 and 1↔3 and leaves row 2; height 0 or 1
  // swaps nothing.
  for (uint32_t top = 0, bottom = height ? height - 1 : 0; top < bottom; ++top, --bottom)
    std::swap_ranges(out + size_t(top) * width, out + size_t(top + 1) * width, out + size_t(bottom) * width);
}

}  // namespace platform::gfx
