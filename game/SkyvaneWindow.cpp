// The application's main window, its window procedure and the main loop.
#include <chrono>

#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/CoreInput.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "engine/services/SoundMgr.h"
#include "game/Skyvane.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/window/Window.h"

using namespace platform;

namespace {

// CS_VREDRAW | CS_HREDRAW | CS_CLASSDC, and the background brush of system
// colour 5.
constexpr uint32_t kClassStyle = 0x43;
constexpr uintptr_t kBackgroundBrush = 6;
constexpr uint32_t kThickFrame = 0x00040000;

}  // namespace

// Registers the window class, sizes and centres the window for the configured client size, then
// stores this object in the window's GWLP_USERDATA so WindowProc can pass messages to
// HandleMessage. Returns false when the class cannot be registered after one retry, or when the
// window is not created.
bool cSkyvane::CreateMainWindow() {
  WNDCLASS wc;
  wc.style = kClassStyle;
  wc.lpfnWndProc = &cSkyvane::WindowProc;
  // Without a table, the class and the window get a null instance.
  wc.hInstance = table_ ? table_->instance : nullptr;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = kBackgroundBrush;
  wc.lpszClassName = kWindowClass;
  // A second application in one process finds the class registered.
  if (!RegisterClass(wc)) {
    // The class registered earlier under this name and instance is removed, then registered again
    // with these settings; a second failure gives false.
    UnregisterClass(kWindowClass, wc.hInstance);
    if (!RegisterClass(wc)) return false;
  }
  int32_t x = 0, y = 0;
  // Must run before CreateWindowEx: it fills windowWidth_ and windowHeight_, which give the window
  // its outer size.
  CentreMainWindow(&x, &y);
  window_ = CreateWindowEx(0, kWindowClass, kCaption, kThickFrame, x, y, windowWidth_, windowHeight_, nullptr, nullptr,
                           wc.hInstance, nullptr);
  if (!window_) return false;
  if (table_) table_->SetWindow(window_);
  // Messages sent before this line, including those during CreateWindowEx, find no object in
  // WindowProc and go to DefWindowProc.
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  return true;
}

// Example: a 1024 x 768 client with frame 4, caption 19 and a 1280 x 1024 work area gives an outer
// 1032 x 795 and x = (1280 - 8 - 1024) * 0.5 = 124, y = (1024 - 8 - 768 - 19) * 0.5 = 114.5, which
// truncates to 114. A client larger than the work area gives negative coordinates.
void cSkyvane::CentreMainWindow(int32_t* x, int32_t* y) {
  RECT area;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  const int32_t frameX = GetSystemMetrics(SM_CXSIZEFRAME);
  const int32_t frameY = GetSystemMetrics(SM_CYSIZEFRAME);
  const int32_t caption = GetSystemMetrics(SM_CYCAPTION);
  const int32_t width = configManager_.GetWidth();
  const int32_t height = configManager_.GetHeight();
  windowWidth_ = width + 2 * frameX;
  windowHeight_ = height + 2 * frameY + caption;
  *x = static_cast<int32_t>((area.right - area.left - 2 * frameX - width) * 0.5);
  *y = static_cast<int32_t>((area.bottom - area.top - 2 * frameY - height - caption) * 0.5);
}

void cSkyvane::PlaceMainWindow() {
  // Does nothing before CreateMainWindow; otherwise it reads the configured size again, so a
  // changed setting resizes the window.
  if (!window_) return;
  int32_t x = 0, y = 0;
  CentreMainWindow(&x, &y);
  SetWindowPos(window_, HWND_NOTOPMOST, x, y, windowWidth_, windowHeight_, SWP_SHOWWINDOW);
}

LRESULT cSkyvane::WindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  auto* application = reinterpret_cast<cSkyvane*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  // Before the object is stored, the window gets the default handling.
  if (!application) return DefWindowProc(hwnd, message, wParam, lParam);
  return application->HandleMessage(hwnd, message, wParam, lParam);
}

