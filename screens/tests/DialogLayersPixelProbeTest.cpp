// Screens drawn over one another, read back from the real program on the gl
// renderer (SDL's offscreen driver) with the pointer: the helper's note
// stays whole in front of the dialogs the bar opens; the game menu and the
// contract screen (or the information sheet, or the messages) never stand on
// one another, so no menu button is left standing on another screen's panel
// of the same colour; the information sheet's thumb moves the way its list
// does. The frames are kept as screenshots beside the test's build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/core/GUIButton.h"
#include "gui/core/GUIMLTextBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

using platform::testing::ShotColour;

constexpr uint32_t kPanelTeal = 0x16343C;   // "panel.dds": every dialog's panel
constexpr uint32_t kButtonNavy = 0x1C2E50;  // "btn_default.dds"
constexpr uint32_t kThumbGrey = 0xC8C8C8;   // "thumb.dds"

std::string ShotPath(const std::string& name) { return std::string(SCREENSHOT_DIR) + "/layers-" + name + ".bmp"; }

bool Near(uint32_t pixel, uint32_t rgb, int tolerance = 10) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((pixel >> shift) & 255) - int((rgb >> shift) & 255)) > tolerance) return false;
  }
  return true;
}

uint32_t PixelOf(const ProbeShot& shot, int x, int y) { return shot.Pixels()[size_t(y) * kProbeWidth + size_t(x)]; }

// The pointer to a window pixel (first to the top-left corner, so that the
// move is absolute), settled before the press.
std::string ClickScript(int x, int y) {
  return "0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) +
         "\n200 button down 0\n240 button up 0\n";
}

class DialogLayersPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kPlaythroughCorner));
    ASSERT_TRUE(program.RunFrames(10));
  }
  GUIEntity* Widget(const std::string& name) const { return program.Gui() ? program.Gui()->FindEntity(name) : nullptr; }
  void Send(const std::string& name, uint32_t message) {
    GUIEntity* widget = Widget(name);
    ASSERT_NE(widget, nullptr) << name;
    widget->OnMessage(reinterpret_cast<uintptr_t>(widget), message, 0);
  }
  // A left click on the middle of a widget's pixels, the pointer settled.
  ::testing::AssertionResult ClickMiddle(const std::string& widget, int frames = 30) {
    int box[4];
    if (!program.WidgetPixelBox(widget, box)) return ::testing::AssertionFailure() << widget << " is not there";
    if (!program.PlayToEnd(ClickScript((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)) || !program.RunFrames(frames))
      return ::testing::AssertionFailure() << "the click on " << widget << " did not play";
    return ::testing::AssertionSuccess();
  }
  // The window pixels a widget covers as drawn: the interface is seen in
  // perspective from 10 units in front of it, so a widget nearer the eye
  // shows larger, away from the window's middle, than its box.
  bool DrawnBox(const std::string& name, int box[4]) const {
    GUIEntity* widget = Widget(name);
    if (!widget || !program.WidgetPixelBox(name, box)) return false;
    const float scale = 10.0f / (10.0f - widget->GetWorldMatrixPtr()->m[3][2]);
    for (int i = 0; i < 4; ++i) {
      const float middle = i % 2 ? kProbeHeight / 2.0f : kProbeWidth / 2.0f;
      box[i] = int(middle + (float(box[i]) - middle) * scale);
    }
    return true;
  }
  // The helper's note on screen with a fixed text, whatever topic runs.
  void ShowNote() {
    if (!program.Shown("scnHelp")) Send("scnHelp", 30);
    auto* text = dynamic_cast<GUIMLTextBox*>(Widget("mlHelpText"));
    ASSERT_NE(text, nullptr);
    text->SetText("The probe's note: it reads the same in front of every screen.", true);
  }

  ProgramRig program;
};

