/*
 * Checks the configuration script reader, from its two separate stages up to whole files. The
 * cleaning pass and the statement pass are tested on their own; ConfigReadTest then reads text
 * through a cCore_ConfigManager and inspects the store, the current section and the captured
 * diagnostics. Bad text and bad files must fail and leave the store and the section as they were.
 * A file read through a small buffer must leave exactly what its text leaves when read in memory.
 * CommandScriptTest registers command functions in languages; they record what ran in the shared
 * g_seen and g_calls, which its constructor resets for each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/config/CommandRegistry.h"
#include "engine/config/ConfigManager.h"
#include "engine/config/ConfigParser.h"
#include "engine/config/CoreLanguage.h"
#include "engine/config/LanguageManager.h"
#include "engine/config/ScriptTokenizer.h"
#include "engine/config/tests/ConfigTestFixture.h"
#include "platform/DebugOutput.h"

namespace {

using Handler = ConfigParser::StatementHandler;

// Any refusal by CleanScript is reported with the raw text. Whatever was cleaned so far is still
// returned, so the comparison that follows also fails.
std::string Clean(std::string_view raw) {
  std::string cleaned;
  EXPECT_TRUE(ConfigParser::CleanScript(raw, &cleaned)) << raw;
  return cleaned;
}

// Statements as "tok|tok|tok" strings.
std::vector<std::string> Statements(std::string_view cleaned) {
  std::vector<std::string> out;
  // The tooLong flag is ignored here; only the tokens are compared.
  ConfigParser::SplitStatements(cleaned, [&](CStringArray& tokens, bool) {
    std::string joined;
    // A bar goes before every token but the first, so an empty token shows as adjacent bars: a,
    // "", b gives "a||b".
    for (size_t i = 0; i < tokens.size(); ++i) joined += (i ? "|" : "") + tokens[i];
    out.push_back(joined);
  });
  return out;
}

// Outside quotes, runs of white space fold to one blank and the ends are trimmed. Inside quotes,
// blanks stay as written, while each run of other white space (CR LF counts as one run) becomes
// one blank. A line comment becomes a blank, as in "x; y;". A block comment vanishes, as in
// "x;y;". An escaped quote mark leaves a bare quote in the cleaned text: "\"\\\"\"" cleans to
// three quote marks.
TEST(ConfigParserTest, CleaningPass) {
  struct Case {
    std::string raw;
    std::string cleaned;
  };
  const Case cases[] = {
      {"a   b\t\tc", "a b c"},
      {"  lead and trail  \r\n", "lead and trail"},
      {"\"a  b\"", "\"a  b\""},                // blanks inside quotes are kept exactly
      {"\"a\tb\r\nc\"", "\"a b c\""},          // other white space inside quotes folds to one blank
      {"\"a\\tb\\nc\"", "\"a\tb\nc\""},        // escapes
      {"\"a\\\\b\"", "\"a\\b\""},              // an escaped backslash
      {"\"a\\qb\"", "\"a\\qb\""},              // an unknown escape keeps the backslash
      {"\"\\\"\"", "\"\"\""},                  // an escaped quote mark
      {"a\\tb", "a\\tb"},                      // no escapes outside quotes
      {"x; // gone;\ny;", "x; y;"},
      {"x;/* gone\n still */y;", "x;y;"},
      {"\"//kept\" \"/*kept*/\"", "\"//kept\" \"/*kept*/\""},
      {"a\r\nb\rc\vd\fe", "a b c d e"},      // CR is white space like any other
      {"// only a comment", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Clean(c.raw), c.cleaned) << c.raw;
}

// Text ending inside quotes or inside a block comment is refused, while an open line comment
// simply runs to the end of the text.
TEST(ConfigParserTest, CleaningRefusesTextEndingInsideQuotesOrBlockComment) {
  std::string cleaned;
  EXPECT_FALSE(ConfigParser::CleanScript("setting a \"open", &cleaned));
  EXPECT_FALSE(ConfigParser::CleanScript("setting a; /* open", &cleaned));
  EXPECT_TRUE(ConfigParser::CleanScript("setting a; // open", &cleaned));
}

