/*
 * Runs the real program headless for tests. Start selects SDL's offscreen driver and the gl
 * backend, changes into the run tree's data folder, starts the program and hooks a test clock to
 * every frame. Frame drains the window messages and runs one application frame; the Run, Play,
 * Click and Start helpers build on it. The click helpers map a widget's world rectangle to a
 * window pixel and play a scripted pointer move and press there. Start must succeed first: Frame
 * returns false without an application, and the destructor restores the saved working directory.
 */
#include "screens/tests/ProgramRig.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/services/Core3D.h"
#include "engine/services/Panelis.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/RenderService.h"
#include "game/KV9GameManager.h"
#include "game/ScriptedClickCheck.h"
#include "game/world/TerrainManager.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIWorld.h"
#include "platform/audio/AudioOutput.h"
#include "platform/graphics/GfxFactory.h"
#include "platform/window/Window.h"
#include "screens/ScreenActions.h"

namespace frontend {

ProgramRig::ProgramRig(std::string runTree) : runTree_(std::move(runTree)) {}

ProgramRig::~ProgramRig() {
  // Teardown order: the script stops first, and the program goes before the clock because the
  // program's frame hook holds a raw pointer to that clock. The directory is then restored,
  // ignoring any error.
  script_.Stop();
  application_ = nullptr;
  program_.reset();
  clock_.reset();
  std::error_code ignored;
  if (!previousDirectory_.empty()) std::filesystem::current_path(previousDirectory_, ignored);
  platform::gfx::SetDefaultBackend(platform::gfx::Backend::Record);
}

bool ProgramRig::Start() {
  // Set before the program starts, so SDL reads it when it opens its video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  platform::gfx::SetDefaultBackend(platform::gfx::Backend::Gl);
  platform::SetAudioOutputKind(audioOutput_);
  InstallScreenActions();
  // The program runs in its resource folder, which holds the description
  // files its game manager opens by name.
  std::error_code error;
  // The old directory is saved before the change so the destructor can return to it. If reading it
  // fails, the string is empty and nothing is restored.
  previousDirectory_ = std::filesystem::current_path(error).string();
  std::filesystem::current_path(runTree_ + "/data", error);
  if (error) {
    failure_ = "no run tree at " + runTree_;
    return false;
  }
  clock_ = std::make_unique<platform::TestClock>();
  program_ = std::make_unique<RunTreeProgram>(runTree_);
  if (!program_->Start(platform::WindowBackend::Sdl)) {
    failure_ = program_->Failure();
    return false;
  }
  application_ = program_->Application();
  // Each frame adds 16667 µs, about 1/60 s, so elapsed time depends on frame count rather than
  // wall time.
  application_->SetFrameHook([clock = clock_.get()]() { clock->AdvanceMicroseconds(kStepMicroseconds); });
  script_.SetClickCheck(ScriptedClickCheck(program_->Table()));
  application_->ShowRatingScreen(true);
  return true;
}

bool ProgramRig::Play(const std::string& script) {
  // Stops any running script before the new one replaces it. After a parse failure, no script is
  // running.
  script_.Stop();
  if (status::Failed(script_.Parse(script))) return false;
  script_.Start(application_->GetWindow());
  return true;
}

bool ProgramRig::Frame() {
  if (quit_ || !application_) return false;
  platform::MSG msg;
  // Every queued message is handled before the frame. WM_QUIT latches quit_ and keeps wParam as
  // the exit status, so every later call returns false without running a frame.
  while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
    if (msg.message == platform::WM_QUIT) {
      quit_ = true;
      quitCode_ = static_cast<int>(msg.wParam);
      return false;
    }
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
  }
  application_->RunFrame();
  return true;
}

bool ProgramRig::Shown(const std::string& name) const {
  GUIEntity* entity = Gui() ? Gui()->FindEntity(name) : nullptr;
  return entity && entity->IsVisible();
}

bool ProgramRig::RunUntilMainMenu(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (!Frame()) return false;
    // Needs all three: the splash is gone, at least one game frame has run, and the main menu is
    // visible.
    if (!application_->IsSplashShowing() && application_->GetGameFrames() > 0 && Shown("scnMainMenu")) return true;
  }
  return false;
}

bool ProgramRig::PlayToEnd(const std::string& script, int maxFrames) {
  if (!Play(script)) return false;
  for (int i = 0; i < maxFrames; ++i) {
    // Finished is checked before each frame. The two extra frames let the last event's effect
    // reach the screen.
    if (script_.Finished()) return RunFrames(2);
    if (!Frame()) return false;
  }
  return false;
}

bool ProgramRig::WidgetRect(GUIEntity* e, float rect[4]) const {
  if (!e) return false;
  // The unit plane of each pivot: x from, y from (to is one more).
  static constexpr float kCorner[5][2] = {{0, -1}, {-1, -1}, {-1, 0}, {0, 0}, {-0.5f, -0.5f}};
  // Pivots above 4 are treated as GUIPIVOT_LL. For pivot 4 on a 100 x 40 widget: x0 = -50, y0 =
  // -20, x1 = 50, y1 = 20.
  const uint8_t pivot = e->GetPivot() <= 4 ? e->GetPivot() : static_cast<uint8_t>(GUIPIVOT_LL);
  const JMatrix& m = *e->GetWorldMatrixPtr();
  const float x0 = kCorner[pivot][0] * e->GetWidth(), y0 = kCorner[pivot][1] * e->GetHeight();
  const float x1 = x0 + e->GetWidth(), y1 = y0 + e->GetHeight();
  // Two opposite corners go through the matrix's 2D rows plus its translation. Sorting them gives
  // left, top (the larger y, since y is up), right and bottom.
  const float ax = x0 * m.m[0][0] + y0 * m.m[1][0] + m.m[3][0], ay = x0 * m.m[0][1] + y0 * m.m[1][1] + m.m[3][1];
  const float bx = x1 * m.m[0][0] + y1 * m.m[1][0] + m.m[3][0], by = x1 * m.m[0][1] + y1 * m.m[1][1] + m.m[3][1];
  rect[0] = std::min(ax, bx);
  rect[1] = std::max(ay, by);
  rect[2] = std::max(ax, bx);
  rect[3] = std::min(ay, by);
  return true;
}

bool ProgramRig::WidgetPixelBox(const std::string& widget, int box[4]) const {
  GUIEntity* e = Gui() ? Gui()->FindEntity(widget) : nullptr;
  float rect[4];
  if (!Gui() || !WidgetRect(e, rect)) return false;
  // The corners where the interface's perspective draws them, as PixelAt
  // finds them: a box from flat world sizes misses a scene nearer the eye.
  int corners[4];
  if (!PixelAt(widget, 0.0f, 0.0f, &corners[0], &corners[1]) ||
      !PixelAt(widget, rect[2] - rect[0], rect[1] - rect[3], &corners[2], &corners[3]))
    return false;
  // Columns are clamped to 0..799 and rows to 0..599; odd indices are rows.
  for (int i = 0; i < 4; ++i) box[i] = std::clamp(corners[i], 0, i % 2 ? 599 : 799);
  return true;
}

bool ProgramRig::PixelAt(const std::string& widget, float right, float down, int* x, int* y) const {
  GUIEntity* e = Gui() ? Gui()->FindEntity(widget) : nullptr;
  GUIWorld* world = Gui() ? Gui()->GetWorld() : nullptr;
  float rect[4];
  if (!world || world->GetWidth() <= 0 || world->GetHeight() <= 0 || !WidgetRect(e, rect)) return false;
  // The interface is seen in perspective: a widget nearer the eye shows
  // larger, further from the window's middle. Through the GUI's own view,
  // the pixel is where the pointer picks the widget.
  if (const CameraView* view = Gui()->GetCamera(); view && view->perspective) {
    // Going down lowers y. Depth is the widget's world z translation.
    const float p[4] = {rect[0] + right, rect[1] - down, e->GetWorldMatrixPtr()->m[3][2], 1.0f};
    float v[4] = {}, c[4] = {};
    // The point, as a row vector, is multiplied by the view matrix and then the projection.
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) v[j] += p[i] * view->view.m[i][j];
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) c[j] += v[i] * view->projection.m[i][j];
    // Only points in front of the eye are projected; otherwise the flat mapping below is used. For
    // example, c[0]/c[3] = 0 gives x = 400, and c[1]/c[3] = 0.5 gives y = 150.
    if (c[3] > 0.0f) {
      *x = static_cast<int>((1.0f + c[0] / c[3]) * 0.5f * 800);
      *y = static_cast<int>((1.0f - c[1] / c[3]) * 0.5f * 600);
      return true;
    }
  }
  // From the widget's top-left corner in the world to window pixels of the
  // 800 x 600 window the world spans.
  const JMatrix& w = *world->GetTranslationMatrixPtr();
  // Offsets are taken from the world's translation. With a world width of 800, one unit is one
  // pixel.
  const float wx = rect[0] + right - w.m[3][0];
  const float wy = w.m[3][1] - (rect[1] - down);
  *x = int(wx / world->GetWidth() * 800.0f);
  *y = int(wy / world->GetHeight() * 600.0f);
  return true;
}

