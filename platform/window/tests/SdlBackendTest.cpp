#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/window/InputDevices.h"
#include "platform/window/KeyCodes.h"
#include "TestDevices.h"
#include "TestWindow.h"

using namespace platform;
using wtest::Seen;

namespace {

class SdlBackend : public wtest::DeviceTest {
 protected:
  // The video driver the window layer starts on: offscreen, as the headless
  // program, unless a suite needs another.
  virtual const char* VideoDriver() const { return "offscreen"; }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", VideoDriver(), 1);  // no display here
    ASSERT_EQ(InitWindowSystem(WindowBackend::Sdl), status::Ok);
    hwnd = wtest::MakeWindow();
    ASSERT_NE(hwnd, nullptr);
    sdl = GetNativeWindow(hwnd)->sdl;
    ASSERT_NE(sdl, nullptr);
    wtest::Drain();  // whatever the driver reports about the new window
    wtest::Log().clear();

    ASSERT_NO_FATAL_FAILURE(OpenDevices(8));
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
  }

  void PushWindow(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdl);
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushKey(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(sdl);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(sdl);
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(sdl);
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // A motion event as injected pointer motion may arrive: a position in
  // the window and no device motion (unless `dx`, `dy` are given).
  void PushPointerAt(int x, int y, int dx = 0, int dy = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(sdl);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // The motion the mouse's records hold, summed per axis.
  std::pair<int32_t, int32_t> RecordedMotion() {
    int32_t dx = 0, dy = 0;
    for (const DIDEVICEOBJECTDATA& r : Records(mouse)) {
      if (r.dwOfs == DIMOFS_X) dx += static_cast<int32_t>(r.dwData);
      if (r.dwOfs == DIMOFS_Y) dy += static_cast<int32_t>(r.dwData);
    }
    return {dx, dy};
  }
  void PushWheel(int y, bool flipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(sdl);
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  std::vector<DIDEVICEOBJECTDATA> Records(IDirectInputDevice8* d, HRESULT expected = DI_OK) {
    std::vector<DIDEVICEOBJECTDATA> out(64);
    uint32_t count = 64;
    EXPECT_EQ(d->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), out.data(), &count, 0), expected);
    out.resize(count);
    return out;
  }

  SDL_Window* sdl = nullptr;
};

TEST_F(SdlBackend, RealWindowBehindTheHandle) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(GetNativeWindow(hwnd)->width, 800);
  EXPECT_EQ(GetActiveWindow(), hwnd);
  ASSERT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 648, 507, SWP_SHOWWINDOW));
  SDL_GetWindowSize(sdl, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST_F(SdlBackend, WindowEventsBecomeMessages) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  wtest::Drain();
  EXPECT_EQ(wtest::Take({WM_SIZE, WM_ACTIVATE}),
            (std::vector<Seen>{{WM_ACTIVATE, WA_INACTIVE, 0},
                               {WM_ACTIVATE, WA_ACTIVE, 0},
                               {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0},
                               {WM_SIZE, SIZE_MINIMIZED, 0},
                               {WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)},
                               {WM_ACTIVATE, WA_ACTIVE, 0},
                               {WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480)}}));
  EXPECT_EQ(GetNativeWindow(hwnd)->height, 480);

  PushWindow(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(wtest::Drain()) << "close ends with the quit message";
  EXPECT_EQ(wtest::Take({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<Seen>{{WM_SYSCOMMAND, SC_CLOSE, 0}, {WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}));
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(SdlBackend, KeysMapToScanCodesAndRepeatIsDropped) {
  struct {
    SDL_Scancode sdl;
    uint8_t dik;
  } table[] = {{SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_A, DIK_A},         {SDL_SCANCODE_M, DIK_M},
               {SDL_SCANCODE_RETURN, DIK_RETURN}, {SDL_SCANCODE_LSHIFT, DIK_LSHIFT}, {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
               {SDL_SCANCODE_RALT, DIK_RMENU},    {SDL_SCANCODE_UP, DIK_UP},         {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
               {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT}, {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL}, {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
               {SDL_SCANCODE_F12, DIK_F12},       {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE}};
  for (const auto& row : table) {
    PushKey(row.sdl, true);
    PushKey(row.sdl, true, /*repeat=*/true);
    PushKey(row.sdl, false);
  }
  PushKey(SDL_SCANCODE_AUDIOPLAY, true);  // no key code: nothing
  std::vector<DIDEVICEOBJECTDATA> recs = Records(keyboard);
  ASSERT_EQ(recs.size(), 2 * std::size(table));
  for (size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(recs[2 * i].dwOfs, table[i].dik) << i;
    EXPECT_EQ(recs[2 * i].dwData, 0x80u);
    EXPECT_EQ(recs[2 * i + 1].dwOfs, table[i].dik);
    EXPECT_EQ(recs[2 * i + 1].dwData, 0u);
  }
  // The window still sees the repeat, marked as one.
  wtest::Drain();
  std::vector<Seen> seen = wtest::Take({WM_KEYDOWN});
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].wParam, VK_ESCAPE);
  EXPECT_EQ(static_cast<uint32_t>(seen[0].lParam) >> KF_REPEAT_BIT & 1, 0u);
  EXPECT_EQ(static_cast<uint32_t>(seen[1].lParam) >> KF_REPEAT_BIT & 1, 1u);

  // Alt+Enter through SDL.
  PushKey(SDL_SCANCODE_LALT, true);
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_RETURN, false);
  PushKey(SDL_SCANCODE_LALT, false);
  wtest::Drain();
  EXPECT_EQ(wtest::Take({WM_SYSKEYUP}).front().wParam, VK_RETURN);
}

TEST_F(SdlBackend, MouseEventsBecomeRecords) {
  clock.SetCounter(1'000'000);
  PushPointerAt(400 + 7, 300 - 2, 7, -2);  // moved from the middle of the client area, where the pointer starts
  PushButton(SDL_BUTTON_RIGHT, true);
  PushButton(SDL_BUTTON_MIDDLE, true);
  PushWheel(1, false);
  PushWheel(2, true);
  PushButton(SDL_BUTTON_RIGHT, false);
  std::vector<DIDEVICEOBJECTDATA> recs = Records(mouse);
  struct {
    uint32_t ofs;
    int32_t data;
  } expected[] = {{DIMOFS_X, 7},           {DIMOFS_Y, -2},   {DIMOFS_BUTTON1, 0x80}, {DIMOFS_BUTTON2, 0x80},
                  {DIMOFS_Z, 120},         {DIMOFS_Z, -240}, {DIMOFS_BUTTON1, 0}};
  ASSERT_EQ(recs.size(), std::size(expected));
  for (size_t i = 0; i < recs.size(); ++i) {
    EXPECT_EQ(recs[i].dwOfs, expected[i].ofs) << i;
    EXPECT_EQ(static_cast<int32_t>(recs[i].dwData), expected[i].data) << i;
    EXPECT_EQ(recs[i].dwTimeStamp, 1000u);
    if (i > 1) {
      EXPECT_GT(recs[i].dwSequence, recs[i - 1].dwSequence);
    }
  }

  // Nine events into a buffer of eight: the read reports the overflow.
  for (int i = 0; i < 9; ++i) PushWheel(1, false);
  EXPECT_EQ(Records(mouse, DI_BUFFEROVERFLOW).size(), 8u);

  // Focus lost: the exclusive foreground mouse is lost, then not acquired.
  PushMotion(1, 1);
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(Records(mouse, DIERR_INPUTLOST).empty());
  EXPECT_TRUE(Records(mouse, DIERR_NOTACQUIRED).empty());
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  wtest::Drain();
  EXPECT_EQ(mouse->Acquire(), DI_OK);
  PushButton(SDL_BUTTON_LEFT, true);
  recs = Records(mouse);
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].dwOfs, DIMOFS_BUTTON0);
}

// The exclusive mouse keeps SDL in absolute mode, and pointer positions
// become the motion between them, whether or not the event carries device
// motion: injected motion moves the game's pointer, and a pointer that left
// the window comes back where it re-enters. The game's pointer starts at the
// middle of the 800 x 600 client area, so the first position is measured
// from there: the drawn pointer goes where the system's pointer is.
TEST_F(SdlBackend, PointerPositionsBecomeMotionInAbsoluteMode) {
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
  struct Case {
    const char* name;
    int x, y;
    int32_t dx, dy;  // the motion recorded (0, 0: none)
  } cases[] = {
      {"first position: measured from the middle", 100, 100, -300, -200},
      {"moved right and up", 130, 90, 30, -10},
      {"left the window and came back at the far side", 5, 200, -125, 110},
      {"still", 5, 200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushPointerAt(c.x, c.y);
    EXPECT_EQ(RecordedMotion(), std::make_pair(c.dx, c.dy));
  }
}

// A window resized before the pointer moved in it (the program opens at
// one size and then takes the one its settings name): the first position is
// measured from the middle of the new client area, where the game's pointer
// starts.
TEST_F(SdlBackend, TheFirstPositionAfterAResizeIsMeasuredFromTheNewMiddle) {
  ASSERT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 1032, 795, SWP_SHOWWINDOW));
  ASSERT_EQ(GetNativeWindow(hwnd)->width, 1024);
  ASSERT_EQ(GetNativeWindow(hwnd)->height, 768);
  PushPointerAt(100, 100, 35, 41);  // SDL's own motion, from wherever it saw the pointer last
  EXPECT_EQ(RecordedMotion(), std::make_pair(100 - 512, 100 - 384));
  PushPointerAt(110, 95);
  EXPECT_EQ(RecordedMotion(), std::make_pair(10, -5));
}

