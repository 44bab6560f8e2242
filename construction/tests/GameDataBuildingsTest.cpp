// The game's building data from the assembled run tree, read by the building
// manager's own table readers: every type it describes is made with its
// models, the names the rest of the game looks up are there at their class
// and level, every technology level can be reached, terminals work with
// their default furniture, the vehicles are offered, and every file named
// is in the run tree (models pass ssmtool's check).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "construction/BuildableObject.h"
#include "construction/Facilities.h"
#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "construction/tests/BoxRecorder.h"
#include "engine/services/C3DResource.h"
#include "construction/tests/DefinitionWorld.h"
#include "engine/files/DataFile.h"
#include "platform/DebugOutput.h"
#include "platform/Paths.h"

namespace {

using buildtest::DefinitionWorld;

// True when platform::ResolvePath finds the name under GAME_DATA_DIR; the resolved path is thrown
// away. It is used for names the data gives relative to the run tree, such as the ambient
// vehicles' model names and the types' thumbnails. The renderer's `exists` below instead resolves
// names as they were requested, with no base.
bool InRunTree(const std::string& name) {
  std::string resolved;
  return platform::ResolvePath(name, &resolved, GAME_DATA_DIR);
}

// Each test gets a fresh world, loaded from the run tree in SetUp. The ASSERT_EQ there is fatal,
// so a failed table load skips the test body instead of testing half-read tables.
class GameDataBuildingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With onlyExisting set, CreateModel returns null for any name `exists` denies. The request is
    // recorded before that check, so refused names still appear in requests.
    world.renderer.onlyExisting = true;
    world.renderer.exists = [](const std::string& path) {
      std::string resolved;
      return platform::ResolvePath(path, &resolved);
    };
    // Zero is the result the test requires of LoadDataTables. The tables are read here, after the
    // renderer's refusal rule is in place, so every model request during the load is judged by it.
    ASSERT_EQ(world.manager.LoadDataTables(), 0);
  }

  // Collects every (class, id, level) for which a type exists, in class, id, level order. A name
  // defined at three levels appears three times, so counts below are of level variants, not of
  // names.
  std::vector<cBuildableObject*> AllTypes() {
    std::vector<cBuildableObject*> types;
    for (uint8_t c = 0; c < kBuildingClassCount; ++c)
      for (uint16_t id = 0; id < world.manager.GetTypeIdCount(c); ++id)
        for (uint8_t level = 0; level < kBuildingLevelCount; ++level)
          if (cBuildableObject* type = world.manager.GetBuildingType(c, id, level)) types.push_back(type);
    return types;
  }

  // Declared before world, so it is constructed before the world and outlives it, covering the
  // table load in SetUp. The first test requires it to have recorded nothing.
  buildtest::BoxRecorder boxes;
  // GAME_DATA_DIR is passed to the entity manager's SetResourcePath in place of the default
  // "Res\\".
  DefinitionWorld world{GAME_DATA_DIR};
};

TEST_F(GameDataBuildingsTest, EveryTypeIsMadeWithItsModels) {
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front();
  const std::vector<cBuildableObject*> types = AllTypes();
  EXPECT_GE(types.size(), 40u);
  std::set<uint8_t> classes, categories;
  for (cBuildableObject* type : types) {
    SCOPED_TRACE(type->GetName());
    classes.insert(type->GetClass());
    categories.insert(type->GetCategory());
    EXPECT_NE(type->GetModelObject(), nullptr) << type->GetModel();
    EXPECT_NE(type->GetThumbnailObject(), nullptr);
    EXPECT_LE(type->GetName().size(), cEntity_BuildingManager::kMaxTypeNameLength);
    EXPECT_GE(type->GetRequiredYear(), 1970);
    EXPECT_LE(type->GetTechLevel(), 7u);
    EXPECT_GT(type->GetRectCount(), 0);
  }
  // Each class and each category must be met by at least one type. kBuildingClassCount also bounds
  // the class loop in AllTypes.
  EXPECT_EQ(classes.size(), kBuildingClassCount);
  EXPECT_EQ(categories.size(), kCategoryCount);
  // Counts calls of the addStaticModel hook the world installs: exactly one during the load.
  EXPECT_EQ(world.scenery.size(), 1u) << "the static definition";
}

