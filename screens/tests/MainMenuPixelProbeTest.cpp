// The main menu drawn by the real program on the gl renderer (SDL's
// offscreen driver): the rating screen clicked through, the loading run,
// frames saved as screenshots (kept beside the test's build for a look), and
// pixels read back where "main.gui" places the menu's widgets; the start-up
// picture read back while the loading runs; the location choice's flight
// ratings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/StringUtil.h"
#include "platform/DebugOutput.h"
#include "platform/tests/ScreenshotBmp.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/BaseCamera.h"
#include "engine/services/Core3D.h"
#include "engine/services/Panelis.h"
#include "game/GameCursor.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIMLTextBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "screens/ActionOptionsMenu.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The numbers after `keyword` in the first statement of that keyword inside
// the block that opens with `opening` in a description file.
std::vector<float> BlockNumbers(const std::string& text, const std::string& opening, const std::string& keyword) {
  const size_t block = text.find(opening);
  if (block == std::string::npos) return {};
  const size_t end = text.find('}', block);
  const size_t at = text.find(keyword + " ", block);
  if (at == std::string::npos || at > end) return {};
  std::istringstream in(text.substr(at + keyword.size(), text.find(';', at) - at - keyword.size()));
  std::vector<float> numbers;
  for (float value = 0; in >> value;) numbers.push_back(value);
  return numbers;
}

// The solid colour an image recipe fills its picture with ("fill AARRGGBB").
uint32_t RecipeFill(const std::string& recipe) {
  const std::string text = ReadText(recipe);
  const size_t at = text.find("fill ");
  return at == std::string::npos ? 0 : uint32_t(std::stoul(text.substr(at + 5, 8), nullptr, 16));
}

int ChannelDiff(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return worst;
}

struct Pixel {
  int x = 0;
  int y = 0;
};

// A saved 24-bit screenshot read back as A8R8G8B8 words, top row first.
class Shot {
 public:
  bool Load(const std::string& path) { return platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels_); }
  // The most frequent colour of the 9 x 9 pixels around `p`: the caption's
  // glyph strokes over a button's middle do not decide it.
  uint32_t Around(Pixel p) const {
    std::map<uint32_t, int> seen;
    for (int y = p.y - 4; y <= p.y + 4; ++y)
      for (int x = p.x - 4; x <= p.x + 4; ++x) ++seen[pixels_[size_t(y) * kWidth + x]];
    return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  }
  // The columns of the light caption pixels (every channel above `above`,
  // 200 unless told: the caption's glyphs, not a button or the background)
  // between rows `top` and `bottom`, searched from `from` to `to`.
  std::vector<int> LightColumns(int top, int bottom, int from, int to, int above = 200) const {
    std::vector<int> columns;
    for (int x = std::max(from, 0); x < std::min(to, kWidth); ++x) {
      for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y) {
        const uint32_t p = pixels_[size_t(y) * kWidth + x];
        if (int((p >> 16) & 255) > above && int((p >> 8) & 255) > above && int(p & 255) > above) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  }
  // A light pixel: every channel above `above` (the ink of the interface's
  // fonts, not their dark outline nor a panel).
  bool Light(int x, int y, int above = 200) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    const uint32_t p = pixels_[size_t(y) * kWidth + x];
    return int((p >> 16) & 255) > above && int((p >> 8) & 255) > above && int(p & 255) > above;
  }
  // How many pixels within `radius` of `p` have the pointer's colour
  // `colour` (each channel within 24).
  int CountNear(Pixel p, int radius, uint32_t colour) const {
    int count = 0;
    for (int y = std::max(p.y - radius, 0); y < std::min(p.y + radius, kHeight); ++y)
      for (int x = std::max(p.x - radius, 0); x < std::min(p.x + radius, kWidth); ++x)
        if (ChannelDiff(pixels_[size_t(y) * kWidth + x], colour) <= 24) ++count;
    return count;
  }
  // The columns and rows those pixels span (0 when there are none).
  Pixel SpanNear(Pixel p, int radius, uint32_t colour) const {
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = std::max(p.y - radius, 0); y < std::min(p.y + radius, kHeight); ++y)
      for (int x = std::max(p.x - radius, 0); x < std::min(p.x + radius, kWidth); ++x)
        if (ChannelDiff(pixels_[size_t(y) * kWidth + x], colour) <= 24) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? Pixel{} : Pixel{right - left + 1, bottom - top + 1};
  }
  uint32_t At(Pixel p) const { return pixels_[size_t(p.y) * kWidth + p.x]; }
  // The point of the pointer's shape near `p`, found against `without`
  // (the same picture with the pointer hidden): the middle column of the
  // topmost row within `radius` where the two differ; {-1, -1} when they
  // do not.
  Pixel TipNear(const Shot& without, Pixel p, int radius) const {
    for (int y = std::max(p.y - radius, 0); y < std::min(p.y + radius, kHeight); ++y) {
      int left = kWidth, right = -1;
      for (int x = std::max(p.x - radius, 0); x < std::min(p.x + radius, kWidth); ++x) {
        const size_t i = size_t(y) * kWidth + x;
        if (pixels_[i] != without.pixels_[i]) left = std::min(left, x), right = x;
      }
      if (right >= 0) return {(left + right) / 2, y};
    }
    return {-1, -1};
  }

 private:
  std::vector<uint32_t> pixels_;
};

