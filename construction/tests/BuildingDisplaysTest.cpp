/*
 * Tests how the building manager shows buildings. They cover the status icon's place and spin, the
 * status icon groups (fire, breakdown, discontent), the Particles setting that picks a fire effect
 * or an icon, the default model animation that one type shares, and the tint of the placement
 * preview. Each test or case builds a fresh BuildingWorld, drives it through manager calls or time
 * events, and reads the manager's lists and the instances' matrices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "construction/BuildingInstances.h"
#include "construction/Facilities.h"
#include "construction/tests/BuildingWorld.h"
#include "simulation/StatManager.h"

using namespace buildtest;

namespace {

// A material whose second layer tells the tint.
class TintShader : public fake3d::FakePageShader {
 public:
  // Records only calls for layer 1: -1 means neither call came, 1 means it was last enabled and 0
  // means it was last disabled. The preview test reads 1 as the invalid tint and 0 as the valid
  // one.
  TintShader() : fake3d::FakePageShader(nullptr, 8, "tint") {}
  bool EnableLayer(int32_t index) override {
    if (index == 1) layerOne = 1;
    return true;
  }
  bool DisableLayer(int32_t index) override {
    if (index == 1) layerOne = 0;
    return true;
  }
  int layerOne = -1;
};

using Kind = cEntity_BuildingManager::IconKind;

}  // namespace

// A 5 by 3 footprint has its centre offset at (2, 1) cells, and each rotation turns that offset.
// Rotation 1 puts the icon cy × s along x and -cx × s along z, so (s, -2s). Rotation 2 gives (-2s,
// -s). The height is always the type's icon height plus 0.6 above the building.
TEST(BuildingDisplays, TheIconStandsAboveTheTurnedFootprintCentre) {
  struct Case {
    const char* name;
    uint8_t rotation;
    int sx;  // signs and order of (cx, cy) in x and z
    int sz;
    bool swap;
  };
  const Case cases[] = {
      {"rotation 0", 0, 1, 1, false},
      {"rotation 1", 1, 1, -1, true},
      {"rotation 2", 2, -1, -1, false},
      {"rotation 3", 3, -1, 1, true},
  };
  // The view grid in cells, as the game view picks, and in blocks, as a
  // world restored from a save is built: the icon stands in the same place.
  for (bool fine : {true, false})
  for (const Case& c : cases) {
    // The outer loop runs every rotation once on a fine grid and once on a coarse one, and expects
    // the same offsets in world units.
    SCOPED_TRACE(fine ? "fine view grid" : "coarse view grid");
    BuildingWorld w;
    w.roads.world.plot.SetFineGrid(fine);
    auto* type = w.manager.Define(kClass_Building, "Hall", 1, 5, 3);
    const float cx = type->GetCentreX(), cy = type->GetCentreY();
    ASSERT_EQ(cx, 2.0f);
    ASSERT_EQ(cy, 1.0f);
    BOInstance* b = w.Build(type, 20, 20, c.rotation);
    ASSERT_NE(b, nullptr) << c.name;
    // Offsets are compared in world units, so the cell offsets are scaled by the plot's cell size.
    const float s = w.roads.world.plot.GetCellSize();
    const float ex = c.sx * (c.swap ? cy : cx) * s;
    const float ez = c.sz * (c.swap ? cx : cy) * s;
    EXPECT_NEAR(b->iconMatrix.m[3][0] - b->world.m[3][0], ex, 1e-4) << c.name;
    EXPECT_NEAR(b->iconMatrix.m[3][1] - b->world.m[3][1], type->GetIconHeight() + 0.6f, 1e-4) << c.name;
    EXPECT_NEAR(b->iconMatrix.m[3][2] - b->world.m[3][2], ez, 1e-4) << c.name;
  }
}

// A tick at speed 4 carrying 2.0 adds 2.0 / 4 = 0.5 to the manager's time accumulator. The icon
// turns by that many radians, so m[0][0] is cos 0.5 and |m[0][2]| is sin 0.5. Its translation row
// stays as it was.
TEST(BuildingDisplays, IconsSpinByTheAnimationTimeWithoutMoving) {
  BuildingWorld w;
  BOInstance* b = w.Build(w.manager.Define(kClass_Building, "Hall", 1), 20, 20);
  const JMatrix still = b->iconMatrix;
  w.Clock().SetSpeed(4);
  w.Event(kTimeEvent_Tick, 2.0f);  // 0.5 s of real time
  w.Event(kTimeEvent_Tick, 0.0f);  // a paused tick does nothing
  EXPECT_FLOAT_EQ(w.manager.timeAccumulator, 0.5f);
  EXPECT_NEAR(b->iconMatrix.m[0][0], std::cos(0.5f), 1e-5);
  EXPECT_NEAR(std::fabs(b->iconMatrix.m[0][2]), std::sin(0.5f), 1e-5);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(b->iconMatrix.m[3][i], still.m[3][i]);
}

// Particles are off, so fire shows as an icon. Before construction ends, no call puts the building
// in any group from 1 upward; group 0 is not checked. Afterwards each new trouble replaces the one
// before: fire gives way to breakdown, and breakdown to discontent. A repeated breakdown is listed
// only once, and turning fire off leaves discontent in place.
TEST(BuildingDisplays, AtMostOneTroubleDisplayAndNoneWhileUnderConstruction) {
  BuildingWorld w;
  w.roads.world.config.SetValue("App", "Particles", "FALSE");
  auto* type = w.manager.Define(kClass_Building, "Hall", 1, 1, 1);
  BOInstance* building = w.Build(type, 1, 1);
  w.manager.UpdateInstanceParticles(building, true);
  w.manager.UpdateInstanceBreakdownIcon(building, true);
  w.manager.SetMadEmployeeIcon(building, true);
  for (uint32_t kind = 1; kind < kStatusGroupCount; ++kind) EXPECT_TRUE(w.manager.statusGroups[kind].empty());

  w.FinishConstruction();
  w.manager.UpdateInstanceParticles(building, true);
  EXPECT_TRUE(w.Listed(Kind::kIcon_Fire, building));
  EXPECT_EQ(building->onFire, 0);  // the icon, not the particles
  w.manager.UpdateInstanceBreakdownIcon(building, true);
  EXPECT_FALSE(w.Listed(Kind::kIcon_Fire, building));
  EXPECT_TRUE(w.Listed(Kind::kIcon_Breakdown, building));
  w.manager.UpdateInstanceBreakdownIcon(building, true);
  EXPECT_EQ(w.manager.statusGroups[Kind::kIcon_Breakdown].size(), 1u);
  w.manager.SetMadEmployeeIcon(building, true);
  EXPECT_FALSE(w.Listed(Kind::kIcon_Breakdown, building));
  w.manager.UpdateInstanceParticles(building, false);  // off leaves the others
  EXPECT_TRUE(w.Listed(Kind::kIcon_Discontent, building));
}

// Both spellings of true pick the particle effect and set onFire, while FALSE and the unrelated
// word "icons" pick the fire icon. Either way, switching fire off clears both.
TEST(BuildingDisplays, TheParticlesSettingChoosesFireEffectOrIcon) {
  struct Case {
    const char* value;
    bool particles;
  };
  const Case cases[] = {{"true", true}, {"TRUE", true}, {"FALSE", false}, {"icons", false}};
  for (const Case& c : cases) {
    BuildingWorld w;
    w.roads.world.config.SetValue("App", "Particles", c.value);
    BOInstance* b = w.BuildFinished(w.manager.Define(kClass_Building, "Hall", 1, 1, 1), 1, 1);
    w.manager.UpdateInstanceParticles(b, true);
    EXPECT_EQ(b->onFire != 0, c.particles) << c.value;
    EXPECT_EQ(w.Listed(Kind::kIcon_Fire, b), !c.particles) << c.value;
    w.manager.UpdateInstanceParticles(b, false);
    EXPECT_EQ(b->onFire, 0) << c.value;
    EXPECT_FALSE(w.Listed(Kind::kIcon_Fire, b)) << c.value;
  }
}

// modelUses keeps one entry per model, with a count of the buildings using it. Each build plays
// animation 1, looping. A tick of 0.5 at speed 2 advances the model once by 0.25, not once per
// building. Each removal lowers the count, and the entry goes at zero. A type without a model adds
// no entry.
TEST(BuildingDisplays, BuildingsOfOneTypeShareOneDefaultAnimation) {
  // The test keeps the model: a release without a renderer does not free.
  auto owned = std::make_unique<PlayRecordingModel>();
  PlayRecordingModel* model = owned.get();
  BuildingWorld w;
  auto* type = w.manager.Define(kClass_Building, "Mill", 1, 1, 1);
  type->SetModelObject(model);
  BOInstance* a = w.Build(type, 1, 1);
  BOInstance* b = w.Build(type, 3, 1);
  ASSERT_EQ(w.manager.modelUses.size(), 1u);
  EXPECT_EQ(w.manager.modelUses[0].count, 2);
  EXPECT_EQ(w.manager.modelUses[0].animation, 1);
  EXPECT_EQ(model->played, (std::vector<int32_t>{1, 1}));
  EXPECT_TRUE(model->looping);
  w.Clock().SetSpeed(2);
  w.Event(kTimeEvent_Tick, 0.5f);
  ASSERT_EQ(model->advanced.size(), 1u);  // once per type, not per building
  EXPECT_EQ(model->advanced[0].first, 1);
  EXPECT_FLOAT_EQ(model->advanced[0].second, 0.25f);
  w.manager.RemoveInstance(a);
  ASSERT_EQ(w.manager.modelUses.size(), 1u);
  EXPECT_EQ(w.manager.modelUses[0].count, 1);
  w.manager.RemoveInstance(b);
  EXPECT_TRUE(w.manager.modelUses.empty());

  auto* plain = w.manager.Define(kClass_Building, "Plain", 1, 1, 1);
  w.Build(plain, 5, 5);
  EXPECT_TRUE(w.manager.modelUses.empty());
}

// A placement is valid only where the building may stand and its cost does not exceed the cash. A
// cost of 500 against 500 passes, against 499 fails. A 2 by 2 building at x 63 fails as off the
// plot. The case at (-1, -1), labelled its own place, passes.
TEST(BuildingDisplays, ThePreviewIsTintedInvalidWhereItCannotStandOrBePaid) {
  struct Case {
    const char* name;
    int32_t x;
    int32_t y;
    double cash;
    bool valid;
  };
  const Case cases[] = {
      {"free land, enough cash", 10, 10, 1000.0, true},
      {"price equal to cash", 10, 10, 500.0, true},
      {"valid place, too little cash", 10, 10, 499.0, false},
      {"off the plot", 63, 10, 1000.0, false},
      {"its own place", -1, -1, 1000.0, true},
  };
  for (const Case& c : cases) {
    TintShader shader;
    auto owned = std::make_unique<fake3d::FakeModel>(nullptr, 0, "preview");
    fake3d::FakeModel* preview = owned.get();
    BuildingWorld w;
    auto* type = w.manager.Define(kClass_Building, "Hall", 1, 2, 2);
    type->SetBuildCost(500.0f);
    preview->SetShader(0, &shader);
    type->SetThumbnailObject(preview);
    // The placement object comes from SelectBuildingType, is moved to (5, 5) and then made the
    // active placement, before the tint is asked for a position.
    BOInstance* object = w.manager.SelectBuildingType(kClass_Building, type->GetId(), 1);
    w.manager.SetPlacementPosition(object, 5, 5);
    w.manager.SetPlacementObject(object, true);
    w.roads.SetCash(c.cash);
    EXPECT_EQ(w.manager.UpdatePlacementTint(c.x, c.y), c.valid) << c.name;
    EXPECT_EQ(shader.layerOne, c.valid ? 0 : 1) << c.name;
    // Clears the placement object at the end of each case. Locals are destroyed in reverse order,
    // so the world goes first, then the preview, then the shader.
    w.manager.SetPlacementObject(nullptr, true);
  }
}
