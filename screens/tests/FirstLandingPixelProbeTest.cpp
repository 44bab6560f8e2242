// The first landing of a new game built by the pointer alone: the real
// program, in this process on the gl device, plays "first-landing.input" on
// a copy of the run tree (hard links, the settings file left out, so what it
// writes stays in the copy) until F5 has written "ScreenShot1.bmp" of the
// game view, paused with the first airplane down and taxiing in, which it
// does only when its landing has slowed the game. The picture shows
// the pavement the script laid where its cells lie, and the airplane where
// the simulation says it stands: there the picture differs from a frame
// drawn with the airplane hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "construction/GamePlot.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/tests/ScratchDir.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/PictureColours.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/Airplane.h"
#include "simulation/AmbientManager.h"

namespace frontend {
namespace {

using Colour = platform::testing::ShotColour;

// The script's frames: half a second each, as the program plays it with
// "--fixed-step 500", so that each of its events falls on a frame of its
// own and its 54 game days at the fastest speed take some 2,600 frames.
constexpr int64_t kFrameMicroseconds = 500000;
constexpr int kMaxFrames = 5000;

// Pavement the script lays, as its click comments name it: a strip of cells
// from (x0, y0) to (x1, y1), ends included, and the picture it wears.
struct PavementCase {
  const char* what;
  int32_t x0, y0, x1, y1;
  const char* picture;
};
constexpr PavementCase kPavement[] = {
    {"the road past the buildings", 2, 7, 29, 7, "Textures/road.tga"},
    {"the first taxiway row", 3, 14, 29, 14, "Textures/taxiway.tga"},
    {"the last taxiway row", 8, 19, 29, 19, "Textures/taxiway.tga"},
    // Beside the runway's middle line, whose markings are white.
    {"the runway's west lane", 20, 20, 20, 59, "Models/Buildings/runway.tga"},
};

bool OnScreen(int x, int y) { return x >= 4 && y >= 4 && x < kProbeWidth - 4 && y < kProbeHeight - 4; }

// Whether the airplane is down on the runway, a taxiway or its gate.
bool OnTheGround(const cEntity_Airplane& airplane) {
  switch (airplane.phase) {
    case kPhase_Landing:
      return airplane.step >= 1;
    case kPhase_TaxiIn:
    case kPhase_AtGate:
    case kPhase_TaxiOut:
      return true;
    default:
      return false;
  }
}

// The window point of the middle of an entity's model box where it stands.
bool ModelWindowPoint(const ProgramRig& program, cEntity_Ambient* model, int* sx, int* sy) {
  float p[3];
  return ModelMiddle(model, p) && program.WorldPoint(p[0], p[1], p[2], sx, sy);
}

class FirstLandingPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy of the run tree whose files are links to the build's: the
    // program writes its screenshot, settings and saves as new files.
    std::error_code error;
    std::filesystem::copy(RunTreeDir(), tree.Root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links,
                          error);
    ASSERT_FALSE(error) << "cannot copy the run tree: " << error.message();
    std::filesystem::remove(tree.Root() / "data" / "KV9.cfg", error);
    platform::ClearPathCache();
  }

  // Plays the script until F5 has written its picture; false when the
  // program stops first or the frames run out.
  bool PlayUntilTheScreenshot(const std::string& shot) {
    std::vector<uint8_t> script;
    platform::FileReadError readError{};
    if (!platform::ReadFileBytes(tree.File("data/first-landing.input"), 4u << 20, &script, &readError)) {
      ADD_FAILURE() << "no first-landing.input in the run tree";
      return false;
    }
    if (!program.Start() || !program.Play(std::string(script.begin(), script.end()))) {
      ADD_FAILURE() << "the program did not start the script: " << program.Failure();
      return false;
    }
    for (int i = 0; i < kMaxFrames; ++i) {
      program.AdvanceClock(kFrameMicroseconds - ProgramRig::kStepMicroseconds);
      if (!program.Frame()) {
        ADD_FAILURE() << "the program stopped: " << program.ScriptFailure();
        return false;
      }
      if (std::filesystem::exists(shot)) return true;
    }
    ADD_FAILURE() << "no picture after " << kMaxFrames << " frames";
    return false;
  }

  ScratchDir tree;
  ProgramRig program{tree.Root().string()};
};

