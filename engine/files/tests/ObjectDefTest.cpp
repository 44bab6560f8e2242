/*
 * Tests ObjectDef and ObjectDefList on heap-made objects. They cover case-insensitive keys that
 * keep their first spelling, the writer's column padding, indentation and "*" marks, inheritance
 * and merging, base chains that loop, list lookups checked against a plain walk, archive round
 * trips in which a bad archive changes nothing, and creation by type name. MakeObject builds the
 * test objects. FirstNamed and ExpectLookupsMatchAWalk give a reference answer for the indexed
 * lookups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/ObjectDef.h"
#include "engine/files/ObjectDefArchive.h"
#include "engine/files/tests/ObjectDefTestUtil.h"
#include "base/StringUtil.h"
#include "platform/DebugOutput.h"

namespace {

using objtest::Dump;

// Only the name and base name are set; an empty baseName names no base.
std::unique_ptr<ObjectDef> MakeObject(const std::string& name, const std::string& baseName = "") {
  auto def = std::make_unique<ObjectDef>();
  def->name = name;
  def->baseName = baseName;
  return def;
}

// "SPEED" after "Speed" replaces the value, but the entry keeps its first spelling and its slot at
// index 0, so there are still two children.
TEST(ObjectDef, KeysIgnoreCaseAndKeepTheirFirstSpellingAndPosition) {
  auto def = MakeObject("a");
  def->SetValue("Speed", "1");
  def->SetValue("other", "x");
  def->SetValue("SPEED", "2");
  EXPECT_EQ(def->GetValue("speed"), "2");
  ASSERT_EQ(def->children.size(), 2u);
  EXPECT_EQ(def->children[0]->name, "Speed");
  EXPECT_TRUE(def->children[0]->IsValue());
  EXPECT_EQ(def->children[0]->parent, def.get());
  // A missing key reads as empty and is added to the map only.
  EXPECT_EQ(def->GetValue("Missing"), "");
  // The value map is keyed in lower case: reading "Missing" adds "missing" to the map but no child
  // entry.
  EXPECT_EQ(def->GetValueMap().count("missing"), 1u);
  EXPECT_EQ(def->children.size(), 2u);
  // Each key line is a tab, "set", the key, tabs up to the value column, then the quoted value.
  // "Speed" and "other" have 5 characters and get 3 tabs. The closing brace carries a leading
  // blank.
  EXPECT_EQ(def->ToText(0, false), "OBJECT a\n{\n\tset Speed\t\t\t\"2\"\n\tset other\t\t\t\"x\"\n }\n");
}

// A value entry and a child object of the same name live side by side, and FindValueEntry picks
// the value entry.
TEST(ObjectDef, AKeyNamedLikeAChildObjectStillGetsItsOwnEntry) {
  auto def = MakeObject("a");
  def->children.Append(MakeObject("colour").release());
  def->SetValue("colour", "red");
  ASSERT_EQ(def->children.size(), 2u);
  EXPECT_NE(def->children.FindValueEntry("colour"), nullptr);
  EXPECT_NE(def->ToText(0, false).find("set colour\t\t\t\"red\""), std::string::npos);
}

TEST(ObjectDef, WriterPadsKeysToTheValueColumn) {
  struct Case {
    size_t keyLength;
    size_t tabs;
  };
  // The neighbouring lengths 4/5, 12/13 and 28/29 fall on either side of a drop in the tab count.
  // The 40-character key checks that a key past the column gets no tabs and is written whole.
  const Case cases[] = {{3, 4}, {4, 4}, {5, 3}, {12, 3}, {13, 2}, {28, 1}, {29, 0}, {40, 0}};
  for (const Case& c : cases) {
    auto def = MakeObject("o");
    const std::string key(c.keyLength, 'k');
    def->SetValue(key, "v");
    const std::string expected = "\tset " + key + std::string(c.tabs, '\t') + "\"v\"\n";
    EXPECT_NE(def->ToText(0, false).find(expected), std::string::npos) << c.keyLength;
  }
}

TEST(ObjectDef, WriterIndentsOneTabPerTwoLevelsAndMarksInheritedLines) {
  auto a = MakeObject("a", "b");
  ObjectDef* inner = new ObjectDef();
  inner->name = "inner";
  inner->inherited = 1;
  inner->SetValue("x", "1");
  inner->inherited = 1;
  a->children.Append(inner);
  ObjectDef* deeper = new ObjectDef();
  deeper->name = "deeper";
  inner->children.Append(deeper);
  // In marked form each line starts with a mark column: "*" on the OBJECT line of the inherited
  // entry, a blank elsewhere. Indentation is one tab per two levels: inner at level 1 gets none,
  // and deeper and x at level 2 get one. The key "x" is padded with 4 tabs.
  EXPECT_EQ(a->ToText(0, true),
            " OBJECT a:b\n{\n"
            "*OBJECT inner\n{\n"
            " \tset x\t\t\t\t\"1\"\n"
            " \tOBJECT deeper\n\t{\n"
            " \t}\n"
            " }\n"
            " }\n");
  // Unmarked output leaves out the inherited inner with its whole subtree, and the OBJECT line
  // names the base after a colon.
  EXPECT_EQ(a->ToText(0, false), "OBJECT a:b\n{\n }\n");
}

TEST(ObjectDef, InheritingKeepsOwnValuesAndIdentity) {
  auto b = MakeObject("b");
  b->comment = "// base\n";
  b->SetValue("x", "base-x");
  b->SetValue("y", "base-y");
  auto a = MakeObject("a", "b");
  a->comment = "// derived\n";
  a->SetValue("x", "1");
  // Only keys that a lacks are copied (y, not x). They are appended after a's own entries, flagged
  // inherited and parented to a. a's name, comment and baseName stay, and base points at b.
  a->InheritFrom(b.get());
  EXPECT_EQ(a->GetValue("x"), "1");
  EXPECT_EQ(a->GetValue("y"), "base-y");
  EXPECT_EQ(a->name, "a");
  EXPECT_EQ(a->comment, "// derived\n");
  EXPECT_EQ(a->baseName, "b");
  EXPECT_EQ(a->base, b.get());
  EXPECT_EQ(a->inherited, 0);
  ASSERT_EQ(a->children.size(), 2u);
  EXPECT_EQ(a->children[1]->name, "y");
  EXPECT_EQ(a->children[1]->inherited, 1);
  EXPECT_EQ(a->children[1]->parent, a.get());
  // Unmarked, a shows only its own x; its OBJECT line names its base.
  EXPECT_EQ(a->ToText(0, false), "// derived\nOBJECT a:b\n{\n\tset x\t\t\t\t\"1\"\n }\n");
  // IsA compares base names without regard to case and does not count the object's own name, so
  // "B" matches and "a" does not. IsDerivedFrom works in one direction only.
  EXPECT_TRUE(a->IsA("B"));
  EXPECT_FALSE(a->IsA("a"));
  EXPECT_TRUE(a->IsDerivedFrom(b.get()));
  EXPECT_FALSE(b->IsDerivedFrom(a.get()));
  // Setting an inherited key makes it the object's own.
  a->SetValue("Y", "mine");
  // With the flag cleared, the key appears in the unmarked text again.
  EXPECT_EQ(a->children[1]->inherited, 0);
  EXPECT_NE(a->ToText(0, false).find("set y"), std::string::npos);
  EXPECT_NE(a->ToText(0, false).find("\"mine\""), std::string::npos);
}

TEST(ObjectDef, MergeCopiesMissingChildrenAndMergesExistingOnes) {
  auto other = MakeObject("other");
  ObjectDef* shared = new ObjectDef();
  shared->name = "Shared";
  shared->comment = "// from other\n";
  shared->SetValue("k", "theirs");
  shared->SetValue("only", "theirs");
  other->children.Append(shared);
  ObjectDef* fresh = new ObjectDef();
  fresh->name = "fresh";
  other->children.Append(fresh);

  auto mine = MakeObject("mine");
  ObjectDef* own = new ObjectDef();
  own->name = "shared";
  own->baseName = "keep";
  own->comment = "// mine\n";
  own->SetValue("k", "ours");
  mine->children.Append(own);
  // Children are matched by name without regard to case ("Shared" with "shared"). A matched child
  // keeps its own values, base name, comment and flag, and gains only keys it lacks. An unmatched
  // child is copied in with inherited = 1 and this object as parent.
  mine->Merge(other.get(), true);

  ASSERT_EQ(mine->children.size(), 2u);
  EXPECT_EQ(own->GetValue("k"), "ours");
  EXPECT_EQ(own->GetValue("only"), "theirs");
  EXPECT_EQ(own->baseName, "keep");
  EXPECT_EQ(own->comment, "// mine\n");
  EXPECT_EQ(own->inherited, 0);
  EXPECT_EQ(mine->children[1]->name, "fresh");
  EXPECT_EQ(mine->children[1]->inherited, 1);
  EXPECT_EQ(mine->children[1]->parent, mine.get());

  // Copy construction: an independent deep copy.
  ObjectDef copy(*other, false);
  // Equal dumps with different child pointers show the copy is deep.
  EXPECT_EQ(Dump(&copy), Dump(other.get()));
  EXPECT_NE(copy.children[0], other->children[0]);
  // Merging an object into itself changes nothing.
  const std::string before = Dump(other.get());
  // A self-merge finds every child already present, so nothing is added or changed.
  other->Merge(other.get(), true);
  EXPECT_EQ(Dump(other.get()), before);
}

// With a and b naming each other as base, the walks stop when they return to their start. a counts
// as derived from itself because the walk from a reaches a again through b.
TEST(ObjectDef, BaseChainsThatLoopEndTheWalk) {
  auto a = MakeObject("a", "b");
  auto b = MakeObject("b", "a");
  a->SetBase(b.get());
  b->SetBase(a.get());
  EXPECT_TRUE(a->IsA("b"));
  EXPECT_FALSE(a->IsA("nothing"));
  EXPECT_TRUE(a->IsDerivedFrom(a.get()));
  EXPECT_FALSE(a->IsDerivedFrom(nullptr));
}

TEST(ObjectDef, ListFindsShallowestFirstAndKeyHitsYieldTheirObject) {
  ObjectDefList roots;
  auto* root = new ObjectDef();
  root->name = "file.def";
  roots.Append(root);
  auto* outer = new ObjectDef();
  outer->name = "outer";
  outer->parent = root;
  root->children.Append(outer);
  auto* deep = new ObjectDef();
  deep->name = "target";
  deep->parent = outer;
  outer->children.Append(deep);
  auto* shallow = new ObjectDef();
  shallow->name = "Target";
  shallow->parent = root;
  root->children.Append(shallow);
  outer->SetValue("colour", "red");
  // FindDeep prefers the shallower match: "Target" under root wins over "target" under outer,
  // although outer was appended first. A key hit returns the object that holds the key. The list's
  // own elements are not matched by FindDeep, but FindObject finds them.
  EXPECT_EQ(roots.FindDeep("target"), shallow);
  EXPECT_EQ(roots.FindDeep("COLOUR"), outer);
  EXPECT_EQ(roots.FindDeep("file.def"), nullptr);
  EXPECT_EQ(roots.FindObject("FILE.DEF"), root);
  // Only run here to see that it completes on a tree that names no base.
  roots.ResolveAll(roots);
}

// The first element a plain walk of the list finds, for comparison.
ObjectDef* FirstNamed(const ObjectDefList& list, const std::string& name, int kind) {
  // kind 0 takes any element, 1 only objects and 2 only value entries. The first match in list
  // order is the answer the indexed lookups must give.
  for (ObjectDef* def : list) {
    if (kind == 1 && def->isValue) continue;
    if (kind == 2 && !def->isValue) continue;
    if (str::EqualsNoCase(def->name, name)) return def;
  }
  return nullptr;
}

void ExpectLookupsMatchAWalk(const ObjectDefList& list, const std::vector<std::string>& names, const char* what) {
  for (const std::string& name : names) {
    // Checks all three lookups for each name, so an index that returns a later element of the same
    // name fails here.
    EXPECT_EQ(list.FindObject(name), FirstNamed(list, name, 0)) << what << ": " << name;
    EXPECT_EQ(list.FindChildObject(name), FirstNamed(list, name, 1)) << what << ": " << name;
    EXPECT_EQ(list.FindValueEntry(name), FirstNamed(list, name, 2)) << what << ": " << name;
  }
}

TEST(ObjectDef, LongListsFindTheFirstElementOfANameInListOrder) {
  struct Case {
    const char* what;
    int count;       // elements appended
    int distinct;    // names they share, in turn
    int valueEvery;  // every n-th element is a value entry
  };
  // The short list checks the scanned path. Unique names check a large index. With 23 names,
  // element i and element i+23 share a name in different case, because odd i are upper-cased:
  // "Name0" at 0 and "NAME0" at 23 must both resolve to element 0 whenever both are objects.
  const Case cases[] = {
      {"short list, scanned", 10, 4, 3},
      {"long list, unique names", 300, 300, 7},
      {"long list, names repeated in other cases", 300, 23, 5},
      {"many elements of one name", 200, 1, 2},
  };
  for (const Case& c : cases) {
    ObjectDefList list;
    // Names no element has, including the empty one, must give null.
    std::vector<std::string> names{"absent", "ABSENT", ""};
    for (int i = 0; i < c.count; ++i) {
      auto* def = new ObjectDef();
      std::string name = "Name" + std::to_string(i % c.distinct);
      if (i % 2) name = str::ToUpper(name);
      def->name = name;
      // Element 0 is always a value entry, since 0 % n == 0.
      def->isValue = i % c.valueEvery == 0 ? 1 : 0;
      list.Append(def);
      names.push_back(name);
      names.push_back(str::ToLower(name));
      // Lookups between appends: the index is built early and grows.
      if (i % 17 == 0) ExpectLookupsMatchAWalk(list, {name, "absent"}, c.what);
    }
    ExpectLookupsMatchAWalk(list, names, c.what);

    // An element renamed in place is found under its new name once the list
    // is filed again, and no longer under the old one.
    ObjectDef* renamed = list[list.size() / 2];
    const std::string oldName = renamed->name;
    renamed->name = "Renamed";
    list.Reindex();
    ExpectLookupsMatchAWalk(list, {oldName, "renamed"}, c.what);
    EXPECT_EQ(list.FindObject("RENAMED"), renamed) << c.what;

    // Detached elements are found no more; the rest still are, in order.
    ObjectDef* first = list[0];
    // Detach succeeds once and then reports false. The test deletes the detached element itself.
    ASSERT_TRUE(list.Detach(first)) << c.what;
    ExpectLookupsMatchAWalk(list, names, c.what);
    EXPECT_FALSE(list.Detach(first)) << c.what;
    delete first;
  }
}

// Without Reindex the stale old name must not return the renamed element, its neighbours are
// unaffected, and the new name is still found.
TEST(ObjectDef, AnElementRenamedWithoutReindexIsNotFoundUnderItsOldName) {
  ObjectDefList list;
  for (int i = 0; i < 40; ++i) {
    auto* def = new ObjectDef();
    def->name = "item" + std::to_string(i);
    list.Append(def);
  }
  ASSERT_EQ(list.FindObject("item7"), list[7]);
  list[7]->name = "moved";
  EXPECT_EQ(list.FindObject("item7"), nullptr);
  EXPECT_EQ(list.FindObject("item8"), list[8]);
  EXPECT_EQ(list.FindObject("moved"), list[7]);
}

TEST(ObjectDef, ArchiveRoundTripAndBadArchivesChangeNothing) {
  ObjectDefList list;
  auto* a = new ObjectDef();
  a->name = "a";
  a->baseName = "b";
  a->comment = "// c\n";
  // The 300-character value and the 70000-character name check that lengths past 255 and past
  // 65535 survive the round trip.
  a->SetValue("Key", std::string(300, 'v'));
  a->SetValue("other", "");
  list.Append(a);
  auto* b = new ObjectDef();
  b->name = std::string(70000, 'n');
  list.Append(b);
  ObjectDefArchive out;
  ASSERT_EQ(list.Serialize(out), status::Ok);

  ObjectDefList back;
  ObjectDefArchive in(out.Bytes());
  ASSERT_EQ(back.Serialize(in), status::Ok);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->name, "a");
  EXPECT_EQ(back[0]->baseName, "b");
  EXPECT_EQ(back[0]->comment, "// c\n");
  EXPECT_EQ(back[0]->GetValue("key"), std::string(300, 'v'));
  // The empty value of "other" still counts as an entry, so the map holds two.
  EXPECT_EQ(back[0]->GetValueMap().size(), 2u);
  EXPECT_EQ(back[1]->name, b->name);

  // Truncations, an oversized count, an oversized string length, junk.
  std::vector<std::vector<uint8_t>> bad;
  // Cut points run from an empty archive to one byte short of the whole.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{4}, size_t{5}, size_t{20}, out.Bytes().size() - 1})
    bad.emplace_back(out.Bytes().begin(), out.Bytes().begin() + static_cast<long>(cut));
  bad.push_back({0xFF, 0xFF, 0xFF, 0x7F});
  bad.push_back({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  bad.push_back({1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 'x'});
  bad.push_back({1, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  // Every bad archive must fail, mark itself failed, and leave back exactly as it was: reading is
  // all or nothing.
  for (const auto& bytes : bad) {
    ObjectDefArchive archive(bytes);
    EXPECT_EQ(back.Serialize(archive), status::Fail) << bytes.size();
    EXPECT_TRUE(archive.Failed());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->name, "a");
  }
  ObjectDef single;
  single.name = "kept";
  ObjectDefArchive junk(std::vector<uint8_t>{5, 'a', 'b'});
  // A single object read from a tiny junk archive fails and keeps its name.
  EXPECT_EQ(single.Serialize(junk), status::Fail);
  EXPECT_EQ(single.name, "kept");
}

TEST(ObjectDef, CreatedByTypeName) {
  // CreateObject makes a blank object for a known type name and returns null for an unknown one.
  // Reset clears parent and registered but keeps the name.
  std::unique_ptr<ObjectDef> def(ObjectDef::CreateObject("ObjectDef"));
  ASSERT_NE(def, nullptr);
  EXPECT_STREQ(def->GetRuntimeClassName(), "ObjectDef");
  EXPECT_TRUE(def->name.empty() && def->children.empty() && !def->parent && !def->base && !def->registered &&
              !def->isValue && !def->inherited);
  EXPECT_EQ(ObjectDef::CreateObject("Other"), nullptr);
  def->parent = def.get();
  def->registered = 1;
  def->name = "n";
  def->Reset();
  EXPECT_EQ(def->parent, nullptr);
  EXPECT_EQ(def->registered, 0);
  EXPECT_EQ(def->name, "n");
}

}  // namespace
