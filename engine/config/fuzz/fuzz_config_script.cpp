// Feeds arbitrary bytes to the configuration script reader, then checks the
// writer against it: whatever a script stored must survive being written and
// read back, and the second writing must equal the first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/config/ConfigParser.h"
#include "engine/config/GMConfigManager.h"
#include "engine/config/ScriptTokenizer.h"
#include "platform/DebugOutput.h"
#include "platform/Paths.h"

#include <unistd.h>

namespace {

class FuzzConfig : public cGM_ConfigManager {
 public:
  FuzzConfig() {
    AddBinding(nullptr, "camera_forward", "Move camera forward");
    AddBinding(nullptr, "camera_left", "Move camera left");
    AddBinding(nullptr, "a", "A");
  }
};

std::map<std::string, std::string> Sorted(const cCore_ConfigManager& config) {
  std::map<std::string, std::string> sorted;
  for (const auto& [key, value] : config.GetStore().Entries()) sorted.emplace(key, value);
  return sorted;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// Where a piece of `text` from `start` ends, as a file is read through a
// small buffer: after `keep` bytes carried over and at least as many new
// ones as that (and `pieceBytes`), just after a line feed, or at the end.
size_t PieceEnd(std::string_view text, size_t start, size_t keep, size_t pieceBytes) {
  size_t want = keep + std::max(pieceBytes, keep);
  for (;;) {
    if (start + want >= text.size()) return text.size();
    const size_t lineEnd = text.rfind('\n', start + want - 1);
    if (lineEnd != std::string_view::npos && lineEnd >= start + keep) return lineEnd + 1;
    want *= 2;
  }
}

// The statements and verdict of `text` read in pieces of about
// `pieceBytes`, each starting where the last one's statements ended.
struct PieceReading {
  std::vector<std::string> statements;
  int64_t tokens = 0;
  ScriptTokenizer::Outline outline;
};
template <typename JoinFn>
PieceReading ReadInPieces(std::string_view text, size_t pieceBytes, const JoinFn& join) {
  PieceReading r;
  ScriptTokenizer tokenizer;
  size_t start = 0;
  size_t end = PieceEnd(text, 0, 0, pieceBytes);
  tokenizer.Start(text.substr(0, end), ConfigParser::kMaxStatementTokens, 3, end == text.size());
  for (;;) {
    while (tokenizer.ReadBatch()) {
      for (size_t s = 0; s < tokenizer.StatementCount(); ++s) {
        bool tooLong = false;
        r.statements.push_back(join(tokenizer.Statement(s, &tooLong), tooLong));
      }
    }
    if (end == text.size()) break;
    start += tokenizer.ResumeOffset();
    end = PieceEnd(text, start, end - start, pieceBytes);
    tokenizer.Continue(text.substr(start, end - start), end == text.size());
  }
  r.tokens = tokenizer.TokenCount();
  r.outline = tokenizer.GetOutline();
  return r;
}

// What reading a script leaves: its status, the store as written back (key
// bindings included), the section and every diagnostic.
struct Left {
  CoreStatus status = status::Fail;
  std::string written;
  std::string section;
  std::string said;
  bool operator==(const Left&) const = default;
};

template <typename ReadFn>
Left ReadWith(const ReadFn& read) {
  FuzzConfig config;
  config.SetValue("keep", "me", "1");
  config.GetParser()->SetSection("Earlier");
  platform::ScopedDebugCapture capture;
  Left left;
  left.status = read(*config.GetParser());
  config.WriteConfig(&left.written);
  left.section = config.GetParser()->GetSection();
  left.said = capture.Text();
  return left;
}

// The file the input is written to, to be read as a file: one per process,
// removed when it ends.
class ScratchFile {
 public:
  ScratchFile()
      : path_((std::filesystem::temp_directory_path() / ("fuzz-config-" + std::to_string(::getpid()) + ".cfg"))
                  .string()) {}
  ~ScratchFile() { std::filesystem::remove(path_); }
  const std::string& Write(std::string_view text) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!written_) platform::ClearPathCache();
    written_ = true;
    return path_;
  }

 private:
  std::string path_;
  bool written_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool muted = [] {
    platform::SetDebugStderr(false);
    return true;
  }();
  (void)muted;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  FuzzConfig first;
  first.GetParser()->ReadText(text, ConfigParser::StatementHandler::Settings, "fuzz");
  std::string once;
  first.WriteConfig(&once);

  FuzzConfig second;
  Check(status::Succeeded(second.GetParser()->ReadText(once, ConfigParser::StatementHandler::Settings, "fuzz")));
  Check(Sorted(first) == Sorted(second));
  for (size_t i = 0; i < first.GetBindingCount(); ++i) {
    const KeyBinding* a = first.GetBinding(i);
    const KeyBinding* b = second.GetBinding(i);
    Check(a->keySpec == b->keySpec);
    Check(a->scanCode == b->scanCode);
    // Binding twice keeps earlier modifiers, which the written key spec does not
    // carry; the written ones are always among them.
    Check((a->modifiers & b->modifiers) == b->modifiers);
  }
  std::string twice;
  second.WriteConfig(&twice);
  Check(once == twice);