// The note shows the same pixels with a dialog open as with none: the
// dialog does not cut into it anywhere.
TEST_F(DialogLayersPixelProbe, TheHelpNoteStaysWholeInFrontOfTheDialogs) {
  struct Case {
    const char* name;
    const char* barButton;  // opens it
    const char* scene;
    const char* panel;      // its panel, the size of the scene
    const char* close;      // its button that closes it
  };
  const Case cases[] = {
      {"contracts", "btnIGContracts", "scnContractMenu", "stcContractPanel", "btnContractClose"},
      {"information", "btnIGInfo", "scnAirportInfo", "stcAIPanel", "btnAIClose"},
      {"messages", "btnIGMessages", "scnPDA", "stcPDABackground", "btnPDAClose"},
  };
  int helpBox[4];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ClickMiddle(c.barButton));
    ASSERT_TRUE(program.Shown(c.scene));
    ShowNote();
    const ProbeShot over = TakeProbeShot(program, ShotPath(std::string("note-over-") + c.name));
    int dialogBox[4];
    ASSERT_TRUE(DrawnBox(c.panel, dialogBox));
    ASSERT_TRUE(DrawnBox("stcHelpBackground", helpBox));
    ASSERT_LT(dialogBox[0], helpBox[2]) << "the dialog reaches into the note's corner";
    ASSERT_GT(dialogBox[3], helpBox[1]);
    ASSERT_TRUE(ClickMiddle(c.close));
    ASSERT_FALSE(program.Shown(c.scene));
    ShowNote();
    const ProbeShot alone = TakeProbeShot(program, ShotPath(std::string("note-alone-") + c.name));
    int differing = 0, all = 0;
    for (int y = helpBox[1] + 3; y <= helpBox[3] - 3; ++y)
      for (int x = helpBox[0] + 3; x <= helpBox[2] - 3; ++x, ++all)
        if (ColourChange(over.Mean(x, y, 0), alone.Mean(x, y, 0)) > 24.0f) ++differing;
    ASSERT_GT(all, 0);
    EXPECT_LT(differing, all / 100) << differing << " of the note's " << all << " pixels differ with the "
                                    << c.name << " dialog open";
  }
}

// Whichever of the game menu and a bar's screen opens last is the one on
// screen: no menu button is left on the other screen's panel, and no panel
// of the other screen stays under the menu.
TEST_F(DialogLayersPixelProbe, TheGameMenuAndTheBarsScreensNeverStandOnOneAnother) {
  struct Case {
    const char* name;
    const char* first;   // the bar button clicked first
    const char* second;  // then this one
    const char* screen;  // the bar's screen of the pair
    const char* panel;   // its panel, the size of the screen
    bool menuLast;
  };
  const Case cases[] = {
      {"menu then contracts", "btnIGGameDialog", "btnIGContracts", "scnContractMenu", "stcContractPanel", false},
      {"contracts then menu", "btnIGContracts", "btnIGGameDialog", "scnContractMenu", "stcContractPanel", true},
      {"menu then information", "btnIGGameDialog", "btnIGInfo", "scnAirportInfo", "stcAIPanel", false},
      {"information then menu", "btnIGInfo", "btnIGGameDialog", "scnAirportInfo", "stcAIPanel", true},
      {"menu then messages", "btnIGGameDialog", "btnIGMessages", "scnPDA", "stcPDABackground", false},
      {"messages then menu", "btnIGMessages", "btnIGGameDialog", "scnPDA", "stcPDABackground", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ClickMiddle(c.first));
    ASSERT_TRUE(ClickMiddle(c.second));
    EXPECT_EQ(program.Shown("scnGameDialog"), c.menuLast);
    EXPECT_EQ(program.Shown(c.screen), !c.menuLast);
    int save[4], resume[4], screen[4], menu[4];
    ASSERT_TRUE(program.WidgetPixelBox("btnGDMSave", save));
    ASSERT_TRUE(program.WidgetPixelBox("btnGDMResume", resume));
    ASSERT_TRUE(program.WidgetPixelBox(c.panel, screen));
    ASSERT_TRUE(program.WidgetPixelBox("stcGDMBackground", menu));
    std::string shotName = c.name;
    std::replace(shotName.begin(), shotName.end(), ' ', '-');
    const ProbeShot shot = TakeProbeShot(program, ShotPath(shotName));
    // The menu's button faces: there exactly while the menu is the one open.
    // Looked at beside its caption, whose letters are not the face's colour.
    for (const int* button : {save, resume}) {
      const int x = button[0] + (button[2] - button[0]) / 8, y = (button[1] + button[3]) / 2;
      EXPECT_EQ(Near(PixelOf(shot, x, y), kButtonNavy), c.menuLast) << "a menu button's face at " << x << " " << y;
    }
    // The screen's panel around the menu: there exactly while the screen is
    // the one open. Counted above the bar, away from the menu's own panel
    // and the note (each a little larger on screen than its box: the
    // interface is seen in perspective).
    int note[4];
    ASSERT_TRUE(program.WidgetPixelBox("stcHelpBackground", note));
    const auto near = [](const int box[4], int x, int y) {
      return x >= box[0] - 24 && x <= box[2] + 24 && y >= box[1] - 24 && y <= box[3] + 24;
    };
    int teal = 0;
    for (int y = 0; y < screen[3] && y < 530; ++y)
      for (int x = 0; x < kProbeWidth; ++x)
        if (!near(menu, x, y) && !(program.Shown("scnHelp") && near(note, x, y)) && Near(PixelOf(shot, x, y), kPanelTeal, 4))
          ++teal;
    if (c.menuLast) EXPECT_LT(teal, 2000) << "the screen's panel is still there around the menu";
    else EXPECT_GT(teal, 20000) << "the screen's panel is not there";
    // Back to the game for the next pair.
    if (program.Shown("scnGameDialog")) ASSERT_TRUE(ClickMiddle("btnGDMResume"));
    for (const char* scene : {"scnContractMenu", "scnAirportInfo", "scnPDA"})
      if (program.Shown(scene)) Send(scene, 31);
    ASSERT_TRUE(program.RunFrames(5));
  }
}

