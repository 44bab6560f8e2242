// The GUI actions through the action factory: editing, moving, turning,
// texture-coordinate slides, sequences, scenes, the list-box highlight,
// modal scenes, tooltips and dragging; and entities leaving their lists.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/CameraView.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/actions/GUIActions.h"
#include "gui/core/tests/GUITestKit.h"

namespace {

using guitest::Kit;

// SetUp registers the GUI actions with the kit's factory and makes the static widget w that most
// cases act on. Run fetches an action by name, executes it on an entity with the given sender and
// parameter string, and hands it back to the factory.
class GUIActions : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.AddGUIActions();
    w = kit.Make<GUIStatic>(GUIKIND_STATIC, "w", nullptr, 0, 0, 0, 1, 1);
  }
  CoreStatus Run(const char* action, cEntity_Base* entity, const std::string& params, uintptr_t sender = 0) {
    cAction_Base* a = kit.factory.GetAction(action);
    EXPECT_NE(a, nullptr) << action;
    // A name the factory lacks records a failure through EXPECT_NE and then returns Fail, so the
    // rest of the test still runs.
    if (!a) return status::Fail;
    const CoreStatus result = a->Execute(entity, sender, params);
    kit.factory.ReleaseAction(a);
    return result;
  }
  Kit kit;
  GUIStatic* w = nullptr;
};

// The result of an action that was found but did nothing, for example because of a wrong or
// missing argument.
constexpr CoreStatus kNotDone = kActionNotDone;

TEST_F(GUIActions, EditWidgetCommands) {
  auto* button = kit.Make<GUIButton>(GUIKIND_BUTTON, "b", nullptr, 0, 0, 0);
  ASSERT_TRUE(button->CreateCaption());
  struct Case {
    const char* name;
    cEntity_Base* entity;
    const char* params;
    CoreStatus result;
  };
  // The cases run in order on the same widgets, so the checks after the loop see their combined
  // effect. "hide" comes after "visible TRUE", and "setscale 4 4 4" replaces the earlier "scale 2
  // 3".
  const Case cases[] = {
      {"visible false", w, "visible false", status::Ok},
      {"visible TRUE", w, "visible TRUE", status::Ok},
      {"enabled without value", w, "enabled", kNotDone},
      {"scale multiplies", w, "scale 2 3", status::Ok},
      {"setscale sets", w, "setscale 4 4 4", status::Ok},
      {"position needs three", w, "position 1 2", kNotDone},
      {"position", w, "position 1 2 3", status::Ok},
      {"caption of a button", button, "caption Hello there", status::Ok},
      {"caption of a static", w, "caption Hello", kNotDone},
      {"caption without text", button, "caption", kNotDone},
      {"hide", w, "hide", status::Ok},
      {"unknown word", w, "sparkle", kNotDone},
      {"empty", w, "", kNotDone},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("EditWidget", c.entity, c.params), c.result) << c.name;
  EXPECT_FALSE(w->IsVisible());
  EXPECT_FLOAT_EQ(w->ScaleX(), 4.0f);
  EXPECT_FLOAT_EQ(w->GetPositionZ(), 3.0f);
  EXPECT_EQ(button->GetCaption()->GetText(), "Hello there");
  // The first word names the target. "W" finds w, so the name lookup ignores case. An unknown
  // name, or a name with no command after it, does nothing.
  EXPECT_EQ(Run("EditOtherWidget", button, "W show"), status::Ok);
  EXPECT_TRUE(w->IsVisible());
  EXPECT_EQ(Run("EditOtherWidget", button, "nobody show"), kNotDone);
  EXPECT_EQ(Run("EditOtherWidget", button, "w"), kNotDone);
  // A button action given a static reports the wrong kind. On a button, "6" is refused while "1"
  // is accepted.
  EXPECT_EQ(Run("ButtonSetShader", w, "1"), kActionWrongKind);
  EXPECT_EQ(Run("ButtonSetShader", button, "6"), kNotDone);
  EXPECT_EQ(Run("ButtonSetShader", button, "1"), status::Ok);
}