TEST_F(GameDataBuildingsTest, NamesTheGameLooksUpStandAtTheirClassAndLevel) {
  struct Need {
    uint8_t classCode;
    const char* name;
    uint8_t level;
  };
  const Need needs[] = {
      {kClass_Runway, "2000 Meter Runway", 1}, {kClass_Runway, "3500 Meter Runway", 1},
      {kClass_Road, "Road", 1},                {kClass_Road, "Taxiway", 1},
      {kClass_Road, "Apron", 1},               {kClass_Service, "Plane Maintain", 1},
      {kClass_Service, "Turnaround", 1},       {kClass_Service, "Turnaround", 2},
      {kClass_Service, "Turnaround", 3},       {kClass_Service, "Airport Maintain", 1},
      {kClass_Organizational, "Control Tower", 1}, {kClass_Organizational, "Control Tower", 2},
      {kClass_Organizational, "Control Tower", 3}, {kClass_Emergency, "fire station", 1},
      {kClass_Emergency, "fire station", 2},   {kClass_Emergency, "fire station", 3},
      {kClass_Security, "police station", 1},  {kClass_Security, "police station", 2},
      {kClass_Security, "police station", 3},  {kClass_Admin, "Admin", 1},
      {kClass_Admin, "Admin", 2},              {kClass_Admin, "Admin", 3},
      {kClass_Admin, "Customs", 1},            {kClass_Storage, "Cargo", 1},
      {kClass_Storage, "Cargo", 2},            {kClass_Storage, "Cold Storage", 1},
      {kClass_Storage, "Cold Storage", 2},     {kClass_Parking, "Parking", 1},
      {kClass_Parking, "Parking", 2},          {kClass_Parking, "Parking", 3},
  };
  for (const Need& need : needs) {
    SCOPED_TRACE(need.name);
    // Type compares names without regard to case, so "fire station" matches however the data
    // capitalises it; the given level must exist as well.
    cBuildableObject* type = world.Type(need.classCode, need.name, need.level);
    ASSERT_NE(type, nullptr) << "level " << int(need.level);
  }
  // dynamic_cast yields null unless the type was made as a cRunway, so the runway fields are read
  // only on that class.
  auto* small = dynamic_cast<cRunway*>(world.Type(kClass_Runway, "2000 Meter Runway", 1));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->runwayLength, 2000);
  EXPECT_GE(small->GetTaxiwayAccessPoints()->size(), 2u);
  // The maintenance kinds ride on service and storage types.
  int32_t kinds = 0;
  for (cBuildableObject* type : AllTypes()) {
    // The maintenance flag words of all buildings are ORed together, so each bit tested below
    // needs to be set by at least one building type, not by all.
    if (auto* building = dynamic_cast<cBuilding*>(type)) kinds |= building->ambient.flags;
  }
  for (int32_t kind : {0x08, 0x10, 0x20, 0x40, 0x80, 0x200, 0x800}) EXPECT_TRUE(kinds & kind) << kind;
}

// The names the build menu and the panels show are written alike: each
// word begins with a capital letter or a digit.
TEST_F(GameDataBuildingsTest, EveryTypesNameIsWrittenAsATitle) {
  for (cBuildableObject* type : AllTypes()) {
    const std::string name = type->GetName();
    SCOPED_TRACE(name);
    ASSERT_FALSE(name.empty());
    bool wordStart = true;
    for (char c : name) {
      if (wordStart) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
      // wordStart is true for the first character and for any character after a space, so two
      // spaces in a row would put the check on a space and fail. "3500 Meter Runway" passes on
      // '3', 'M' and 'R'.
      wordStart = c == ' ';
    }
  }
}