// A lone "{" ends its statement and is dropped, so "settings App {" gives "settings|App". A lone
// "}" is kept as the last token of the statement it ends, or stands as a statement of its own.
// Empty statements produce nothing.
TEST(ConfigParserTest, StatementPass) {
  struct Case {
    std::string cleaned;
    std::vector<std::string> statements;
  };
  const Case cases[] = {
      {"settings App { setting a \"1\"; }", {"settings|App", "setting|a|1", "}"}},
      {"a;;b", {"a", "b"}},
      {"a \"\" b;", {"a||b"}},                     // an empty quoted text is an empty token
      {"a \"b c\"d;", {"a|b cd"}},                  // quoted and bare parts join
      {"x}", {"x}"}},                              // braces count only standing alone
      {"a b } c", {"a|b|}", "c"}},                 // "}" belongs to the statement it ends
      {"only words", {"only|words"}},              // no terminator: runs to the end
      {"setting k \";\";", {"setting|k|;"}},       // quoted text is data, never a statement end
      {"bind \"x\" \"}\";", {"bind|x|}"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Statements(c.cleaned), c.statements) << c.cleaned;
}

TEST(ConfigParserTest, TokenCountAndUnclosedQuotes) {
  EXPECT_EQ(ConfigParser::SplitStatements("a b;c", nullptr), 4);
  // Empty text has no tokens. An empty quoted text counts as one token, which is why "\"\"" gives
  // 1.
  EXPECT_EQ(ConfigParser::SplitStatements("", nullptr), 0);
  EXPECT_EQ(ConfigParser::SplitStatements("\"\"", nullptr), 1);
  // An escaped quote mark toggles quoting in the token pass.
  EXPECT_EQ(ConfigParser::SplitStatements("setting a \"x\"y\";", nullptr), -1);
}

class ConfigReadTest : public cfgtest::ConfigFixture<cCore_ConfigManager> {
 protected:
  // The source name "test" is passed with every read. The Settings handler stores what the script
  // sets.
  CoreStatus Read(std::string_view text) {
    return config_.GetParser()->ReadText(text, Handler::Settings, "test");
  }
  std::string Get(const char* section, const char* name) {
    // A key that is not stored leaves "<missing>", so an absent setting can be told apart from an
    // empty one.
    std::string value = "<missing>";
    config_.GetString(section, name, value);
    return value;
  }
};

TEST_F(ConfigReadTest, SettingsSectionsAndBlocks) {
  ASSERT_EQ(Read("setting early \"0\";\r\n"
                 "settings App;\r\n"
                 "\tsetting\tMaxVersion\t\"3\";\r\n"
                 "settings \"Graphics\" {\r\n"
                 "  setting FullScreen \"TRUE\"; setting resolution \"800 x 600\"; setting extra \"a\" \"ignored\";\r\n"
                 "}\r\n"
                 "setting after \"x\";\n"),
            status::Ok);
  // Settings before any "settings" statement go to the empty section. Their key is the empty
  // section, "|" and the name, as the Find of "|early" below shows.
  EXPECT_EQ(Get("", "early"), "0");
  EXPECT_EQ(Get("APP", "maxversion"), "3");
  EXPECT_EQ(Get("graphics", "FULLSCREEN"), "TRUE");
  EXPECT_EQ(Get("Graphics", "resolution"), "800 x 600");
  // A setting given two values keeps the first one.
  EXPECT_EQ(Get("Graphics", "extra"), "a");
  EXPECT_EQ(Get("", "after"), "x");  // "}" returned to the empty section
  bool fullscreen = false;
  EXPECT_TRUE(config_.GetBool("Graphics", "fullscreen", fullscreen));
  EXPECT_TRUE(fullscreen);
  EXPECT_NE(config_.GetStore().Find("|early"), nullptr);
}

TEST_F(ConfigReadTest, KeywordsInAnyCaseAndSectionsChangingMidStream) {
  // The keywords fold like names; words that only resemble them are not
  // keywords. Sections differing only by case are one section, and a section
  // left and entered again keeps its settings in their first places.
  ASSERT_EQ(Read("SETTINGS Alpha; Setting x \"1\"; sEtTiNg Y \"2\";\n"
                 "settingS beta { SETTING x \"3\"; }\n"
                 "Settings ALPHA; setting X \"4\";\n"
                 "settings Alph; setting x \"5\";\n"
                 "settingz Alpha; settin z \"6\"; setting_ z \"7\"; Bind; setting z \"8\";\n"),
            status::Ok);
  const SettingsStore& store = config_.GetStore();
  ASSERT_EQ(store.Size(), 5u);
  // "settings Alph" starts a new section. "settingz", "settin", "setting_" and "Bind;" are not
  // keywords, so the section stays "alph" and "z" takes "8". Alpha's "x", set again to "4", keeps
  // its first place ahead of "y".
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"alpha|x", "4"}, {"alpha|y", "2"}, {"beta|x", "3"}, {"alph|x", "5"}, {"alph|z", "8"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(store.Entries()[i].first, expected[i].first) << i;
    EXPECT_EQ(store.Entries()[i].second, expected[i].second) << i;
  }
}

TEST_F(ConfigReadTest, CommentsAndQuotedText) {
  ASSERT_EQ(Read("settings s;\n"
                 "// setting hidden1 \"x\";\n"
                 "/* setting hidden2 \"x\"; */\n"
                 "setting url \"http://host/*path*/\";\n"
                 "setting tabbed \"a\tb\";\n"
                 "setting escaped \"a\\tb\\\\c\";\n"),
            status::Ok);
  EXPECT_EQ(Get("s", "hidden1"), "<missing>");
  EXPECT_EQ(Get("s", "hidden2"), "<missing>");
  EXPECT_EQ(Get("s", "url"), "http://host/*path*/");
  // The tab inside the quotes folds to one blank. A written "\\t" escape becomes a real tab.
  EXPECT_EQ(Get("s", "tabbed"), "a b");
  EXPECT_EQ(Get("s", "escaped"), "a\tb\\c");
}

TEST_F(ConfigReadTest, RefusedStatementsAreSkippedAndReported) {
  platform::ScopedDebugCapture capture;
  // The keyword plus 5000 tokens, more than one statement may hold, so the statement is reported
  // as having too many tokens.
  std::string many = "setting";
  for (int i = 0; i < 5000; ++i) many += " t";
  // Refused statements are skipped and reported, but the read as a whole still succeeds. Only "ok"
  // reaches the store.
  ASSERT_EQ(Read("settings s; setting short; frobnicate a b; settings; " + many + "; setting ok \"1\";"),
            status::Ok);
  EXPECT_EQ(Get("s", "ok"), "1");
  EXPECT_EQ(Get("s", "short"), "<missing>");
  EXPECT_EQ(config_.GetStore().Size(), 1u);
  EXPECT_TRUE(capture.Contains("\"setting\" refused"));
  EXPECT_TRUE(capture.Contains("too many tokens"));
  // Keyword statements are the command pass's to judge, not this one's.
  EXPECT_FALSE(capture.Contains("frobnicate"));
}

TEST_F(ConfigReadTest, SectionCarriesOverBetweenFiles) {
  // The first file only sets the section. The second file's setting lands in it, as
  // "sound|volume".
  const std::string a = dir_.Write("a.cfg", "settings Sound;\r\n");
  const std::string b = dir_.Write("b.cfg", "setting volume \"7\";\r\n");
  ASSERT_EQ(config_.LoadConfig(a), status::Ok);
  ASSERT_EQ(config_.LoadConfig(b), status::Ok);
  EXPECT_EQ(Get("sound", "volume"), "7");
}

// The array holds a NUL byte, so its length comes from sizeof. A plain C string would stop at the
// NUL.
constexpr char kJunk[] = "settings s;\0\x01\xff\xfe setting a \"1\";";

// Each bad input must be refused as a whole, change nothing and say why.
TEST_F(ConfigReadTest, BadInputsAreRefusedCleanly) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"blank", " \r\n\t\r\n"},
      {"comments only", "// nothing\r\n/* at all */\r\n"},
      {"truncated in quotes", "settings s; setting a \"value"},
      {"truncated in a comment", "settings s; setting a \"1\"; /* trailing"},
      {"unbalanced escaped quote", "settings s; setting a \"x\\\"y\"; setting b \"2\";"},
      {"binary junk", std::string(kJunk, sizeof(kJunk) - 1)},
      {"lone quote", "\""},
  };
  // The one entry every refused case must leave untouched.
  config_.SetValue("keep", "me", "1");
  for (const Case& c : cases) {
    platform::ScopedDebugCapture capture;
    // Empty, blank and comment-only texts are refused too, not accepted as doing nothing.
    EXPECT_EQ(Read(c.text), status::Fail) << c.what;
    EXPECT_EQ(config_.GetStore().Size(), 1u) << c.what;
    EXPECT_EQ(Get("keep", "me"), "1") << c.what;
    // Every refused read must also leave the section empty, as it started.
    EXPECT_EQ(config_.GetParser()->GetSection(), "") << c.what;
    EXPECT_TRUE(capture.Contains("[ConfigParser::ReadText]")) << c.what;
  }
}