TEST_F(GUIActions, MoveWidgetArrivesExtendsAndRefusesNoSpeed) {
  EXPECT_EQ(Run("MoveWidget", w, "0 10 0"), kNotDone);
  // A move needs a fourth number, the speed. A speed of 0 is refused because the widget could not
  // arrive.
  EXPECT_EQ(Run("MoveWidget", w, "0 10 0 0"), kNotDone);  // would never arrive
  const float y0 = w->GetPositionY();
  EXPECT_EQ(Run("MoveWidget", w, "0 10 0 20"), status::Ok);
  kit.gui.Update(0.25f);
  // At 20 units a second, a quarter second covers 5 of the 10 units.
  EXPECT_FLOAT_EQ(w->GetPositionY(), y0 + 5.0f);
  // A second move shifts the target of the one under way.
  EXPECT_EQ(Run("MoveWidget", w, "0 5 0 -10"), status::Ok);
  kit.gui.Update(0.5f);
  // The target is now y0 + 15. Half a second at 10 units a second adds 5 more, and the next full
  // second stops the widget on its target instead of overshooting it.
  EXPECT_FLOAT_EQ(w->GetPositionY(), y0 + 10.0f);
  kit.gui.Update(1.0f);
  EXPECT_FLOAT_EQ(w->GetPositionY(), y0 + 15.0f);
  EXPECT_FALSE(GA_MoveWidget::GetInstance()->IsMoving(w));
}

TEST_F(GUIActions, RotationEndsPerAxisAndEndlessAtZeroAngle) {
  auto* other = kit.Make<GUIStatic>(GUIKIND_STATIC, "other", nullptr, 0, 0, 0);
  // Five numbers are too few; six are accepted.
  EXPECT_EQ(Run("RotateWidget", w, "1 1 0 0 0"), kNotDone);
  EXPECT_EQ(Run("RotateWidget", w, "0.5 1 0 0 0 0"), status::Ok);
  EXPECT_EQ(Run("RotateWidget", other, "0 2 0 0 0 0"), status::Ok);
  EXPECT_TRUE(w->IsRotating());
  kit.gui.Update(1.0f);
  // The half turn of w ends within the one-second update, which also clears its rotating flag.
  EXPECT_FALSE(w->IsRotating());
  float remaining = 0.0f;
  float speed = 0.0f;
  // The other keeps turning: angle 0 turns without end.
  ASSERT_TRUE(GA_RotateWidget::GetInstance()->GetAxis(other, 0, &remaining, &speed));
  EXPECT_FLOAT_EQ(speed, 2.0f);
  EXPECT_FLOAT_EQ(remaining, 0.0f);
  kit.gui.Update(10.0f);
  EXPECT_TRUE(other->IsRotating());
  // Stop returns true only when it removed a running rotation, so a second call returns false.
  EXPECT_TRUE(GA_RotateWidget::GetInstance()->Stop(other));
  EXPECT_FALSE(other->IsRotating());
  EXPECT_FALSE(GA_RotateWidget::GetInstance()->Stop(other));
}

TEST_F(GUIActions, UVSlidesEndOnTheirTargetsAndAZeroChangeHasArrived) {
  EXPECT_EQ(Run("MoveUVCoords", w, "UV_SET 0 0 1 1"), status::Ok);
  // UV_MOVE needs eight numbers, and -1 as the last one is refused.
  EXPECT_EQ(Run("MoveUVCoords", w, "UV_MOVE 0.5 1 0 1 1 1 1 -1"), kNotDone);
  EXPECT_EQ(Run("MoveUVCoords", w, "UV_MOVE 0.5 1 0 1 1 1 1"), kNotDone);
  EXPECT_EQ(Run("MoveUVCoords", w, "UV_MOVE 0.5 2 0 1 1 1 1 1"), status::Ok);
  kit.gui.Update(0.25f);
  float u[2];
  w->GetUV0(u);
  // After a quarter second u0 has moved from 0 to 0.25. A longer update leaves it on its target
  // 0.5 instead of past it.
  EXPECT_FLOAT_EQ(u[0], 0.25f);
  kit.gui.Update(1.0f);
  w->GetUV0(u);
  EXPECT_FLOAT_EQ(u[0], 0.5f);
  // Every value already at its target: the slide ends on the next frame.
  EXPECT_EQ(Run("MoveUVCoords", w, "UV_MOVE 0.5 1 0 1 1 1 1 1"), status::Ok);
  // With a leading 1, the hide waits for the slide. Because the slide has no distance to cover, it
  // ends on the next frame, and the hide runs within the 0.1 s update.
  EXPECT_EQ(Run("MultiAction", w, "1 MoveUVCoords UV_MOVE 0.5 1 0 1 1 1 1 1; EditWidget hide"), status::Ok);
  kit.gui.Update(0.1f);
  EXPECT_FALSE(w->IsVisible());
  // U_SET writes the pair that GetUV0 returns. An unknown command word still returns Ok, while an
  // empty string does not.
  EXPECT_EQ(Run("MoveUVCoords", w, "U_SET 0.1 0.9"), status::Ok);
  w->GetUV0(u);
  EXPECT_FLOAT_EQ(u[1], 0.9f);
  EXPECT_EQ(Run("MoveUVCoords", w, "SOMETHING"), status::Ok);
  EXPECT_EQ(Run("MoveUVCoords", w, ""), kNotDone);
}