TEST_F(GameDataBuildingsTest, BusinessesMatchTheAmenityTable) {
  CDataFile businesses;
  // GAME_DATA_DIR is joined to the file name without a separator, so it must end with one.
  ASSERT_TRUE(businesses.Load(std::string(GAME_DATA_DIR) + "Amenities/Base.kvb"));
  std::vector<std::string> names;
  businesses.GetSectionNames(&names);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A business_type of 4 or more must be terminal furniture of kind 4 found by
    // FindTerminalObject; lower values must be amenity buildings defined at level 1.
    if (businesses.GetInt("business_type", name) >= 4) {
      TerminalItem* shop = world.manager.FindTerminalObject(name);
      ASSERT_NE(shop, nullptr);
      EXPECT_EQ(shop->kind, 4);
    } else {
      EXPECT_NE(world.Type(kClass_Amenity, name, 1), nullptr);
    }
  }
}

TEST_F(GameDataBuildingsTest, EveryTechnologyLevelCanBeReached) {
  std::set<uint32_t> offered;
  for (cBuildableObject* type : AllTypes()) offered.insert(type->GetTechLevel());
  // Tech levels 0 to 7 must each be carried by at least one type level.
  for (uint32_t level = 0; level <= 7; ++level) EXPECT_TRUE(offered.count(level)) << "no type at tech " << level;
  for (uint8_t level = 1; level <= 7; ++level) {
    SCOPED_TRACE(int(level));
    // listA holds the OIDs of the types required before this tech level; each OID is split by
    // OidClass, OidId and OidLevel into a type lookup.
    const std::vector<OID>& required = world.manager.typeWordGroups[level].listA;
    ASSERT_FALSE(required.empty());
    bool needsTheLevelBefore = false;
    for (OID word : required) {
      cBuildableObject* type = world.manager.GetBuildingType(OidClass(word), OidId(word), OidLevel(word));
      ASSERT_NE(type, nullptr);
      EXPECT_LT(type->GetTechLevel(), level) << type->GetName() << " is needed before it can be built";
      // For level 3, prerequisites at tech 1 and 2 pass. Prerequisites all at tech 1 fail, since
      // nothing then ties level 3 to level 2.
      needsTheLevelBefore |= type->GetTechLevel() + 1 == level;
    }
    // The information sheet counts levels reached in a row from 1: a level
    // that could come before the one below it would be announced while the
    // sheet still shows the lower figure.
    EXPECT_TRUE(needsTheLevelBefore) << "nothing of tech " << level - 1 << " is needed, so it may come first";
  }
  // Groups from 8 up to kTechnologyFlagCount exist in the table but must carry no prerequisites.
  for (uint8_t level = 8; level < kTechnologyFlagCount; ++level)
    EXPECT_TRUE(world.manager.typeWordGroups[level].listA.empty());
}

TEST_F(GameDataBuildingsTest, TerminalsWorkWithTheirDefaultItems) {
  size_t terminals = 0;
  for (cBuildableObject* type : AllTypes()) {
    auto* terminal = dynamic_cast<cTerminal*>(type);
    if (!terminal) continue;
    SCOPED_TRACE(type->GetName() + " level " + std::to_string(type->GetLevel()));
    ++terminals;
    EXPECT_GE(terminal->GetTaxiwayAccessPoints()->size(), 2u) << "gates";
    EXPECT_TRUE(terminal->HasRoadAccess());
    // Placed at cell (0, 0). Finished construction and one road connection are set by hand, since
    // nothing here builds or connects the instance.
    auto* instance = dynamic_cast<TerminalInstance*>(world.manager.Place(type, 0, 0));
    ASSERT_NE(instance, nullptr);
    instance->constructionTimeLeft = 0;
    instance->roadConnections = 1;
    instance->PlaceDefaultItems(&world.manager, "1 January 1970");
    // Equal counts mean each of the type's itemNames was placed; an item that did not fit or was
    // not found leaves the count short.
    EXPECT_EQ(instance->items.size(), terminal->itemNames.size()) << "every default item fits";
    EXPECT_TRUE(instance->IsFunctional());
  }
  EXPECT_GE(terminals, 4u);
  // Removes the terminals placed above while the manager and its world are still alive.
  world.manager.ClearAllInstances();
}