// The window column the bar is drawn in: the middle of the arrow's face in
// its row, looked for from the bar's box to a little right of it.
int BarColumn(const ProbeShot& shot, const int bar[4], int arrowRow) {
  int sum = 0, n = 0;
  for (int x = bar[0]; x <= std::min(bar[2] + 30, kProbeWidth - 1); ++x)
    if (Near(PixelOf(shot, x, arrowRow), kButtonNavy)) sum += x, ++n;
  return n ? sum / n : -1;
}

// The first and last rows of the bar's column where its thumb's pale grey
// shows, or -1 -1.
std::pair<int, int> ThumbRows(const ProbeShot& shot, int column, const int bar[4]) {
  int first = -1, last = -1;
  for (int y = bar[1]; y <= bar[3]; ++y) {
    if (!Near(PixelOf(shot, column, y), kThumbGrey)) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

// The sheet opens at its top with the thumb at the top of its track; each
// click on the lower arrow moves the list down a line and the thumb down,
// each click on the upper arrow moves both back up.
TEST_F(DialogLayersPixelProbe, TheInformationSheetsThumbMovesWithItsList) {
  ASSERT_TRUE(ClickMiddle("btnIGInfo"));
  ASSERT_TRUE(program.Shown("scnAirportInfo"));
  auto* bar = dynamic_cast<GUIScrollBar*>(Widget("sbAIListScroll"));
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->GetIncreaseButton() && bar->GetDecreaseButton());
  int barBox[4], upBox[4], downBox[4];
  ASSERT_TRUE(program.WidgetPixelBox("sbAIListScroll", barBox));
  ASSERT_TRUE(program.WidgetPixelBox(bar->GetIncreaseButton()->NameRef(), upBox));
  ASSERT_TRUE(program.WidgetPixelBox(bar->GetDecreaseButton()->NameRef(), downBox));
  const int upRow = (upBox[1] + upBox[3]) / 2, downRow = (downBox[1] + downBox[3]) / 2;

  const ProbeShot top = TakeProbeShot(program, ShotPath("sheet-top"));
  const int column = BarColumn(top, barBox, upRow);
  ASSERT_GE(column, 0) << "no arrow drawn on the bar's row " << upRow;
  std::pair<int, int> thumb = ThumbRows(top, column, barBox);
  ASSERT_GE(thumb.first, 0) << "no thumb on the bar";
  EXPECT_TRUE(program.Shown("tbLine1")) << "the sheet opens at its top";
  EXPECT_LE(thumb.first - upBox[3], 4) << "the thumb starts at the top of its track, under the upper arrow (row "
                                       << upBox[3] << "), not at row " << thumb.first;
  struct Step {
    bool down;      // the lower arrow, else the upper one
    int firstLine;  // the sheet's first line shown after the click
  };
  const Step steps[] = {{true, 2}, {true, 3}, {true, 4}, {false, 3}, {false, 2}};
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(index) + (step.down ? ": the lower arrow" : ": the upper arrow"));
    ASSERT_TRUE(program.PlayToEnd(ClickScript(column, step.down ? downRow : upRow)));
    ASSERT_TRUE(program.RunFrames(5));
    EXPECT_FALSE(program.Shown("tbLine" + std::to_string(step.firstLine - 1)));
    EXPECT_TRUE(program.Shown("tbLine" + std::to_string(step.firstLine)));
    const std::pair<int, int> now =
        ThumbRows(TakeProbeShot(program, ShotPath("sheet-step-" + std::to_string(index++))), column, barBox);
    ASSERT_GE(now.first, 0);
    EXPECT_GT((now.first - thumb.first) * (step.down ? 1 : -1), 0)
        << "the thumb went from row " << thumb.first << " to " << now.first;
    thumb = now;
  }
}

}  // namespace
}  // namespace frontend
