// What a player clicks is what is drawn, at every resolution the options
// offer: every pixel drawn of a check box picks that box. The real program (gl renderer, the run tree's data), its window set
// to each resolution by the options page as a player sets it; mouse packets
// go to the GUI as the input plug-in hands them over.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/InputPackets.h"
#include "platform/tests/ScreenshotBmp.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScene.h"
#include "screens/ActionOptionsMenu.h"
#include "screens/tests/ProgramRig.h"
#include "platform/tests/ScratchDir.h"

namespace frontend {
namespace {

struct Resolution {
  const char* name;
  int32_t width, height;
};
constexpr Resolution kResolutions[] = {{"640 x 480", 640, 480}, {"800 x 600", 800, 600}, {"1024 x 768", 1024, 768}};

bool Within(GUIEntity* hit, GUIEntity* widget) {
  for (; hit; hit = hit->GetParent())
    if (hit == widget) return true;
  return false;
}

class PickArea : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure(); }

  Panelis* Gui() { return program.Gui(); }
  GUIEntity* World() { return Gui()->GetWorld(); }
  // The window at that resolution, chosen on the options page and applied
  // (the settings file written to a scratch folder); the page left open.
  bool UseResolution(const Resolution& r) {
    if (!Gui()->FindEntity("scnOptionsMenu")->IsVisible() && !Press("btnMMButton1")) return false;
    auto* options = ActionOptionsMenu::GetInstance();
    if (!options) return false;
    options->configFile = scratch.File("KV9.cfg");
    const struct {
      const char* box;
      int32_t width;
    } boxes[] = {{"chkOMLoRes", 640}, {"chkOMMedRes", 800}, {"chkOMHiRes", 1024}};
    for (const auto& b : boxes) {
      auto* box = dynamic_cast<GUICheckBox*>(Gui()->FindEntity(b.box));
      if (!box) return false;
      box->SetChecked(b.width == r.width);
    }
    options->Execute(nullptr, 0, "ApplySettings");
    if (!program.RunFrames(3)) return false;
    const platform::RECT& client = program.GameTable()->clientRect;
    EXPECT_EQ(client.right - client.left, r.width);
    EXPECT_EQ(client.bottom - client.top, r.height);
    current = r;
    return true;
  }
  // A click on the middle of a widget at the current resolution, then the
  // frames its actions take.
  bool Press(const char* name) {
    GUIEntity* widget = Gui()->FindEntity(name);
    if (!widget) return false;
    float plane[4];
    program.WidgetRect(widget, plane);
    int x = 0, y = 0;
    Pixel(current, (plane[0] + plane[2]) / 2, (plane[1] + plane[3]) / 2, &x, &y);
    if (!Within(PickAt(x, y), widget)) return false;
    ClickAt(x, y);
    return program.RunFrames(12);
  }
  // The window pixel of an interface point.
  void Pixel(const Resolution& r, float x, float y, int* px, int* py) {
    const JMatrix& w = *World()->GetTranslationMatrixPtr();
    *px = int((x - w.m[3][0]) / World()->GetWidth() * float(r.width));
    *py = int((w.m[3][1] - y) / World()->GetHeight() * float(r.height));
  }
  GUIEntity* PickAt(int x, int y) {
    MousePacket p;
    p.x = x;
    p.y = y;
    return Gui()->PickPerspective(World(), &p);
  }
  void ClickAt(int x, int y) {
    for (uint8_t step = 0; step < 3; ++step) {
      MousePacket p;
      p.x = x;
      p.y = y;
      p.pressed = step == 1 ? 1 : 0;
      p.held = step == 1 ? 1 : 0;
      p.released = step == 2 ? 1 : 0;
      Gui()->OnMouse(&p);
    }
  }

  ScratchDir scratch;
  ProgramRig program;
  Resolution current = kResolutions[1];
};

// Every pixel drawn of each check box of the options page picks that box:
// the box's face (a solid colour, unchecked or checked) found in a
// screenshot at that resolution as the patch of face pixels around the
// middle of the box's plane, less its edge (a pixel whose four neighbours
// are not all of the face, blended with the panel).
TEST_F(PickArea, EveryPixelDrawnOfACheckBoxPicksIt) {
  const uint32_t kFaces[] = {0x1C2E50, 0x4F86C6};  // btn_default, btn_over
  const char* const kBoxes[] = {"chkOMHiRes",     "chkOMMedRes",    "chkOMLoRes", "chkOMHelper",
                                "chkOMDayNight", "chkOMParticles", "chkOMSnow",  "chkOMAutosave"};
  for (const Resolution& r : kResolutions) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(UseResolution(r));
    const std::string shot = std::string(SCREENSHOT_DIR) + "/pick-area-options-" + std::to_string(r.width) + ".bmp";
    ASSERT_TRUE(program.SaveScreenshot(shot));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(platform::testing::ReadScreenshotBmp(shot, r.width, r.height, &pixels));
    const auto face = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= r.width || y >= r.height) return false;
      const uint32_t p = pixels[size_t(y) * size_t(r.width) + size_t(x)] & 0xFFFFFF;
      return std::find(std::begin(kFaces), std::end(kFaces), p) != std::end(kFaces);
    };
    for (const char* name : kBoxes) {
      GUIEntity* box = Gui()->FindEntity(name);
      ASSERT_NE(box, nullptr) << name;
      float plane[4];
      program.WidgetRect(box, plane);
      int cx = 0, cy = 0;
      Pixel(r, (plane[0] + plane[2]) / 2, (plane[1] + plane[3]) / 2, &cx, &cy);
      ASSERT_TRUE(face(cx, cy)) << name << " is not drawn at its middle (" << cx << ", " << cy << ")";
      // The face's patch: every face pixel joined to the middle.
      std::vector<uint8_t> seen(pixels.size(), 0);
      std::vector<std::pair<int, int>> todo = {{cx, cy}}, patch;
      seen[size_t(cy) * size_t(r.width) + size_t(cx)] = 1;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        patch.push_back({x, y});
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (!face(nx, ny) || seen[size_t(ny) * size_t(r.width) + size_t(nx)]) continue;
          seen[size_t(ny) * size_t(r.width) + size_t(nx)] = 1;
          todo.push_back({nx, ny});
        }
      }
      int drawn = 0, missed = 0;
      std::string where;
      for (const auto& [x, y] : patch) {
        if (!face(x - 1, y) || !face(x + 1, y) || !face(x, y - 1) || !face(x, y + 1)) continue;
        ++drawn;
        GUIEntity* hit = PickAt(x, y);
        if (Within(hit, box)) continue;
        if (++missed <= 4)
          where += " (" + std::to_string(x) + ", " + std::to_string(y) + ": " + (hit ? hit->GetName() : "nothing") + ")";
      }
      EXPECT_GT(drawn, 40) << name;
      EXPECT_EQ(missed, 0) << name << ": " << missed << " of " << drawn << " pixels drawn pick another:" << where;
    }
  }
}

}  // namespace
}  // namespace frontend