// A script with more tokens than the reader takes in one go is judged whole
// before any of it runs, then run in parts.
TEST_F(ConfigReadTest, ScriptsLongerThanOneBatchAreJudgedWholeFirst) {
  std::string statements;
  // Each statement "setting k N;" has three tokens, so the script runs about 3000 tokens past one
  // batch. The reserve allows 14 bytes per 12-byte statement, plus the header.
  const size_t count = ScriptTokenizer::kBatchTokens / 3 + 1000;
  statements.reserve(count * 14 + 64);
  statements += "settings long;";
  for (size_t i = 0; i < count; ++i) statements += "setting k " + std::to_string(i % 10) + ";";
  config_.SetValue("keep", "me", "1");
  {
    platform::ScopedDebugCapture capture;
    // The fault lies after every statement. Store and section are checked below, and must show
    // that none of the earlier batches ran.
    EXPECT_EQ(Read(statements + " setting last \"open"), status::Fail);
    EXPECT_TRUE(capture.Contains("ends inside quotes"));
    EXPECT_EQ(Read(statements + " setting last \"x\\\"y\";"), status::Fail);
    EXPECT_TRUE(capture.Contains("quotes never close"));
  }
  EXPECT_EQ(config_.GetStore().Size(), 1u);
  EXPECT_EQ(config_.GetParser()->GetSection(), "");

  ASSERT_EQ(Read(statements + " setting last \"done\";"), status::Ok);
  // Every statement replaces "k", so the last one wins: with a count ending in 0, (count - 1) % 10
  // gives 9.
  EXPECT_EQ(Get("long", "k"), std::to_string((count - 1) % 10));
  EXPECT_EQ(Get("long", "last"), "done");
}

