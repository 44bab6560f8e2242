// The load menu's preview drawn by the real program on the gl renderer: a
// save whose header fails shows the default picture's colour in
// "stcLMScreenshot"; the prepared tour save shows its own stored picture
// instead. The saves are listed from a scratch save folder; the screenshots
// stay beside the test's build for a look.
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
#include "gui/core/GUIEntity.h"
#include "platform/Paths.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The default picture's fill ("stcLMScreenshot.dds.txt"), as DXT1 keeps it.
constexpr uint32_t kDefaultFill = 0xFF304868;

int ChannelDiff(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return worst;
}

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

  // The most frequent colour of the 9 x 9 pixels around the middle of the
  // preview widget in a screenshot saved under `name`.
  uint32_t PreviewColour(const std::string& name) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + name + ".bmp";
    EXPECT_TRUE(program.SaveScreenshot(path)) << path;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels)) << path;
    float rect[4] = {};
    EXPECT_TRUE(program.WidgetRect(program.Gui()->FindEntity("stcLMScreenshot"), rect));
    const int cx = int(((rect[0] + rect[2]) / 2 + 10.0f) * kWidth / 20.0f);
    const int cy = int((7.5f - (rect[1] + rect[3]) / 2) * kHeight / 15.0f);
    if (pixels.size() != size_t(kWidth) * kHeight || cx < 4 || cy < 4 || cx >= kWidth - 4 || cy >= kHeight - 4)
      return 0;
    std::map<uint32_t, int> seen;
    for (int y = cy - 4; y <= cy + 4; ++y)
      for (int x = cx - 4; x <= cx + 4; ++x) ++seen[pixels[size_t(y) * kWidth + x]];
    return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  }

  ScratchDir saves;
  ProgramRig program;
};

TEST_F(SavePreviewPixelProbe, ABrokenSaveShowsTheDefaultPictureAndAGoodOneItsOwn) {
  // LOAD GAME lists "Broken" first and shows its preview: the default.
  ASSERT_TRUE(program.Click("btnPMLoad")) << program.Failure();
  ASSERT_TRUE(program.RunFrames(3));
  ASSERT_TRUE(program.Shown("stcLMScreenshot"));
  const uint32_t broken = PreviewColour("save-preview-broken");
  EXPECT_LE(ChannelDiff(broken, kDefaultFill), 12) << std::hex << broken;

  // The tour save's line chosen: its own picture replaces the default.
  cAction_Base* load = nullptr;
  if (cKV9_GlobalWrapper* table = program.GameTable()) load = table->actionFactory->GetAction("LoadMenu");
  ASSERT_NE(load, nullptr);
  load->Execute(nullptr, 0, "SetGameFile|tour-pda");
  program.GameTable()->actionFactory->ReleaseAction(load);
  ASSERT_TRUE(program.RunFrames(3));
  const uint32_t saved = PreviewColour("save-preview-tour");
  EXPECT_GT(ChannelDiff(saved, kDefaultFill), 12) << std::hex << saved;
}

}  // namespace
}  // namespace frontend
