/*
 * Tests cEntity_Base's event bindings against recording actions. Each test loads definition text
 * through LoadText and initializes a RecordingEntity from one object of it. It then fires events
 * and checks the shared journal and the actions' reference counts. The "On" child object holds the
 * bindings: the first word of each value names an action, and the rest is kept as that event's
 * argument text. Init binds them and fires "EntInit"; Exit, or destruction without Exit, fires
 * "EntExit" and gives back every action reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/entity/EntityBase.h"
#include "base/StringUtil.h"
#include "platform/tests/ScratchDir.h"
#include "engine/entity/tests/EntityTestUtil.h"

namespace {

using enttest::Call;
using enttest::LoadText;
using enttest::RecordingEntity;
using enttest::World;

// Tower's On object binds six events: three to filed actions (Play twice, Refuse once, Stop once),
// one to an action name no one filed, and one to an empty value. The reference counts the tests
// expect follow from these: play 2, stop 1, refuse 1.
const char* const kTower =
    "OBJECT Tower\n"
    "{\n"
    "\tOBJECT On\n"
    "\t{\n"
    "\t\tset EntInit \"Play intro music\"\n"
    "\t\tset Click \"PLAY\"\n"
    "\t\tset Fail \"Refuse why\"\n"
    "\t\tset Ghost \"NoSuchAction arg\"\n"
    "\t\tset Empty \"\"\n"
    "\t\tset EntExit \"Stop bye\"\n"
    "\t}\n"
    "}\n";

// Turns a pointer into the uintptr_t sender code that Execute receives, so a test can compare it
// with the code an action recorded.
uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class EntityBaseTest : public ::testing::Test {
 protected:
  World world;
  ObjectDefStore store;
  // Reloads the text under the root name "defs.def" into the fixture's store on every call and
  // returns the named top-level object, or null if no root came out of the load.
  ObjectDef* Def(const char* text, const char* object) {
    ObjectDef* root = LoadText(store, "defs.def", text);
    return root ? root->children.FindChildObject(object) : nullptr;
  }
};

TEST_F(EntityBaseTest, InitNamesBindsAndFiresEntInitWithItsArguments) {
  RecordingEntity entity(world.manager.get(), &world.journal, false);
  ASSERT_TRUE(entity.Init(Def(kTower, "Tower")));
  EXPECT_EQ(entity.GetName(), "Tower");
  ASSERT_EQ(world.journal.calls.size(), 1u);
  const Call& init = world.journal.calls[0];
  // The action was filed as "Play" but is recorded lower-cased.
  EXPECT_EQ(init.action, "play");
  EXPECT_EQ(init.entity, "Tower");
  // With no parameter given, the bound argument "intro music" goes to the action alone.
  EXPECT_EQ(init.params, "intro music");
  // The sender word carries the entity's full address.
  EXPECT_EQ(init.code, Word(&entity));
  // Bound: entinit, click (play), fail (refuse), entexit (stop); the unknown
  // action and the empty value bind nothing.
  EXPECT_EQ(entity.GetBoundAction("click"), world.play);
  // An unfiled action name binds nothing, and no argument is kept for it either (checked two lines
  // below).
  EXPECT_EQ(entity.GetBoundAction("ghost"), nullptr);
  EXPECT_EQ(entity.GetBoundAction("empty"), nullptr);
  EXPECT_EQ(entity.GetEventArguments().count("ghost"), 0u);
  // Play is held once per binding, once for EntInit and once for Click, not once per action.
  EXPECT_EQ(world.play->referenceCount, 2);
  EXPECT_EQ(world.stop->referenceCount, 1);
  EXPECT_EQ(world.refuse->referenceCount, 1);
}

TEST_F(EntityBaseTest, ArgumentsAndParametersJoinWithOneBarAndNeverAccumulate) {
  RecordingEntity entity(world.manager.get(), &world.journal, false);
  ASSERT_TRUE(entity.Init(Def(kTower, "Tower")));
  struct Case {
    const char* event;
    const char* params;
    const char* expected;
  };
  // Each case clears the journal, fires one event and reads the parameters of its single call. A
  // bound argument A and a parameter P join as "A|P", either one alone stands without the bar, and
  // neither gives an empty string. The last case repeats EntInit after "loud" to show that nothing
  // was appended to the stored argument.
  const Case cases[] = {
      {"EntInit", "loud", "intro music|loud"},  // bound A and parameter P
      {"ENTINIT", "", "intro music"},           // A alone
      {"click", "left", "left"},                // P alone
      {"Click", "", ""},                        // neither
      {"entinit", "again", "intro music|again"},
  };
  for (const Case& c : cases) {
    world.journal.calls.clear();
    std::string event = c.event;
    // SendMessage takes the event by reference and lower-cases it in place. The sender code must
    // reach the action unchanged.
    EXPECT_TRUE(entity.SendMessage(Word(this), event, c.params)) << c.event;
    EXPECT_EQ(event, str::ToLower(c.event));  // lower-cased in place
    ASSERT_EQ(world.journal.calls.size(), 1u);
    EXPECT_EQ(world.journal.calls[0].params, c.expected) << c.event << " / " << c.params;
    EXPECT_EQ(world.journal.calls[0].code, Word(this));
  }
  // The stored binding is exactly as bound after all those firings.
  EXPECT_EQ(entity.GetEventArguments().at("entinit"), "intro music");
  EXPECT_EQ(entity.GetEventArguments().at("click"), "");
}

TEST_F(EntityBaseTest, UnboundEventsAndRefusingActionsAnswerFalse) {
  RecordingEntity entity(world.manager.get(), &world.journal, false);
  ASSERT_TRUE(entity.Init(Def(kTower, "Tower")));
  world.journal.calls.clear();
  // An unbound event answers false, calls nothing and adds no argument entry.
  EXPECT_FALSE(entity.FireEvent(0, "Nothing", "x"));
  EXPECT_EQ(entity.GetEventArguments().count("nothing"), 0u);
  EXPECT_TRUE(world.journal.calls.empty());
  // A bound action that returns Fail makes FireEvent answer false, although the action still ran
  // once with its argument.
  EXPECT_FALSE(entity.FireEvent(0, "Fail"));
  ASSERT_EQ(world.journal.calls.size(), 1u);
  EXPECT_EQ(world.journal.calls[0].params, "why");
}

TEST_F(EntityBaseTest, OnlyAnOnObjectHoldsBindings) {
  const char* text =
      "OBJECT Plain\n{\n\tset Colour \"red\"\n}\n"
      "OBJECT Valued\n{\n\tset On \"Play now\"\n}\n";
  // Plain has no On at all, and Valued has On only as a setting, not an object. Init still
  // succeeds and names the entity, but neither gets any bindings.
  for (const char* name : {"Plain", "Valued"}) {
    RecordingEntity entity(world.manager.get(), &world.journal, false);
    EXPECT_TRUE(entity.Init(Def(text, name)));
    EXPECT_EQ(entity.GetName(), name);
    EXPECT_TRUE(entity.GetEventArguments().empty());
  }
  EXPECT_TRUE(world.journal.calls.empty());  // no "EntInit" without bindings
  RecordingEntity entity(world.manager.get(), &world.journal, false);
  // A null definition makes Init fail.
  EXPECT_FALSE(entity.Init(nullptr));
}

TEST_F(EntityBaseTest, ExitFiresEntExitOnceAndGivesEveryReferenceBack) {
  {
    RecordingEntity entity(world.manager.get(), &world.journal, false);
    ASSERT_TRUE(entity.Init(Def(kTower, "Tower")));
    world.journal.calls.clear();
    EXPECT_EQ(entity.Exit(), status::Ok);
    ASSERT_EQ(world.journal.calls.size(), 1u);
    EXPECT_EQ(world.journal.calls[0].action, "stop");
    EXPECT_EQ(world.journal.calls[0].params, "bye");
    // Every count drops to zero, including Play's two references.
    EXPECT_EQ(world.play->referenceCount, 0);
    EXPECT_EQ(world.stop->referenceCount, 0);
    EXPECT_EQ(world.refuse->referenceCount, 0);
    // With the bindings gone, a formerly bound event answers false.
    EXPECT_FALSE(entity.FireEvent(0, "click"));
  }
  // Destruction after Exit fires nothing more.
  EXPECT_EQ(world.journal.calls.size(), 1u);

  // Destroyed without Exit: the destructor fires "EntExit" and releases.
  {
    RecordingEntity entity(world.manager.get(), &world.journal, false);
    ASSERT_TRUE(entity.Init(Def(kTower, "Tower")));
    world.journal.calls.clear();
  }
  ASSERT_EQ(world.journal.calls.size(), 1u);
  EXPECT_EQ(world.journal.calls[0].action, "stop");
  EXPECT_EQ(world.play->referenceCount, 0);
}

TEST_F(EntityBaseTest, InitAgainReplacesBindingsWithoutLosingReferences) {
  RecordingEntity entity(world.manager.get(), &world.journal, false);
  ASSERT_TRUE(entity.Init(Def(kTower, "Tower")));
  ASSERT_TRUE(entity.Init(Def(kTower, "Tower")));
  // Play stays at two after a second Init, so the first bindings' references were given back when
  // they were replaced. One Exit then brings the count to zero.
  EXPECT_EQ(world.play->referenceCount, 2);
  entity.Exit();
  EXPECT_EQ(world.play->referenceCount, 0);
}

TEST_F(EntityBaseTest, InitFromFileUsesTheRootNamedAfterTheFile) {
  ScratchDir dir;
  const std::string file = dir.Write("tower.def", kTower);
  RecordingEntity entity(world.manager.get(), &world.journal, false);
  // The root of the file holds the objects: the root itself has no "On".
  EXPECT_TRUE(entity.InitFromFile(file));
  // The entity is named by the full path it was given.
  EXPECT_EQ(entity.GetName(), file);
  EXPECT_TRUE(world.journal.calls.empty());

  // Here On is a top-level object, so it is a direct child of the root and its EntInit fires.
  const std::string flat = dir.Write("flat.def", "OBJECT On\n{\n\tset EntInit \"Play from file\"\n}\n");
  RecordingEntity fromFile(world.manager.get(), &world.journal, false);
  EXPECT_TRUE(fromFile.InitFromFile(flat));
  ASSERT_EQ(world.journal.calls.size(), 1u);
  EXPECT_EQ(world.journal.calls[0].params, "from file");

  RecordingEntity missing(world.manager.get(), &world.journal, false);
  // An unreadable file fails Init and leaves the name empty.
  EXPECT_FALSE(missing.InitFromFile(dir.File("absent.def")));
  EXPECT_EQ(missing.GetName(), "");
}

TEST_F(EntityBaseTest, BaseDefaults) {
  RecordingEntity entity(world.manager.get(), &world.journal, false);
  // Calls the base versions directly, past RecordingEntity's overrides: base Initialize fails and
  // base OnMessage answers false.
  EXPECT_EQ(entity.cEntity_Base::Initialize(), status::Fail);
  const JVector p = entity.GetPosition();
  EXPECT_EQ(p.x + p.y + p.z + p.w, 0.0f);
  EXPECT_FALSE(entity.cEntity_Base::OnMessage(1, 2, 3));
  // An entity that no array holds has handle -1.
  EXPECT_EQ(entity.GetHandle(), -1);
  EXPECT_EQ(entity.GetType(), kEntityType_Base);
  EXPECT_EQ(entity.GetKind(), 0u);
  EXPECT_EQ(entity.GetFlags(), 0u);
  EXPECT_EQ(entity.GetActionFactory(), &world.factory);
  entity.MarkForRemoval();
  // Marking twice leaves only the one removal flag set.
  entity.MarkForRemoval();
  EXPECT_EQ(entity.GetFlags(), kEntityFlag_Remove);
}

// What the entity manager's frame pass streams through for each entity: an
// entity with one float of its own is half a cache line (the event maps,
// the name, the manager and the rarely read words live apart).
TEST(EntityLayoutTest, AnEntityWithAFloatOfItsOwnIsThirtyTwoBytes) {
  // Built with a null manager, which leaves the action factory null. It adds one float so the size
  // of the base can be measured.
  struct Counter : cEntity_Base {
    Counter() : cEntity_Base(nullptr, kEntityType_Base) {}
    float elapsed = 0.0f;
  };
  EXPECT_LE(sizeof(Counter), 32u);
  Counter counter;
  EXPECT_EQ(counter.GetType(), kEntityType_Base);
  EXPECT_EQ(counter.GetActionFactory(), nullptr);
}

}  // namespace