// Where "main.gui" places a widget of the main menu's scene, in window
// pixels: its middle, the point left of it by its own width, and its edges.
struct Placed {
  Pixel centre;
  Pixel beside;
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

Placed PlacedBy(const std::string& kind, const std::string& name) {
  const std::string gui = ReadText(std::string(GAME_SOURCE_DIR) + "/data/main.gui");
  const std::vector<float> width = BlockNumbers(gui, "scene scnMainMenu {", "property width");
  const std::vector<float> height = BlockNumbers(gui, "scene scnMainMenu {", "property height");
  const std::vector<float> position = BlockNumbers(gui, kind + " " + name + " {", "position");
  const std::vector<float> scale = BlockNumbers(gui, kind + " " + name + " {", "scale");
  EXPECT_TRUE(width.size() == 1 && height.size() == 1 && position.size() >= 2 && scale.size() >= 2) << name;
  if (width.size() != 1 || height.size() != 1 || position.size() < 2 || scale.size() < 2) return {};
  const float perX = kWidth / width[0];
  const float perY = kHeight / height[0];
  const int y = int((-position[1] + scale[1] / 2) * perY);
  return {{int((position[0] + scale[0] / 2) * perX), y},
          {int((position[0] - scale[0] / 2) * perX), y},
          int(position[0] * perX),
          int((position[0] + scale[0]) * perX),
          int(-position[1] * perY),
          int((-position[1] + scale[1]) * perY)};
}

class MainMenuPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  }

  Shot Screenshot(const std::string& name) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + name + ".bmp";
    EXPECT_TRUE(program.SaveScreenshot(path)) << path;
    Shot shot;
    EXPECT_TRUE(shot.Load(path)) << path;
    return shot;
  }

  // The cursors' skin colour, from its picture description (0 when it
  // names none).
  static uint32_t PointerColour() {
    const std::string skin = ReadText(std::string(GAME_SOURCE_DIR) + "/data/Interface/Cursors/cursor.tga.txt");
    const size_t at = skin.find("fill ");
    return at == std::string::npos ? 0u : uint32_t(std::stoul(skin.substr(at + 5, 8), nullptr, 16));
  }
  // The pointer moved to a window pixel the way the input scripts move it.
  void PointAt(Pixel p) {
    ASSERT_TRUE(program.Play("0 move -4000 -4000\n0 move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"));
    ASSERT_TRUE(program.RunFrames(3));
  }

  ProgramRig program;
};

TEST_F(MainMenuPixelProbe, FirstButtonShowsItsColourThenItsMouseOverColourOverTheBackground) {
  const Placed button = PlacedBy("button", "btnMMButton1");
  // Across the button's middle, below its caption: the button's own face.
  const Pixel centre = {button.centre.x, button.bottom - (button.bottom - button.top) / 6};
  // Left of the button by its own width: the menu's background.
  const Pixel beside = button.beside;

  const std::string recipes = std::string(GAME_SOURCE_DIR) + "/data/Interface/MainMenu/";
  const uint32_t normal = RecipeFill(recipes + "btn_default.dds.txt");
  const uint32_t over = RecipeFill(recipes + "btn_over.dds.txt");
  ASSERT_GT(ChannelDiff(normal, over), 24) << "the two states must be told apart";

  PointAt({4, 4});
  const Shot idle = Screenshot("main-menu");
  EXPECT_LE(ChannelDiff(idle.Around(centre), normal), 8) << std::hex << idle.Around(centre);
  EXPECT_GT(ChannelDiff(idle.Around(beside), normal), 24) << std::hex << idle.Around(beside);
  EXPECT_GT(ChannelDiff(idle.Around(beside), over), 24) << std::hex << idle.Around(beside);

  PointAt(centre);
  // The pointer's own pick (the view's mode decides which) finds the button.
  EXPECT_EQ(program.Gui()->GetHoverEntity(), program.Gui()->FindEntity("btnMMButton1"));
  const Shot hovered = Screenshot("main-menu-mouse-over");
  EXPECT_LE(ChannelDiff(hovered.Around(centre), over), 8) << std::hex << hovered.Around(centre);
  EXPECT_EQ(hovered.Around(beside), idle.Around(beside)) << "the background changed under the pointer";
}