  // The reader's one pass against the rules spelled out stage by stage:
  // the same verdict, the same statements.
  std::string cleaned;
  const bool cleanOk = ConfigParser::CleanScript(text, &cleaned);
  const int64_t staged = cleanOk ? ConfigParser::SplitStatements(cleaned, nullptr) : -1;
  const ScriptTokenizer::Outline outline = ScriptTokenizer::CheckOutline(text);
  Check(cleanOk == !outline.endsOpen);
  if (cleanOk) Check((staged < 0) == outline.quotesOpen);
  if (staged >= 0) Check((staged > 0) == outline.hasTokens);
  // The verdict the tokenizer gives along with its statements is the
  // quick walk's, as far as the reader asks for it.
  ScriptTokenizer whole;
  whole.Start(text, ConfigParser::kMaxStatementTokens);
  while (whole.ReadBatch()) {
  }
  const ScriptTokenizer::Outline read = whole.GetOutline();
  Check(read.endsOpen == outline.endsOpen);
  if (!outline.endsOpen) Check(read.quotesOpen == outline.quotesOpen);
  if (!outline.endsOpen && !outline.quotesOpen) Check(read.hasTokens == outline.hasTokens);
  if (staged >= 0) {
    std::vector<std::string> byStages, onePass;
    auto join = [](const auto& tokens, bool tooLong) {
      std::string joined(1, tooLong ? '!' : ':');
      for (const auto& t : tokens) (joined += t) += '\x1f';
      return joined;
    };
    ConfigParser::SplitStatements(cleaned,
                                  [&](CStringArray& tokens, bool tooLong) { byStages.push_back(join(tokens, tooLong)); });
    ScriptTokenizer tokenizer;
    const int64_t count = tokenizer.Scan(text, ConfigParser::kMaxStatementTokens,
                                         [&](std::span<const std::string_view> tokens, bool tooLong) {
                                           onePass.push_back(join(tokens, tooLong));
                                         });
    Check(count == staged);
    Check(byStages == onePass);
    // Read in small batches, the statements are the same.
    std::vector<std::string> batched;
    ScriptTokenizer small;
    small.Start(text, ConfigParser::kMaxStatementTokens, 3);
    while (small.ReadBatch()) {
      for (size_t s = 0; s < small.StatementCount(); ++s) {
        bool tooLong = false;
        const auto tokens = small.Statement(s, &tooLong);
        batched.push_back(join(tokens, tooLong));
      }
    }
    Check(small.TokenCount() == staged);
    Check(batched == onePass);
  }

  // Read in pieces (as a file is, through a small buffer), the quick walk
  // and the tokenizer give what they give on the whole text.
  const size_t pieceBytes = 1 + size % 41;
  ScriptTokenizer::CheckWalk walk;
  for (size_t start = 0; start < text.size();) {
    const size_t end = PieceEnd(text, start, 0, pieceBytes);
    ScriptTokenizer::CheckPiece(text.substr(start, end - start), &walk);
    start = end;
  }
  const ScriptTokenizer::Outline walked = ScriptTokenizer::CheckResult(walk);
  Check(walked.endsOpen == outline.endsOpen && walked.quotesOpen == outline.quotesOpen &&
        walked.hasTokens == outline.hasTokens && walked.statementEnds == outline.statementEnds);
  if (!outline.endsOpen) {
    const PieceReading pieces = ReadInPieces(text, pieceBytes, [](const auto& tokens, bool tooLong) {
      std::string joined(1, tooLong ? '!' : ':');
      for (const auto& t : tokens) (joined += t) += '\x1f';
      return joined;
    });
    std::vector<std::string> whole;
    ScriptTokenizer reference;
    const int64_t count = reference.Scan(text, ConfigParser::kMaxStatementTokens,
                                         [&](std::span<const std::string_view> tokens, bool tooLong) {
                                           std::string joined(1, tooLong ? '!' : ':');
                                           for (const auto& t : tokens) (joined += t) += '\x1f';
                                           whole.push_back(joined);
                                         });
    Check(pieces.tokens == count);
    Check(pieces.statements == whole);
    Check(pieces.outline.quotesOpen == read.quotesOpen && pieces.outline.hasTokens == read.hasTokens);
  }

  // Read as a file through a small buffer (a configuration file longer than
  // one piece is read once, its statements staged until it is judged), the
  // text leaves what it leaves read in memory.
  static ScratchFile scratch;
  const std::string& file = scratch.Write(text);
  const Left inMemory = ReadWith([&](ConfigParser& parser) {
    return parser.ReadText(text, ConfigParser::StatementHandler::Settings, file);
  });
  const Left asFile = ReadWith([&](ConfigParser& parser) {
    return parser.ReadFile(file, ConfigParser::StatementHandler::Settings, pieceBytes);
  });
  Check(asFile == inMemory);

  // The command reader on the same text, with no languages: every command
  // is refused, nothing is stored.
  cCore_ConfigManager commands;
  commands.GetParser()->ReadText(text, ConfigParser::StatementHandler::Command, "fuzz");
  Check(commands.GetStore().Empty());
  return 0;
}