// The window layer counts a frame and a caption around the client area,
// which SDL does not draw: a window placed so that its client area would
// reach past the display's usable area has the client area moved onto it,
// whole, where it fits; the window's rectangle follows.
TEST_F(SdlBackend, TheClientAreaIsPlacedOnTheDisplay) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  const int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  struct Case {
    const char* name;
    int32_t x, y, clientWidth, clientHeight;  // the outer position asked for, and the client size
    int expectX, expectY;                     // where the client area goes
  } cases[] = {
      // The application's centring, frame and caption included, truncated.
      {"as large as the display, centred with its frame", (usable.w - 2 * frame - usable.w) / 2,
       (usable.h - 2 * frame - usable.h - caption) / 2, usable.w, usable.h, usable.x, usable.y},
      {"smaller than the display, centred with its frame", (usable.w - 2 * frame - 640) / 2,
       (usable.h - 2 * frame - 480 - caption) / 2, 640, 480, (usable.w - 2 * frame - 640) / 2 + frame,
       (usable.h - 2 * frame - 480 - caption) / 2 + frame + caption},
      {"past the right and bottom edges", usable.w - 100, usable.h - 100, 640, 480, usable.x + usable.w - 640,
       usable.y + usable.h - 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, c.x, c.y, c.clientWidth + 2 * frame,
                             c.clientHeight + 2 * frame + caption, SWP_SHOWWINDOW));
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.expectX, c.expectY));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.clientWidth, c.clientHeight));
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(hwnd, &outer));
    EXPECT_EQ(std::make_pair(outer.left, outer.top), std::make_pair(c.expectX - frame, c.expectY - frame - caption));
  }
}