// Each caption of the top menu is drawn inside its button, centred across
// it: searched a button width either side, no glyph lies outside.
TEST_F(MainMenuPixelProbe, CaptionsAreDrawnCentredInsideTheirButtons) {
  PointAt({4, 4});
  const Shot shot = Screenshot("main-menu-captions");
  for (const char* name : {"btnMMButton1", "btnMMButton2", "btnMMButton3", "btnPMNew", "btnPMLoad", "btnPMCampaign"}) {
    SCOPED_TRACE(name);
    const Placed button = PlacedBy("button", name);
    const int width = button.right - button.left;
    const std::vector<int> glyphs = shot.LightColumns(button.top, button.bottom, button.left - width, button.right + width);
    ASSERT_FALSE(glyphs.empty()) << "no caption drawn";
    EXPECT_GE(glyphs.front(), button.left);
    EXPECT_LT(glyphs.back(), button.right);
    EXPECT_NEAR((glyphs.front() + glyphs.back()) / 2, button.centre.x, width / 10);
  }
}

// The game's own pointer (the wedge in the cursors' skin colour) is drawn
// where the pointer is, and follows it.
TEST_F(MainMenuPixelProbe, TheWedgeFollowsThePointer) {
  const std::string skin = ReadText(std::string(GAME_SOURCE_DIR) + "/data/Interface/Cursors/cursor.tga.txt");
  const size_t at = skin.find("fill ");
  ASSERT_NE(at, std::string::npos);
  const uint32_t wedge = uint32_t(std::stoul(skin.substr(at + 5, 8), nullptr, 16));
  const Pixel first{160, 140};
  const Pixel second{620, 470};
  PointAt(first);
  const Shot a = Screenshot("pointer-first");
  PointAt(second);
  const Shot b = Screenshot("pointer-second");
  // Each shot shows the wedge at its own pointer and not at the other one.
  EXPECT_GE(a.CountNear(first, 40, wedge), b.CountNear(first, 40, wedge) + 20);
  EXPECT_GE(b.CountNear(second, 40, wedge), a.CountNear(second, 40, wedge) + 20);
}

// Every state the pointer takes (the demolish tool, the land view and the
// camera's modes: a drag, a turn, a tilt, a zoom) is drawn facing the player
// as a shape of its own height and width in the cursors' skin colour, never
// seen edge-on as a line.
TEST_F(MainMenuPixelProbe, EveryPointerStateFacesThePlayer) {
  const uint32_t colour = PointerColour();
  ASSERT_NE(colour, 0u) << "no fill in the cursors' skin";
  auto* cursor = dynamic_cast<cEntity_GameCursor*>(program.GameTable()->gameManager->GetCursor());
  ASSERT_NE(cursor, nullptr);
  const Pixel where{300, 420};  // over the menu's plain background
  PointAt(where);
  for (const char* state : {"normal", "demolish", "land", "move", "rotate", "pitch", "zoom"}) {
    SCOPED_TRACE(state);
    cursor->SetCursorState(state, false);
    const Shot shot = Screenshot(std::string("pointer-state-") + state);
    const Pixel span = shot.SpanNear(where, 40, colour);
    EXPECT_GE(shot.CountNear(where, 40, colour), 30);
    EXPECT_GE(span.x, 8) << "width " << span.x << ", height " << span.y;
    EXPECT_GE(span.y, 8) << "width " << span.x << ", height " << span.y;
  }
}

