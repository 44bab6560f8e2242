// List boxes, drop-downs, sliders and scroll bars on their own: lines in
// view, selection and view clamping, the scroll bar showing and hiding,
// dropped lines destroyed, value placement and degenerate ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/services/C3DModel.h"
#include "gui/core/GUIDropDownLB.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUISlider.h"
#include "gui/core/GUISpin.h"
#include "gui/core/WidgetMessages.h"
#include "gui/core/tests/GUITestKit.h"

namespace {

using guitest::Kit;

// A list box as its creating command makes it: font, highlight, scroll bar.
GUIListBox* MakeList(Kit& kit, float height, float pitch = 1.0f) {
  // Width is fixed at 8, so the tests control how many lines fit only through the height and pitch
  // passed in here.
  return kit.Make<GUIListBox>(GUIKIND_LISTBOX, "list", nullptr, 0, 0, 0, 1, 1, [&](GUIListBox* list) {
    list->SetFont(kit.world->GetDefaultFont());
    EXPECT_TRUE(list->CreateHighlight());
    EXPECT_TRUE(list->CreateScrollBar());
    list->SetLineScale(1.0f, pitch, 1.0f);
    list->SetScale(8.0f, height, 1.0f, true);
  });
}

// Each case builds its own kit and list, so no case sees another's lines. For example, a height of
// 4.9 at pitch 1 holds 4 whole lines, and a height of 2 at pitch 0.5 also holds 4.
TEST(ListBox, LinesInViewFollowTheBoundsAndThePitch) {
  struct Case {
    const char* name;
    float height;
    float pitch;
    int lines;
    int shown;
  };
  const Case cases[] = {
      {"4.9 pitches show 4", 4.9f, 1.0f, 10, 4},
      {"fewer lines than room", 6.0f, 1.0f, 3, 3},
      {"half pitch doubles the room", 2.0f, 0.5f, 10, 4},
      {"no lines", 4.0f, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit;
    GUIListBox* list = MakeList(kit, c.height, c.pitch);
    for (int i = 0; i < c.lines; ++i) list->AddLine("line " + std::to_string(i));
    EXPECT_EQ(list->LinesInView(), c.shown);
    // Line widgets exist only for the lines in view, not for every added line: ten lines in the
    // 4.9-high box leave four widgets, and an empty list has none.
    EXPECT_EQ(static_cast<int>(list->LineWidgets().size()), c.shown);
  }
}

TEST(ListBox, ScrollBarShowsWhenLinesOverflowAndHidesWhenCleared) {
  Kit kit;
  GUIListBox* list = MakeList(kit, 3.0f);
  GUIScrollBar* bar = list->GetScrollBar();
  ASSERT_NE(bar, nullptr);
  for (int i = 0; i < 3; ++i) list->AddLine("l" + std::to_string(i));
  EXPECT_FALSE(bar->IsVisible());
  // Three lines fill a height of 3 exactly, so the bar stays hidden and the third list bound keeps
  // its full value of 1.
  EXPECT_FLOAT_EQ(list->GetListBounds()[2], 1.0f);
  list->AddLine("l3");
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_FLOAT_EQ(list->GetListBounds()[2], 0.9f);  // narrowed by the buffer
  EXPECT_EQ(list->GetTopLine(), 0);
  // The maximum is the line count minus the lines in view: 4 - 3 = 1.
  EXPECT_EQ(bar->GetMax(), 1);
  EXPECT_EQ(bar->GetValue(), 1);  // at the first line the value is the maximum
  // Clearing undoes all of the overflow at once: the bar hides, the bound widens back to 1 and the
  // selection becomes -1.
  list->ClearLines();
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FLOAT_EQ(list->GetListBounds()[2], 1.0f);
  EXPECT_EQ(list->GetSelection(), -1);
}

TEST(ListBox, SelectionAndViewStayInsideTheLines) {
  Kit kit;
  GUIListBox* list = MakeList(kit, 3.0f);
  for (const char* line : {"a", "b", "c", "d", "e", "f"}) list->AddLine(line);
  struct Case {
    const char* name;
    int select;
    int selection;
    int top;
    bool highlight;
  };
  // The cases run in order on one six-line list with three lines in view, so each one starts from
  // the view the previous case left. Selecting 99 clamps to 5 and scrolls the top to 6 - 3 = 3.
  // Selecting 1 then lies above that view, so the top follows it to 1.
  const Case cases[] = {
      {"beyond the last selects the last", 99, 5, 3, true},
      {"above the view scrolls up", 1, 1, 1, true},
      {"none hides the highlight and scrolls to the top", -5, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->SetSelection(c.select);
    EXPECT_EQ(list->GetSelection(), c.selection);
    EXPECT_EQ(list->GetTopLine(), c.top);
    EXPECT_EQ(list->GetHighlight()->IsVisible(), c.highlight);
  }
  // Indexes outside 0..5 give an empty string rather than failing.
  EXPECT_EQ(list->GetLine(-1), "");
  EXPECT_EQ(list->GetLine(6), "");
  // The expectation requires the search to ignore case: "D" finds the line "d" at 3.
  EXPECT_EQ(list->FindLine("D"), 3);
  list->SetSelection(5);
  ASSERT_TRUE(list->RemoveLine(5));  // the selected last line: the one above is selected
  EXPECT_EQ(list->GetSelection(), 4);
  EXPECT_EQ(list->GetSelectedText(), "e");
  // After the removal only indexes 0..4 remain, so index 5 is refused.
  EXPECT_FALSE(list->RemoveLine(5));
  list->SetTopLine(99);
  EXPECT_EQ(list->GetTopLine(), 2);  // line count 5 - 3 in view
  // Inserting at the top returns index 0 and shifts the view and the selection down one line with
  // it. The top goes from 2 to 3 and the selection from 4 to 5, so the same text "e" stays
  // selected.
  EXPECT_EQ(list->InsertLineAtTop("top"), 0);
  EXPECT_EQ(list->GetTopLine(), 3);
  EXPECT_EQ(list->GetSelection(), 5);
  EXPECT_EQ(list->GetSelectedText(), "e");
}

TEST(ListBox, AddingLinesAtOnceEndsAsAddingThemOneByOne) {
  struct Case {
    const char* name;
    int before;     // lines already there
    int selection;  // selected before the adding
    int added;
  };
  // Both lists get the same earlier lines and selection. Then one gets the new texts by AddLine
  // one at a time, and the other gets them by a single AddLines. Every state that can be observed
  // must then match: lines, top line, selection, line widgets, the bar's visibility, maximum and
  // value, and the list bound.
  const Case cases[] = {
      {"into an empty list, fewer than the view", 0, -1, 2},
      {"into an empty list, past the view", 0, -1, 9},
      {"after a selected line, scrolled", 4, 3, 7},
      {"nothing", 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit;
    GUIListBox* single = MakeList(kit, 3.0f);
    GUIListBox* bulk = MakeList(kit, 3.0f);
    for (GUIListBox* list : {single, bulk}) {
      for (int i = 0; i < c.before; ++i) list->AddLine("old " + std::to_string(i));
      // On the empty lists this sets a selection of -1, the same state a new list has.
      list->SetSelection(c.selection);
    }
    std::vector<std::string> texts;
    for (int i = 0; i < c.added; ++i) texts.push_back("new " + std::to_string(i));
    for (const std::string& text : texts) single->AddLine(text);
    // In the "nothing" case an empty vector goes through AddLines and must change nothing.
    bulk->AddLines(texts);
    ASSERT_EQ(bulk->GetLineCount(), c.before + c.added);
    for (int i = 0; i < bulk->GetLineCount(); ++i) EXPECT_EQ(bulk->GetLine(i), single->GetLine(i));
    EXPECT_EQ(bulk->GetTopLine(), single->GetTopLine());
    EXPECT_EQ(bulk->GetSelection(), single->GetSelection());
    ASSERT_EQ(bulk->LineWidgets().size(), single->LineWidgets().size());
    for (size_t i = 0; i < bulk->LineWidgets().size(); ++i)
      EXPECT_EQ(bulk->LineWidgets()[i]->GetText(), single->LineWidgets()[i]->GetText());
    EXPECT_EQ(bulk->GetScrollBar()->IsVisible(), single->GetScrollBar()->IsVisible());
    EXPECT_EQ(bulk->GetScrollBar()->GetMax(), single->GetScrollBar()->GetMax());
    EXPECT_EQ(bulk->GetScrollBar()->GetValue(), single->GetScrollBar()->GetValue());
    EXPECT_FLOAT_EQ(bulk->GetListBounds()[2], single->GetListBounds()[2]);
  }
}

TEST(ListBox, DroppedLineWidgetsAreDestroyed) {
  Kit kit;
  GUIListBox* list = MakeList(kit, 3.0f);
  for (const char* line : {"a", "b", "c"}) list->AddLine(line);
  // The pointer is read again after ClearLines. That read is valid only while clearing marks the
  // widget for removal and detaches it, rather than freeing it at once.
  GUIStaticText* last = list->LineWidgets().back();
  EXPECT_FALSE(last->IsMarkedForRemoval());
  list->ClearLines();
  EXPECT_TRUE(list->LineWidgets().empty());
  EXPECT_TRUE(last->IsMarkedForRemoval());
  EXPECT_EQ(last->GetParent(), nullptr);
}

TEST(ListBox, ScrollCodesMoveTheViewAndHighlightCodesTheSelection) {
  Kit kit;
  GUIListBox* list = MakeList(kit, 2.0f);
  for (int i = 0; i < 8; ++i) list->AddLine(std::to_string(i));
  struct Case {
    uint32_t code;
    int top;
    int selection;
  };
  // The cases share one eight-line list with two lines in view, and each starts from the state the
  // previous case left. That is why the same code, such as 769 or 771, can expect a different top
  // and selection the second time.
  const Case cases[] = {
      {514, 1, -1}, {515, 3, -1}, {512, 2, -1}, {513, 0, -1}, {518, 6, -1}, {517, 0, -1},
      {771, 0, 0},  {772, 1, 2},  {769, 1, 1},  {770, 0, -1}, {769, 0, -1}, {771, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each code arrives with sender 0 and parameter 0.
    list->OnMessage(0, c.code, 0);
    EXPECT_EQ(list->GetTopLine(), c.top);
    EXPECT_EQ(list->GetSelection(), c.selection);
  }
  // A drag of the scroll bar's thumb reports the bar's value.
  list->OnMessage(EntityWord(list->GetScrollBar()), GUIMSG_SLM_DRAGCHANGE, 2);
  // The drag's value maps to the top line inverted, as in the overflow test where value equals
  // maximum at the first line: top is maximum minus the value, here maximum minus 2.
  EXPECT_EQ(list->GetTopLine(), list->GetScrollBar()->GetMax() - 2);
}

// The parts get their models when the box is completed; a look given after
// that reaches the model each part draws with, not only the part.
TEST(ListBox, ALookGivenAfterCompletionReachesTheModelThatDrawsThePart) {
  Kit kit;
  GUIListBox* list = MakeList(kit, 3.0f);
  GUIScrollBar* bar = list->GetScrollBar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    const char* name;
    int32_t part;  // 0: the highlight, else a scroll-bar part
    GUIEntity* drawn;
  };
  // Part 0 goes to SetHighlightShader. The numbers 1, 2, 3 and 8 are passed to SetScrollBarShader,
  // and each is paired here with the entity whose look it must change.
  const Case cases[] = {
      {"highlight", 0, list->GetHighlight()},   {"bar", 1, bar},
      {"thumb", 2, bar->GetThumb()},            {"decrease button", 3, bar->GetDecreaseButton()},
      {"increase button", 8, bar->GetIncreaseButton()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.drawn, nullptr);
    ASSERT_NE(c.drawn->GetModel(), nullptr) << "made when the box was completed";
    C3DBaseShader* look = kit.renderer.CreateShader(8, std::string(c.name) + ".dds");
    ASSERT_NE(look, nullptr);
    if (c.part == 0) list->SetHighlightShader(look);
    else list->SetScrollBarShader(c.part, look);
    EXPECT_EQ(c.drawn->GetShader(), look);
    // Setting the entity's shader alone is not enough: slot 0 of the model that draws it must hold
    // the same shader.
    EXPECT_EQ(c.drawn->GetModel()->GetShader(0), look);
    // Each look is released inside its own case, so the renderer holds none of them when the kit
    // ends.
    kit.renderer.ReleaseResource(look);
  }
}

TEST(DropDown, ShowsMakeASelectionUntilTheFirstUpdateThenTheSelection) {
  Kit kit;
  auto* drop = kit.Make<GUIDropDownLB>(GUIKIND_DROPDOWN, "dd", nullptr, 0, 0, 0, 1, 1, [](GUIDropDownLB* d) {
    ASSERT_TRUE(d->CreateListBox());
    ASSERT_TRUE(d->CreateArrowButton());
    ASSERT_TRUE(d->CreateSelectionText());
    d->SetScale(6.0f, 1.0f, 1.0f, true);
    d->SetSelectionTextScale(0.01f, 0.01f, 1.0f);
  });
  // Until the first update the text shows this placeholder. An update with nothing selected then
  // empties it.
  EXPECT_EQ(drop->GetSelectionText(), "Make a selection");
  drop->UpdateSelectionText();
  EXPECT_EQ(drop->GetSelectionText(), "");
  // The list's height of 3 is the amount the box must grow by when it opens.
  drop->GetListBox()->SetScale(6.0f, 3.0f, 1.0f, true);
  drop->GetListBox()->AddLine("Paris");
  drop->GetListBox()->SetSelection(0);
  // The list's selection reaches the shown text through this selection-change message, sent as if
  // from the list box.
  drop->OnMessage(EntityWord(drop->GetListBox()), GUIMSG_LBM_SELCHANGE, 0);
  EXPECT_EQ(drop->GetSelectionText(), "Paris");
  // The arrow opens the list and the box grows to hold it.
  const float closed = drop->GetHeight();
  MousePacket down;
  down.pressed = 1;
  // Mouse messages carry the packet's address in the integer parameter, so the packet must outlive
  // the call.
  drop->OnMessage(EntityWord(drop->GetArrowButton()), GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&down));
  EXPECT_TRUE(drop->IsOpen());
  EXPECT_FLOAT_EQ(drop->GetHeight(), closed + 3.0f);
  MousePacket up;
  up.released = 1;
  // A released click coming from the list closes the box and gives back exactly the closed height.
  drop->OnMessage(EntityWord(drop->GetListBox()), GUIMSG_CLICK, reinterpret_cast<uintptr_t>(&up));
  EXPECT_FALSE(drop->IsOpen());
  EXPECT_FLOAT_EQ(drop->GetHeight(), closed);
}

GUISlider* MakeSlider(Kit& kit) {
  return kit.Make<GUISlider>(GUIKIND_SLIDER, "slider", nullptr, 0, 0, 0, 1, 1, [](GUISlider* s) {
    ASSERT_TRUE(s->CreateThumb());
    // A width of 10 makes thumb positions easy to check: a fraction f of the width lies at 10 * f.
    s->SetScale(10.0f, 1.0f, 1.0f, true);
  });
}

TEST(Slider, PointerFractionGivesTheValue) {
  struct Case {
    const char* name;
    int min, max;
    float start, end, at;
    int value;
  };
  // The value is the pointer's fraction along the track scaled onto min..max. On 0..100 with the
  // track from 0.1 to 0.9, a pointer at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5, that is 50. A track of
  // zero length keeps the minimum, and a one-value range always gives that value.
  const Case cases[] = {
      {"middle of 0..100", 0, 100, 0.1f, 0.9f, 0.5f, 50},
      {"start of the track", 0, 100, 0.1f, 0.9f, 0.1f, 0},
      {"end of the track clamps", 0, 100, 0.1f, 0.9f, 0.9f, 100},
      {"degenerate track stays at the minimum", 3, 9, 0.5f, 0.5f, 0.5f, 3},
      {"range of one value", 7, 7, 0.1f, 0.9f, 0.5f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit;
    GUISlider* slider = MakeSlider(kit);
    slider->SetTrack(c.start, c.end);
    slider->SetMin(c.min);
    slider->SetMax(c.max);
    // The first coordinate is the pointer's fraction across the slider. The second, 0.5, keeps it
    // inside vertically.
    slider->SetHitPoint(c.at, 0.5f);
    MousePacket down;
    down.pressed = 1;
    EXPECT_TRUE(slider->OnMessage(0, GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&down)));
    EXPECT_EQ(slider->GetValue(), c.value);
  }
}

TEST(Slider, ValueShowsOnItsDisplayAndItsThumbMovesAlongTheTrack) {
  Kit kit;
  GUISlider* slider = MakeSlider(kit);
  auto* label = kit.Make<GUIStaticText>(GUIKIND_STATICTEXT, "label", nullptr, 0, -5, 0);
  slider->SetDisplayWidget(label);
  slider->SetValue(150);
  // With no range set, 150 is clamped to 100, and the display shows the clamped value, not the one
  // requested.
  EXPECT_EQ(slider->GetValue(), 100);
  EXPECT_EQ(label->GetText(), "100");
  const float atMax = slider->GetThumb()->GetPositionX();
  slider->SetValue(0);
  EXPECT_EQ(label->GetText(), "0");
  // Value 0 puts the thumb at the track's default start, 0.1 of the width of 10.
  EXPECT_FLOAT_EQ(slider->GetThumb()->GetPositionX(), 0.1f * 10.0f);
  EXPECT_GT(atMax, slider->GetThumb()->GetPositionX());
  int bound = 40;
  // Once bound, each SetValue also writes the integer, here replacing 40 with 60.
  slider->BindValue(&bound);
  slider->SetValue(60);
  EXPECT_EQ(bound, 60);
}

TEST(Slider, ADisplayHoldingTheSliderAmongItsChildrenIsWrittenOnce) {
  // Writing the display updates the display's transform, which reaches the
  // slider as its child, which sets its value again: the write must not
  // start over inside itself.
  Kit kit;
  auto* label = kit.Make<GUIStaticText>(GUIKIND_STATICTEXT, "label", nullptr, 0, -5, 0);
  // The slider is made as the label's child, which gives the display-to-slider path the test
  // comment describes.
  GUISlider* slider = kit.Make<GUISlider>(GUIKIND_SLIDER, "slider", label, 0, 0, 0, 1, 1, [](GUISlider* s) {
    ASSERT_TRUE(s->CreateThumb());
  });
  slider->SetDisplayWidget(label);
  slider->SetValue(42);
  EXPECT_EQ(label->GetText(), "42");
  // Forcing the label's transform update runs that path once more before the next write is
  // checked.
  label->UpdateTransform();
  slider->SetValue(7);
  EXPECT_EQ(label->GetText(), "7");
}

GUIScrollBar* MakeBar(Kit& kit) {
  return kit.Make<GUIScrollBar>(GUIKIND_SCROLLBAR, "bar", nullptr, 0, 0, 0, 1, 1, [](GUIScrollBar* b) {
    ASSERT_TRUE(b->CreateThumb());
    ASSERT_TRUE(b->CreateButtons());
    b->SetScale(1.0f, 6.0f, 1.0f, true);
  });
}

TEST(ScrollBar, EqualEndsHideAndDisableTheThumbAndLayoutSurvivesDegenerateRanges) {
  Kit kit;
  GUIScrollBar* bar = MakeBar(kit);
  // With max 0 both ends are equal, leaving no room for the thumb to move.
  bar->SetMax(0);
  EXPECT_FALSE(bar->GetThumb()->IsVisible());
  EXPECT_FALSE(bar->GetThumb()->IsEnabled());
  const float scale = bar->GetThumb()->ScaleY();
  // max + page - min + 1 = 0: the thumb keeps its scale.
  bar->SetPageSize(-1);
  EXPECT_FLOAT_EQ(bar->GetThumb()->ScaleY(), scale);
  // The length must stay a finite number even when its range sum is zero.
  EXPECT_TRUE(std::isfinite(bar->GetThumbLength()));
  // Restoring a real range must bring the thumb back visible and enabled.
  bar->SetPageSize(2);
  bar->SetMax(10);
  EXPECT_TRUE(bar->GetThumb()->IsVisible());
  EXPECT_TRUE(bar->GetThumb()->IsEnabled());
}

TEST(ScrollBar, HoldingTheIncreaseButtonStepsThenRepeatsUntilTheMaximum) {
  Kit kit;
  GUIScrollBar* bar = MakeBar(kit);
  bar->SetMax(3);
  bar->SetValue(0);
  MousePacket down;
  down.pressed = 1;
  bar->OnMessage(EntityWord(bar->GetIncreaseButton()), GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&down));
  // The press itself steps once, from 0 to 1.
  EXPECT_EQ(bar->GetValue(), 1);
  // Frame times accumulate while the button is held. After 0.45 s the value has not repeated yet.
  // By 0.55 s it has stepped to 2, and by 0.59 s to 3. After that it stays at the maximum 3,
  // whatever time passes.
  const std::vector<std::pair<float, int>> frames = {{0.45f, 1}, {0.1f, 2}, {0.04f, 3}, {0.04f, 3}, {1.0f, 3}};
  for (const auto& [seconds, value] : frames) {
    bar->Update(seconds);
    EXPECT_EQ(bar->GetValue(), value) << seconds;
  }
  MousePacket up;
  up.released = 1;
  bar->OnMessage(EntityWord(bar->GetIncreaseButton()), GUIMSG_CLICK, reinterpret_cast<uintptr_t>(&up));
  // The release arrives as a click from the same button and must clear the held state.
  EXPECT_FALSE(bar->IsIncreaseHeld());
}

TEST(ScrollBar, HoldingOnTheTrackPagesTowardThePointerAndStops) {
  Kit kit;
  GUIScrollBar* bar = MakeBar(kit);
  bar->SetTrack(0.0f, 1.0f);
  bar->SetMax(20);
  bar->SetPageSize(2);
  bar->SetValue(0);
  bar->SetHitPoint(0.5f, 0.5f);  // value 10 there
  MousePacket down;
  down.pressed = 1;
  bar->OnMessage(0, GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&down));
  // A press on the track pages once by the page size, moving 0 to 2 toward the pointer's value 10.
  EXPECT_EQ(bar->GetValue(), 2);
  for (int i = 0; i < 20; ++i) bar->Update(0.5f);
  // Twenty half-second frames are enough to reach the pointer. Paging stops there, overshooting by
  // at most one page of 2, so the value ends between 10 and 12.
  EXPECT_GE(bar->GetValue(), 10);
  EXPECT_LE(bar->GetValue(), 12);
}

TEST(Spin, CountsItsTargetAndHalvesItsButtons) {
  Kit kit;
  auto* box = kit.Make<GUITextBox>(GUIKIND_TEXTBOX, "box", nullptr, 0, -5, 0, 1, 1, [](GUITextBox* b) {
    ASSERT_TRUE(b->CreateTextWidget());
    ASSERT_TRUE(b->CreateCaret());
  });
  auto* spin = kit.Make<GUISpin>(GUIKIND_SPIN, "spin", nullptr, 5, 0, 0, 1, 1, [](GUISpin* s) {
    ASSERT_TRUE(s->CreateButtons());
    s->SetScale(1.0f, 2.0f, 1.0f, true);
  });
  // A spin of height 2 gives each button half of it: scale 1, with the decrease button placed at
  // -1.
  EXPECT_FLOAT_EQ(spin->GetIncreaseButton()->ScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(spin->GetDecreaseButton()->GetPositionY(), -1.0f);
  spin->SetTarget(box);
  // The target text "abc" holds no number, so the first increase counts from 0 and shows "1".
  box->SetText("abc", true);
  MousePacket down;
  down.pressed = 1;
  spin->OnMessage(EntityWord(spin->GetIncreaseButton()), GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&down));
  EXPECT_EQ(box->GetText(), "1");
  spin->OnMessage(EntityWord(spin->GetDecreaseButton()), GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&down));
  spin->OnMessage(EntityWord(spin->GetDecreaseButton()), GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&down));
  // Two decreases from 1 pass through 0 to -1, so the count goes below zero with no lower limit.
  EXPECT_EQ(box->GetText(), "-1");
}

}  // namespace