TEST_F(GUIActions, MultiActionSequenceAndAllAtOnce) {
  const float y0 = w->GetPositionY();
  // With a leading 1 the steps run in sequence: the move of 10 units at 20 a second takes 0.5 s.
  // So the widget is still visible at 0.25 s and hidden once it arrives.
  EXPECT_EQ(Run("MultiAction", w, "1 MoveWidget 0 10 0 20; EditWidget hide"), status::Ok);
  EXPECT_TRUE(w->IsMultiActionPending());
  kit.gui.Update(0.25f);
  EXPECT_TRUE(w->IsVisible());
  kit.gui.Update(0.25f);
  EXPECT_FLOAT_EQ(w->GetPositionY(), y0 + 10.0f);
  EXPECT_FALSE(w->IsVisible());
  EXPECT_FALSE(w->IsMultiActionPending());

  auto* v = kit.Make<GUIStatic>(GUIKIND_STATIC, "v", nullptr, 0, 0, 0);
  // With a leading 0 every step starts at once.
  EXPECT_EQ(Run("MultiAction", v, "0 MoveWidget 0 10 0 20; EditWidget hide"), status::Ok);
  EXPECT_FALSE(v->IsVisible());  // at once, while the move starts
  EXPECT_TRUE(GA_MoveWidget::GetInstance()->IsMoving(v));
  // When run all at once, a single failing step makes the action report not done.
  EXPECT_EQ(Run("MultiAction", v, "0 EditWidget sparkle"), kNotDone);

  // A first step that fails leaves no queue and no pending bit.
  EXPECT_EQ(Run("MultiAction", v, "1 EditWidget sparkle; EditWidget hide"), status::Fail);
  EXPECT_FALSE(v->IsMultiActionPending());
  EXPECT_EQ(GA_MultiAction::GetInstance()->QueueLength(v), 0u);
  // Immediate steps run one inside the other to the end.
  EXPECT_EQ(Run("MultiAction", v, "1 EditWidget show; EditWidget hide; EditWidget show"), status::Ok);
  EXPECT_TRUE(v->IsVisible());
  EXPECT_FALSE(v->IsMultiActionPending());
}

