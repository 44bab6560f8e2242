// The camera buttons on the in-game rig: held motions re-assert their
// camera flags every frame until their stop words, zoom a step at the press
// and then at its speed, the purchase and playing views, and channels that
// drop a camera gone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "construction/BuildPlacement.h"
#include "construction/BuildingManager.h"
#include "screens/ActionEditCamera.h"
#include "screens/tests/InGameScreensFixture.h"

namespace ingame {
namespace {

using Cam = cEntity_GameCamera;
using screens::kNotHandled;

// Each test starts with the land already bought through the screen; Edit, Say and Flag are
// shorthands that all the tests below share.
class EditCameraScreen : public InGameScreens {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the rig exists before the purchase goes through it.
    InGameScreens::SetUp();
    BuyLandThroughTheScreen();
  }
  ActionEditCamera& Edit() { return *ActionEditCamera::GetInstance(); }
  // Code defaults to 1 because RefusedCommands shows that code 0 is refused; in these tests a
  // handled command returns 0.
  CoreStatus Say(const std::string& text, uintptr_t code = 1) { return Edit().Execute(nullptr, code, text); }
  // The command counts as on while its active field is non-zero.
  bool Flag(int command) { return Camera()->GetCommand(command).active != 0; }
};

TEST_F(EditCameraScreen, HeldMotionsDriveTheirFlagsUntilStopped) {
  struct Case {
    const char* name;
    std::vector<const char*> commands;
    int flag;      // the camera command expected on after a frame, or -1
    int offFlag;   // one expected off, or -1
    // How many entries the channel holds afterwards: two starts and one stop leave 1, and a second
    // stop leaves 0.
    size_t entries;
    ActionEditCamera::Channel channel;
  };
  const Case cases[] = {
      {"rotateleft turns left", {"rotateleft 1"}, Cam::kRotateLeftB, Cam::kRotateRightB, 1, ActionEditCamera::kTurn},
      {"rotateright with -2 is a positive speed", {"rotateright -2"}, Cam::kRotateLeftB, Cam::kRotateRightB, 1,
       ActionEditCamera::kTurn},
      {"two starts need two stops", {"rotateleft 1", "rotateleft 1", "rotatelrstop"}, Cam::kRotateLeftB, -1, 1,
       ActionEditCamera::kTurn},
      {"the second stop clears it", {"rotateleft 1", "rotateleft 1", "rotatelrstop", "rotatelrstop"}, -1,
       Cam::kRotateLeftB, 0, ActionEditCamera::kTurn},
      {"rotatedown tilts down", {"rotatedown 5"}, Cam::kPitchDownB, Cam::kPitchUpB, 1, ActionEditCamera::kTilt},
      {"panleft", {"panleft 3"}, Cam::kLeftB, Cam::kRightB, 1, ActionEditCamera::kPanSideways},
      {"panup", {"PANUP 3"}, Cam::kForwardB, Cam::kBackwardB, 1, ActionEditCamera::kPanForward},
      {"a speed that is no number is the + side", {"pandown fast"}, Cam::kForwardB, -1, 1,
       ActionEditCamera::kPanForward},
      {"a stop with nothing held", {"panudstop"}, -1, Cam::kForwardB, 0, ActionEditCamera::kPanForward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Channels, motion and every command flag are cleared first, so a flag seen after the frame
    // comes only from this case's commands.
    Edit().Reset();
    Camera()->ResetMotion();
    for (int i = 0; i < Cam::kCommandCount; ++i) Camera()->SetCommandActive(i, false);
    for (const char* command : c.commands) EXPECT_EQ(Say(command), 0) << command;
    // One frame lets the held motions set their flags again.
    rig.Frames(1);
    if (c.flag >= 0) EXPECT_TRUE(Flag(c.flag));
    if (c.offFlag >= 0) EXPECT_FALSE(Flag(c.offFlag));
    EXPECT_EQ(Edit().GetChannel(c.channel).size(), c.entries);
  }
}

// Each refused command returns kNotHandled, and afterwards no channel holds an entry.
TEST_F(EditCameraScreen, RefusedCommands) {
  struct Case {
    const char* name;
    const char* command;
    uintptr_t code;
  };
  const Case cases[] = {
      {"no event code", "rotateleft 1", 0},      {"a bar ends no word", "rotateleft|1", 1},
      {"a motion without its speed", "zoomin", 1}, {"toggleview without its text", "toggleview", 1},
      {"an empty text", "", 1},                   {"an unknown word", "spin 3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Say(c.command, c.code), kNotHandled);
  }
  // Checked after all the cases, so any refused command that had added an entry would show here.
  for (int channel = 0; channel < ActionEditCamera::kChannelCount; ++channel)
    EXPECT_TRUE(Edit().GetChannel(static_cast<ActionEditCamera::Channel>(channel)).empty());
}

TEST_F(EditCameraScreen, ZoomStepsAtOnceThenMovesAtItsSpeedWithinTheLimits) {
  // The playing view's limits 4 to 70: bands of 6.6.
  Camera()->SetZoom(40.0f);
  // The press alone takes a tenth off at once: 40 becomes 36.
  ASSERT_EQ(Say("zoomin 30"), 0);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), 36.0f) << "a notch of the wheel at the press";
  Edit().Update(0.3f);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), 36.0f) << "held less than the wait: still";
  // By now it has been held 0.3 + 0.4 = 0.7 s, which is 0.2 s past the 0.5 s wait; at 30 a second
  // that takes 6 off, so 36 becomes 30.
  Edit().Update(0.4f);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), 30.0f) << "the 0.2 s past the wait at 30 a second";
  // Another 0.5 s at 30 a second takes 15 off: 30 becomes 15.
  Edit().Update(0.5f);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), 15.0f);
  EXPECT_EQ(rig.Plot()->zoomLevel, 2);
  // SetZoom does not end the held zoom: from 40, the next half second takes 15 off, leaving 25.
  Camera()->SetZoom(40.0f);
  Edit().Update(0.5f);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), 25.0f);
  EXPECT_EQ(rig.Plot()->zoomLevel, 3);
  // From 30, one half second gives 15 and the next would give 0, which is held at the limit of 4.
  Camera()->SetZoom(30.0f);
  Edit().Update(0.5f);
  EXPECT_EQ(rig.Plot()->zoomLevel, 2) << "at 15";
  Edit().Update(0.5f);
  EXPECT_EQ(rig.Plot()->zoomLevel, 1) << "at 4, the limit";
  // Further updates cannot push the zoom below GetZoomMin.
  for (int i = 0; i < 10; ++i) Edit().Update(0.5f);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), Camera()->GetZoomMin()) << "held against the limit";
  // After zoomstop the motion has ended, so the update at 200 leaves the zoom where it was.
  EXPECT_EQ(Say("zoomstop"), 0);
  const float zoom = Camera()->GetZoom();
  Edit().Update(0.5f);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), zoom);
  // Out: the notch adds a tenth.
  Camera()->SetZoom(20.0f);
  // Zooming out, the press adds a tenth: 20 becomes 22.
  ASSERT_EQ(Say("zoomout 30"), 0);
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), 22.0f);
  EXPECT_EQ(Say("zoomstop"), 0);
}

