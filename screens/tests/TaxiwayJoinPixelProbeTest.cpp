// Taxiway laid in neighbouring strips, drawn by the real program on the gl
// renderer: two rows laid one after the other, side by side, and a long
// taxiway across the view. Where the strips and cells meet the frame shows
// the pavement's own colour, never the ground's nor a line of another
// colour. The frame is kept as "taxiway-join.bmp" beside the test's build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "construction/GamePlot.h"
#include "construction/TaxiwayManager.h"
#include "engine/math/JVector.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

using Colour = platform::testing::ShotColour;

TEST(TaxiwayJoinPixelProbe, NeighbouringTaxiwayStripsMeetWithoutGroundOrSeams) {
  std::filesystem::create_directories(SCREENSHOT_DIR);
  ProgramRig program;
  ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table->gamePlot;
  ASSERT_NE(table->taxiwayManager, nullptr);
  if (program.Shown("scnHelp")) {
    ASSERT_TRUE(program.Click("btnHelpClose"));
  }
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 700 120\n"));

  const int32_t x0 = 40, y0 = 40;
  // Two rows of twelve cells along x, laid one after the other, and beside
  // them a taxiway one cell wide and twelve long along y.
  ASSERT_TRUE(table->taxiwayManager->AddTaxiway(x0, y0, 12, 1));
  ASSERT_TRUE(table->taxiwayManager->AddTaxiway(x0, y0 + 1, 12, 1));
  ASSERT_TRUE(table->taxiwayManager->AddTaxiway(x0 + 16, y0 - 4, 1, 12));

  cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  float middle[3];
  ASSERT_TRUE(PlotGroundPoint(plot, x0 + 9.0f, y0 + 2.0f, middle));
  camera->SetZoom(camera->GetZoomMin());
  camera->SetTarget(JVector(middle[0], middle[1], middle[2]));
  camera->UpdateView();
  ASSERT_TRUE(SettleCamera(program));
  const ProbeShot shot = TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/taxiway-join.bmp");

  // Points along lines through the pavement, a tenth of a cell apart: along
  // each row's middle and along the line where the rows meet, and along the
  // long taxiway's middle. Each shows the pavement's colour: the mean of all
  // of them, give or take the light's fall-off across the view.
  struct Line {
    const char* what;
    float x, y, dx, dy;
  };
  constexpr int kSteps = 119;
  const Line lines[] = {
      {"the first row's middle", x0 + 0.05f, y0 + 0.5f, 0.1f, 0.0f},
      {"where the rows meet", x0 + 0.05f, y0 + 1.0f, 0.1f, 0.0f},
      {"the second row's middle", x0 + 0.05f, y0 + 1.5f, 0.1f, 0.0f},
      {"the long taxiway's middle", x0 + 16.5f, y0 - 3.95f, 0.0f, 0.1f},
  };
  struct Sample {
    const Line* line;
    float cx, cy;
    Colour colour;
  };
  std::vector<Sample> samples;
  Colour mean{0, 0, 0};
  for (const Line& line : lines) {
    int shown = 0;
    for (int i = 0; i < kSteps; ++i) {
      const float cx = line.x + line.dx * i, cy = line.y + line.dy * i;
      float p[3];
      int sx = 0, sy = 0;
      ASSERT_TRUE(PlotGroundPoint(plot, cx, cy, p));
      if (!program.WorldPoint(p[0], p[1], p[2], &sx, &sy) || sx < 4 || sy < 4 || sx >= kProbeWidth - 4 || sy >= 520)
        continue;
      const Colour c = shot.Mean(sx, sy, 0);
      samples.push_back({&line, cx, cy, c});
      mean.r += c.r, mean.g += c.g, mean.b += c.b;
      ++shown;
    }
    EXPECT_GE(shown, kSteps / 2) << line.what << " is out of view";
  }
  ASSERT_FALSE(samples.empty());
  const float n = static_cast<float>(samples.size());
  mean.r /= n, mean.g /= n, mean.b /= n;
  int off = 0;
  for (const Sample& s : samples) {
    if (ColourChange(s.colour, mean) <= 40.0f) continue;
    if (++off <= 12)
      ADD_FAILURE() << s.line->what << " at cell " << s.cx << " " << s.cy << " shows " << s.colour.r << " "
                    << s.colour.g << " " << s.colour.b << ", the pavement " << mean.r << " " << mean.g << " "
                    << mean.b;
  }
  EXPECT_EQ(off, 0) << "of " << samples.size() << " points on the pavement";
}

}  // namespace
}  // namespace frontend
