// The contract screen and the awards dialog drawn by the real program on
// the gl renderer (SDL's offscreen driver) in a new game: the highlighted
// row in the highlight colour beside a row in the row colour, and the
// second won award's picture in that award's colour. The frames are kept
// as screenshots beside the test's build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/world/TerrainManager.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIWorld.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionIGAwards.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportTables.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace frontend {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Colour {
  float r = 0, g = 0, b = 0;
};

Colour FromArgb(uint32_t p) { return {float((p >> 16) & 255), float((p >> 8) & 255), float(p & 255)}; }

float Distance(Colour a, Colour b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

class ContractPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_TRUE(program.StartNewGame("btnAfrica")) << program.Failure();
  }
  GUIEntity* Widget(const std::string& name) { return program.Gui() ? program.Gui()->FindEntity(name) : nullptr; }
  void Send(const std::string& name, uint32_t message) {
    GUIEntity* widget = Widget(name);
    ASSERT_NE(widget, nullptr) << name;
    widget->OnMessage(reinterpret_cast<uintptr_t>(widget), message, 0);
  }
  // The window pixels of a widget, read from the last screenshot: the mean
  // colour around the point at those fractions of its width and height.
  Colour At(const std::string& name, float across, float down) {
    float rect[4];
    GUIEntity* world = program.Gui() ? program.Gui()->GetWorld() : nullptr;
    EXPECT_TRUE(world && program.WidgetRect(Widget(name), rect)) << name;
    if (!world) return {};
    const JMatrix& w = *world->GetTranslationMatrixPtr();
    const float x = rect[0] + (rect[2] - rect[0]) * across - w.m[3][0];
    const float y = w.m[3][1] - (rect[1] - (rect[1] - rect[3]) * down);
    const int px = int(x / world->GetWidth() * kWidth), py = int(y / world->GetHeight() * kHeight);
    Colour c;
    int n = 0;
    for (int j = std::max(0, py - 2); j <= std::min(kHeight - 1, py + 2); ++j)
      for (int i = std::max(0, px - 2); i <= std::min(kWidth - 1, px + 2); ++i, ++n) {
        const Colour p = FromArgb(pixels[size_t(j) * kWidth + size_t(i)]);
        c.r += p.r, c.g += p.g, c.b += p.b;
      }
    return n ? Colour{c.r / float(n), c.g / float(n), c.b / float(n)} : c;
  }
  // Pixels of the last screenshot near white, in a box of (2 dx + 1) x
  // (2 dy + 1) pixels about the middle of a widget.
  // Bright pixels in the box of half sides dx and dy about the middle of a
  // widget, moved `right` pixels to the right.
  int BrightPixelsAbout(const std::string& name, int dx, int dy, int right = 0) {
    float rect[4];
    int px = 0, py = 0;
    EXPECT_TRUE(program.WidgetRect(Widget(name), rect)) << name;
    if (!program.PixelAt(name, (rect[2] - rect[0]) / 2, (rect[1] - rect[3]) / 2, &px, &py)) return -1;
    px += right;
    int bright = 0;
    for (int j = std::max(0, py - dy); j <= std::min(kHeight - 1, py + dy); ++j)
      for (int i = std::max(0, px - dx); i <= std::min(kWidth - 1, px + dx); ++i) {
        const Colour p = FromArgb(pixels[size_t(j) * kWidth + size_t(i)]);
        bright += std::min({p.r, p.g, p.b}) > 160.0f;
      }
    return bright;
  }
  void Screenshot(const std::string& name) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + name + ".bmp";
    ASSERT_TRUE(program.SaveScreenshot(path)) << path;
    ASSERT_TRUE(platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels)) << path;
  }

  ProgramRig program;
  std::vector<uint32_t> pixels;
};

TEST_F(ContractPixelProbe, TheHighlightedRowAndTheSecondAwardInTheirColours) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_ContractManager* m = table->contractManager;
  cSimulation_Clock* clock = GameClockOf(table);
  ASSERT_TRUE(m && clock);
  // Three offers that qualify: domestic airlines with a flight flying this
  // year, no building asked for.
  m->baseRequirementsMet = 1;
  for (auto& continent : m->airlines) {
    for (AirlineData* data : continent) {
      if (data->international || data->cargo || m->airlineLists[kList_Offered].size() >= 3) continue;
      const AirplaneData* plane = nullptr;
      for (auto& size : m->passengerPlanes)
        for (const AirplaneData* p : size)
          if (!plane && p->yearAvailable <= clock->year) plane = p;
      ASSERT_NE(plane, nullptr);
      auto* c = new cAirlineContract(data);
      c->SetName(data->name);
      c->openFlights.push_back(new cFlightContract(plane, c, m->nextFlightId++));
      c->timeStamp = clock->totalSeconds;
      c->end = clock->totalSeconds + kOfferSeconds;
      m->airlineLists[kList_Offered].push_back(c);
    }
  }
  ASSERT_EQ(m->airlineLists[kList_Offered].size(), 3u);
  Send("scnContractMenu", 30);
  ActionContractMenu* menu = ActionContractMenu::GetInstance();
  ASSERT_NE(menu, nullptr);
  menu->Execute(nullptr, 0, "SetHighlight 1");
  ASSERT_EQ(menu->highlight, 1);
  ASSERT_TRUE(program.RunFrames(3));
  Screenshot("contracts-highlight");
  // Beside the texts, at the rows' right-hand side.
  const Colour highlighted = At("stcCM1Background", 0.92f, 0.5f);
  const Colour plain = At("stcCM0Background", 0.92f, 0.5f);
  EXPECT_LT(Distance(highlighted, FromArgb(0xE0A020)), 24.0f)
      << highlighted.r << " " << highlighted.g << " " << highlighted.b;
  EXPECT_LT(Distance(plain, FromArgb(0x304870)), 24.0f) << plain.r << " " << plain.g << " " << plain.b;
  // The land panel stays open behind the screen: the right half of its BUY
  // caption lies under the screen's panel and shows nothing through it,
  // while the screen's own caption beside it shows.
  ASSERT_TRUE(Widget("scnPurchaseLand") && Widget("scnPurchaseLand")->IsVisible());
  EXPECT_EQ(BrightPixelsAbout("btnPLPurchase", 8, 8, 12), 0);
  EXPECT_GT(BrightPixelsAbout("btnCMViewProposal", 30, 8), 10);
  Send("scnContractMenu", 31);

  // Three awards won; the second one picked in the dialog. The pictures
  // share a medal's shape in each award's own colours: a point inside the
  // medal's inner ring is the second award's ring colour.
  auto& awards = table->airportManager->awards;
  ASSERT_GE(awards.size(), 3u);
  ASSERT_NE(awards[1]->imagePath.find("Gracious"), std::string::npos) << "the colours below are that picture's";
  for (size_t i = 0; i < 3; ++i) awards[i]->won = 1;
  Send("scnAwards", 30);
  ActionIGAwards* dialog = ActionIGAwards::GetInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Execute(nullptr, 0, "SetAward " + awards[1]->name), 0);
  ASSERT_TRUE(program.RunFrames(3));
  Screenshot("awards-second");
  const Colour ring = At("stcAwardDisplay", 24.5f / 64.0f, 31.5f / 64.0f);
  EXPECT_LT(Distance(ring, FromArgb(0x8E44AD)), 40.0f) << ring.r << " " << ring.g << " " << ring.b;
  EXPECT_GT(Distance(ring, FromArgb(0x2E86C1)), 60.0f) << "the first award's colour";
}

}  // namespace
}  // namespace frontend