// The demolish tool and the land view choose the cursor's second and third
// models by number: each is a pointer of its own, the wedge with its sign
// beside it, drawn where the arrow alone was.
TEST_F(MainMenuPixelProbe, TheDemolishToolAndTheLandViewHaveTheirOwnPointers) {
  const uint32_t colour = PointerColour();
  ASSERT_NE(colour, 0u) << "no fill in the cursors' skin";
  auto* cursor = dynamic_cast<cEntity_GameCursor*>(program.GameTable()->gameManager->GetCursor());
  ASSERT_NE(cursor, nullptr);
  const Pixel where{300, 420};
  PointAt(where);
  ASSERT_EQ(cursor->SelectModel(0), status::Ok);
  const int arrow = Screenshot("pointer-model-0").CountNear(where, 40, colour);
  const struct {
    int32_t index;
    const char* model;
  } cases[] = {{1, "demolish.ssm"}, {2, "land.ssm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string* name = cursor->GetModelName(c.index);
    ASSERT_NE(name, nullptr);
    EXPECT_NE(str::ToLower(*name).find(c.model), std::string::npos) << *name;
    ASSERT_EQ(cursor->SelectModel(c.index), status::Ok);
    const Shot shot = Screenshot(std::string("pointer-model-") + std::to_string(c.index));
    EXPECT_GE(shot.CountNear(where, 40, colour), arrow + 20) << "the arrow alone is drawn";
  }
  cursor->SelectModel(0);
}

// The pointer's shape points at the pixel a click takes: in every state filed
// with the cursor, its topmost drawn pixel (the wedge's point, found against
// the same picture with the pointer hidden) is the pointer's own pixel and
// shows the pointer's colour, over the plain background and on a button's
// lower edge (which the pointer then picks), at the cursor camera's own scale
// and at twice the size, as a larger window draws it.
TEST_F(MainMenuPixelProbe, ThePointersTipIsThePixelItClicks) {
  const uint32_t colour = PointerColour();
  ASSERT_NE(colour, 0u) << "no fill in the cursors' skin";
  auto* cursor = dynamic_cast<cEntity_GameCursor*>(program.GameTable()->gameManager->GetCursor());
  ASSERT_NE(cursor, nullptr);
  ASSERT_GE(cursor->GetStateMap().size(), 5u);
  auto* camera =
      dynamic_cast<cEntity_BaseCamera*>(program.GameTable()->entityManager->FindEntity(cursor->GetCameraName()));
  ASSERT_TRUE(camera && camera->GetView());
  int button[4];
  ASSERT_TRUE(program.WidgetPixelBox("btnMMButton1", button));
  struct Case {
    const char* name;
    Pixel where;
    const char* picks;  // the widget the pointer picks there, when one is asked
  } cases[] = {{"the background", {300, 420}, nullptr},
               {"the button's lower edge", {(button[0] + button[2]) / 2, button[3] - 2}, "btnMMButton1"}};
  for (float zoom : {1.0f, 0.5f}) {
    camera->GetView()->zoom = zoom;
    camera->UpdateProjection();
    for (const Case& c : cases) {
      PointAt(c.where);
      cursor->Hide();
      const Shot without = Screenshot("pointer-hidden");
      cursor->Show();
      for (const auto& [name, state] : cursor->GetStateMap()) {
        SCOPED_TRACE(name + " on " + c.name + ", zoom " + std::to_string(zoom));
        cursor->SetCursorState(name, false);
        const Shot shot = Screenshot("pointer-tip-" + name);
        const Pixel tip = shot.TipNear(without, c.where, 60);
        EXPECT_EQ(tip.x, c.where.x);
        EXPECT_EQ(tip.y, c.where.y);
        if (tip.x >= 0) EXPECT_LE(ChannelDiff(shot.At(tip), colour), 24) << std::hex << shot.At(tip);
        if (c.picks) EXPECT_EQ(program.Gui()->GetHoverEntity(), program.Gui()->FindEntity(c.picks));
      }
    }
  }
}

// A widget's rectangle on screen, from its world matrix (the GUI world is
// 20 x 15 units about its middle, y upwards; a widget's place is its
// lower-left corner).
struct OnScreen {
  float left = 0, top = 0, right = 0, bottom = 0;
  Pixel At(float across, float down) const {
    return {int(left + (right - left) * across), int(top + (bottom - top) * down)};
  }
};
OnScreen PlaceOf(GUIEntity* widget) {
  JMatrix m;
  widget->GetWorldMatrix(&m);
  const float perUnit = kWidth / 20.0f;
  const float w = widget->GetWidth() * m.m[0][0], h = widget->GetHeight() * m.m[1][1];
  const float x = m.m[3][0] + 10.0f, y = 7.5f - m.m[3][1] - h;
  return {x * perUnit, y * perUnit, (x + w) * perUnit, (y + h) * perUnit};
}

// The volume sliders lie along their tracks and move when the track is
// pressed or the thumb dragged; ACCEPT stores where they were left.
TEST_F(MainMenuPixelProbe, VolumeSlidersMoveAndTheirValuesAreStored) {
  const Pixel options = PlacedBy("button", "btnMMButton1").centre;
  ASSERT_TRUE(program.Play("0 move -4000 -4000\n0 move " + std::to_string(options.x) + " " +
                           std::to_string(options.y) + "\n20 button down 0\n60 button up 0\n"));
  for (int i = 0; i < 400 && !program.Shown("scnOptionsMenu"); ++i) ASSERT_TRUE(program.RunFrames(1));
  ASSERT_TRUE(program.Shown("scnOptionsMenu"));
  auto* bar = dynamic_cast<GUIScrollBar*>(program.Gui()->FindEntity("sbOMMusicVolume"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetThumb(), nullptr);
  const OnScreen track = PlaceOf(bar);
  // The thumb sits on the track, not beside it.
  const OnScreen thumb = PlaceOf(bar->GetThumb());
  const float thumbMiddle = (thumb.top + thumb.bottom) / 2;
  EXPECT_GE(thumbMiddle, track.top);
  EXPECT_LE(thumbMiddle, track.bottom);
  EXPECT_GE(thumb.left, track.left - 1);
  EXPECT_LE(thumb.right, track.right + 1);

  // Held down near the track's right end: the value climbs towards it.
  const int before = bar->GetValue();
  const Pixel nearEnd = track.At(0.85f, 0.5f);
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(nearEnd.x) + " " +
                                std::to_string(nearEnd.y) + "\n20 button down 0\n900 button up 0\n"));
  const int raised = bar->GetValue();
  EXPECT_GT(raised, before);

  // The thumb dragged to the track's left end: the value follows it down.
  const OnScreen moved = PlaceOf(bar->GetThumb());
  const Pixel grip = moved.At(0.5f, 0.5f);
  const Pixel start = track.At(0.0f, 0.5f);
  std::string drag = "0 move -4000 -4000\n0 move " + std::to_string(grip.x) + " " + std::to_string(grip.y) +
                     "\n20 button down 0\n";
  for (int step = 1; step <= 8; ++step)
    drag += std::to_string(20 + 40 * step) + " move " + std::to_string((start.x + 2 - grip.x) / 8) + " 0\n";
  drag += "400 button up 0\n";
  ASSERT_TRUE(program.PlayToEnd(drag));
  EXPECT_LT(bar->GetValue(), raised);
  const int left = bar->GetValue();

  // ACCEPT stores it (into a scratch file, not the run tree's).
  ActionOptionsMenu* menu = ActionOptionsMenu::GetInstance();
  ASSERT_NE(menu, nullptr);
  const std::string saved = std::string(SCREENSHOT_DIR) + "/sliders-KV9.cfg";
  std::filesystem::remove(saved);
  menu->configFile = saved;
  ASSERT_TRUE(program.Play("0 move -4000 -4000\n0 move " + std::to_string(options.x) + " " +
                           std::to_string(options.y) + "\n20 button down 0\n60 button up 0\n"));
  for (int i = 0; i < 400 && program.Shown("scnOptionsMenu"); ++i) ASSERT_TRUE(program.RunFrames(1));
  const std::string text = ReadText(saved);
  EXPECT_NE(text.find("\"" + std::to_string(left) + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("musicvolume"), std::string::npos) << text;
}

// A click on a row of the campaign screen's scenario list selects it, also
// beside the row's text, and shows that scenario's description.
TEST_F(MainMenuPixelProbe, ClickingAScenarioRowSelectsIt) {
  const Pixel campaign = PlacedBy("button", "btnPMCampaign").centre;
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(campaign.x) + " " +
                                std::to_string(campaign.y) + "\n20 button down 0\n60 button up 0\n"));
  for (int i = 0; i < 400 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.RunFrames(1));
  ASSERT_TRUE(program.Shown("scnCampaignMenu"));
  auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMList"));
  auto* text = dynamic_cast<GUIMLTextBox*>(program.Gui()->FindEntity("mlCMDescription"));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(text, nullptr);
  ASSERT_GE(list->GetLineCount(), 3);
  EXPECT_EQ(list->GetSelection(), 0);
  const std::string first = text->GetText();
  const OnScreen box = PlaceOf(list);
  const float perUnit = kWidth / 20.0f;
  const float height = list->GetHeight() * list->ScaleY();
  struct Case {
    const char* name;
    float across;  // share of the box's width
    int row;
  } cases[] = {{"beside the second row's text", 0.8f, 1}, {"on the third row's text", 0.1f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int y = int(box.top + (list->GetListBounds()[1] * height + (c.row + 0.5f) * list->GetLinePitch()) * perUnit);
    const int x = int(box.left + (box.right - box.left) * c.across);
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) +
                                  "\n20 button down 0\n60 button up 0\n"));
    EXPECT_EQ(list->GetSelection(), c.row);
    EXPECT_NE(text->GetText(), first);
  }
}

