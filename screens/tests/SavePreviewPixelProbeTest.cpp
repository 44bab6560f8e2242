// The save previews drawn by the real program on the gl renderer, in the
// front end's load menu ("stcLMScreenshot") and in the in-game load dialog
// ("stcLScreenshot"): a save whose header fails shows the default picture's
// colour; the prepared tour save shows its own stored picture, whose mean
// colour the widget's area takes on screen, in a dark frame. The tour save
// loaded from the main menu opens with the helper's first topic. The saves are listed from a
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
#include "gui/core/GUITextBox.h"
#include "gui/core/GUIWorld.h"
#include "platform/Paths.h"
#include "platform/tests/PreviewPixels.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/SaveGameFiles.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/EventManager.h"

namespace frontend {
namespace {

using platform::testing::ChannelDiff;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The default picture's fill ("stcLMScreenshot.dds.txt"), as DXT1 keeps it.
constexpr uint32_t kDefaultFill = 0x304868;
// The preview frame's fill ("list.dds.txt").
constexpr uint32_t kFrameFill = 0x0C1420;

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

  // Whether the picture of a widget, in a screenshot saved under `shot`,
  // lies in a frame of `fill`: on each of its four sides, at a quarter, half
  // and three quarters of its length, walking out from a little inside its
  // edge to a little beyond, a run of at least three pixels of that colour
  // lies between the picture and what is around. `misses` tells where not.
  bool Framed(const std::string& shot, const std::string& widget, uint32_t fill, std::string* misses) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + shot + ".bmp";
    EXPECT_TRUE(program.SaveScreenshot(path)) << path;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels)) << path;
    int box[4];
    if (!program.WidgetPixelBox(widget, box) || pixels.size() != size_t(kWidth) * kHeight) {
      *misses = widget + " is not on the screen";
      return false;
    }
    auto at = [&](int x, int y) {
      return x < 0 || y < 0 || x >= kWidth || y >= kHeight ? 0u : pixels[size_t(y) * kWidth + x];
    };
    struct Side {
      const char* name;
      int dx, dy;  // outward
    } sides[] = {{"left", -1, 0}, {"right", 1, 0}, {"top", 0, -1}, {"bottom", 0, 1}};
    for (const Side& side : sides)
      for (const float along : {0.25f, 0.5f, 0.75f}) {
        const int edgeX = side.dx < 0 ? box[0] : side.dx > 0 ? box[2] : box[0] + int(along * (box[2] - box[0]));
        const int edgeY = side.dy < 0 ? box[1] : side.dy > 0 ? box[3] : box[1] + int(along * (box[3] - box[1]));
        int run = 0, longest = 0;
        for (int step = -8; step <= 16; ++step) {
          run = ChannelDiff(at(edgeX + side.dx * step, edgeY + side.dy * step), fill) <= 12 ? run + 1 : 0;
          longest = std::max(longest, run);
        }
        if (longest < 3) *misses += std::string(" ") + side.name + " at " + std::to_string(along);
      }
    return misses->empty();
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
  // The whole picture, its bottom strip (the bar, the panel's own colour)
  // too, sits in a dark frame.
  std::string misses;
  EXPECT_TRUE(Framed("save-preview-tour-frame", "stcLMScreenshot", kFrameFill, &misses)) << "unframed:" << misses;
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

// A save loaded from the main menu of a program just started leaves the
// overview the camera is made in for the game view, and the helper opens
// the help file's first topic, which speaks of that view and its bar, not
// the build menu's topic: the build menu is not open.
TEST_F(SavePreviewPixelProbe, ALoadFromTheMainMenuOpensTheFirstHelpTopicNotTheBuildMenus) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cAction_Base* load = table->actionFactory->GetAction("LoadMenu");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->Execute(nullptr, 0, "SetGameFile|tour-pda"), 0);
  EXPECT_EQ(load->Execute(nullptr, 0, "LoadScenario"), 0);
  table->actionFactory->ReleaseAction(load);
  ASSERT_TRUE(program.RunFrames(3));
  ASSERT_TRUE(program.Shown("scnInGame"));
  cObjectDef* topics = table->eventManager->GetHelpFile().FindObject("DefinedHelpMessages");
  ASSERT_NE(topics, nullptr);
  cObjectDef* first = topics->FindChild("HelpMess0");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetString("text1"), nullptr);
  auto* menu = dynamic_cast<ActionBuildMenu*>(table->actionFactory->GetAction("BuildMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->open, 0);
  table->actionFactory->ReleaseAction(menu);
  EXPECT_TRUE(program.Shown("scnHelp"));
  auto* note = dynamic_cast<GUITextBox*>(program.Gui()->FindEntity("mlHelpText"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetText(), first->GetString("text1"));
}

}  // namespace
}  // namespace frontend
