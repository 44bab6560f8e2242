// The save previews drawn by the real program on the gl renderer, in the
// front end's load menu ("stcLMScreenshot") and in the in-game load dialog
// ("stcLScreenshot"): a save whose header fails shows the default picture's
// colour; the prepared tour save shows its own stored picture, whose mean
// colour the widget's area takes on screen. The saves are listed from a
// scratch save folder; the screenshots stay beside the test's build for a
// look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/entity/ActionBase.h"
#include "engine/entity/ActionFactory.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIWorld.h"
#include "platform/Paths.h"
#include "platform/tests/PreviewPixels.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/SaveGameFiles.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

using platform::testing::ChannelDiff;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The default picture's fill ("stcLMScreenshot.dds.txt"), as DXT1 keeps it.
constexpr uint32_t kDefaultFill = 0x304868;

class SavePreviewPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    std::filesystem::create_directories(saves.Root() / "Normal");
    std::ofstream(saves.Root() / "Normal" / "Broken.kv9", std::ios::binary) << "not a save at all";
    std::filesystem::copy_file(RunTreeDir() + "/data/Save/Normal/tour-pda.kv9", saves.Root() / "Normal" / "tour-pda.kv9");
    platform::ClearPathCache();
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_NE(program.GameTable(), nullptr);
    program.GameTable()->gameManager->SetSaveDirectory(saves.Root().string() + "/");
  }

  // The window pixels of a widget's area in a screenshot saved under `shot`,
  // `inset` pixels in from each edge; empty when it is not on the screen.
  std::vector<uint32_t> WidgetPixels(const std::string& shot, const std::string& widget, int inset) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + shot + ".bmp";
    EXPECT_TRUE(program.SaveScreenshot(path)) << path;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels)) << path;
    int box[4];
    if (!program.WidgetPixelBox(widget, box) || pixels.size() != size_t(kWidth) * kHeight) {
      ADD_FAILURE() << widget << " is not on the screen";
      return {};
    }
    std::vector<uint32_t> area;
    for (int y = box[1] + inset; y <= box[3] - inset; ++y)
      for (int x = box[0] + inset; x <= box[2] - inset; ++x) area.push_back(pixels[size_t(y) * kWidth + x]);
    return area;
  }

  // The most frequent colour of the pixels.
  static uint32_t Mode(const std::vector<uint32_t>& pixels) {
    std::map<uint32_t, int> seen;
    for (uint32_t p : pixels) ++seen[p & 0xFFFFFF];
    if (seen.empty()) return 0;
    return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  }

  // The tour save's stored preview, decoded.
  std::vector<uint32_t> TourPreview() {
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    std::vector<uint8_t> bytes;
    bool headerOk = false;
    const std::string path = (saves.Root() / "Normal" / "tour-pda.kv9").string();
    EXPECT_EQ(savefiles::ReadPreviewAt(scenario, path, "", &bytes, &headerOk), savefiles::PreviewKind::kSaved);
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform::testing::DecodeDxt1Dds(bytes.data(), bytes.size(), &width, &height, &pixels));
    return pixels;
  }

  // With the screen showing `widget` for the broken save (listed first):
  // the default picture there; then the tour save chosen through the
  // screen's action: its own picture's mean colour there.
  void ProbeBrokenThenTour(const std::string& widget, const char* action, const std::string& shots) {
    ASSERT_TRUE(program.Shown(widget)) << widget;
    const uint32_t broken = Mode(WidgetPixels(shots + "-broken", widget, 2));
    EXPECT_LE(ChannelDiff(broken, kDefaultFill), 12) << std::hex << broken;

    // A picture of the game, far from the default card: the probe below
    // tells the two apart.
    const std::vector<uint32_t> stored = TourPreview();
    const uint32_t storedMean = platform::testing::MeanColour(stored);
    EXPECT_GE(platform::testing::DistinctColours(stored), 64u);
    EXPECT_GT(ChannelDiff(storedMean, 0), 24) << std::hex << storedMean;
    EXPECT_GT(ChannelDiff(storedMean, kDefaultFill), 24) << std::hex << storedMean;

    cAction_Base* screen = program.GameTable()->actionFactory->GetAction(action);
    ASSERT_NE(screen, nullptr) << action;
    screen->Execute(nullptr, 0, "SetGameFile|tour-pda");
    program.GameTable()->actionFactory->ReleaseAction(screen);
    ASSERT_TRUE(program.RunFrames(3));
    const uint32_t shown = platform::testing::MeanColour(WidgetPixels(shots + "-tour", widget, 2));
    EXPECT_LE(ChannelDiff(shown, storedMean), 12) << std::hex << "shown " << shown << ", stored " << storedMean;
  }

  ScratchDir saves;
  ProgramRig program;
};

TEST_F(SavePreviewPixelProbe, ABrokenSaveShowsTheDefaultPictureAndAGoodOneItsOwn) {
  ASSERT_TRUE(program.Click("btnPMLoad")) << program.Failure();
  ASSERT_TRUE(program.RunFrames(3));
  ProbeBrokenThenTour("stcLMScreenshot", "LoadMenu", "save-preview");
}

TEST_F(SavePreviewPixelProbe, TheInGameLoadDialogShowsTheSamePictures) {
  ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
  // Shown as the game menu's LOAD shows it; the new game is still in the
  // land view, where the bar is not up.
  GUIEntity* dialog = program.Gui()->FindEntity("scnIGLoad");
  ASSERT_NE(dialog, nullptr);
  dialog->OnMessage(0, screens::kMsgShow, 0);
  ASSERT_TRUE(program.RunFrames(3));
  ProbeBrokenThenTour("stcLScreenshot", "IGLoadMenu", "ingame-save-preview");
}

}  // namespace
}  // namespace frontend