// The preview beside the scenario list shows the selected scenario's picture
// (its sky's blue, row 10 of 48), not the grey frame shown before a choice,
// and changes with the selection; the main menu's captions are gone.
TEST_F(MainMenuPixelProbe, TheScenarioPreviewShowsTheSelectedScenariosPicture) {
  const Pixel campaign = PlacedBy("button", "btnPMCampaign").centre;
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(campaign.x) + " " +
                                std::to_string(campaign.y) + "\n20 button down 0\n60 button up 0\n"));
  for (int i = 0; i < 400 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.RunFrames(1));
  ASSERT_TRUE(program.Shown("scnCampaignMenu"));
  GUIEntity* preview = program.Gui()->FindEntity("stcCMScreenshot");
  ASSERT_NE(preview, nullptr);
  const OnScreen box = PlaceOf(preview);
  const Pixel sky{int((box.left + box.right) / 2), int(box.top + (box.bottom - box.top) * 10.5f / 48.0f)};
  const Shot shot = Screenshot("campaign_first_scenario");
  const uint32_t first = shot.Around(sky);
  // The menu's buttons went with it: no caption shows through the screen.
  for (const char* name : {"btnMMButton1", "btnMMButton3"}) {
    const Placed button = PlacedBy("button", name);
    EXPECT_TRUE(shot.LightColumns(button.top, button.bottom, button.left, button.right).empty()) << name;
  }
  // first_runway.dds's sky at row 10: between 4070B0 and A0C8F0.
  EXPECT_GT(int(first & 255), int((first >> 16) & 255) + 40) << std::hex << first;
  EXPECT_GT(ChannelDiff(first, 0xFF303030), 48) << std::hex << first;

  auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMList"));
  ASSERT_NE(list, nullptr);
  const OnScreen rows = PlaceOf(list);
  const float height = list->GetHeight() * list->ScaleY();
  const int y = int(rows.top + (list->GetListBounds()[1] * height + 1.5f * list->GetLinePitch()) * (kWidth / 20.0f));
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(int(rows.left + 10)) + " " +
                                std::to_string(y) + "\n20 button down 0\n60 button up 0\n"));
  ASSERT_EQ(list->GetSelection(), 1);
  const uint32_t second = Screenshot("campaign_second_scenario").Around(sky);
  EXPECT_GT(ChannelDiff(first, second), 24) << std::hex << first << " " << second;
}