TEST_F(ConfigReadTest, BadFilesAreRefusedCleanly) {
  config_.SetValue("keep", "me", "1");
  // Larger than any script may be: refused before a byte is read.
  const std::string big = dir_.Write("big.cfg", "settings s;");
  // Extends the file to one byte over the limit, so it is refused on its size alone.
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(ConfigParser::kMaxScriptBytes + 1)), 0);
  const std::string files[] = {dir_.File("missing.cfg"), big, dir_.File("")};
  for (const std::string& file : files) {
    platform::ScopedDebugCapture capture;
    EXPECT_EQ(config_.LoadConfig(file), status::Fail) << file;
    // Both entry points must refuse each file and tag the report as coming from ReadFile.
    EXPECT_EQ(config_.RunScript(file), status::Fail) << file;
    EXPECT_TRUE(capture.Contains("[ConfigParser::ReadFile]")) << file;
  }
  EXPECT_EQ(config_.GetStore().Size(), 1u);
}

// What one read gives: its status, the store as written back, the section
// it leaves and every diagnostic.
struct ReadResult {
  CoreStatus status = status::Fail;
  std::string store;
  std::string section;
  std::string said;
};

// The reader starts on a store and section that earlier files left (or on
// none), which a refused file must leave as they were.
template <typename ReadFn>
ReadResult ReadInto(Handler handler, bool earlierFiles, const ReadFn& read) {
  // A fresh manager for every read, so each read is compared from the same start.
  cCore_ConfigManager config;
  if (earlierFiles) {
    // Stands for what earlier files left: two settings and a current section, which the read may
    // only change if it succeeds.
    config.SetValue("keep", "me", "1");
    config.SetValue("s", "a", "from before");
    config.GetParser()->SetSection("Earlier");
  }
  // Capture begins after setup, so only the read's own diagnostics are compared.
  platform::ScopedDebugCapture capture;
  ReadResult result;
  result.status = read(*config.GetParser(), handler);
  result.store = cfgtest::Written(config);
  result.section = config.GetParser()->GetSection();
  result.said = capture.Text();
  return result;
}