// SDL in relative mode, as a player's system or SDL's own hints may switch
// it on. SDL's offscreen driver has no relative mode, its dummy driver has;
// SDL's video starts once per process, so this suite needs a process of its
// own, as CTest runs every suite.
class SdlRelativeMode : public SdlBackend {
 protected:
  const char* VideoDriver() const override { return "dummy"; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SdlBackend::SetUp());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "dummy")
      GTEST_SKIP() << "SDL's video already runs on " << (driver ? driver : "no driver") << " in this process";
  }
};

// In relative mode the device motion each event carries is the motion,
// wherever SDL holds the pointer; it reaches both the buffered records and
// the immediate state. Back in absolute mode the first position measures
// nothing from one known before.
TEST_F(SdlRelativeMode, DeviceMotionMovesThePointerWhereverSdlHoldsIt) {
  // The exclusive mouse acquired above left SDL in absolute mode, where a
  // position is known; relative mode comes from elsewhere.
  PushPointerAt(50, 50);
  Records(mouse);
  ASSERT_EQ(SDL_SetRelativeMouseMode(SDL_TRUE), 0) << SDL_GetError();
  ASSERT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
  struct Case {
    const char* name;
    int x, y;    // where SDL says the pointer is
    int xrel, yrel;
    int32_t dx, dy;  // the motion recorded
  } cases[] = {
      {"moved right and down, held at the centre", 400, 300, 12, 5, 12, 5},
      {"moved left, still held there", 400, 300, -3, 7, -3, 7},
      {"a position the motion does not lead to", 10, 590, 4, -4, 4, -4},
      {"a position and no motion", 700, 20, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushPointerAt(c.x, c.y, c.xrel, c.yrel);
    EXPECT_EQ(RecordedMotion(), std::make_pair(c.dx, c.dy));
  }
  // The immediate state sums the same motion (from the last state read).
  DIMOUSESTATE2 state{};
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  PushPointerAt(400, 300, 6, -2);
  PushPointerAt(400, 300, 1, 9);
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(std::make_pair(state.lX, state.lY), std::make_pair(7, 7));

  ASSERT_EQ(SDL_SetRelativeMouseMode(SDL_FALSE), 0);
  Records(mouse);
  PushPointerAt(100, 100);
  EXPECT_EQ(RecordedMotion(), std::make_pair(0, 0)) << "measured from the position before relative mode";
  PushPointerAt(130, 90);
  EXPECT_EQ(RecordedMotion(), std::make_pair(30, -10));
}

}  // namespace
