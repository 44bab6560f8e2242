// Reading description files: files refused as a whole before anything is
// made, statements refused one by one while the rest loads as if they were
// absent, user languages, and the block rules of the parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/config/CoreLanguage.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIScript.h"
#include "gui/core/tests/GUITestKit.h"
#include "platform/DebugOutput.h"
#include "platform/tests/ScratchDir.h"

namespace {

using guitest::Kit;

// Names and kinds in tree order, with the depth, and each entity's position.
void Describe(GUIEntity* entity, int depth, std::string* out) {
  *out += std::string(static_cast<size_t>(depth) * 2, ' ') + entity->GetName() + " " +
          std::to_string(entity->GetKind()) + " @" + std::to_string(entity->GetPositionX()) + "," +
          std::to_string(entity->GetPositionY()) + " v" + std::to_string(entity->IsVisible()) + "\n";
  // Depth first, with children in their listed order and each level indented two more spaces; each
  // line holds the name, kind number, x,y position and visibility.
  for (GUIEntity* child : entity->Children()) Describe(child, depth + 1, out);
}

// An empty string when no world was made.
std::string Tree(Kit& kit) {
  std::string out;
  if (GUIWorld* world = kit.gui.GetWorld()) Describe(world, 0, &out);
  return out;
}

// 4100 repetitions of " w" make 8200 characters, so the data statement exceeds what one statement
// may hold and the file is refused.
std::string LongList() {
  std::string words;
  for (int i = 0; i < 4100; ++i) words += " w";
  return words;
}

// Every case gets a fresh kit and log: the load fails, the log names both the file and the cause,
// and no world exists, so the refusal comes before any widget is made.
TEST(GUIFileRead, FilesRefusedWholeCreateNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"open quote", "scene s {\n  caption \"never closed;\n}\n", "line 2: quoted text never closes"},
      {"open comment", "scene s {\n}\n/* to the end\n", "line 3: comment never closes"},
      {"binary byte", std::string("scene s {\n}\nbut\x01ton b;\n"), "line 3: binary byte"},
      {"block never closed", "scene s {\n  button b {\n}\n", "a block is never closed"},
      {"closing brace too many", "scene s {\n}\n}\n", "line 3: \"}\" closes no block"},
      {"statement too long", "listbox l {\n data" + LongList() + ";\n}\n",
       "line 2: statement too long"},
  };
  // Each case overwrites bad.gui in the same folder.
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit(false);
    const std::string file = dir.Write("bad.gui", c.text);
    // Capturing starts after the write, so the log holds only what the load reports.
    platform::ScopedDebugCapture log;
    EXPECT_FALSE(kit.gui.LoadGUIFile(file));
    EXPECT_TRUE(log.Contains(file)) << log.Text();
    EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    EXPECT_EQ(kit.gui.GetWorld(), nullptr);
  }
}

TEST(GUIFileRead, FilesThatCannotBeReadAreRefusedWithTheirCause) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string path;
    const char* message;
  };
  // (4 << 20) + 1 is 4,194,305 spaces, one past 4 MiB, which the case expects to be refused as too
  // large.
  const std::string big = dir.Write("big.gui", std::string((4u << 20) + 1, ' '));
  // A folder with a .gui name: the path exists but is not a file.
  std::filesystem::create_directories(dir.File("folder.gui"));
  const Case cases[] = {
      {"missing", dir.File("none.gui"), "The file could not be found."},
      {"a folder", dir.File("folder.gui"), "The specified path is invalid."},
      {"too large", big, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit(false);
    platform::ScopedDebugCapture log;
    EXPECT_FALSE(kit.gui.LoadGUIFile(c.path));
    EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    EXPECT_EQ(kit.gui.GetWorld(), nullptr);
  }
}