std::string LongStatement(size_t tokens) {
  // The keyword and name count as two tokens, followed by `tokens` more that cycle through t0 to
  // t9. The line ends in CR LF.
  std::string text = "setting many";
  for (size_t i = 0; i < tokens; ++i) text += " t" + std::to_string(i % 10);
  return text + ";\r\n";
}

// A file read through a small buffer, a piece at a time, must read exactly
// as its text does in memory, whichever piece a statement, a quoted text, a
// comment or a line end falls across.
TEST_F(ConfigReadTest, FilesReadInPiecesReadAsInMemory) {
  struct Case {
    const char* what;
    std::string text;
  };
  // 300 bytes, longer than every piece size but the last, so the value must be carried across
  // pieces.
  const std::string longValue(300, 'v');
  // The text with binary bytes gives its length, 36, explicitly: 12 + 15 bytes for its two lines
  // plus 9 for the NUL line. Otherwise the string would stop at the NUL.
  const Case cases[] = {
      {"sections, blocks and CRLF",
       "// header\r\nsettings App;\r\n\tsetting\tMaxVersion\t\"3\";\r\nsettings \"Graphics\" {\r\n"
       "  setting FullScreen \"TRUE\"; setting resolution \"800 x 600\";\r\n}\r\nsetting after \"x\";\r\n"},
      {"a line longer than any piece",
       "settings s;\nsetting long \"" + longValue + "\"; setting next \"" + longValue + "b\";\nsetting end \"e\";\n"},
      {"quoted text over lines", "settings q;\r\nsetting multi \"one\r\n  two\r\n\tthree\";\r\nsetting b \"2\";\r\n"},
      {"block comment over lines", "settings c;\n/* a\n setting hidden \"1\";\n comment */ setting shown \"1\";\n"
                                   "setting x /* inside */ \"y\";\n"},
      {"line comments and slashes in quotes",
       "settings d; // a comment; setting no \"1\";\nsetting url \"http://a/b\"; // trailing\nsetting z \"1\";"},
      {"escapes, and an escaped quote ending a statement inside quotes",
       "settings e;\nsetting esc \"a\\tb\\\\c\\nd\\\"e\\\"f\";\nsetting cut \"p \\\" q ; r \\\" s\";\nsetting after \"ok\";\n"},
      {"empty statements, lone braces, no line end at the end",
       ";;\n settings f { setting a \"1\" ; } ; ;\n{ }\nsettings g;setting b \"\";setting c \"3\""},
      {"refused statements", "settings r;\nsetting onlyname;\nnonsense here;\nsettings;\nsetting ok \"1\";\n"},
      {"a statement with too many tokens",
       "settings t;\n" + LongStatement(ConfigParser::kMaxStatementTokens + 10) + "setting after \"1\";\n"},
      {"truncated inside quotes", "settings s; setting a \"1\";\nsetting b \"2\";\nsetting c \"value\n"},
      {"truncated inside a block comment", "settings s;\nsetting a \"1\";\n/* trailing\n comment\n"},
      {"unbalanced escaped quote", "settings s;\nsetting a \"x\\\"y\";\nsetting b \"2\";\n"},
      {"binary bytes past the first line", std::string("settings s;\nsetting a \"1\";\n\0\x01 junk;\n", 36)},
      {"comments only", "// nothing\r\n/* at\r\n all */\r\n// still nothing\r\n"},
      {"no statement before the end, a setting with no section",
       "setting early \"1\";\nsettings s;\n\nsetting a \"2\"; settings; setting b \"3\"\n"},
      {"bindings between settings (refused here: no key bindings)",
       "settings s;\nsetting a \"1\";\nbind \"camera_forward\" \"ctrl-W\";\nsetting b \"2\";\nBIND x;\nsettings;\n"
       "Bind \"y\" \"z\";\nsetting c \"3\";\n"},
      {"more refused statements than are reported one by one",
       "settings r;\nsetting a;\nsetting b;\nsettings;\nsetting c;\nbind x;\nsetting d;\nsetting e;\n"
       "setting ok \"1\";\nsetting f;\nsetting g;\nsetting h;\n"},
      {"a file ending open after many settings",
       "settings s;\nsetting a \"1\";\nsetting b \"2\";\nsettings t;\nsetting c \"3\";\nsetting d \"4\";\n"
       "setting e \"5\";\nsetting f \"6\";\nsetting g \"7\";\nsetting h \"8 /* open\";\n/* open"},
  };
  // From single bytes up to a piece larger than any case, which reads the whole file in one go.
  const size_t pieceSizes[] = {1, 2, 3, 7, 16, 61, 1 << 16};
  for (const Case& c : cases) {
    const std::string file = dir_.Write("pieces.cfg", c.text);
    // Both handlers, each starting from an empty state and from one that earlier files left.
    for (const Handler handler : {Handler::Settings, Handler::Command}) {
      for (const bool earlierFiles : {true, false}) {
        const ReadResult whole = ReadInto(handler, earlierFiles, [&](ConfigParser& parser, Handler h) {
          // The file's path is passed as the source name, so the diagnostics compared below name
          // the same source in both reads.
          return parser.ReadText(c.text, h, file);
        });
        for (const size_t pieceBytes : pieceSizes) {
          const ReadResult pieces = ReadInto(handler, earlierFiles, [&](ConfigParser& parser, Handler h) {
            return parser.ReadFile(file, h, pieceBytes);
          });
          const std::string where = std::string(c.what) + ", pieces of " + std::to_string(pieceBytes) +
                                    (handler == Handler::Settings ? ", settings" : ", commands") +
                                    (earlierFiles ? ", after earlier files" : ", first file");
          EXPECT_EQ(pieces.status, whole.status) << where;
          EXPECT_EQ(pieces.store, whole.store) << where;
          EXPECT_EQ(pieces.section, whole.section) << where;
          EXPECT_EQ(pieces.said, whole.said) << where;
        }
      }
    }
  }
}