LRESULT cSkyvane::HandleMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // Minimised, or hidden by another window's maximising, counts as inactive. Run then blocks
      // in GetMessage instead of drawing.
      active_ = (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) ? 0 : 1;
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        // On any activation, the input service is told to reacquire before frames resume.
        if (table_ && table_->input) table_->input->Reacquire();
        active_ = 1;
      } else {
        active_ = 0;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      // window_ is cleared only for the main window, so later calls do not use the destroyed
      // handle. Quit code 0 becomes Run's result.
      if (hwnd == window_) window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased, so the class brush is never painted over a
      // frame.
      return 1;
    case WM_SETCURSOR:
      if (active_ && initialised_) {
        // Hides the pointer over the window while the game runs. Before initialisation, or while
        // inactive, the default handling shows the class's arrow.
        SetCursor(nullptr);
        return 1;
      }
      break;
    case WM_GETMINMAXINFO:
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        // Equal minimum and maximum track sizes keep the thick frame from resizing the window.
        info->ptMinTrackSize = POINT{windowWidth_, windowHeight_};
        info->ptMaxTrackSize = POINT{windowWidth_, windowHeight_};
      }
      break;
    case WM_SYSKEYUP:
      // A toggle that could start a device in neither mode has shown why and
      // left nothing to draw with: quit, through the whole shutdown.
      if (wParam == VK_RETURN && table_ && status::Failed(configManager_.ToggleDisplayMode(table_)) &&
          !table_->graphics) {
        failure_ = "the display could not be started again in either mode";
        OutputDebugString("[cSkyvane] " + failure_ + "\n");
        PostQuitMessage(1);
      }
      break;
    case WM_SYSCOMMAND:
      // In full screen, these commands are swallowed by returning 1 without the default handling.
      // A windowed game passes them on.
      if ((wParam == SC_SIZE || wParam == SC_MOVE || wParam == SC_MAXIMIZE || wParam == SC_MONITORPOWER) &&
          !configManager_.IsWindowed())
        return 1;
      break;
    case WM_HOTKEY:
      // A hot key only refreshes the table's client rectangle, and only while active.
      if (active_ && table_) table_->UpdateClientRect();
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int32_t cSkyvane::Run() {
  active_ = 1;
  ShowRatingScreen(true);
  MSG msg;
  for (;;) {
    bool got = false;
    // Polls while active, or while a hook must keep time moving. Otherwise it blocks until a
    // message arrives. GetMessage gives 0 for WM_QUIT, which leaves msg.message as WM_QUIT.
    if (active_ || frameHook_) {
      got = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != 0;
    } else {
      const BOOL result = GetMessage(&msg, nullptr, 0, 0);
      if (result < 0) {
        // Nothing could ever wake an inactive headless run.
        OutputDebugString("[cSkyvane::Run] inactive with no message source left; quitting\n");
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(1);
      }
      got = true;
    }
    if (got) {
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      // Every waiting message is dispatched before the next frame runs.
      continue;
    }
    // Inactive or uninitialised, only the hook runs, so a test clock still advances.
    if (active_ && initialised_) {
      RunFrame();
    } else if (frameHook_) {
      frameHook_();
    }
  }
  // The world is torn down after the loop. The result is the code given to PostQuitMessage: 0 for
  // a close or the frame limit, 1 for the failures above.
  gameManager_.Terminate();
  return static_cast<int32_t>(static_cast<intptr_t>(msg.wParam));
}

void cSkyvane::RunFrame() {
  if (frameHook_) frameHook_();
  if (!table_) return;
  const float dt = gameManager_.GetFrameTime();
  // Reset so that a frame that does not draw reports 0.
  lastRenderSeconds_ = 0.0;
  auto render = [this]() {
    g_mainFrameRenderInProgress = true;
    // While g_loadingFrameInProgress is set, this frame draws nothing, but
    // g_mainFrameRenderInProgress is still set around the call.
    if (!g_loadingFrameInProgress && table_->graphics) {
      // Real time, not the game's clock (which a test clock may stand in for).
      const auto begin = std::chrono::steady_clock::now();
      // The frame time is read again here, after the game manager's update, so it may differ from
      // dt.
      table_->graphics->Update(gameManager_.GetFrameTime());
      table_->graphics->RenderFrame();
      lastRenderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    g_mainFrameRenderInProgress = false;
  };
  // Game order: input, sound, GUI, game manager, drawing, entities. The frame limit is tested with
  // ==, so with a limit of 300 the quit is posted once, after the 300th frame.
  if (!splash_) {
    if (table_->input) table_->input->Update(dt);
    if (table_->sound) table_->sound->Update(dt);
    if (table_->gui) table_->gui->Update(dt);
    gameManager_.Update();
    render();
    if (table_->entityManager) table_->entityManager->Update(gameManager_.GetFrameTime());
    ++gameFrames_;
    if (frameLimit_ && gameFrames_ == frameLimit_) PostQuitMessage(0);
    return;
  }
  // During the start-up screens, input is updated only while the rating shows, and sound and the
  // game manager are not updated.
  if (rating_ && table_->input) table_->input->Update(dt);
  if (table_->gui) table_->gui->Update(dt);
  render();
  if (table_->entityManager) table_->entityManager->Update(dt);
  // The unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. Clearing
  // rating_ makes this switch to loading happen once.
  if (rating_ && GetTickCount() - ratingStart_ >= kRatingMilliseconds) {
    rating_ = 0;
    if (table_->gui) table_->gui->DestroyWorld();
    StartLoading();
  }
}