TEST_F(GUIActions, EditSceneAndHighlightAndModalScenes) {
  auto* scene = kit.Make<GUIScene>(GUIKIND_SCENE, "scn", nullptr, 0, 0, 0);
  // The first word names the scene. An unknown command still returns Ok and leaves the scene as it
  // was, a missing command does nothing, and naming a widget that is not a scene reports the wrong
  // kind.
  EXPECT_EQ(Run("EditScene", w, "scn hide"), status::Ok);
  EXPECT_FALSE(scene->IsVisible());
  EXPECT_EQ(Run("EditScene", w, "scn sparkle"), status::Ok);
  EXPECT_FALSE(scene->IsVisible());
  EXPECT_EQ(Run("EditScene", w, "scn"), kNotDone);
  EXPECT_EQ(Run("EditScene", w, "w show"), kActionWrongKind);

  // The list box gets a font, a highlight and a scroll bar, then four lines. "down" followed by
  // "pagedown" leaves the selection on index 3, the last line.
  auto* list = kit.Make<GUIListBox>(GUIKIND_LISTBOX, "lb", nullptr, 0, 0, 0, 1, 1, [&](GUIListBox* l) {
    l->SetFont(kit.world->GetDefaultFont());
    ASSERT_TRUE(l->CreateHighlight());
    ASSERT_TRUE(l->CreateScrollBar());
    l->SetScale(4.0f, 3.0f, 1.0f, true);
  });
  for (const char* line : {"a", "b", "c", "d"}) list->AddLine(line);
  EXPECT_EQ(Run("MoveListBoxHighlight", w, "lb down"), status::Ok);
  EXPECT_EQ(Run("MoveListBoxHighlight", w, "lb pagedown"), status::Ok);
  EXPECT_EQ(list->GetSelection(), 3);
  // An unknown direction is refused and keeps the selection.
  EXPECT_EQ(Run("MoveListBoxHighlight", w, "lb sideways"), kNotDone);
  EXPECT_EQ(list->GetSelection(), 3);

  // "entermodal" makes the entity the action runs on, here the scene, modal. "endmodal" names its
  // scene by the second word.
  EXPECT_EQ(Run("EditGUI", scene, "entermodal"), status::Ok);
  EXPECT_EQ(kit.gui.GetModalScenes().size(), 1u);
  EXPECT_EQ(Run("EditGUI", w, "endmodal scn"), status::Ok);
  EXPECT_TRUE(kit.gui.GetModalScenes().empty());
  EXPECT_EQ(Run("EditGUI", w, "open"), kNotDone);
  EXPECT_EQ(Run("EditGUI", w, ""), kNotDone);
}

TEST_F(GUIActions, TooltipDelayDurationAndEndless) {
  ASSERT_TRUE(w->CreateTooltip());
  GA_DisplayTooltip* tips = GA_DisplayTooltip::GetInstance();
  // A null widget is refused.
  EXPECT_FALSE(tips->Start(nullptr, 1.0f, 1.0f));
  // Delay 0.5 s and duration 1 s: hidden at 0.4 s, shown at 0.6 s, and gone and unlisted once 1.7
  // s have passed.
  EXPECT_TRUE(tips->Start(w, 0.5f, 1.0f));
  kit.gui.Update(0.4f);
  EXPECT_FALSE(w->GetTooltip()->IsVisible());
  kit.gui.Update(0.2f);
  EXPECT_TRUE(w->GetTooltip()->IsVisible());
  kit.gui.Update(1.1f);
  EXPECT_FALSE(w->GetTooltip()->IsVisible());
  EXPECT_FALSE(tips->IsListed(w));
  // A duration of FLT_MAX keeps the tooltip up even after a million seconds.
  EXPECT_TRUE(tips->Start(w, 0.0f, FLT_MAX));
  kit.gui.Update(0.1f);
  kit.gui.Update(1e6f);
  EXPECT_TRUE(w->GetTooltip()->IsVisible());
  // The named action with any parameter does nothing, while ResetInputState both hides the tooltip
  // and removes it from the list.
  EXPECT_EQ(Run("DisplayTooltip", w, "anything"), kNotDone);
  kit.gui.ResetInputState();
  EXPECT_FALSE(w->GetTooltip()->IsVisible());
  EXPECT_FALSE(tips->IsListed(w));
}

TEST_F(GUIActions, DragFollowsTheCursorInWorldUnits) {
  CameraView* view = kit.gui.GetCamera();
  // An orthographic view with a field of view of 2 * atan(1), which is pi / 2, at focal distance
  // 10.
  view->perspective = false;
  view->focalDistance = 10.0f;
  view->fieldOfView = 2.0f * std::atan(1.0f);
  kit.gui.UpdateCamera();
  w->SetHitPoint(0.0f, 1.0f);  // grabbed at its upper-left corner
  // BeginDrag reports not done, yet it records w as the widget being dragged.
  EXPECT_EQ(Run("DragWidget", w, "BeginDrag"), kNotDone);
  EXPECT_EQ(GA_DragWidget::GetInstance()->GetDragged(), w);
  MousePacket p;
  p.x = 400;  // the middle: world (0, 0)
  p.y = 300;
  // Each Drag follows a pick at the pointer's new position.
  kit.gui.PickOrthographic(kit.world, &p);
  Run("DragWidget", w, "Drag");
  // The world's corner is at (-5000, 5000).
  EXPECT_FLOAT_EQ(w->GetPositionX(), 5000.0f);
  EXPECT_FLOAT_EQ(w->GetPositionY(), -5000.0f);
  Run("DragWidget", w, "EndDrag");
  EXPECT_EQ(GA_DragWidget::GetInstance()->GetDragged(), nullptr);
}