// The command handler: keywords of the current language, with blocks.
int g_calls = 0;
// Each command appends what it did, so a test can check the calls and their order.
std::vector<std::string> g_seen;

CoreStatus ServiceCommand(CStringArray& tokens, CoreParser* parser) {
  auto* reader = dynamic_cast<ConfigParser*>(parser);
  // A service needs a name token. Its block then reads in ServiceLanguage, so "property" and "}"
  // are known only inside it.
  if (!reader || tokens.size() < 2) return status::Fail;
  g_seen.push_back("open " + tokens[1]);
  std::string language = "ServiceLanguage";
  return reader->GetLanguageManager()->PushLanguage(language) ? status::Ok : status::Fail;
}

CoreStatus PropertyCommand(CStringArray& tokens, CoreParser*) {
  // "short" marks a property with fewer than name and value.
  g_seen.push_back(tokens.size() >= 3 ? tokens[1] + "=" + tokens[2] : "short");
  return status::Ok;
}

CoreStatus CloseCommand(CStringArray&, CoreParser* parser) {
  g_seen.push_back("close");
  // Popping the language ends the block and returns to the one the service was opened from.
  static_cast<ConfigParser*>(parser)->GetLanguageManager()->PopLanguage();
  return status::Ok;
}

CoreStatus RunAgainCommand(CStringArray& tokens, CoreParser* parser) {
  ++g_calls;
  auto* reader = static_cast<ConfigParser*>(parser);
  // Reads the file named by its first token as a command script, through the same parser. A script
  // naming itself therefore recurses, and g_calls counts every level.
  return reader->ReadFile(tokens[1], ConfigParser::StatementHandler::Command);
}