TEST_F(FirstLandingPixelProbe, TheFirstLandingsPictureShowsThePavementAndTheAirplane) {
  const std::string shotPath = tree.File("data/ScreenShot1.bmp");
  ASSERT_TRUE(PlayUntilTheScreenshot(shotPath));
  ProbeShot shot;
  ASSERT_TRUE(shot.Load(shotPath)) << "the picture is not an 800 x 600 BMP";

  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table->gamePlot;
  ASSERT_NE(plot, nullptr);
  for (const PavementCase& c : kPavement) {
    SCOPED_TRACE(c.what);
    const Colour paint = MeanOfImage(tree.File(std::string("data/") + c.picture));
    size_t seen = 0, shown = 0;
    std::string misses;
    const int32_t dx = c.x1 > c.x0 ? 1 : 0, dy = c.y1 > c.y0 ? 1 : 0;
    for (int32_t x = c.x0, y = c.y0; x <= c.x1 && y <= c.y1; x += dx, y += dy) {
      float wx = 0, wz = 0;
      int sx = 0, sy = 0;
      if (!plot->GetCellCentre(uint32_t(x), uint32_t(y), &wx, &wz) ||
          !program.WorldPoint(wx, plot->GetGroundHeight(), wz, &sx, &sy) || !OnScreen(sx, sy) ||
          sy > kProbeHeight - 120) {
        continue;  // out of view, or under the bar
      }
      ++seen;
      const Colour at = shot.Mean(sx, sy, 1);
      if (ShareDistance(at, paint) < 0.05f) {
        ++shown;
      } else {
        misses += "\n  cell " + std::to_string(x) + " " + std::to_string(y) + " at " + std::to_string(sx) + "," +
                  std::to_string(sy) + ": " + std::to_string(int(at.r)) + " " + std::to_string(int(at.g)) + " " +
                  std::to_string(int(at.b));
      }
      if (dx == 0 && dy == 0) break;
    }
    ASSERT_GE(seen, 4u) << "the strip is out of view";
    EXPECT_GE(shown * 4, seen * 3) << shown << " of " << seen << " cells show the colour of " << c.picture << " ("
                                   << paint.r << " " << paint.g << " " << paint.b << ")" << misses;
  }

  // The airplanes down on the airport, where they stand in the window.
  cEntity_AmbientManager* ambient = table->ambientManager;
  ASSERT_NE(ambient, nullptr);
  std::vector<std::pair<cEntity_Airplane*, std::pair<int, int>>> grounded;
  for (cEntity_Airplane* airplane : ambient->airplanes) {
    int sx = 0, sy = 0;
    if (airplane && OnTheGround(*airplane) && ModelWindowPoint(program, airplane, &sx, &sy) && OnScreen(sx, sy)) {
      grounded.push_back({airplane, {sx, sy}});
    }
  }
  ASSERT_FALSE(grounded.empty()) << "no airplane on the ground in view when F5 was pressed ("
                                 << ambient->airplanes.size() << " in the list)";
  // Came down and taxiing in: at the fastest speed an airplane skips both and
  // stands at its gate at once, so this holds only when the landing slowed
  // the game to normal speed.
  const bool cameDown = std::any_of(grounded.begin(), grounded.end(), [](const auto& seen) {
    return seen.first->phase == kPhase_Landing || seen.first->phase == kPhase_TaxiIn;
  });
  EXPECT_TRUE(cameDown) << "the airplane in view is in phase " << grounded.front().first->phase
                        << ", not down on the runway or taxiing in: the landing did not slow the game";
  for (auto& [airplane, point] : grounded) airplane->SetVisible(false);
  ASSERT_TRUE(program.SaveScreenshot(tree.File("hidden.bmp")));
  ProbeShot hidden;
  ASSERT_TRUE(hidden.Load(tree.File("hidden.bmp")));
  for (const auto& [airplane, point] : grounded) {
    const auto [sx, sy] = point;
    const Colour with = shot.Mean(sx, sy, 1), without = hidden.Mean(sx, sy, 1);
    EXPECT_GT(ColourChange(with, without), 40.0f)
        << "the airplane in phase " << airplane->phase << " at " << sx << "," << sy << " shows " << with.r << " "
        << with.g << " " << with.b << ", as without it: " << without.r << " " << without.g << " " << without.b;
  }
}

}  // namespace
}  // namespace frontend