// A small screen; each case adds one bad statement at the marker.
constexpr const char* kBase =
    "scene s {\n"
    "  position 1 -1 0;\n"
    "  button b {\n"
    "    position 2 -2 0;\n"
    "    @\n"
    "  }\n"
    "  listbox l {\n"
    "    data one two;\n"
    "    button nested {\n"
    "      @@\n"
    "    }\n"
    "  }\n"
    "}\n";

// The bad statement goes into the button "b" or, for `nested`, into the
// button inside the list box (where the list box's language is stacked).
std::string WithStatement(const std::string& bad, bool nested = false) {
  std::string text = kBase;
  const size_t inner = text.find("@@");
  text.replace(inner, 2, nested ? bad : "");
  text.replace(text.find('@'), 1, nested ? "" : bad);
  return text;
}

// Each case must leave the same tree as the file with no bad statement at all, and the parser's
// block depth back at 0.
TEST(GUIFileRead, RefusedStatementsChangeNothingAndTheRestLoads) {
  ScratchDir dir;
  std::string expected;
  {
    // The baseline kit lives in its own block and is gone before the cases run.
    Kit kit(false);
    ASSERT_TRUE(kit.gui.LoadGUIFile(dir.Write("base.gui", WithStatement(""))));
    expected = Tree(kit);
  }
  struct Case {
    const char* name;
    const char* statement;
    const char* message;
    bool nested = false;
  };
  const Case cases[] = {
      {"short position", "position 5 5;", "5: statement \"position\" refused"},
      {"short scale", "scale 2;", "5: statement \"scale\" refused"},
      {"unknown state word", "stateshader hovering x.bmp;", "5: statement \"stateshader\" refused"},
      {"keyword of no language in reach", "range 1 5;", ""},
      {"list-box command on a button", "highlightshader h.bmp;", "10: statement \"highlightshader\" refused", true},
      {"list-box data on a button", "data three;", "10: statement \"data\" refused", true},
      {"collision shape cut short", "property cttype complex rect 0 0 1;", "5: statement \"property\" refused"},
      {"unknown property", "property sparkle true;", "5: statement \"property\" refused"},
      {"creation without a name", "button { position 9 9 9; }", "5: \"button\" opened no block"},
      {"brace after a plain statement", "position 7 7 7 { scale 3 3 3; }", "5: \"position\" opened no block"},
      {"pop without a name", "poplanguage;", "5: statement \"poplanguage\" refused"},
      {"world size with a missing value", "worldsize 1 1;", "5: statement \"worldsize\" refused"},
      {"camera with a missing value", "campos 1 1;", "5: statement \"campos\" refused"},
      {"tooltip anchor out of range", "tooltip_position 10 1;", "5: statement \"tooltip_position\" refused"},
      {"action never registered", "action mouse0_click NoSuchAction x;", "5: statement \"action\" refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit(false);
    const std::string file = dir.Write("case.gui", WithStatement(c.statement, c.nested));
    platform::ScopedDebugCapture log;
    // A refused statement does not refuse the file.
    EXPECT_TRUE(kit.gui.LoadGUIFile(file));
    // The position of a refused statement ran before the block of the bad
    // "{" was skipped; everything else is as if the statement was absent.
    if (std::string(c.name) != "brace after a plain statement") {
      EXPECT_EQ(Tree(kit), expected);
    }
    EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    // Every block the parser opened was closed, including the skipped block after a bad "{".
    EXPECT_EQ(kit.gui.GetParser()->GetParentDepth(), 0u);
  }
}

TEST(GUIFileRead, BlockRulesOfTheParser) {
  ScratchDir dir;
  Kit kit(false);
  // The doubled ";" is an empty statement; a statement missing its ";" is completed by the next
  // "}" and applies to the block around it; after the static block closes the scene's language is
  // current again; and top-level statements apply to the world.
  ASSERT_TRUE(kit.gui.LoadGUIFile(dir.Write("a.gui",
                                            "scene s {\n"
                                            "  button inner {\n"
                                            "    position 1 -1 0;;\n"
                                            "    position 2 -2 0\n"  // no ";": runs after the "}"
                                            "  }\n"
                                            "  static pic {\n"
                                            "  }\n"
                                            "  property dynamic true;\n"  // still the scene's language
                                            "}\n"
                                            "button last;text;\n"
                                            "position 3 -3 0")));  // the last statement without ";"
  auto* scene = dynamic_cast<GUIScene*>(kit.gui.FindEntity("s"));
  auto* inner = dynamic_cast<GUIButton*>(kit.gui.FindEntity("inner"));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(inner, nullptr);
  // Only the first position reached inner; the second, cut off by the "}", moved the scene to 2.
  EXPECT_FLOAT_EQ(inner->GetPositionX(), 1.0f);
  EXPECT_FLOAT_EQ(scene->GetPositionX(), 2.0f);
  // AutoSize 1 is what "property dynamic true" gave the scene.
  EXPECT_EQ(scene->GetAutoSize(), 1);
  // "button last;" makes a button with no block: it is completed at once.
  ASSERT_NE(kit.gui.FindEntity("last"), nullptr);
  EXPECT_EQ(kit.gui.FindEntity("last")->GetParent(), kit.gui.GetWorld());
  // The unterminated last statement of the file ran on the world.
  EXPECT_FLOAT_EQ(kit.gui.GetWorld()->GetPositionX(), 3.0f);
  // A second file adds to the same world.
  ASSERT_TRUE(kit.gui.LoadGUIFile(dir.Write("b.gui", "scene t {\n}\n")));
  // "t" hangs under the world, and "s" from the first file stays there beside it.
  ASSERT_NE(kit.gui.FindEntity("t"), nullptr);
  EXPECT_EQ(kit.gui.FindEntity("t")->GetParent(), kit.gui.GetWorld());
  EXPECT_EQ(kit.gui.FindEntity("s")->GetParent(), kit.gui.GetWorld());
}

TEST(GUIFileRead, UserLanguageBindsNewKeywords) {
  ScratchDir dir;
  Kit kit(false);
  // setlanguage makes the user language current, so knopf creates a button through
  // DefaultButtonCommand; a langdef naming an unknown command binds nothing, yet the file loads,
  // and poplanguage makes GUICommon current again.
  ASSERT_TRUE(kit.gui.LoadGUIFile(dir.Write("lang.gui",
                                            "language MyWords {\n"
                                            "  langdef knopf DefaultButtonCommand;\n"
                                            "  langdef nothing NoSuchCommand;\n"
                                            "}\n"
                                            "setlanguage MyWords;\n"
                                            "knopf made {\n"
                                            "}\n"
                                            "poplanguage GUICommon;\n")));
  EXPECT_NE(dynamic_cast<GUIButton*>(kit.gui.FindEntity("made")), nullptr);
  std::string name = "mywords";
  // Languages are found and named in lower case: MyWords is looked up as mywords, and GUICommon
  // reports guicommon.
  CoreLanguage* language = kit.languages.FindLanguage(name);
  ASSERT_NE(language, nullptr);
  EXPECT_NE(language->Lookup("knopf"), nullptr);
  EXPECT_EQ(language->Lookup("nothing"), nullptr);
  // The language's entity stays in the tree, inactive.
  GUIEntity* entity = kit.gui.FindEntity("MyWords");
  ASSERT_NE(entity, nullptr);
  EXPECT_FALSE(entity->IsActive());
  EXPECT_EQ(kit.languages.GetCurrentLanguage()->GetName(), "guicommon");
}

// Every child names its parent and is listed once; how many entities.
int CountConsistent(GUIEntity* entity) {
  // Counts the entity and all its descendants, checking on the way that each child points back at
  // this entity and appears in its list exactly once.
  int count = 1;
  for (GUIEntity* child : entity->Children()) {
    EXPECT_EQ(child->GetParent(), entity) << child->GetName();
    EXPECT_EQ(std::count(entity->Children().begin(), entity->Children().end(), child), 1) << child->GetName();
    count += CountConsistent(child);
  }
  return count;
}

TEST(GUIFileRead, ALanguageOpenedTwiceKeepsOnePlaceInTheTree) {
  ScratchDir dir;
  Kit kit(false);
  // The second statement has no ";": it runs after the "}", on the world,
  // and its language, already in the scene, moves there.
  ASSERT_TRUE(kit.gui.LoadGUIFile(dir.Write("twice.gui", "scene s { language 15.5;language 15.5 }\n")));
  ASSERT_NE(kit.gui.GetWorld(), nullptr);
  // Three entities only: the second statement reused the language instead of creating another.
  EXPECT_EQ(CountConsistent(kit.gui.GetWorld()), 3) << Tree(kit);  // the world, the scene, the language
  GUIEntity* language = kit.gui.FindEntity("15.5");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->GetParent(), kit.gui.GetWorld());
  // Moving the language to the world also removed it from the scene's list.
  EXPECT_EQ(kit.gui.FindEntity("s")->GetChildCount(), 0);
}