class CommandScriptTest : public ConfigReadTest {
 protected:
  // commands_ is declared before languages_, so it is built before languages_ receives its
  // address.
  CommandScriptTest() : languages_(&commands_) {
    g_calls = 0;
    g_seen.clear();
    commands_.Register("ServiceCommand", &ServiceCommand);
    commands_.Register("PropertyCommand", &PropertyCommand);
    commands_.Register("CloseCommand", &CloseCommand);
    commands_.Register("RunAgainCommand", &RunAgainCommand);
    // Engine knows "service" and "again". ServiceLanguage knows "property" and "}", which closes
    // the block.
    Define("Engine", "service", "ServiceCommand");
    Define("Engine", "again", "RunAgainCommand");
    Define("ServiceLanguage", "property", "PropertyCommand");
    Define("ServiceLanguage", "}", "CloseCommand");
    std::string engine = "engine";
    languages_.PushLanguage(engine);
    // Without a language manager the Command handler refuses every keyword, as the next test but
    // one checks.
    config_.GetParser()->SetLanguageManager(&languages_);
  }
  void Define(std::string language, std::string keyword, std::string command) {
    // The language is created first, so AddKeyword has something to add to. ASSERT_TRUE stops only
    // this helper.
    languages_.GetOrCreateLanguage(language);
    ASSERT_TRUE(languages_.AddKeyword(language, keyword, command));
  }

  OCFactory commands_;
  LanguageManager languages_;
};

TEST_F(CommandScriptTest, BlocksPushAndPopTheirLanguage) {
  const std::string file = dir_.Write("start.scr",
                                      "settings App; setting a \"1\"; bind \"x\" \"W\";\r\n"
                                      "service time {\r\n  property speed \"1.5\";\r\n}\r\n"
                                      "property outside \"no\";\r\n"
                                      "unknown thing;\r\n");
  // Settings, the bind and the unknown statement are skipped. "property outside" is skipped too,
  // since outside the block the current language has no "property". The script still succeeds.
  ASSERT_EQ(config_.RunScript(file), status::Ok);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"open time", "speed=1.5", "close"}));
  EXPECT_EQ(config_.GetStore().Size(), 0u);  // configuration statements are passed over
  EXPECT_EQ(languages_.GetCurrentLanguage()->GetName(), "engine");
}

TEST_F(CommandScriptTest, NoLanguageManagerRefusesEveryCommand) {
  config_.GetParser()->SetLanguageManager(nullptr);
  platform::ScopedDebugCapture capture;
  // Every command is refused, yet the read still returns Ok.
  ASSERT_EQ(config_.GetParser()->ReadText("service time { }", Handler::Command), status::Ok);
  EXPECT_TRUE(g_seen.empty());
  EXPECT_TRUE(capture.Contains("\"service\" refused"));
}

TEST_F(CommandScriptTest, ScriptsRunningThemselvesStopAtTheNestingLimit) {
  // The path is taken first because the file names itself in its own "again" statement.
  const std::string file = dir_.File("self.scr");
  dir_.Write("self.scr", "again \"" + file + "\";");
  ASSERT_EQ(config_.RunScript(file), status::Ok);
  EXPECT_EQ(g_calls, ConfigParser::kMaxNesting);
  // Every nested read gave the reader back with the handler it had before.
  EXPECT_EQ(config_.GetParser()->GetStatementHandler(), Handler::Settings);
}

}  // namespace