// Under a perspective view a widget lifted off the screen plane still
// keeps its grab point under the pointer, as the GUI's own pick sees it.
TEST_F(GUIActions, DragUnderAPerspectiveViewKeepsTheGrabPointUnderThePointer) {
  // The kit's camera starts in perspective; this test relies on that.
  ASSERT_TRUE(kit.gui.GetCamera()->perspective);
  kit.gui.UpdateCamera();
  // At z = 0.45 the widget lies off the screen plane. It is 2 wide and 1 high, and it is grabbed
  // at (0.25, 0.75) of its size.
  auto* lifted = kit.Make<GUIStatic>(GUIKIND_STATIC, "lifted", nullptr, 0, 0, 0.45f, 2, 1);
  lifted->SetHitPoint(0.25f, 0.75f);
  EXPECT_EQ(Run("DragWidget", lifted, "BeginDrag"), kNotDone);
  for (auto [x, y] : {std::pair{250, 200}, std::pair{120, 520}, std::pair{700, 90}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    MousePacket p;
    p.x = x;
    p.y = y;
    kit.gui.PickPerspective(kit.world, &p);
    Run("DragWidget", lifted, "Drag");
    // After each drag, a fresh pick at the same pointer must hit the lifted widget at its grab
    // fractions, within 0.01.
    ASSERT_EQ(kit.gui.PickPerspective(kit.world, &p), lifted);
    EXPECT_NEAR(lifted->GetHitPointX(), 0.25f, 0.01f);
    EXPECT_NEAR(lifted->GetHitPointY(), 0.75f, 0.01f);
  }
  Run("DragWidget", lifted, "EndDrag");
}

TEST_F(GUIActions, ExitingEntitiesLeaveEveryList) {
  ASSERT_TRUE(w->CreateTooltip());
  // Before it is destroyed, w is placed in every per-entity list: a move, a slide, a multi-action
  // queue, a tooltip, a message repeat and a drag.
  EXPECT_EQ(Run("MoveWidget", w, "0 10 0 1"), status::Ok);
  EXPECT_EQ(Run("MoveUVCoords", w, "UV_MOVE 0.5 1 0 1 1 1 1 1"), status::Ok);
  EXPECT_EQ(Run("MultiAction", w, "1 MoveWidget 0 1 0 1; EditWidget hide"), status::Ok);
  EXPECT_TRUE(GA_DisplayTooltip::GetInstance()->Start(w, 1.0f, 1.0f));
  auto record = std::make_unique<MessageRepeatRecord>();
  record->message = 27;
  record->packet = std::make_unique<KeyboardPacket>();
  GA_MessageRepeater::GetInstance()->Start(w, std::move(record));
  Run("DragWidget", w, "BeginDrag");
  // DestroyEntity must take w out of each list before the manager deletes it. Otherwise the update
  // on the last line would reach a deleted entity.
  kit.gui.DestroyEntity(w);
  EXPECT_FALSE(GA_MoveWidget::GetInstance()->IsMoving(w));
  EXPECT_FALSE(GA_DisplayTooltip::GetInstance()->IsListed(w));
  EXPECT_FALSE(GA_MessageRepeater::GetInstance()->IsRepeating(w));
  EXPECT_EQ(GA_MultiAction::GetInstance()->QueueLength(w), 0u);
  EXPECT_EQ(GA_DragWidget::GetInstance()->GetDragged(), nullptr);
  kit.manager.Update(0.0f);  // deletes it
  kit.gui.Update(1.0f);      // nothing left to reach it
}

}  // namespace