TEST(GUIFileRead, EveryBlockPopsWhatItsStatementPushed) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::pair<const char*, const char*>> parents;  // child, parent
  };
  // Each case feeds tokens straight to ParseTokens and checks where each named entity hangs;
  // TheWorld is the world's own name. The last case leaves blocks open, which LoadGUIFile refuses
  // as a whole in the first test, yet ParseTokens accepts it and still unwinds its depth to 0.
  const Case cases[] = {
      {"a language named again inside its own block", "language a {\nlanguage a ;\n}\n", {{"a", "TheWorld"}}},
      {"the same inside a scene, a button after it",
       "scene s {\n  language a {\n    language a ;\n  }\n  button b ;\n}\n",
       {{"s", "TheWorld"}, {"a", "s"}, {"b", "s"}}},
      {"a language block inside its own block", "language a {\n  language a {\n  }\n  button b ;\n}\n",
       {{"a", "TheWorld"}, {"b", "a"}}},
      {"a language named again inside a button",
       "button b {\n  language a ;\n  language a ;\n  language a\n}\n", {{"b", "TheWorld"}, {"a", "TheWorld"}}},
      {"a widget kind with no language of its own", "static p {\n  button b ;\n}\n", {{"b", "p"}}},
      {"blocks never closed", "scene s {\n  button b {\n    language a {\n      language a ;\n",
       {{"a", "b"}, {"b", "s"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit kit(false);
    GUIParser* parser = kit.gui.GetParser();
    ASSERT_TRUE(parser->ParseTokens(TokeniseGUIText(c.text).tokens, "first.gui"));
    // Depth is 0 after every case, whether its blocks closed or not.
    EXPECT_EQ(parser->GetParentDepth(), 0u);
    for (const auto& [child, parent] : c.parents) {
      GUIEntity* entity = kit.gui.FindEntity(child);
      GUIEntity* above = entity ? entity->GetParent() : nullptr;
      EXPECT_EQ(above ? above->GetName() : "(not in the tree)", parent) << child << "\n" << Tree(kit);
    }
    // A file read afterwards hangs its widgets under its own blocks.
    ASSERT_TRUE(parser->ParseTokens(TokeniseGUIText("scene later {\n  button last ;\n}\nbutton top ;\n").tokens,
                                    "second.gui"));
    EXPECT_EQ(parser->GetParentDepth(), 0u);
    EXPECT_EQ(kit.gui.FindEntity("later")->GetParent(), kit.gui.GetWorld());
    EXPECT_EQ(kit.gui.FindEntity("last")->GetParent(), kit.gui.FindEntity("later"));
    EXPECT_EQ(kit.gui.FindEntity("top")->GetParent(), kit.gui.GetWorld());
    // The returned count is not checked here; only the parent and listed-once expectations inside
    // it matter.
    CountConsistent(kit.gui.GetWorld());
  }
}

}  // namespace
