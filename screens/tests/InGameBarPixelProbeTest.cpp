// The in-game bar drawn by the real program on the gl renderer (SDL's
// offscreen driver): a bar button in its normal colour, greyed while the
// build menu is open and back after, and the first item button wearing its
// building type's thumbnail. Screenshots stay beside the test's build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "construction/BuildableObject.h"
#include "engine/entity/ActionFactory.h"
#include "game/world/TerrainManager.h"
#include "game/world/TerrainSurface.h"
#include "gui/core/GUIWorld.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/BuildMenuScreen.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Rgb {
  int r = 0, g = 0, b = 0;
};
Rgb Unpack(uint32_t p) { return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class InGameBarPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
  }
  // The window pixel at the middle of a widget.
  bool Middle(const std::string& name, int* x, int* y) {
    GUIEntity* e = program.Gui() ? program.Gui()->FindEntity(name) : nullptr;
    GUIWorld* world = program.Gui() ? program.Gui()->GetWorld() : nullptr;
    float rect[4];
    if (!world || !program.WidgetRect(e, rect)) return false;
    const JMatrix& w = *world->GetTranslationMatrixPtr();
    *x = int(((rect[0] + rect[2]) / 2 - w.m[3][0]) / world->GetWidth() * kWidth);
    *y = int((w.m[3][1] - (rect[1] + rect[3]) / 2) / world->GetHeight() * kHeight);
    return true;
  }
  Rgb PixelOf(const std::string& shot, const std::string& widget) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + shot + ".bmp";
    EXPECT_TRUE(program.SaveScreenshot(path)) << path;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels)) << path;
    int x = 0, y = 0;
    EXPECT_TRUE(Middle(widget, &x, &y)) << widget;
    if (pixels.size() != size_t(kWidth) * kHeight || x < 0 || y < 0 || x >= kWidth || y >= kHeight) return {};
    return Unpack(pixels[size_t(y) * kWidth + size_t(x)]);
  }

  ProgramRig program;
};

// The button pictures are solid colours: navy normally, grey disabled.
TEST_F(InGameBarPixelProbe, TheBarGreysWhileTheBuildMenuIsOpen) {
  const Rgb normal{0x1C, 0x2E, 0x50};
  const Rgb disabled{0x80, 0x80, 0x80};
  const Rgb before = PixelOf("ingame-bar", "btnIGDestroy");
  EXPECT_TRUE(Near(before, normal, 12)) << before.r << " " << before.g << " " << before.b;
  ASSERT_TRUE(program.Click("btnIGBuildMenu", 90));
  const Rgb greyed = PixelOf("ingame-bar-menu-open", "btnIGDestroy");
  EXPECT_TRUE(Near(greyed, disabled, 12)) << greyed.r << " " << greyed.g << " " << greyed.b;

  // The first item button shows its type's thumbnail: the picture's middle.
  cAction_Factory* factory = program.GameTable()->actionFactory;
  cAction_Base* action = factory->GetAction("BuildMenu");
  auto* menu = dynamic_cast<BuildMenuScreen*>(action);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->items.empty());
  std::string thumbnail = menu->items[static_cast<size_t>(menu->ListOffset())]->GetThumbnail();
  thumbnail = thumbnail.substr(0, thumbnail.rfind('.')) + ".tga";
  std::replace(thumbnail.begin(), thumbnail.end(), '\\', '/');
  TerrainImage image;
  std::string why;
  ASSERT_TRUE(LoadTerrainImage(RunTreeDir() + "/data/" + thumbnail, &image, &why)) << thumbnail << ": " << why;
  const Rgb expected = Unpack(image.pixels[size_t(image.height / 2) * image.width + image.width / 2]);
  const Rgb item = PixelOf("ingame-bar-menu-open", "btnBMObject0");
  EXPECT_TRUE(Near(item, expected, 16)) << thumbnail << ": " << item.r << " " << item.g << " " << item.b;

  // The menu closed (the land view holds the B key back): the bar comes back.
  EXPECT_EQ(menu->Execute(nullptr, 1, "ToggleMenu"), 0);
  factory->ReleaseAction(action);
  ASSERT_TRUE(program.RunFrames(90));
  const Rgb after = PixelOf("ingame-bar-menu-closed", "btnIGDestroy");
  EXPECT_TRUE(Near(after, normal, 12)) << after.r << " " << after.g << " " << after.b;
}

}  // namespace
}  // namespace frontend