// CAMPAIGNS lists the campaign folders; each row shows its whole name.
TEST_F(MainMenuPixelProbe, CampaignRowsShowTheirWholeNames) {
  const Pixel campaign = PlacedBy("button", "btnPMCampaign").centre;
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(campaign.x) + " " +
                                std::to_string(campaign.y) + "\n20 button down 0\n60 button up 0\n"));
  for (int i = 0; i < 400 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.RunFrames(1));
  ASSERT_TRUE(program.Click("btnCMCampaigns"));
  auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMCampaigns"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetLineCount(), 1);
  ASSERT_FALSE(list->LineWidgets().empty());
  EXPECT_EQ(list->LineWidgets()[0]->GetText(), "CoastalRoutes");
}

// The ink of the interface's fonts, with the edges its filtering greys:
// every channel above this (their outline and the panels stay below).
constexpr int kInk = 120;

// A line of text in a picture split into its glyphs: runs of columns that
// hold ink, between columns that hold none.
struct GlyphSpan {
  int left = 0, right = 0, top = 0, bottom = 0;  // the light pixels' box, ends included
};
std::vector<GlyphSpan> GlyphsIn(const Shot& shot, int left, int top, int right, int bottom) {
  std::vector<GlyphSpan> glyphs;
  bool inGlyph = false;
  for (int x = left; x <= right; ++x) {
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
      if (shot.Light(x, y, kInk)) {
        if (first < 0) first = y;
        last = y;
      }
    if (first < 0) {
      inGlyph = false;
      continue;
    }
    if (!inGlyph) glyphs.push_back({x, x, first, last});
    GlyphSpan& g = glyphs.back();
    g.right = x;
    g.top = std::min(g.top, first);
    g.bottom = std::max(g.bottom, last);
    inGlyph = true;
  }
  return glyphs;
}

