/*
 * Tests cEntity_Manager: making entities through registered spawns by name, by definition object
 * or by file, sending messages and events to one entity or to every matching type, collecting by
 * kind, and the frame pass in Update. Entities sit in the manager's handle array. Marked removal
 * waits for the next Update, which exits each marked entity at its position in the walk and
 * destroys them after the pass, leaving holes until the array compacts. The World fixture files
 * three spawns: THING makes updating entities, STILL makes idle ones and NOTHING makes none. It
 * records updates, exits, destructions and action calls in one journal so their order can be
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/entity/EntityManager.h"
#include "platform/tests/ScratchDir.h"
#include "engine/entity/tests/EntityTestUtil.h"

namespace {

using enttest::LoadText;
using enttest::RecordingEntity;
using enttest::World;

// Three spawn-name forms: the "Spawn" object, the "spawn" setting (which is
// also a value entry among the children), and both (the object wins).
const char* const kDefs =
    "OBJECT Radar\n{\n\tOBJECT Spawn\n\t{\n\t\tset this \"SPN::TEST:THING\"\n\t}\n"
    "\tOBJECT On\n\t{\n\t\tset EntInit \"Play radar\"\n\t\tset Ping \"Play ping\"\n"
    "\t\tset EntExit \"Stop radar gone\"\n\t}\n}\n"
    "OBJECT Beacon\n{\n\tset Spawn \"spn::test:thing\"\n}\n"
    "OBJECT Both\n{\n\tset spawn \"SPN::TEST:NOWHERE\"\n\tOBJECT Spawn\n\t{\n\t\tset this \"SPN::TEST:STILL\"\n\t}\n}\n"
    "OBJECT Nameless\n{\n\tset Colour \"blue\"\n}\n"
    "OBJECT EmptyObject\n{\n\tOBJECT Spawn\n\t{\n\t}\n}\n"
    "OBJECT Unknown\n{\n\tset spawn \"SPN::TEST:NOWHERE\"\n}\n"
    "OBJECT Hollow\n{\n\tset spawn \"SPN::TEST:NOTHING\"\n}\n";

// Turns a pointer into a uintptr_t sender code or sentinel value.
uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class EntityManagerTest : public ::testing::Test {
 protected:
  World world;
  ObjectDefStore store;
  ObjectDef* root = nullptr;
  cEntity_Manager& mgr() { return *world.manager; }
  void SetUp() override { root = LoadText(store, "defs.def", kDefs); }
  // Requires the root that SetUp loaded; it is dereferenced without a check.
  ObjectDef* Def(const char* name) { return root->children.FindChildObject(name); }
  RecordingEntity* Spawn(const char* name) {
    cEntity_Base* out = nullptr;
    // Uses EXPECT, so on failure the test records it and continues with whatever the manager wrote
    // into out.
    EXPECT_EQ(mgr().SpawnFromObjectDef(Def(name), &out), status::Ok) << name;
    return static_cast<RecordingEntity*>(out);
  }
  // Creates straight from a spawn name, with no definition, so the entity gets no bindings and
  // fires no EntInit. The name is set after creation, and out must be non-null when SetName is
  // called.
  RecordingEntity* Make(const std::string& name, const char* spawn = "SPN::TEST:THING") {
    cEntity_Base* out = nullptr;
    EXPECT_EQ(mgr().CreateEntityByName(spawn, &out), status::Ok);
    out->SetName(name);
    return static_cast<RecordingEntity*>(out);
  }
};

TEST_F(EntityManagerTest, DefinitionsSpawnByEveryNameFormAndFireEntInit) {
  RecordingEntity* radar = Spawn("Radar");
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(radar->GetName(), "Radar");
  // The first entity takes handle 0, its position in the manager's array.
  EXPECT_EQ(radar->GetHandle(), 0);
  EXPECT_EQ(radar->GetManager(), &mgr());
  ASSERT_EQ(world.journal.calls.size(), 1u);
  EXPECT_EQ(world.journal.calls[0].action, "play");
  EXPECT_EQ(world.journal.calls[0].params, "radar");
  EXPECT_EQ(world.journal.calls[0].entity, "Radar");

  // The setting form is found although the setting is also a child entry.
  RecordingEntity* beacon = Spawn("Beacon");
  ASSERT_NE(beacon, nullptr);
  // spawns[0] is the THING spawn. Its stored name is lower case although it was registered in
  // upper case.
  EXPECT_EQ(world.spawns[0]->name, "spn::test:thing");
  // THING has now created twice: once for Radar and once for Beacon.
  EXPECT_EQ(static_cast<enttest::RecordingSpawn*>(world.spawns[0].get())->created, 2);

  // The object form goes first.
  RecordingEntity* both = Spawn("Both");
  ASSERT_NE(both, nullptr);
  // STILL makes entities without the update flag, so the object's spawn name won over the
  // setting's NOWHERE.
  EXPECT_FALSE(both->GetUpdateFlag());  // made by "SPN::TEST:STILL"

  // FindEntity ignores case.
  EXPECT_EQ(mgr().FindEntity("RADAR"), radar);
  EXPECT_EQ(mgr().FindEntity("beacon"), beacon);
  EXPECT_EQ(mgr().FindEntity("nobody"), nullptr);
}

TEST_F(EntityManagerTest, EveryFailureHasItsStatusAndLeavesNothingBehind) {
  // Never dereferenced. It only makes visible whether a call left out as it was or wrote to it.
  cEntity_Base* const sentinel = reinterpret_cast<cEntity_Base*>(Word(this));
  std::string event = "Ping";
  std::vector<cEntity_Base*> list;
  struct Case {
    const char* what;
    CoreStatus got;
    CoreStatus want;
  };
  cEntity_Base* out = sentinel;
  // Braced initializers are evaluated in order, so these calls run from top to bottom and all
  // share out.
  const Case cases[] = {
      {"null spawn", mgr().CreateEntity(nullptr, &out), entitystatus::NoSpawn},
      {"unknown spawn name", mgr().CreateEntityByName("SPN::TEST:NOWHERE", &out), entitystatus::NoSpawn},
      {"empty spawn name", mgr().CreateEntityByName("", &out), entitystatus::NoSpawn},
      {"null definition", mgr().SpawnFromObjectDef(nullptr, &out), entitystatus::NoDefinition},
      {"no spawn name", mgr().SpawnFromObjectDef(Def("Nameless"), &out), entitystatus::NoSpawnName},
      {"empty spawn object", mgr().SpawnFromObjectDef(Def("EmptyObject"), &out), entitystatus::NoSpawnName},
      {"unregistered spawn", mgr().SpawnFromObjectDef(Def("Unknown"), &out), entitystatus::NoSpawn},
      {"missing file", mgr().SpawnFromFile("no/such/file.def", "Radar", &out), entitystatus::NoDefinition},
      {"message to nobody", mgr().CallOnMessageByName("nobody", 0, 32, 0), entitystatus::NoEntity},
      {"message to null", mgr().CallOnMessage(nullptr, 0, 32, 0), entitystatus::NoEntity},
      {"event to nobody", mgr().CallSendMessageByName("nobody", 0, event, ""), entitystatus::NoEntity},
      {"event to null", mgr().CallSendMessage(nullptr, 0, event, ""), entitystatus::NoEntity},
      {"bad collect mode", mgr().CollectEntities(0, 0, list, 'x'), status::Fail},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(out, nullptr);  // only CreateEntity(null) writes out, with null
  EXPECT_TRUE(list.empty());
  // No failed call left a live entity behind or fired any action.
  EXPECT_EQ(mgr().GetEntities().CountLive(), 0);
  EXPECT_TRUE(world.journal.calls.empty());
}

TEST_F(EntityManagerTest, MissingObjectInALoadedFileIsNoDefinition) {
  ScratchDir dir;
  const std::string file = dir.Write("ents.def", kDefs);
  cEntity_Base* out = nullptr;
  EXPECT_EQ(mgr().SpawnFromFile(file, "Absent", &out), entitystatus::NoDefinition);
  // Unknown is found in the file, but its spawn name is not registered.
  EXPECT_EQ(mgr().SpawnFromFile(file, "Unknown", &out), entitystatus::NoSpawn);
  EXPECT_EQ(out, nullptr);
  // A loaded file stays findable by the path it was loaded under; a name that was never loaded is
  // not.
  EXPECT_NE(mgr().FindObjectDef(file), nullptr);
  EXPECT_EQ(mgr().FindObjectDef("other.def"), nullptr);
}

TEST_F(EntityManagerTest, SpawnFromFileSearchesTheFileItWasGiven) {
  ScratchDir dir;
  const std::string first = dir.Write("first.def", "OBJECT Alpha\n{\n\tset spawn \"SPN::TEST:THING\"\n}\n");
  const std::string second = dir.Write("second.def", "OBJECT Beta\n{\n\tset spawn \"SPN::TEST:THING\"\n}\n");
  cEntity_Base* alpha = nullptr;
  cEntity_Base* beta = nullptr;
  // Object lookup ignores case: "alpha" finds Alpha and "BETA" finds Beta.
  ASSERT_EQ(mgr().SpawnFromFile(first, "alpha", &alpha), status::Ok);
  ASSERT_EQ(mgr().SpawnFromFile(second, "BETA", &beta), status::Ok);
  ASSERT_NE(beta, nullptr);
  // The entity takes the definition's own spelling, not the spelling used in the lookup.
  EXPECT_EQ(beta->GetName(), "Beta");
  // Each object is looked up only in its own file.
  cEntity_Base* wrong = nullptr;
  EXPECT_EQ(mgr().SpawnFromFile(second, "Alpha", &wrong), entitystatus::NoDefinition);
  EXPECT_EQ(mgr().GetEntities().CountLive(), 2);
}

TEST_F(EntityManagerTest, ASpawnThatMakesNothingStillSucceedsWithNoEntity) {
  cEntity_Base* out = reinterpret_cast<cEntity_Base*>(Word(this));
  // A spawn that creates nothing still counts as success, writes null to out and uses no slot
  // (count stays 0).
  EXPECT_EQ(mgr().CreateEntityByName("spn::test:nothing", &out), status::Ok);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<cEntity_Base*>(Word(this));
  EXPECT_EQ(mgr().SpawnFromObjectDef(Def("Hollow"), &out), status::Ok);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(mgr().GetEntities().GetCount(), 0);
}

TEST_F(EntityManagerTest, MessagesAndEventsReachOneEntityOrEveryMatchingType) {
  RecordingEntity* radar = Spawn("Radar");
  RecordingEntity* other = Make("Other");
  other->SetKind(4);
  world.journal.calls.clear();
  const uintptr_t sender = Word(&world);  // a full 64-bit address
  // The call answers 1 here because RecordingEntity's OnMessage answers true only for message 32.
  // For message 7, below, it answers 0.
  EXPECT_EQ(mgr().CallOnMessageByName("radar", sender, 32, Word(radar)), 1);
  // Sender and parameter pass through as full uintptr_t values.
  EXPECT_EQ(radar->lastSender, sender);
  EXPECT_EQ(radar->lastParameter, Word(radar));
  EXPECT_EQ(mgr().CallOnMessage(radar, sender, 7, 0), 0);

  std::string event = "PING";
  EXPECT_EQ(mgr().CallSendMessageByName("Radar", sender, event, "now"), status::Ok);
  // The event string is lower-cased in the caller's variable.
  EXPECT_EQ(event, "ping");
  ASSERT_EQ(world.journal.calls.size(), 1u);
  // Ping is bound to "Play ping", so the argument "ping" and the parameter "now" join with one
  // bar.
  EXPECT_EQ(world.journal.calls[0].params, "ping|now");
  EXPECT_EQ(world.journal.calls[0].code, sender);
  event = "Unbound";
  // An event the radar does not bind answers Fail.
  EXPECT_EQ(mgr().CallSendMessage(radar, sender, event, ""), status::Fail);

  world.journal.calls.clear();
  event = "ping";
  EXPECT_EQ(mgr().BroadcastSendMessage(0x1, sender, event, ""), status::Ok);  // no type shares bit 1
  EXPECT_TRUE(world.journal.calls.empty());
  // Only the radar binds "ping", so however many entities the mask reaches, exactly one action
  // call results.
  EXPECT_EQ(mgr().BroadcastSendMessage(0x6, sender, event, "all"), status::Ok);
  ASSERT_EQ(world.journal.calls.size(), 1u);  // only the radar binds "ping"
  radar->lastParameter = other->lastParameter = 0;
  // Broadcasting to the base type reaches both entities, and each records parameter 99.
  EXPECT_EQ(mgr().BroadcastOnMessage(kEntityType_Base, sender, 5, 99), status::Ok);
  EXPECT_EQ(radar->lastParameter, 99u);
  EXPECT_EQ(other->lastParameter, 99u);
}

TEST_F(EntityManagerTest, CollectMatchesExactlyOrByMask) {
  RecordingEntity* a = Make("a");
  RecordingEntity* b = Make("b");
  RecordingEntity* c = Make("c");
  a->SetKind(1);
  b->SetKind(3);
  c->SetKind(2);
  std::vector<cEntity_Base*> list;
  // With 'e' the kind must equal the second argument, so 3 picks only b. With 'm' it must share a
  // bit with it, so 1 picks kinds 1 and 3 but not 2. Under 'm', 0 picks every entity.
  ASSERT_EQ(mgr().CollectEntities(2, 3, list, 'e'), status::Ok);
  EXPECT_EQ(list, (std::vector<cEntity_Base*>{b}));
  list.clear();
  ASSERT_EQ(mgr().CollectEntities(2, 1, list, 'm'), status::Ok);
  EXPECT_EQ(list, (std::vector<cEntity_Base*>{a, b}));
  list.clear();
  mgr().DestroyEntity(b);
  ASSERT_EQ(mgr().CollectEntities(0, 0, list, 'm'), status::Ok);
  EXPECT_EQ(list, (std::vector<cEntity_Base*>{a, c}));  // every entity, holes skipped
}

TEST_F(EntityManagerTest, NamesDifferingInCaseFindTheLowerPosition) {
  RecordingEntity* first = Make("Gate");
  Make("GATE");
  // Both names match "gate" when case is ignored, and the lower position, Gate's, wins for either
  // spelling.
  EXPECT_EQ(mgr().FindEntity("gate"), first);
  EXPECT_EQ(mgr().FindEntity("GATE"), first);
  mgr().DestroyEntity(first);
  // Once Gate's slot is a hole, the lookup skips it and finds GATE.
  EXPECT_EQ(mgr().FindEntity("gate")->GetName(), "GATE");
}

TEST_F(EntityManagerTest, RemovalIsDeferredToTheNextUpdateWhichExitsBeforeDestroying) {
  RecordingEntity* radar = Spawn("Radar");
  RecordingEntity* b = Make("B");
  RecordingEntity* c = Make("C");
  world.journal.calls.clear();
  radar->MarkForRemoval();
  c->MarkForRemoval();
  // Marking only sets a flag, so the entity is still findable and nothing has fired yet.
  c->MarkForRemoval();  // marked twice, removed once
  // Nothing happens until the update.
  EXPECT_EQ(mgr().FindEntity("radar"), radar);
  EXPECT_TRUE(world.journal.calls.empty());

  // In one pass, each marked entity is exited where the walk meets it, so B updates between the
  // two exits. The destructions come together after the pass, in position order.
  mgr().Update(0.5f);
  EXPECT_EQ(world.journal.events,
            (std::vector<std::string>{"exit:Radar", "update:B", "exit:C", "destroy:Radar", "destroy:C"}));
  // "EntExit" ran with its bound text while the bindings still existed.
  ASSERT_EQ(world.journal.calls.size(), 1u);
  EXPECT_EQ(world.journal.calls[0].action, "stop");
  EXPECT_EQ(world.journal.calls[0].params, "radar gone");
  EXPECT_EQ(world.journal.calls[0].entity, "Radar");
  EXPECT_EQ(world.play->referenceCount, 0);
  EXPECT_EQ(b->lastSeconds, 0.5f);
  EXPECT_EQ(mgr().FindEntity("radar"), nullptr);
  // B keeps handle 1 because the hole closes only when the array compacts. The count still
  // includes the hole.
  EXPECT_EQ(mgr().GetEntityAt(0), nullptr);  // a hole until compaction
  EXPECT_EQ(mgr().GetEntityAt(1), b);
  EXPECT_EQ(mgr().GetEntities().GetCount(), 3);

  world.journal.events.clear();
  mgr().Update(0.25f);
  // Radar and C are gone, so only B updates.
  EXPECT_EQ(world.journal.events, (std::vector<std::string>{"update:B"}));
}

TEST_F(EntityManagerTest, EntitiesMarkedOrAddedDuringThePassFollowTheirPosition) {
  RecordingEntity* a = Make("A");
  RecordingEntity* b = Make("B");
  RecordingEntity* c = Make("C");
  // B marks the entity before it (handled next frame) and the one after it
  // (handled in this pass), and adds one that is updated in this pass too.
  b->onUpdate = [&] {
    a->MarkForRemoval();
    c->MarkForRemoval();
    if (!mgr().FindEntity("D")) Make("D");
  };
  mgr().Update(0.1f);
  // A lies before B, so the walk has already passed it and it waits for the next frame. C lies
  // after B and is exited in this pass. D is appended at the end and is updated in this same pass.
  // C's destruction waits until the pass ends.
  EXPECT_EQ(world.journal.events,
            (std::vector<std::string>{"update:A", "update:B", "exit:C", "update:D", "destroy:C"}));
  world.journal.events.clear();
  b->onUpdate = nullptr;
  mgr().Update(0.1f);
  EXPECT_EQ(world.journal.events, (std::vector<std::string>{"exit:A", "update:B", "update:D", "destroy:A"}));
}

TEST_F(EntityManagerTest, EntitiesWithoutTheUpdateFlagAreNotUpdated) {
  Make("Still", "SPN::TEST:STILL");
  mgr().Update(1.0f);
  EXPECT_TRUE(world.journal.events.empty());
}

TEST_F(EntityManagerTest, UpdatesTurnedOnLaterAreMetInPositionOrderAlsoAfterRenumbering) {
  std::vector<RecordingEntity*> still;
  for (int i = 0; i < 100; ++i) still.push_back(Make("S" + std::to_string(i), "SPN::TEST:STILL"));
  // Turned on out of order, but the pass meets them by position: S5 before S70.
  still[70]->SetUpdating(true);
  still[5]->SetUpdating(true);
  // One turns on another ahead of it (met in this pass) and one behind it
  // (met from the next pass).
  still[70]->onUpdate = [&] {
    still[90]->SetUpdating(true);
    still[1]->SetUpdating(true);
  };
  mgr().Update(0.1f);
  EXPECT_EQ(world.journal.events, (std::vector<std::string>{"update:S5", "update:S70", "update:S90"}));

  world.journal.events.clear();
  still[70]->onUpdate = nullptr;
  still[5]->SetUpdating(false);
  mgr().Update(0.1f);
  // S5 is now off, and S1, turned on last pass from behind S70, updates in its position.
  EXPECT_EQ(world.journal.events, (std::vector<std::string>{"update:S1", "update:S70", "update:S90"}));

  // Holes, then adds up to the array's last slot: the add that would fill it
  // squeezes the holes out and every entity moves to a new position.
  for (int i = 0; i < 10; ++i) mgr().DestroyEntity(still[i]);
  const int32_t capacity = mgr().GetEntities().GetCapacity();
  // Fills until the count is one below capacity, so the next add would take the last slot.
  for (int i = 0; mgr().GetEntities().GetCount() + 1 < capacity; ++i) Make("N" + std::to_string(i), "SPN::TEST:STILL");
  // This add compacts instead of growing. The ten front holes close, so every entity's handle
  // drops by ten.
  RecordingEntity* squeezer = Make("Squeezer", "SPN::TEST:STILL");
  // The count ending below capacity - 1 shows that compaction ran rather than growth.
  ASSERT_LT(mgr().GetEntities().GetCount(), capacity - 1) << "no renumbering happened";
  ASSERT_EQ(squeezer->GetHandle(), mgr().GetEntities().GetCount() - 1);
  world.journal.events.clear();
  still[99]->SetUpdating(true);
  squeezer->SetUpdating(true);
  still[20]->MarkForRemoval();
  mgr().Update(0.1f);
  // After the renumbering, updates still come in the new position order, with S20's exit at its
  // own place.
  EXPECT_EQ(world.journal.events, (std::vector<std::string>{"exit:S20", "update:S70", "update:S90", "update:S99",
                                                            "update:Squeezer", "destroy:S20"}));
  // The next pass, with few entities to visit, finds them where they moved.
  world.journal.events.clear();
  mgr().Update(0.1f);
  EXPECT_EQ(world.journal.events,
            (std::vector<std::string>{"update:S70", "update:S90", "update:S99", "update:Squeezer"}));
}

// An entity made for another manager but held in this one's array cannot
// tell this manager when it starts updating: the pass keeps looking at it
// and meets it as soon as its update flag goes on, however many idle
// entities lie around it.
TEST_F(EntityManagerTest, AnEntityOfAnotherManagerIsUpdatedOnceItAsks) {
  cEntity_Manager other(&world.factory);
  RecordingEntity* guest = nullptr;
  // Makes an entity that names the other manager as its own, while this manager's array holds it.
  struct GuestSpawn : cSpawn_Base {
    GuestSpawn(cEntity_Manager* home, enttest::Journal* journal, RecordingEntity** made)
        : cSpawn_Base("SPN::TEST:GUESTOFOTHER"), home(home), journal(journal), made(made) {}
    cEntity_Base* Create(uint32_t, uint32_t, cEntity_Manager*, const std::string&) override {
      return *made = new RecordingEntity(home, journal, false);
    }
    cEntity_Manager* home;
    enttest::Journal* journal;
    RecordingEntity** made;
  } spawn(&other, &world.journal, &guest);
  for (int i = 0; i < 100; ++i) Make("S" + std::to_string(i), "SPN::TEST:STILL");
  cEntity_Base* out = nullptr;
  ASSERT_EQ(mgr().CreateEntity(&spawn, &out), status::Ok);
  ASSERT_EQ(out, guest);
  guest->SetName("Guest");
  EXPECT_EQ(guest->GetManager(), &other);
  // The guest now lies between 100 idle entities on each side.
  for (int i = 0; i < 100; ++i) Make("T" + std::to_string(i), "SPN::TEST:STILL");
  // Idle frames, with few marks left after the first.
  mgr().Update(0.1f);
  mgr().Update(0.1f);
  EXPECT_TRUE(world.journal.events.empty());
  // This flag change has no way to reach this manager, yet the next pass still updates the guest.
  guest->SetUpdating(true);
  mgr().Update(0.1f);
  EXPECT_EQ(world.journal.events, (std::vector<std::string>{"update:Guest"}));
  // Gone before the manager it names.
  mgr().DestroyEntity(guest);
}

TEST_F(EntityManagerTest, DestructionDestroysEveryEntityWithoutTheirOwnExit) {
  Spawn("Radar");
  Make("B");
  world.journal.calls.clear();
  // Resetting the manager destroys every entity in position order. No "exit:" events appear, so
  // RecordingEntity's Exit override is not called.
  world.manager.reset();
  EXPECT_EQ(world.journal.events, (std::vector<std::string>{"destroy:Radar", "destroy:B"}));
  // The base Exit still ran in the destructor and fired "EntExit".
  ASSERT_EQ(world.journal.calls.size(), 1u);
  EXPECT_EQ(world.journal.calls[0].action, "stop");
  EXPECT_EQ(world.play->referenceCount, 0);
}

TEST_F(EntityManagerTest, PointersAndPathsAreKeptForOthers) {
  int placeholder = 0;
  mgr().SetUserPointer(&placeholder);
  EXPECT_EQ(mgr().GetUserPointer(), &placeholder);
  EXPECT_EQ(mgr().GetGlobalWrapper(), nullptr);
  EXPECT_EQ(mgr().GetResourcePath(), "");
  // The resource path is stored verbatim, backslash included, and starts empty.
  mgr().SetResourcePath("Data\\");
  EXPECT_EQ(mgr().GetResourcePath(), "Data\\");
  EXPECT_EQ(mgr().GetActionFactory(), &world.factory);
  // A fresh manager's array has capacity 32 and four index lists.
  EXPECT_EQ(mgr().GetEntities().GetCapacity(), 32);
  EXPECT_EQ(mgr().GetEntities().GetListCount(), 4);
}

}  // namespace
