/*
 * Tests the key bindings of cGM_ConfigManager through a subclass that registers three camera
 * commands, each with its own handler. Each test works on the fixture's fresh config_ and checks
 * the scan code, modifier bits and stored key spec of each binding, along with the text that
 * Written produces from the manager. The tests cover key-spec parsing, rebinding, lookups,
 * clearing by key, listing, writing and loading. Loading is checked both whole and from a file
 * read in 64-byte pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/config/ConfigParser.h"
#include "engine/config/GMConfigManager.h"
#include "engine/config/tests/ConfigTestFixture.h"
#include "platform/DebugOutput.h"

namespace {

CoreStatus Forward(KeyboardPacket*) { return 1; }
CoreStatus Backward(KeyboardPacket*) { return 2; }
CoreStatus Left(KeyboardPacket*) { return 3; }

// A manager with the bindable commands a program would create.
class TestConfig : public cGM_ConfigManager {
 public:
  // Registration order fixes the binding indices: camera_forward is 0, camera_backward is 1 and
  // camera_left is 2. Lookups, ClearKey and the load tests index by these numbers.
  TestConfig() {
    AddBinding(&Forward, "camera_forward", "Move camera forward");
    AddBinding(&Backward, "camera_backward", "Move camera backward");
    AddBinding(&Left, "camera_left", "Move camera left");
  }
};

using cfgtest::Written;

class GMConfigManagerTest : public cfgtest::ConfigFixture<TestConfig> {};

TEST_F(GMConfigManagerTest, KeySpecs) {
  struct Case {
    const char* spec;
    uint32_t code;
    uint32_t modifiers;
    bool result;
  };
  // From these cases, ctrl sets 0x03, lctrl 0x02, rctrl 0x01, alt 0x30, lalt 0x20 and ralt 0x10.
  // For example, "ctrl--alt-W" gives 0x03 | 0x30 = 0x33 on scan code 17. A refused spec still
  // stores its key, its known modifiers and the spec text verbatim.
  const Case cases[] = {
      {"W", 17, 0x00, true},
      {"w", 17, 0x00, true},
      {"ctrl-W", 17, 0x03, true},
      {"lctrl-lalt-Q", 16, 0x22, true},
      {"RCTRL-RALT-uparrow", 200, 0x11, true},
      {"shift-A", 30, 0x00, false},       // no Shift names: refused, the key still counts
      {"shift-alt-A", 30, 0x30, false},   // the known modifiers still count
      {"F13", 0, 0x00, true},             // an unknown key name binds to nothing
      {"ctrl-", 0, 0x03, true},
      {"ctrl--", 0, 0x03, true},
      {"ctrl--alt-W", 17, 0x33, true},    // an empty piece between dashes is passed over
      {"-ESC", 1, 0x00, true},
      {"minus", 12, 0x00, true},
      {"alt- ", 57, 0x30, true},
      {"", 0, 0x00, true},
  };
  for (const Case& c : cases) {
    // A fresh manager is built for each case because binding again ORs new modifiers into the old
    // ones, as the next test shows.
    TestConfig config;
    EXPECT_EQ(config.Bind("camera_forward", c.spec), c.result) << c.spec;
    const KeyBinding* binding = config.FindBindingByCommand("camera_forward");
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->scanCode, c.code) << c.spec;
    EXPECT_EQ(binding->modifiers, c.modifiers) << c.spec;
    EXPECT_EQ(binding->released, 0u);
    EXPECT_EQ(binding->timeStamp, 0u);
    EXPECT_EQ(binding->keySpec, c.spec);
  }
}

// The scan code is replaced (17 becomes 31) but the modifiers accumulate: ctrl 0x03 | lalt 0x20 =
// 0x23.
TEST_F(GMConfigManagerTest, RebindingReplacesTheKeyButAddsModifiers) {
  ASSERT_TRUE(config_.Bind("camera_forward", "ctrl-W"));
  ASSERT_TRUE(config_.Bind("camera_forward", "lalt-S"));
  const KeyBinding* binding = config_.FindBindingByCommand("camera_forward");
  EXPECT_EQ(binding->scanCode, 31u);
  EXPECT_EQ(binding->modifiers, 0x23u);
  EXPECT_EQ(binding->keySpec, "lalt-S");
}

// An unknown command is refused without touching any binding or the written text.
TEST_F(GMConfigManagerTest, UnknownCommandChangesNothing) {
  const std::string before = Written(config_);
  EXPECT_FALSE(config_.Bind("camera_up", "W"));
  EXPECT_EQ(Written(config_), before);
  for (size_t i = 0; i < config_.GetBindingCount(); ++i) EXPECT_EQ(config_.GetBinding(i)->scanCode, 0u);
}

// Command and name lookups ignore case but need a whole match, so "camera" and "Move camera" find
// nothing. An index past the end gives nullptr.
TEST_F(GMConfigManagerTest, Lookups) {
  EXPECT_EQ(config_.FindBindingByCommand("CAMERA_FORWARD"), config_.GetBinding(0));
  EXPECT_EQ(config_.FindBindingByName("move camera LEFT"), config_.GetBinding(2));
  EXPECT_EQ(config_.FindBindingByHandler(&Backward), config_.GetBinding(1));
  EXPECT_EQ(config_.FindBindingByCommand("camera"), nullptr);
  EXPECT_EQ(config_.FindBindingByName("Move camera"), nullptr);
  EXPECT_EQ(config_.FindBindingByHandler(nullptr), nullptr);
  EXPECT_EQ(config_.GetBinding(3), nullptr);
}

// Both commands share ctrl-W, so only list order decides which binding is cleared. ClearKey acts
// only when the modifiers match exactly and the second argument is 0, since 1 is treated as a
// release.
TEST_F(GMConfigManagerTest, ClearKeyUnbindsTheFirstMatch) {
  ASSERT_TRUE(config_.Bind("camera_forward", "ctrl-W"));
  ASSERT_TRUE(config_.Bind("camera_backward", "ctrl-W"));
  config_.ClearKey(17, 0, 1234, 0x01);  // modifiers differ: nothing
  EXPECT_EQ(config_.GetBinding(0)->scanCode, 17u);
  config_.ClearKey(17, 1, 1234, 0x03);  // a release: nothing
  EXPECT_EQ(config_.GetBinding(0)->scanCode, 17u);
  config_.ClearKey(17, 0, 1234, 0x03);
  EXPECT_EQ(config_.GetBinding(0)->scanCode, 0u);
  EXPECT_EQ(config_.GetBinding(0)->modifiers, 0u);
  EXPECT_EQ(config_.GetBinding(1)->scanCode, 17u);
  // The cleared binding stays in the list and is not written back.
  EXPECT_EQ(config_.GetBindingCount(), 3u);
  const std::string text = Written(config_);
  EXPECT_EQ(text.find("camera_forward"), std::string::npos);
  EXPECT_NE(text.find("\tbind\t\"camera_backward\"\t\"ctrl-W\";\r\n"), std::string::npos);
}

// ListBindings appends to the vectors it is given, so "pre" stays in front. It lists entries in
// registration order and gives an unbound binding an empty spec.
TEST_F(GMConfigManagerTest, ListBindingsInListOrder) {
  ASSERT_TRUE(config_.Bind("camera_left", "leftarrow"));
  std::vector<std::string> commands{"pre"}, names, specs;
  config_.ListBindings(commands, names, specs);
  EXPECT_EQ(commands, (std::vector<std::string>{"pre", "camera_forward", "camera_backward", "camera_left"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Move camera forward", "Move camera backward", "Move camera left"}));
  EXPECT_EQ(specs, (std::vector<std::string>{"", "", "leftarrow"}));
  config_.ClearBindings();
  EXPECT_EQ(config_.GetBindingCount(), 0u);
  EXPECT_EQ(config_.FindBindingByCommand("camera_left"), nullptr);
}

// The setting name comes out in lower case. Bind lines follow a blank line in list order, not
// binding order. A spec whose key name is unknown is still written even though its scan code is 0.
TEST_F(GMConfigManagerTest, WriterAppendsBoundKeysOnly) {
  config_.SetValue("App", "MinVersion", "1");
  ASSERT_TRUE(config_.Bind("camera_left", "nosuchkey"));
  ASSERT_TRUE(config_.Bind("camera_forward", "W"));
  EXPECT_EQ(Written(config_),
            "settings App;\r\n"
            "\tsetting\tminversion\t\t\t\"1\";\r\n"
            "\r\n"
            "\tbind\t\"camera_forward\"\t\"W\";\r\n"
            "\tbind\t\"camera_left\"\t\"nosuchkey\";\r\n");
}

// A bind line naming an unknown command (camera_nothing) is skipped without failing the load. The
// keyword and command match regardless of case, as "BIND" and "Camera_Left" show.
TEST_F(GMConfigManagerTest, KeyBindingsRoundTrip) {
  const std::string file = dir_.Write("KV9.cfg",
                                      "settings Graphics; setting fullscreen \"1\";\r\n"
                                      "bind \"camera_forward\" \"ctrl-W\";\r\n"
                                      "BIND \"Camera_Left\" \"\\\\\";\r\n"   // the backslash key
                                      "bind \"camera_backward\" \";\";\r\n"  // the semicolon key
                                      "bind \"camera_nothing\" \"Q\";\r\n");
  ASSERT_EQ(config_.LoadConfig(file), status::Ok);
  EXPECT_EQ(config_.GetBinding(0)->scanCode, 17u);
  EXPECT_EQ(config_.GetBinding(0)->modifiers, 3u);
  EXPECT_EQ(config_.GetBinding(1)->scanCode, 39u);
  EXPECT_EQ(config_.GetBinding(2)->scanCode, 43u);
  EXPECT_EQ(config_.GetBinding(2)->keySpec, "\\");

  // Loading the written text into a second manager must give the same bindings, settings and
  // written text, so writing and reading are inverses.
  const std::string once = Written(config_);
  const std::string copy = dir_.Write("copy.cfg", once);
  TestConfig second;
  ASSERT_EQ(second.LoadConfig(copy), status::Ok);
  for (size_t i = 0; i < config_.GetBindingCount(); ++i) {
    const KeyBinding* a = config_.GetBinding(i);
    const KeyBinding* b = second.GetBinding(i);
    EXPECT_EQ(a->scanCode, b->scanCode) << a->command;
    EXPECT_EQ(a->modifiers, b->modifiers) << a->command;
    EXPECT_EQ(a->keySpec, b->keySpec) << a->command;
  }
  EXPECT_EQ(second.GetStore().Entries(), config_.GetStore().Entries());
  EXPECT_EQ(Written(second), once);
}

// A file read in many pieces binds its keys as one read whole does, and one
// refused at its end binds none, however far it was read.
TEST_F(GMConfigManagerTest, FilesReadInPiecesBindAsWholeFilesDo) {
  // The binds sit between 80 settings so they fall in different 64-byte pieces. The last line
  // rebinds camera_forward to shift-S, which Bind refuses but still records.
  std::string body = "settings Graphics;\n";
  for (int i = 0; i < 40; ++i) body += "setting s" + std::to_string(i) + " \"" + std::to_string(i) + "\";\n";
  body += "bind \"camera_forward\" \"ctrl-W\";\nbind \"camera_nothing\" \"Q\";\n";
  for (int i = 40; i < 80; ++i) body += "setting s" + std::to_string(i) + " \"" + std::to_string(i) + "\";\n";
  body += "BIND \"Camera_Left\" \"A\";\nbind \"camera_forward\" \"shift-S\";\n";
  struct Case {
    const char* what;
    std::string text;
    CoreStatus status;
  };
  // Each failing case appends a bad statement after every bind. The expected results require that
  // nothing is applied, however much of the file was read before the failure.
  const Case cases[] = {
      {"kept", body, status::Ok},
      {"refused at its end", body + "setting open \"never closed\n", status::Fail},
      {"binary near its end", body + std::string("junk \0;\n", 8), status::Fail},
  };
  for (const Case& c : cases) {
    const std::string file = dir_.Write("pieces.cfg", c.text);
    TestConfig whole, pieces;
    platform::ScopedDebugCapture wholeSaid;
    // The whole-text read and its debug output are the reference for the piece-by-piece read of
    // the same file.
    ASSERT_EQ(whole.GetParser()->ReadText(c.text, ConfigParser::StatementHandler::Settings, file), c.status) << c.what;
    const std::string expectedSaid = wholeSaid.Text();
    platform::ScopedDebugCapture piecesSaid;
    ASSERT_EQ(pieces.GetParser()->ReadFile(file, ConfigParser::StatementHandler::Settings, 64), c.status) << c.what;
    EXPECT_EQ(piecesSaid.Text(), expectedSaid) << c.what;
    EXPECT_EQ(Written(pieces), Written(whole)) << c.what;
    for (size_t i = 0; i < whole.GetBindingCount(); ++i) {
      EXPECT_EQ(pieces.GetBinding(i)->scanCode, whole.GetBinding(i)->scanCode) << c.what << " " << i;
      EXPECT_EQ(pieces.GetBinding(i)->modifiers, whole.GetBinding(i)->modifiers) << c.what << " " << i;
      EXPECT_EQ(pieces.GetBinding(i)->keySpec, whole.GetBinding(i)->keySpec) << c.what << " " << i;
    }
    // On success, the refused shift-S bind still leaves its spec on binding 0 and a "refused"
    // message in the debug output. On failure, neither bindings nor settings are kept.
    if (c.status == status::Ok) {
      EXPECT_EQ(pieces.GetBinding(0)->keySpec, "shift-S") << c.what;
      EXPECT_EQ(pieces.GetBinding(2)->keySpec, "A") << c.what;
      EXPECT_TRUE(piecesSaid.Contains("statement \"bind\" refused")) << c.what;
    } else {
      EXPECT_EQ(pieces.GetBinding(0)->keySpec, "") << c.what;
      EXPECT_TRUE(pieces.GetStore().Empty()) << c.what;
    }
  }
}

}  // namespace
