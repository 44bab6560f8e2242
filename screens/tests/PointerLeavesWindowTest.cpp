// The game's pointer after a drag that leaves the window, through the real
// program on SDL's offscreen driver with SDL's own pointer events: while a
// button is held SDL goes on reporting the pointer past the window's edges,
// and when it comes back in the drawn pointer must stand where the system
// pointer is, so that the bar's buttons take the clicks aimed at them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "construction/GameNeighbours.h"
#include "engine/services/CoreInput.h"
#include "engine/services/Panelis.h"
#include "game/Skyvane.h"
#include "gui/core/GUIEntity.h"
#include "platform/window/Window.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/ActionBuildMenu.h"

namespace frontend {
namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

// The system pointer as SDL reports it to the program's window: each motion
// carries the new position and the motion from the last one.
class SystemPointer {
 public:
  explicit SystemPointer(ProgramRig& program) : program_(program) {
    const platform::NativeWindow* native = platform::GetNativeWindow(program.Application()->GetWindow());
    window_ = native && native->sdl ? SDL_GetWindowID(native->sdl) : 0;
  }
  bool Ready() const { return window_ != 0; }
  std::pair<int, int> At() const { return {x_, y_}; }

  // Moves to (x, y) in steps of at most 20 pixels, a frame after each, as a
  // hand moves it.
  bool MoveTo(int x, int y) {
    while (x_ != x || y_ != y) {
      const int nx = x_ + std::clamp(x - x_, -20, 20), ny = y_ + std::clamp(y - y_, -20, 20);
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = window_;
      e.motion.state = held_ ? SDL_BUTTON_LMASK : 0;
      e.motion.x = nx;
      e.motion.y = ny;
      e.motion.xrel = nx - x_;
      e.motion.yrel = ny - y_;
      x_ = nx;
      y_ = ny;
      if (SDL_PushEvent(&e) != 1 || !program_.RunFrames(1)) return false;
    }
    return program_.RunFrames(2);
  }
  bool Button(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x_;
    e.button.y = y_;
    held_ = down;
    return SDL_PushEvent(&e) == 1 && program_.RunFrames(6);
  }
  bool ClickAt(int x, int y) { return MoveTo(x, y) && program_.RunFrames(10) && Button(true) && Button(false); }
  bool Key(SDL_Scancode code) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = window_;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = code;
      if (SDL_PushEvent(&e) != 1 || !program_.RunFrames(3)) return false;
    }
    return true;
  }

 private:
  ProgramRig& program_;
  Uint32 window_ = 0;
  // The game's pointer rests at the middle of the window until SDL reports
  // a position; the system pointer starts there too.
  int x_ = kWindowWidth / 2;
  int y_ = kWindowHeight / 2;
  bool held_ = false;
};

std::pair<int, int> GamePointer(ProgramRig& program) {
  int32_t x = -1, y = -1;
  if (cCore_Base_DeviceManager* devices = program.GameTable()->inputDevices) devices->GetMousePosition(&x, &y);
  return {x, y};
}

bool MiddleOf(ProgramRig& program, const char* widget, int* x, int* y) {
  int box[4];
  if (!program.WidgetPixelBox(widget, box)) return false;
  *x = (box[0] + box[2]) / 2;
  *y = (box[1] + box[3]) / 2;
  return true;
}

struct DragCase {
  const char* name;
  int outX, outY;  // where the pointer goes, past an edge
  bool escape;     // Escape pressed while it is out there
};

// A drag from the land out past each edge and back, with and without Escape
// pressed outside; after each, the drawn pointer stands on the system
// pointer, BUILD opens the build menu and its CLOSE closes it.
TEST(PointerLeavesWindow, TheGamesPointerStaysOnTheSystemPointerAfterADragPastEachEdge) {
  ProgramRig program;
  ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
  ASSERT_TRUE(SettleCamera(program));
  // The rig's scripted clicks moved the game's pointer without SDL: it goes
  // back to the middle of the window, where SDL last knew the pointer.
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 300\n"));
  SystemPointer pointer(program);
  ASSERT_TRUE(pointer.Ready());
  ActionBuildMenu* menu = BuildMenuOf(program.GameTable());
  ASSERT_NE(menu, nullptr);
  const DragCase cases[] = {
      {"past the top", 400, -60, false},          {"past the bottom", 400, kWindowHeight + 50, false},
      {"past the left", -70, 250, false},         {"past the right", kWindowWidth + 45, 250, false},
      {"past the top, Escape there", 300, -35, true}, {"past the right, Escape there", kWindowWidth + 90, 200, true},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pointer.MoveTo(400, 260));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.MoveTo(c.outX, c.outY));
    if (c.escape) ASSERT_TRUE(pointer.Key(SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(pointer.MoveTo(420, 240));
    ASSERT_TRUE(pointer.Button(false));
    if (program.Shown("scnGameMenu")) ASSERT_TRUE(pointer.Key(SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(GamePointer(program), pointer.At()) << "the drawn pointer left the system pointer";

    int x = 0, y = 0;
    ASSERT_TRUE(MiddleOf(program, "btnIGBuildMenu", &x, &y));
    ASSERT_TRUE(pointer.ClickAt(x, y));
    ASSERT_TRUE(program.RunFrames(60));
    EXPECT_TRUE(menu->open) << "BUILD took no click";
    ASSERT_TRUE(MiddleOf(program, "btnBMClose", &x, &y));
    ASSERT_TRUE(pointer.MoveTo(x, y) && program.RunFrames(10));
    GUIEntity* hover = program.Gui()->GetHoverEntity();
    EXPECT_EQ(hover ? hover->GetName() : std::string("nothing"), "btnBMClose");
    ASSERT_TRUE(pointer.ClickAt(x, y));
    ASSERT_TRUE(program.RunFrames(60));
    EXPECT_FALSE(menu->open) << "CLOSE took no click";
    if (menu->open) return;  // the rest would only repeat the failure
  }
}

}  // namespace
}  // namespace frontend