// The rotate-left widget held down adds one turn entry and sets the flag; letting go clears both
// within two frames.
TEST_F(EditCameraScreen, HeldButtonsThroughTheGui) {
  ASSERT_TRUE(rig.HoverWidget("btnIGCamRotateLeft"));
  rig.Press();
  rig.Frames(2);
  EXPECT_TRUE(Flag(Cam::kRotateLeftB));
  EXPECT_EQ(Edit().GetChannel(ActionEditCamera::kTurn).size(), 1u);
  rig.Release();
  rig.Frames(2);
  EXPECT_FALSE(Flag(Cam::kRotateLeftB));
  EXPECT_TRUE(Edit().GetChannel(ActionEditCamera::kTurn).empty());
}

// Each view command changes things only when the view actually changes; asking for the view
// already shown keeps its state.
TEST_F(EditCameraScreen, PurchaseAndPlayViewsActOncePerChange) {
  cEntity_BuildingManager* buildings = rig.Table().buildingManager;
  EXPECT_EQ(Say("playview"), 0) << "already playing: nothing";
  EXPECT_FALSE(Camera()->fixedView);
  rig.Plot()->Placement().EnterDemolishMode();
  EXPECT_EQ(Say("purchaseview"), 0);
  EXPECT_TRUE(Camera()->fixedView);
  EXPECT_TRUE(rig.Plot()->IsOverview());
  EXPECT_FALSE(buildings->demolishMode) << "the overview leaves demolish mode";
  EXPECT_FLOAT_EQ(Camera()->GetZoom(), 200.0f);
  EXPECT_EQ(Say("purchaseview"), 0);
  EXPECT_TRUE(Camera()->fixedView);
  // A help topic set beforehand is cleared when the playing view comes back.
  Events().helpTopic = 7;
  EXPECT_EQ(Say("playview"), 0);
  EXPECT_FALSE(Camera()->fixedView);
  EXPECT_FALSE(rig.Plot()->IsOverview());
  EXPECT_EQ(Events().helpTopic, 0u);
}

