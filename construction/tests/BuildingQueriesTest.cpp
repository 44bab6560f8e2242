/*
 * Checks the manager's read-side queries on a fresh BuildingWorld: counts by OID and owner, the
 * technology level, road-cell lookups, random picks, the instance cursor, contract release and
 * mass dropping. BuildFinished yields functional buildings while Build leaves them under
 * construction, so each query can be seen to skip or include unfinished ones. Ownership is set by
 * pointing a building's owner at a TestContract. Release is observed through the manager's
 * releaseFromAdmin hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/BuildingInstances.h"
#include "construction/Facilities.h"
#include "construction/tests/BuildingWorld.h"
#include "simulation/Contract.h"

using namespace buildtest;

namespace {

// A contract whose requirement check always passes and whose update does nothing. Only its kind,
// its identity as an owner and its buildingWord matter here.
class TestContract : public cContract {
 public:
  explicit TestContract(uint8_t kind) : cContract(kind) {}
  void UpdateRequirements(AirportBuildings*) override {}
  bool CheckRequirements(cKV9_GlobalWrapper*, BOInstance*) override { return true; }
};

}  // namespace

TEST(BuildingQueries, CountsTakeFunctionalBuildingsOfTheOwnerByLevel) {
  BuildingWorld w;
  TestContract airline(1);
  // Gates at levels 0-3 (one each, two at level 2 of which one owned), one
  // unfinished gate at level 3, and a lounge at level 1.
  cBuildableObject* gate[4] = {};
  for (uint8_t level = 0; level < 4; ++level) gate[level] = w.manager.Define(kClass_Building, "Gate", level, 1, 1);
  auto* lounge = w.manager.Define(kClass_Building, "Lounge", 1, 1, 1);
  for (uint8_t level = 0; level < 4; ++level) w.BuildFinished(gate[level], static_cast<uint16_t>(2 * level), 0);
  // A second functional level-2 gate, and the only building given an owner.
  w.BuildFinished(gate[2], 10, 0)->owner = &airline;
  w.BuildFinished(lounge, 12, 0);
  w.Build(gate[3], 14, 0);  // under construction: not functional

  const uint16_t gateId = gate[0]->GetId();
  const uint16_t loungeId = lounge->GetId();
  struct Case {
    const char* name;
    // A pointer to member lets one table drive every counter that shares the (OID word, owner)
    // signature, called through w.manager.*c.count.
    uint32_t (AirportBuildings::*count)(uint32_t, cContract*);
    OID word;
    cContract* owner;
    uint32_t expected;
  };
  // Each OID packs class, id and level through MakeOid. An id past the class's registered ids,
  // such as 40, counts 0, and so does a class with no buildings. Passing the airline narrows a
  // count to the buildings it owns.
  const Case cases[] = {
      {"type from level 2", &AirportBuildings::CountInstancesOfType, MakeOid(1, gateId, 2), nullptr, 2},
      {"type from level 0", &AirportBuildings::CountInstancesOfType, MakeOid(1, gateId, 0), nullptr, 4},
      {"type, owned", &AirportBuildings::CountInstancesOfType, MakeOid(1, gateId, 2), &airline, 1},
      {"type, id past the class", &AirportBuildings::CountInstancesOfType, MakeOid(1, 40, 0), nullptr, 0},
      {"from level 1", &AirportBuildings::CountInstancesFromLevel1, MakeOid(1, gateId, 3), nullptr, 3},
      {"from level 1 (B)", &AirportBuildings::CountInstancesFromLevel1B, MakeOid(1, gateId, 0), nullptr, 3},
      {"from level 1, id past the class", &AirportBuildings::CountInstancesFromLevel1, MakeOid(1, 40, 1),
       nullptr, 0},
      {"class", &AirportBuildings::CountClassInstances, MakeOid(1, loungeId, 5), nullptr, 4},
      {"class (B), owned", &AirportBuildings::CountClassInstancesB, MakeOid(1, 0, 0), &airline, 1},
      {"empty class", &AirportBuildings::CountClassInstances, MakeOid(3, 0, 0), nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ((w.manager.*c.count)(c.word, c.owner), c.expected) << c.name;
}

TEST(BuildingQueries, TheTechnologyLevelStopsAtTheFirstLevelNotReached) {
  struct Case {
    const char* name;
    std::vector<int> reached;
    uint8_t level;
  };
  // The level is the longest run of reached flags starting at 1, capped at 15. {1, 3} stops at 1
  // because 2 is missing, and {3} alone gives 0.
  const Case cases[] = {
      {"none", {}, 0},
      {"1 and 3", {1, 3}, 1},
      {"1 to 3", {1, 2, 3}, 3},
      {"3 alone", {3}, 0},
      {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 15},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    for (int level : c.reached) w.manager.technologyFlags[level] = 1;
    EXPECT_EQ(w.manager.GetTechLevel(), c.level) << c.name;
  }
  BuildingWorld w;
  EXPECT_FALSE(w.manager.GetTechFlag(16));  // past the flags: locked
  // Announcing level 4 posts one PDA message with that body and sets the flag. Announcing 16, past
  // the flags, posts nothing.
  w.manager.AnnounceTechLevel(4);
  EXPECT_EQ(w.roads.world.pda->posted.back().body, "You may now construct the following items:\n");
  EXPECT_TRUE(w.manager.GetTechFlag(4));
  const size_t posted = w.roads.world.pda->posted.size();
  w.manager.AnnounceTechLevel(16);
  EXPECT_EQ(w.roads.world.pda->posted.size(), posted);
}

TEST(BuildingQueries, RoadCellsLeadToTheBuildingsWhoseAccessFacesThem) {
  BuildingWorld w;
  auto* type = w.manager.Define(kClass_Building, "Shop", 1, 1, 1);
  // The access point sits on the shop's own cell facing 1, and the road cell it faces is one step
  // along +x. So (6, 7) leads back to the shop and (4, 7) does not.
  type->AddAccessPoint(RAStruct{0, 0, 1, 0});
  BOInstance* shop = w.BuildFinished(type, 5, 7);
  EXPECT_EQ(w.manager.FindBuildingByRoadCell(6, 7), shop);
  EXPECT_EQ(w.manager.FindBuildingByRoadCell(4, 7), nullptr);
  BOInstance* found = nullptr;
  // HasRoadAccessAt takes a building cell and a facing and reports the building through the out
  // pointer. A wrong facing or an empty cell fails, and the empty-cell failure leaves found null.
  EXPECT_TRUE(w.manager.HasRoadAccessAt(5, 7, 1, &found));
  EXPECT_EQ(found, shop);
  EXPECT_FALSE(w.manager.HasRoadAccessAt(5, 7, 2, &found));
  EXPECT_FALSE(w.manager.HasRoadAccessAt(9, 9, 1, &found));
  EXPECT_EQ(found, nullptr);
}

TEST(BuildingQueries, RandomPicksChooseAmongTheBuildingsThatQualify) {
  BuildingWorld w;
  // With no buildings, both picks return null.
  EXPECT_EQ(w.manager.PickRandomInstanceWithFlags(0x200), nullptr);
  EXPECT_EQ(w.manager.PickRandomRoadAccessInstance(), nullptr);
  auto* plain = w.manager.Define<cBuildableObject>(kClass_Object, "Bench", 0, 1, 1);
  auto* fire = w.manager.Define(kClass_Emergency, "Fire Station", 1, 1, 1);
  // Only the fire station type is given 0x200.
  fire->ambient.flags = 0x200;
  w.BuildFinished(plain, 1, 1);
  BOInstance* a = w.BuildFinished(fire, 3, 1);
  BOInstance* b = w.BuildFinished(fire, 5, 1);
  // Under UseUpper the pick lands on b, the later station. A mask sharing any set bit with 0x200
  // qualifies, while 0x800 alone matches none.
  w.roads.world.random.UseUpper();
  EXPECT_EQ(w.manager.PickRandomInstanceWithFlags(0x200 | 0x800), b);
  EXPECT_EQ(w.manager.PickRandomInstanceWithFlags(0x800), nullptr);
  // UseLower turns the road-access pick to a, so the bench placed before it is not among the
  // candidates.
  w.roads.world.random.UseLower();
  EXPECT_EQ(w.manager.PickRandomRoadAccessInstance(), a);
}

TEST(BuildingQueries, TheIterationWalksFunctionalBuildingsByItsMode) {
  BuildingWorld w;
  cBuildableObject* a1 = w.manager.Define(kClass_Building, "A", 1, 1, 1);
  // a1 and a3 share a name and differ in level, while b2 has another name, so mode 5 over a1's id
  // visits x and y only.
  cBuildableObject* a3 = w.manager.Define(kClass_Building, "A", 3, 1, 1);
  cBuildableObject* b2 = w.manager.Define(kClass_Building, "B", 2, 1, 1);
  BOInstance* x = w.BuildFinished(a1, 1, 1);
  BOInstance* y = w.BuildFinished(a3, 3, 1);
  BOInstance* z = w.BuildFinished(b2, 5, 1);
  struct Case {
    const char* name;
    uint8_t mode;
    std::vector<BOInstance*> expected;
  };
  const Case cases[] = {
      {"mode 4: every level of every id", 4, {x, y, z}},
      {"mode 5: the levels of one id", 5, {x, y}},
      {"mode 6: one type only", 6, {}},
  };
  for (const Case& c : cases) {
    // The cursor fields are reset in each case because NextInstance advances them. Mode 6 starting
    // from level 0 finds no type there and yields nothing.
    w.manager.cursorMode = c.mode;
    w.manager.cursorClass = kClass_Building;
    w.manager.cursorId = a1->GetId();
    w.manager.cursorLevel = 0;
    w.manager.cursorIndex = 0;
    std::vector<BOInstance*> seen;
    BOInstance* next = nullptr;
    while (seen.size() < 10 && w.manager.NextInstance(&next)) seen.push_back(next);
    EXPECT_EQ(seen, c.expected) << c.name;
  }
}

TEST(BuildingQueries, ReleasingAContractFreesItsBuildingsFinishedOrNot) {
  BuildingWorld w;
  TestContract airline(1);
  // The buildingWord values are set so that a release can be seen to zero them.
  airline.buildingWord = 77;
  TestContract business(2);
  business.buildingWord = 88;
  std::vector<BOInstance*> released;
  w.manager.hooks.releaseFromAdmin = [&](BOInstance* b) { released.push_back(b); };
  auto* type = w.manager.Define(kClass_Building, "Office", 1, 1, 1);
  BOInstance* done = w.BuildFinished(type, 1, 1);
  BOInstance* building = w.Build(type, 3, 1);
  BOInstance* other = w.Build(type, 5, 1);
  done->owner = &airline;
  building->owner = &airline;
  other->owner = &business;
  // A null contract is ignored and the hook is never called.
  w.manager.ReleaseContractBuildings(nullptr);
  EXPECT_TRUE(released.empty());
  // Releasing the airline clears the owner of both its finished and its unfinished office and
  // calls releaseFromAdmin for each in the order they were built. It also zeroes the airline's
  // buildingWord and leaves the business's building alone.
  w.manager.ReleaseContractBuildings(&airline);
  EXPECT_EQ(done->owner, nullptr);
  EXPECT_EQ(building->owner, nullptr);
  EXPECT_EQ(other->owner, &business);
  EXPECT_EQ(released, (std::vector<BOInstance*>{done, building}));
  EXPECT_EQ(airline.buildingWord, 0u);
  // After its own release, the kind-2 contract's word stays 88.
  w.manager.ReleaseContractBuildings(&business);
  EXPECT_EQ(business.buildingWord, 88u);
}

TEST(BuildingQueries, MassDropFillsRowsAndStopsAtTheLastRow) {
  BuildingWorld w;
  // Roads are left out; two 20 x 20 halls fit three to a row, three rows.
  w.manager.Define(kClass_Building, "Hall", 1, 20, 20);
  w.manager.Define(kClass_Building, "Hall", 2, 20, 20);
  // All nine halls end up in statusGroups[0], the first at (0, 0) and the last covering (45, 45),
  // with (60, 60) left empty.
  w.manager.MassDrop(100, 0, 19);
  EXPECT_EQ(w.manager.statusGroups[0].size(), 9u);
  EXPECT_EQ(w.manager.GetInstanceAt(0, 0), w.manager.statusGroups[0][0]);
  EXPECT_EQ(w.manager.GetInstanceAt(45, 45), w.manager.statusGroups[0][8]);
  EXPECT_EQ(w.manager.GetInstanceAt(60, 60), nullptr);
  for (BOInstance* b : w.manager.statusGroups[0]) EXPECT_NE(OidClass(b->word), kClass_Road);
}
