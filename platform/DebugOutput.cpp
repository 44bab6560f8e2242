/*
 * Routes debug text to standard error and to one replaceable sink. Plain diagnostics go to stderr
 * unless SetDebugStderr(false), while traces need both stderr flags set. The printf-style variants
 * format the text first and drop an empty result. ScopedDebugCapture installs an appending sink
 * and puts back the previous one when it ends, so captures nest.
 */
#include "platform/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {
// A function-local static is built on first use, so a sink can be installed before or during
// static initialisation of other files.
DebugSink& Sink() {
  static DebugSink sink;
  return sink;
}
bool g_stderr = true;
bool g_traceStderr = false;

std::string FormatText(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures the text. It uses a copy because vsnprintf consumes the va_list
  // that the second pass still needs, and n is negative on an encoding error.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Both a formatting error and an empty result give an empty string, which both callers then
  // skip.
  if (n <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(n));
}
}  // namespace

void OutputDebugString(std::string_view text) {
  if (g_stderr) {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  if (Sink()) Sink()(text);
}

void DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatText(format, args);
  va_end(args);
  if (!text.empty()) OutputDebugString(text);
}

void OutputDebugTrace(std::string_view text) {
  if (g_stderr && g_traceStderr) {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  if (Sink()) Sink()(text);
}

void SetDebugTraceStderr(bool enabled) { g_traceStderr = enabled; }

void DebugTracef(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatText(format, args);
  va_end(args);
  if (!text.empty()) OutputDebugTrace(text);
}

DebugSink SetDebugSink(DebugSink sink) {
  DebugSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void SetDebugStderr(bool enabled) { g_stderr = enabled; }

ScopedDebugCapture::ScopedDebugCapture() {
  // The lambda holds this, which stays valid because the capture can't be copied. The destructor
  // puts the outer sink back, so an inner capture hides text from an outer one while it is alive.
  previous_ = SetDebugSink([this](std::string_view t) { text_.append(t); });
}

ScopedDebugCapture::~ScopedDebugCapture() { SetDebugSink(std::move(previous_)); }

}  // namespace platform