// Whether the glyph's ink rings a hole: a pixel of its box that is not ink
// and that the space around the glyph does not reach (stepping up, down,
// left and right over pixels that are not ink).
bool RingsAHole(const Shot& shot, const GlyphSpan& g) {
  const int w = g.right - g.left + 3, h = g.bottom - g.top + 3;
  std::vector<uint8_t> reached(size_t(w) * h, 0);
  std::vector<std::pair<int, int>> todo = {{0, 0}};
  reached[0] = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : step) {
      const int nx = x + d[0], ny = y + d[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || reached[size_t(ny) * w + nx]) continue;
      if (shot.Light(g.left - 1 + nx, g.top - 1 + ny, kInk)) continue;
      reached[size_t(ny) * w + nx] = 1;
      todo.push_back({nx, ny});
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!reached[size_t(y) * w + x] && !shot.Light(g.left - 1 + x, g.top - 1 + y, kInk)) return true;
  return false;
}

// The location choice writes a flight rating as a row of zeros, one per
// rating point; its font draws each zero as an airplane, so that the row
// reads as a rating: one glyph per point, none of them a ring (as the
// interface font's zero is).
TEST_F(MainMenuPixelProbe, FlightRatingsAreRowsOfAirplanes) {
  ASSERT_TRUE(program.Click("btnPMNew"));
  ASSERT_TRUE(program.Click("btnNAmerica"));
  ASSERT_TRUE(program.ClickAt("lbCLMLocations", 0.5f, 0.4f));
  const Shot shot = Screenshot("location-ratings");
  for (const char* rating : {"sttCLMDomestic", "sttCLMInternational"}) {
    SCOPED_TRACE(rating);
    ASSERT_TRUE(program.Shown(rating));
    auto* text = dynamic_cast<GUIStaticText*>(program.Gui()->FindEntity(rating));
    ASSERT_NE(text, nullptr);
    const std::string points = text->GetText();
    ASSERT_FALSE(points.empty()) << "the first location has no rating to show";
    ASSERT_EQ(points, std::string(points.size(), '0'));
    // The line the text stands on, as wide as the scene leaves it.
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(program.PixelAt(rating, 0.0f, 0.0f, &left, &top));
    ASSERT_TRUE(program.PixelAt(rating, 7.0f, 0.7f, &right, &bottom));
    const std::vector<GlyphSpan> glyphs = GlyphsIn(shot, left, top, std::min(right, kWidth - 1), bottom);
    EXPECT_EQ(glyphs.size(), points.size()) << "glyphs drawn for " << points.size() << " points";
    for (size_t i = 0; i < glyphs.size(); ++i)
      EXPECT_FALSE(RingsAHole(shot, glyphs[i])) << "glyph " << i << " at x " << glyphs[i].left << " is a ring, a zero";
  }
}

TEST_F(MainMenuPixelProbe, OptionsReplaceTheTopMenuOnScreen) {
  EXPECT_TRUE(program.Shown("btnPMNew"));
  const Shot before = Screenshot("main-menu-before-options");
  // The click the front-end tour makes on OPTIONS.
  const Pixel options = PlacedBy("button", "btnMMButton1").centre;
  ASSERT_TRUE(program.Play("0 move -4000 -4000\n0 move " + std::to_string(options.x) + " " +
                           std::to_string(options.y) + "\n20 button down 0\n60 button up 0\n"));
  for (int i = 0; i < 400 && program.Shown("btnPMNew"); ++i) ASSERT_TRUE(program.RunFrames(1));
  EXPECT_FALSE(program.Shown("btnPMNew"));
  EXPECT_TRUE(program.Shown("scnOptionsMenu"));
  const Shot after = Screenshot("options-page");

  // Where the new-game button was drawn, the options page is now.
  GUIEntity* newGame = program.Gui()->FindEntity("btnPMNew");
  ASSERT_NE(newGame, nullptr);
  const Pixel newGameAt = PlacedBy("button", "btnPMNew").centre;
  EXPECT_GT(ChannelDiff(before.Around(newGameAt), after.Around(newGameAt)), 8)
      << std::hex << before.Around(newGameAt) << " " << after.Around(newGameAt);
  EXPECT_FALSE(newGame->IsVisible());
}

// The start-up picture's title, as its recipe draws it: a banner across the
// sky and the title's letters on it.
struct TitleRecipe {
  int size = 0;            // the square picture's side in texels
  uint32_t banner = 0;     // the banner's colour (the title's "." key)
  int left = 0, top = 0;   // the title's first texel
  int width = 0, rows = 0;
  int letters = 0;         // runs of columns with a letter texel
};

TitleRecipe ReadTitleRecipe(const std::string& path) {
  std::istringstream in(ReadText(path));
  TitleRecipe title;
  std::vector<std::string> pattern;
  bool inRows = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (inRows) {
      if (word == "end") break;
      pattern.push_back(word);
    } else if (word == "size") {
      words >> title.size;
    } else if (word == "key") {
      std::string key, colour;
      words >> key >> colour;
      if (key == ".") title.banner = uint32_t(std::stoul(colour, nullptr, 16));
    } else if (word == "rows") {
      words >> title.left >> title.top;
      inRows = true;
    }
  }
  title.rows = int(pattern.size());
  for (const std::string& row : pattern) title.width = std::max(title.width, int(row.size()));
  bool previous = false;
  for (int x = 0; x < title.width; ++x) {
    bool letter = false;
    for (const std::string& row : pattern) letter = letter || (x < int(row.size()) && row[size_t(x)] == 'X');
    if (letter && !previous) ++title.letters;
    previous = letter;
  }
  return title;
}

// The start-up picture fills the window with the top three quarters of its
// texture: where the title's recipe draws the banner, the window shows the
// banner's colour, unlike the sky above it; the title's letters are drawn
// inside the title's place, as many as the recipe has.
TEST(StartupPicturePixelProbe, TheTitleIsDrawnOnItsBanner) {
  const TitleRecipe title =
      ReadTitleRecipe(std::string(GAME_SOURCE_DIR) + "/data/Interface/SplashScreen/splashscreen_new.dds.txt");
  ASSERT_GT(title.size, 0);
  ASSERT_GT(title.rows, 0);
  ASSERT_GT(title.letters, 1);
  ASSERT_GT(title.top, 4) << "the probe needs a banner row above the letters";

  std::filesystem::create_directories(SCREENSHOT_DIR);
  ProgramRig program;
  ASSERT_TRUE(program.Start()) << program.Failure();
  // The loading sequence runs at once when the rating screen is clicked
  // through, drawing the picture at each step; the next frame replaces it
  // with the main menu. So the frame last shown is read when the sequence
  // says it has finished.
  const std::string path = std::string(SCREENSHOT_DIR) + "/startup-picture.bmp";
  bool read = false, splash = false;
  const platform::DebugSink previous = platform::SetDebugSink(nullptr);
  platform::SetDebugSink([&](std::string_view text) {
    if (previous) previous(text);
    if (read || text.find("[KV9GM::InitGameSystem] FINISHED INIT SYSTEM") == std::string_view::npos) return;
    splash = program.Application()->IsSplashShowing();
    read = program.Graphics() && program.Graphics()->SaveScreenshot(path);
  });
  const bool played = program.Play("0 key down SPACE\n0 key up SPACE\n");
  for (int i = 0; played && i < 200 && !read; ++i)
    if (!program.Frame()) break;
  platform::SetDebugSink(previous);
  ASSERT_TRUE(played);
  ASSERT_TRUE(read) << "the loading never finished, or its last frame could not be read";
  ASSERT_TRUE(splash) << "the start-up picture was gone before the loading finished";
  Shot shot;
  ASSERT_TRUE(shot.Load(path));

  // Window pixels per texel: the shown part of the picture is `size` texels
  // wide and three quarters of that high.
  const float perX = kWidth / float(title.size);
  const float perY = kHeight / (title.size * 0.75f);
  const auto at = [&](float tx, float ty) { return Pixel{int(tx * perX), int(ty * perY)}; };
  // The banner left of the letters, in the row above them; the sky as far
  // above the banner.
  const Pixel banner = at(title.left / 2.0f, title.top - 1.5f);
  const Pixel sky = at(title.left / 2.0f, title.top - 12.5f);
  EXPECT_LE(ChannelDiff(shot.Around(banner), title.banner), 8) << std::hex << shot.Around(banner);
  EXPECT_GT(ChannelDiff(shot.Around(sky), title.banner), 24) << std::hex << shot.Around(sky);

  const Pixel from = at(float(title.left), float(title.top));
  const Pixel to = at(float(title.left + title.width), float(title.top + title.rows));
  // Lighter than the banner and the sky in every channel: a letter's
  // texels and their filtered edges, so a letter makes one run of columns.
  const std::vector<int> columns = shot.LightColumns(from.y, to.y, 0, kWidth, 120);
  ASSERT_FALSE(columns.empty()) << "no title drawn";
  EXPECT_GE(columns.front(), from.x - 2);
  EXPECT_LE(columns.back(), to.x + 2);
  int runs = 0;
  for (size_t i = 0; i < columns.size(); ++i) runs += (i == 0 || columns[i] > columns[i - 1] + 1) ? 1 : 0;
  EXPECT_EQ(runs, title.letters);
}

}  // namespace
}  // namespace frontend
