// A quoted text read whole in one step stands for what the rules spelled out
// stage by stage make of it, and the texts it does not take are left to the
// byte walk; the tokenizer reads alike whichever way a quoted text goes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/config/ConfigParser.h"
#include "engine/config/ScriptQuotedText.h"
#include "engine/config/ScriptTokenizer.h"

namespace {

// The statements of `raw` as "tok|tok" strings, or "refused".
std::vector<std::string> ByStages(std::string_view raw) {
  std::string cleaned;
  if (!ConfigParser::CleanScript(raw, &cleaned) || ConfigParser::SplitStatements(cleaned, nullptr) < 0) {
    return {"refused"};
  }
  std::vector<std::string> out;
  ConfigParser::SplitStatements(cleaned, [&](CStringArray& tokens, bool) {
    std::string joined;
    for (size_t i = 0; i < tokens.size(); ++i) (joined += i ? "|" : "") += tokens[i];
    out.push_back(joined);
  });
  return out;
}

std::vector<std::string> InOnePass(std::string_view raw) {
  ScriptTokenizer tokenizer;
  std::vector<std::string> out;
  tokenizer.Start(raw, ConfigParser::kMaxStatementTokens);
  while (tokenizer.ReadBatch()) {
    for (size_t s = 0; s < tokenizer.StatementCount(); ++s) {
      bool tooLong = false;
      std::string joined;
      const auto tokens = tokenizer.Statement(s, &tooLong);
      for (size_t i = 0; i < tokens.size(); ++i) (joined += i ? "|" : "") += tokens[i];
      out.push_back(joined);
    }
  }
  const ScriptTokenizer::Outline outline = tokenizer.GetOutline();
  if (outline.endsOpen || outline.quotesOpen) return {"refused"};
  return out;
}

// What lies between the quote marks of quoted texts of every kind.
struct Shape {
  const char* name;
  std::string inside;
  bool readWhole;  // of the kind read in one step
};

std::vector<Shape> Shapes() {
  return {
      {"plain", "value 12 with blanks", true},
      {"empty", "", true},
      {"every escape", "a\\tb\\nc\\ad\\be\\ff\\rg\\vh\\\\i", true},
      {"unknown escapes keep their backslash", "a\\qb\\ c\\;d\\/e", true},
      {"backslash runs", "a\\\\\\\\b\\\\\\\\\\tc\\\\\\qd", true},
      {"escaped quote marks in pairs", "value with \\\"path\\\\to\\\\file\\\" and\\ttab", true},
      {"two pairs", "\\\"a\\\"b\\\"c\\\"", true},
      {"separators in quotes", "a;b } { c // d /* e */", true},
      {"bytes above 127", "caf\xc3\xa9 \\\xe9 \xff", true},
      {"blank between escaped quote marks", "a\\\"b c\\\"d", false},
      {"semicolon between escaped quote marks", "a\\\"b;c\\\"d", false},
      {"one escaped quote mark", "a\\\"b", false},
      {"a tab inside", "a\tb", false},
      {"a line break inside", "a\r\nb", false},
      {"a NUL inside", std::string("a\0b", 3), false},
      {"closing at the last byte read", std::string(63, 'x'), true},
      {"closing past the bytes read", std::string(64, 'x'), false},
      {"escapes up to the last byte read", std::string(55, 'y') + "\\\\\\t\\\"\\\"", true},
  };
}

TEST(ScriptQuotedText, StandsForWhatTheStagedRulesMakeOfIt) {
  if (!script_quoted::kAvailable) GTEST_SKIP() << "this processor reads quoted text byte run by byte run only";
  for (const Shape& shape : Shapes()) {
    // The bytes read: the text, its closing quote mark, then more script.
    std::string bytes = shape.inside + "\";" + std::string(80, 'z');
    alignas(64) char out[64];
    int written = -1;
    const int close = script_quoted::Read(bytes.data(), out, &written);
    ASSERT_EQ(close >= 0, shape.readWhole) << shape.name;
    if (!shape.readWhole) continue;
    EXPECT_EQ(close, static_cast<int>(shape.inside.size())) << shape.name;
    const std::vector<std::string> staged = ByStages("\"" + shape.inside + "\"");
    ASSERT_EQ(staged.size(), 1u) << shape.name;
    EXPECT_EQ(std::string(out, static_cast<size_t>(written)), staged[0]) << shape.name;
    // As many bytes as the text's own exactly when it stands for them.
    EXPECT_EQ(written == close, staged[0] == shape.inside) << shape.name;
  }
}

TEST(ScriptQuotedText, TheTokenizerReadsEveryShapeAsTheStagedRulesDo) {
  // Each shape where a quoted text is read whole (with more script after
  // it) and where it is not (at the text's end), after a blank and glued to
  // a word on either side.
  std::vector<std::string> texts;
  for (const Shape& shape : Shapes()) {
    const std::string quoted = "\"" + shape.inside + "\"";
    const std::string more = "\nsetting after \"1\"; // " + std::string(70, 'c') + "\n";
    for (const std::string& statement :
         {"setting k " + quoted + ";", "setting k pre" + quoted + "post;", "bind " + quoted + quoted + " x;"}) {
      texts.push_back(statement + more);
      texts.push_back(statement);
    }
  }
  // Random quoted texts, weighted towards the bytes that matter.
  std::mt19937 random(7);
  const std::string alphabet = "ab \\\\\\\\\"\";;\t}{/*ntqr\xe9";
  for (int n = 0; n < 3000; ++n) {
    std::string text = "setting k \"";
    const int length = static_cast<int>(random() % 70);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    texts.push_back(text + "\"; setting z \"" + std::string(70, 'q') + "\";");
  }
  for (const std::string& text : texts) EXPECT_EQ(InOnePass(text), ByStages(text)) << text;
}

}  // namespace
