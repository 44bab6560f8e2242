// The mini-map where the real program shows it, in its 800 x 600 window:
// opened with the M key over a new game, it lies wholly inside the window
// and leaves the bar's message button ("@") free to click.
#include <gtest/gtest.h>

#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

TEST(MiniMapLayout, TheOpenMapFitsTheWindowAndLeavesTheMessageButtonFree) {
  ProgramRig program;
  ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kPlaythroughCorner));
  if (program.Shown("scnHelp")) ASSERT_TRUE(program.Click("btnHelpClose"));
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 300\n20 key down M\n40 key up M\n"));
  ASSERT_TRUE(program.Shown("scnMap"));

  // Window pixels, left, top, right, bottom; a box is cut at the window's
  // edges, so the frame's border shows whole only a few pixels inside them.
  constexpr int kMargin = 3;
  int map[4], messages[4];
  ASSERT_TRUE(program.WidgetPixelBox("stcMAPFrame", map));
  ASSERT_TRUE(program.WidgetPixelBox("btnBMMessages", messages));
  EXPECT_GE(map[0], kMargin);
  EXPECT_GE(map[1], kMargin);
  EXPECT_LE(map[2], kProbeWidth - 1 - kMargin) << "the map runs off the window's right edge";
  EXPECT_LE(map[3], kProbeHeight - 1 - kMargin);
  const bool overlap = map[0] <= messages[2] && messages[0] <= map[2] && map[1] <= messages[3] && messages[1] <= map[3];
  EXPECT_FALSE(overlap) << "the map (" << map[0] << "," << map[1] << " - " << map[2] << "," << map[3]
                        << ") covers the @ button (" << messages[0] << "," << messages[1] << " - " << messages[2]
                        << "," << messages[3] << ")";
}

}  // namespace
}  // namespace frontend
