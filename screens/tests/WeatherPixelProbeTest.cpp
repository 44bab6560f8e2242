// Falling rain and snow drawn by the real program on the gl renderer (SDL's
// offscreen driver): a new game on bought land, particles on as the run
// tree's settings have them, the weather set the way a player reaches it,
// through the console opened with the grave key and a typed line. The bar
// then names the weather, and the view over the plot shows falling streaks
// or flakes of the effect's own colour. The frames are kept as
// "weather-<case>-before.bmp", "weather-<case>.bmp" and
// "weather-<case>-later.bmp" beside the test's build.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "construction/GamePlot.h"
#include "engine/math/JVector.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9WeatherManager.h"
#include "gui/core/GUIStaticText.h"
#include "scene/ParticleFactoryManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/PictureColours.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

using Colour = platform::testing::ShotColour;

// The in-game bar's top edge: the view above it is the world's.
constexpr int kBarTop = 520;

struct Case {
  const char* name;
  const char* weather;  // the console's word for it
  const char* label;    // what the bar says
  const char* picture;  // the run tree's picture the particles wear
};

const Case kCases[] = {
    {"rain", "rainy", "Raining", "Particles/rain.tga"},
    {"snow", "snowing", "Snowing", "Particles/snow.tga"},
};

// A scripted line of keys typing `text` (lower-case letters, digits and
// blanks) 20 ms apart from `time`, then RETURN.
std::string TypeLine(int time, const std::string& text) {
  std::string script;
  auto press = [&](const std::string& key) {
    script += std::to_string(time) + " key down " + key + "\n";
    script += std::to_string(time + 20) + " key up " + key + "\n";
    time += 40;
  };
  for (char c : text) press(c == ' ' ? "SPACE" : std::string(1, char(std::toupper(static_cast<unsigned char>(c)))));
  press("RETURN");
  return script;
}

class WeatherPixelProbe : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kLowHalf));
    if (program.Shown("scnHelp")) ASSERT_TRUE(program.Click("btnHelpClose"));
    // The pointer in the window's middle, where it scrolls nothing.
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 300\n"));
    // The camera over the middle of the plot as a new game opens it: the
    // ground fills the lower part of the view, the sky the top.
    cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(SettleCamera(program));
    cEntity_GamePlot* plot = program.GameTable()->gamePlot;
    float middle[3];
    ASSERT_TRUE(PlotGroundPoint(plot, plot->GetWidth() / 2.0f, plot->GetWidth() / 2.0f, middle));
    camera->SetOrbitAngles(20.0f, 0.0f);
    camera->SetZoom(20.0f);
    camera->SetTarget(JVector(middle[0], middle[1], middle[2]));
    camera->UpdateView();
    ASSERT_TRUE(SettleCamera(program));
    // The weather the game drew may be wet already: dry it, and let what
    // was falling reach the ground, before the probe's own weather.
    auto* weather = dynamic_cast<cKV9_WeatherManager*>(program.GameTable()->weatherManager);
    ASSERT_NE(weather, nullptr);
    weather->SetWeatherByName("sunny");
    cEntity_ParticleFactoryManager* effects = program.GameTable()->particleFactoryManager;
    ASSERT_NE(effects, nullptr);
    for (int i = 0; effects->GetEffectCount() > 0; ++i) {
      ASSERT_LT(i, 1200) << "the effects of the game's first weather do not end";
      ASSERT_TRUE(program.RunFrames(1));
    }
  }

  std::string Label() {
    auto* text = program.Gui() ? dynamic_cast<GUIStaticText*>(program.Gui()->FindEntity("sttIGWeather")) : nullptr;
    return text ? text->GetText() : std::string("(no weather label)");
  }

  ProbeShot Screenshot(const std::string& name) {
    return TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/" + name + ".bmp");
  }

  ProgramRig program;
};

// The console's "SetWeather" puts the bar's label on the weather and, within
// two seconds of game time, falling particles of the effect's colour over
// the view: a few hundred pixels brighter and nearer the effect's hue than
// before that move on between two frames a sixth of a second apart. The snow
// that lies on the land comes over a game hour: nothing in the view turns
// white and stays so at once.
TEST_P(WeatherPixelProbe, TheWeatherOnTheBarFallsInTheView) {
  const Case& c = GetParam();
  const ProbeShot before = Screenshot(std::string("weather-") + c.name + "-before");

  // The grave key opens the console; the typed line sets the weather.
  ASSERT_TRUE(program.PlayToEnd("0 key down GRAVE\n20 key up GRAVE\n" +
                                TypeLine(100, std::string("setweather ") + c.weather)));
  EXPECT_FALSE(program.Shown("scnConsole")) << "the console stays open after its line";
  EXPECT_EQ(Label(), c.label);
  ASSERT_TRUE(program.RunFrames(120));
  const ProbeShot after = Screenshot(std::string("weather-") + c.name);
  ASSERT_TRUE(program.RunFrames(10));
  const ProbeShot later = Screenshot(std::string("weather-") + c.name + "-later");

  const Colour hue = MeanOfImage(RunTreeDir() + "/data/" + c.picture);
  int falling = 0, whitened = 0;
  for (int y = 0; y < kBarTop; ++y)
    for (int x = 0; x < kProbeWidth; ++x) {
      const Colour was = before.Mean(x, y, 0), now = after.Mean(x, y, 0), next = later.Mean(x, y, 0);
      const bool moved = ColourChange(now, next) > 40.0f;
      if (now.Sum() > was.Sum() + 40.0f && ShareDistance(now, hue) < ShareDistance(was, hue) && moved) ++falling;
      if (!moved && ColourChange(was, now) > 100.0f && now.Sum() > 600.0f) ++whitened;
    }
  EXPECT_GE(falling, 300) << c.label << ": " << falling << " pixels of the view turned brighter toward the colour of "
                          << c.picture << " (" << hue.r << " " << hue.g << " " << hue.b << ") and moved on";
  EXPECT_LT(whitened, 100) << c.label << ": " << whitened << " pixels of the view turned white and stayed";
}

INSTANTIATE_TEST_SUITE_P(Weathers, WeatherPixelProbe, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontend
