// The in-game bar drawn by the real program on the gl renderer (SDL's
// offscreen driver): a bar button in its normal colour, greyed while the
// build menu is open and back after, and the first item button wearing its
// building type's thumbnail; the MESSAGES button blinking after a notice is
// posted, on the program's test clock; the weather icon wearing each
// weather's picture; the zoom buttons' captions wide enough to read.
// Screenshots stay beside the test's build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "construction/BuildableObject.h"
#include "engine/entity/ActionFactory.h"
#include "game/world/KV9WeatherManager.h"
#include "game/world/TerrainManager.h"
#include "game/world/TerrainSurface.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/BuildMenuScreen.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/ActionPDA.h"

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
  // The program's picture, saved beside the test's build under `shot`;
  // empty (with a failure) when it could not be saved or read back.
  std::vector<uint32_t> Screenshot(const std::string& shot) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + shot + ".bmp";
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(program.SaveScreenshot(path)) << path;
    EXPECT_TRUE(platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels)) << path;
    if (pixels.size() != size_t(kWidth) * kHeight) pixels.clear();
    return pixels;
  }
  // The most frequent colour of the widget's middle half in a screenshot
  // saved under `shot`: the button's face, not its caption's letters.
  Rgb FaceOf(const std::string& shot, const std::string& widget) {
    const std::vector<uint32_t> pixels = Screenshot(shot);
    int box[4];
    if (!program.WidgetPixelBox(widget, box) || pixels.size() != size_t(kWidth) * kHeight) {
      ADD_FAILURE() << widget << " is not on the screen";
      return {};
    }
    const int left = box[0], top = box[1], right = box[2], bottom = box[3];
    std::map<uint32_t, int> seen;
    for (int y = top + (bottom - top) / 4; y <= bottom - (bottom - top) / 4; ++y)
      for (int x = left + (right - left) / 4; x <= right - (right - left) / 4; ++x)
        ++seen[pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF];
    if (seen.empty()) return {};
    return Unpack(std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
  }

  ProgramRig program;
};

// The mean colour of the middle half of a run tree picture.
Rgb MiddleOfPicture(const std::string& picture) {
  TerrainImage image;
  std::string why;
  EXPECT_TRUE(LoadTerrainImage(RunTreeDir() + "/data/" + picture, &image, &why)) << picture << ": " << why;
  long r = 0, g = 0, b = 0, n = 0;
  for (uint32_t y = image.height / 4; y < image.height - image.height / 4; ++y)
    for (uint32_t x = image.width / 4; x < image.width - image.width / 4; ++x, ++n) {
      const Rgb p = Unpack(image.pixels[size_t(y) * image.width + x]);
      r += p.r, g += p.g, b += p.b;
    }
  return n ? Rgb{int(r / n), int(g / n), int(b / n)} : Rgb{};
}

// The contrast ratio of white captions on a face of that colour (the
// relative luminance of sRGB, as readability guides measure it).
double ContrastWithWhite(Rgb face) {
  const auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(face.r) + 0.7152 * linear(face.g) + 0.0722 * linear(face.b);
  return 1.05 / (luminance + 0.05);
}

// The button pictures are solid colours: navy normally, dark grey disabled,
// near-black blue in the default state. The white captions read on each
// (a contrast of at least 4.5 to 1).
TEST_F(InGameBarPixelProbe, TheBarGreysUnderTheBuildMenuAndMessagesBlinksAfterAPost) {
  const Rgb normal{0x1C, 0x2E, 0x50};
  const Rgb disabled{0x50, 0x54, 0x5C};
  const Rgb before = FaceOf("ingame-bar", "btnIGDestroy");
  EXPECT_TRUE(Near(before, normal, 12)) << before.r << " " << before.g << " " << before.b;
  EXPECT_GE(ContrastWithWhite(before), 4.5);
  ASSERT_TRUE(program.Click("btnIGBuildMenu", 90));
  const Rgb greyed = FaceOf("ingame-bar-menu-open", "btnIGDestroy");
  EXPECT_TRUE(Near(greyed, disabled, 12)) << greyed.r << " " << greyed.g << " " << greyed.b;
  EXPECT_GE(ContrastWithWhite(greyed), 4.5) << "captions grey on grey";

  // The first item button shows its type's thumbnail: the face's most
  // frequent colour is the picture's (its backdrop around the drawn model;
  // a single pixel of the scaled picture may fall on a thin part of it).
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
  std::map<uint32_t, int> count;
  for (uint32_t p : image.pixels) ++count[p & 0xFFFFFF];
  ASSERT_FALSE(count.empty()) << thumbnail;
  const Rgb expected =
      Unpack(std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
  const Rgb item = FaceOf("ingame-bar-menu-open", "btnBMObject0");
  EXPECT_TRUE(Near(item, expected, 16)) << thumbnail << ": " << item.r << " " << item.g << " " << item.b << " against " << expected.r << " "
                                        << expected.g << " " << expected.b;

  // The menu closed (the land view holds the B key back): the bar comes back.
  EXPECT_EQ(menu->Execute(nullptr, 1, "ToggleMenu"), 0);
  factory->ReleaseAction(action);
  ASSERT_TRUE(program.RunFrames(90));
  const Rgb after = FaceOf("ingame-bar-menu-closed", "btnIGDestroy");
  EXPECT_TRUE(Near(after, normal, 12)) << after.r << " " << after.g << " " << after.b;

  // A notice posted: MESSAGES blinks once a second between state 4's look
  // (the grey of "btn_disabled") and state 3's (the near-black blue of
  // "list"), and after ten seconds stops in state 3's. The waits are long
  // frames on the test clock.
  const Rgb resting{0x0C, 0x14, 0x20};
  const Rgb quiet = FaceOf("messages-before-post", "btnIGMessages");
  EXPECT_TRUE(Near(quiet, normal, 12)) << quiet.r << " " << quiet.g << " " << quiet.b;
  cAction_Base* pdaAction = factory->GetAction("PDA");
  auto* pda = dynamic_cast<ActionPDA*>(pdaAction);
  ASSERT_NE(pda, nullptr);
  pda->PostMessage(pda->AddMessage("Probe notice", "Posted by the pixel probe."));
  factory->ReleaseAction(pdaAction);
  program.AdvanceClock(1'100'000);  // with the screenshot's frames: 1.15 s after the post
  const Rgb blink = FaceOf("messages-1s-after-post", "btnIGMessages");
  EXPECT_TRUE(Near(blink, disabled, 12)) << blink.r << " " << blink.g << " " << blink.b;
  program.AdvanceClock(9'000'000);  // 10.2 s: the blinking ends
  ASSERT_TRUE(program.RunFrames(1));
  // Another second: a button still blinking would be in state 4's look again.
  program.AdvanceClock(1'000'000);
  const Rgb rest = FaceOf("messages-11s-after-post", "btnIGMessages");
  EXPECT_TRUE(Near(rest, resting, 12)) << rest.r << " " << rest.g << " " << rest.b;
}

// The weather icon right of the date wears the picture of the weather that
// is on, for each of the six: the mean colour of its middle half is the
// picture's, not the widget's default look.
TEST_F(InGameBarPixelProbe, TheWeatherIconShowsTheWeathersPicture) {
  struct Weather {
    const char* word;     // the console's word for it
    const char* picture;  // the picture its icon material names
  };
  const Weather kWeathers[] = {
      {"sunny", "sunny.tga"}, {"partlycloudy", "partlycloudy.tga"}, {"mostlycloudy", "mostlycloudy.tga"},
      {"rainy", "rain.tga"},  {"thunderstorm", "thunderstorm.tga"}, {"snowing", "snow.tga"},
  };
  auto* weather = dynamic_cast<cKV9_WeatherManager*>(program.GameTable()->weatherManager);
  ASSERT_NE(weather, nullptr);
  for (const Weather& w : kWeathers) {
    weather->SetWeatherByName(w.word);
    const std::vector<uint32_t> pixels = Screenshot(std::string("weather-icon-") + w.word);
    ASSERT_FALSE(pixels.empty()) << w.word;
    int box[4];
    ASSERT_TRUE(program.WidgetPixelBox("stcIGWeatherNow", box));
    const int w4 = (box[2] - box[0]) / 4, h4 = (box[3] - box[1]) / 4;
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = box[1] + h4; y <= box[3] - h4; ++y)
      for (int x = box[0] + w4; x <= box[2] - w4; ++x, ++n) {
        const Rgb p = Unpack(pixels[size_t(y) * kWidth + size_t(x)]);
        r += p.r, g += p.g, b += p.b;
      }
    ASSERT_GT(n, 0) << w.word;
    const Rgb shown{int(r / n), int(g / n), int(b / n)};
    const Rgb expected = MiddleOfPicture(std::string("Interface/InGame/WeatherIcons/") + w.picture);
    EXPECT_TRUE(Near(shown, expected, 24)) << w.word << ": " << shown.r << " " << shown.g << " " << shown.b
                                           << " against " << w.picture << "'s " << expected.r << " " << expected.g
                                           << " " << expected.b;
  }
}

// The camera buttons' "+" and "-" read as such: each caption's light stroke
// is a run of several pixels across, and the "+" one as many down, so that
// neither shrinks to a dot or a dash beside its neighbour.
TEST_F(InGameBarPixelProbe, TheZoomButtonsCaptionsReadAsPlusAndMinus) {
  const std::vector<uint32_t> pixels = Screenshot("zoom-captions");
  ASSERT_FALSE(pixels.empty());
  auto light = [&](int x, int y) {
    const Rgb p = Unpack(pixels[size_t(y) * kWidth + size_t(x)]);
    return p.r > 180 && p.g > 180 && p.b > 180;
  };
  struct Caption {
    const char* widget;
    int across, down;  // the least run of light pixels each way
  };
  for (const Caption& c : {Caption{"btnIGCamZoomIn", 5, 5}, Caption{"btnIGCamZoomOut", 4, 1}}) {
    int box[4];
    ASSERT_TRUE(program.WidgetPixelBox(c.widget, box)) << c.widget;
    int across = 0, down = 0;
    for (int y = box[1]; y <= box[3]; ++y)
      for (int x = box[0], run = 0; x <= box[2]; ++x) across = std::max(across, run = light(x, y) ? run + 1 : 0);
    for (int x = box[0]; x <= box[2]; ++x)
      for (int y = box[1], run = 0; y <= box[3]; ++y) down = std::max(down, run = light(x, y) ? run + 1 : 0);
    EXPECT_GE(across, c.across) << c.widget << "'s caption is " << across << " pixels across";
    EXPECT_GE(down, c.down) << c.widget << "'s caption is " << down << " pixels down";
  }
}

}  // namespace
}  // namespace frontend