// A new game's land has no road entrance until a purchase reaches the
// edge: the playing view then looks at the plot's centre. Once there is
// one, the view faces in from the edge the road enters by.
TEST_F(EditCameraScreen, PlayViewWithoutAnEntranceLooksAtThePlotCentre) {
  struct Case {
    const char* name;
    uint16_t x, y;
    float heading;
  };
  cEntity_GamePlot* plot = rig.Table().gamePlot;
  const Case cases[] = {
      {"no entrance", 0xFFFF, 0xFFFF, ActionEditCamera::kNoEntranceHeading},
      {"entering at x 0", 0, 5, -270.0f},
      {"entering at y 0", 5, 0, 0.0f},
      {"entering at the last column", 639, 24, -90.0f},
      // Facing north into the land, not west along the south edge.
      {"entering at the last row", 120, 639, -180.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Going to the purchase view first lets each playview act as a change of view.
    ASSERT_EQ(Say("purchaseview"), 0);
    uint32_t home[11] = {};
    Camera()->SetHomeViewWords(home);  // no home view stored
    plot->SetEntranceCell(c.x, c.y);
    ASSERT_EQ(Say("playview"), 0);
    // Headings are kept within one turn.
    EXPECT_NEAR(std::remainder(Camera()->GetHeading() - c.heading, 360.0f), 0.0f, 1e-3f);
    // Only the case without an entrance checks the target, which sits at the plot's centre, 0 and
    // 0.
    if (c.x == 0xFFFF) {
      EXPECT_NEAR(Camera()->GetTarget().x, 0.0f, 1e-3f);
      EXPECT_NEAR(Camera()->GetTarget().z, 0.0f, 1e-3f);
    }
  }
}

// A channel entry whose handle matches no camera is removed on the next Update.
TEST_F(EditCameraScreen, ChannelsDropACameraTheWorldDestroyed) {
  ASSERT_EQ(Say("rotateleft 1"), 0);
  ASSERT_EQ(Edit().GetChannel(ActionEditCamera::kTurn).size(), 1u);
  // The entry stands for a camera the entity manager no longer holds.
  ActionEditCamera::Entry gone = Edit().GetChannel(ActionEditCamera::kTurn)[0];
  // Reset empties the channel, so the stale entry is the only one in it.
  Edit().Reset();
  // GetChannel returns a const reference, so the stale entry is pushed through a const_cast; its
  // handle is offset by 100000 so that it matches no live camera.
  const_cast<std::vector<ActionEditCamera::Entry>&>(Edit().GetChannel(ActionEditCamera::kTurn))
      .push_back(ActionEditCamera::Entry{gone.item, gone.handle + 100000, 1.0f});
  Edit().Update(0.1f);
  EXPECT_TRUE(Edit().GetChannel(ActionEditCamera::kTurn).empty());
}

}  // namespace
}  // namespace ingame