bool ProgramRig::ClickAt(const std::string& widget, float right, float down, int frames) {
  int px = 0, py = 0;
  if (!PixelAt(widget, right, down, &px, &py)) return false;
  // The pointer goes far off the top-left first, then to the target. It presses at script time 20
  // and releases at 60, and then `frames` frames run.
  return Play("0 move -4000 -4000\n0 move " + std::to_string(px) + " " + std::to_string(py) +
              "\n20 button down 0\n60 button up 0\n") &&
         RunFrames(frames);
}

bool ProgramRig::Click(const std::string& widget, int frames) {
  GUIEntity* e = Gui() ? Gui()->FindEntity(widget) : nullptr;
  float rect[4];
  if (!WidgetRect(e, rect)) return false;
  // Half the width right and half the height down from the top-left corner.
  return ClickAt(widget, (rect[2] - rect[0]) / 2, (rect[1] - rect[3]) / 2, frames);
}

bool ProgramRig::StartAtMainMenu(int maxFrames) {
  if (!Start()) return false;
  if (!Play("0 key down SPACE\n0 key up SPACE\n")) {
    failure_ = "the space bar could not be played";
    return false;
  }
  if (!RunUntilMainMenu(maxFrames)) {
    failure_ = "the main menu was never drawn";
    return false;
  }
  return true;
}

bool ProgramRig::StartNewGame(const std::string& continentButton, int maxFrames) {
  // The location list is clicked 0.5 units right and 0.4 units down from its top-left. START runs
  // only one frame, so the loop below waits for the world.
  if (!Click("btnPMNew") || !Click(continentButton) || !ClickAt("lbCLMLocations", 0.5f, 0.4f) ||
      !Click("btnCLMStart", 1)) {
    failure_ = "the location choice could not be clicked through";
    return false;
  }
  // Polls one frame at a time, stopping early once the world is built.
  for (int i = 0; i < maxFrames && !WorldBuilt(); ++i) {
    if (!RunFrames(1)) return false;
  }
  if (!WorldBuilt()) {
    failure_ = "no world after START";
    return false;
  }
  return RunFrames(5);
}

bool ProgramRig::WorldBuilt() const {
  cKV9_GlobalWrapper* table = Table();
  cKV9_GameManager* manager = table ? table->gameManager : nullptr;
  // A terrain entity of another type casts to null, so the result is false.
  auto* terrain = manager ? dynamic_cast<cEntity_TerrainManager*>(manager->GetTerrainManagerEntity()) : nullptr;
  return terrain && terrain->IsWorldBuilt();
}

bool ProgramRig::SaveScreenshot(const std::string& path) {
  // The two frames come first, so the saved frame is the current one.
  return RunFrames(2) && Graphics() && Graphics()->SaveScreenshot(path);
}

void ProgramRig::AdvanceClock(int64_t microseconds) {
  if (clock_) clock_->AdvanceMicroseconds(microseconds);
}

bool ProgramRig::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    if (!Frame()) return false;
  return true;
}


const CameraView* ProgramRig::WorldView() const {
  cKV9_GlobalWrapper* table = Table();
  cEntity_Manager* entities = table ? table->entityManager : nullptr;
  // The render service is looked up by name. Any missing link in the chain gives null.
  auto* service = entities ? dynamic_cast<cRenderService*>(entities->FindEntity("RenderService")) : nullptr;
  return service ? service->GetView() : nullptr;
}

bool ProgramRig::WorldPoint(float x, float y, float z, int* sx, int* sy) const {
  const CameraView* view = WorldView();
  if (!view) return false;
  const float p[4] = {x, y, z, 1.0f};
  float e[4] = {}, c[4] = {};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) e[j] += p[i] * view->view.m[i][j];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) c[j] += e[i] * view->projection.m[i][j];
  // Points at or behind the eye are rejected. Otherwise device coordinates map to 800 x 600 with y
  // flipped.
  if (c[3] <= 0.0f) return false;
  *sx = static_cast<int>((1.0f + c[0] / c[3]) * 0.5f * 800);
  *sy = static_cast<int>((1.0f - c[1] / c[3]) * 0.5f * 600);
  return true;
}

}  // namespace frontend