TEST_F(GameDataBuildingsTest, TerminalObjectsFillEveryGroup) {
  for (uint32_t group = 0; group < kTerminalObjectGroups; ++group) {
    SCOPED_TRACE(group);
    // Every group below kTerminalObjectGroups must hold at least three items, each with its three
    // shaders, a footprint, a year and both texts.
    EXPECT_GE(world.manager.terminalObjects[group].size(), 3u);
    for (TerminalItem* item : world.manager.terminalObjects[group]) {
      EXPECT_NE(item->defShader, nullptr) << item->name;
      EXPECT_NE(item->movShader, nullptr) << item->name;
      EXPECT_NE(item->depShader, nullptr) << item->name;
      EXPECT_GT(item->width, 0);
      EXPECT_GT(item->length, 0);
      EXPECT_GE(item->year, 1970);
      EXPECT_FALSE(item->tooltip.empty());
      EXPECT_FALSE(item->button.empty());
    }
  }
}

TEST_F(GameDataBuildingsTest, VehiclesAreOffered) {
  // offered records every name passed to the addAmbientData hook, accepted or not. ambient holds
  // the accepted ones, which is all of them while acceptAmbient keeps its default of true.
  EXPECT_GE(world.offered.size(), 13u) << "the table and the ambient definition";
  uint32_t kinds = 0;
  for (const auto& record : world.ambient) {
    SCOPED_TRACE(record->name);
    kinds |= record->kindFlags;
    // Ambient model names are relative to the run tree, hence InRunTree rather than the renderer's
    // exists.
    EXPECT_TRUE(InRunTree(record->modelName)) << record->modelName;
  }
  for (uint32_t kind : {0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x40u, 0x80u, 0x100u, 0x200u, 0x400u, 0x800u, 0x1000u})
    EXPECT_TRUE(kinds & kind) << kind;
}

TEST_F(GameDataBuildingsTest, EveryFileNamedIsInTheRunTreeAndModelsPassTheCheck) {
  std::set<std::string> models;
  for (const fake3d::Request& request : world.renderer.requests) {
    // Built-in models (the status icons' planes) are made from their names.
    if (request.flags & RF_BUILTIN) continue;
    EXPECT_TRUE(world.renderer.exists(request.name)) << request.name;
    if (request.what == "model") models.insert(request.name);
  }
  // Prefixed with GAME_DATA_DIR so that ResolvePath below, called with no base, finds them. The
  // set drops duplicates, so each model file is checked once.
  for (const auto& record : world.ambient) models.insert(std::string(GAME_DATA_DIR) + record->modelName);
  for (cBuildableObject* type : AllTypes()) {
    const std::string thumbnail = type->GetThumbnail();
    // More than four characters are needed because the last four are cut to make the
    // black-and-white name: "a.bcd" gives "a_bw.jsm".
    ASSERT_GT(thumbnail.size(), 4u) << type->GetName();
    EXPECT_TRUE(InRunTree(thumbnail)) << thumbnail;
    EXPECT_TRUE(InRunTree(thumbnail.substr(0, thumbnail.size() - 4) + "_bw.jsm")) << thumbnail;
  }
  ASSERT_FALSE(models.empty());
  for (const std::string& model : models) {
    std::string resolved;
    ASSERT_TRUE(platform::ResolvePath(model, &resolved)) << model;
    // The tool path and the model are quoted for the shell and the tool's standard output is
    // discarded; std::system returning 0 means the check exited with success.
    const std::string command = std::string("\"") + SSMTOOL + "\" --check \"" + resolved + "\" >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << model;
  }
}

}  // namespace
