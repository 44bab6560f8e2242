#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "engine/config/ScriptFilePieces.h"
#include "platform/tests/ScratchDir.h"

namespace {

// Reads `file` piece by piece, keeping the last `keepBytes` of each piece
// (all of it when shorter) for the next, and checks every piece's shape.
// Answers the file's bytes as the new parts of the pieces give them.
std::string ReadAll(const std::string& file, size_t pieceBytes, size_t keepBytes, size_t* pieces) {
  ScriptFilePieces reader;
  std::string why;
  EXPECT_TRUE(reader.Open(file, 1 << 20, pieceBytes, &why)) << why;
  std::string whole;
  std::string_view piece;
  bool last = false;
  size_t keepFrom = 0, kept = 0;
  *pieces = 0;
  while (reader.Next(keepFrom, &piece, &last, &why)) {
    ++*pieces;
    // Each piece brings new bytes (an empty file excepted).
    EXPECT_TRUE(piece.size() > kept || (last && piece.empty())) << piece;
    whole += piece.substr(kept);
    // Every piece but the last ends just after a line feed.
    if (!last) {
      EXPECT_EQ(piece.back(), '\n') << piece;
    }
    kept = std::min(keepBytes, piece.size());
    keepFrom = piece.size() - kept;
    if (last) break;
  }
  EXPECT_TRUE(last);
  EXPECT_TRUE(why.empty()) << why;
  return whole;
}

TEST(ScriptFilePieces, PiecesEndAtLineEndsAndGiveEveryByteOnce) {
  struct Case {
    const char* what;
    std::string text;
    size_t pieceBytes;
    size_t keepBytes;
  };
  const std::string longLine(500, 'x');
  const Case cases[] = {
      {"short lines, small pieces", "a;\nbb;\r\nccc;\n\ndddd;\n", 4, 0},
      {"a line longer than a piece", "a;\n" + longLine + "\nb;\n", 16, 0},
      {"no line end at all", longLine, 7, 0},
      {"bytes kept from each piece", "one;\ntwo;\nthree;\nfour;\nfive;\n", 6, 3},
      {"more kept than a piece holds", "one;\ntwo;\nthree;\nfour;\nfive;\n" + longLine + "\n", 5, 40},
      {"a file that fits one piece", "settings s;\nsetting a \"1\";\n", 1 << 16, 0},
      {"an empty file", "", 8, 0},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.Write("pieces.cfg", c.text);
    size_t pieces = 0;
    EXPECT_EQ(ReadAll(file, c.pieceBytes, c.keepBytes, &pieces), c.text) << c.what;
    if (c.text.size() <= c.pieceBytes) {
      EXPECT_EQ(pieces, 1u) << c.what;
    }
  }
}

TEST(ScriptFilePieces, AFileChangedWhileReadIsRefused) {
  ScratchDir dir;
  const std::string file = dir.Write("changed.cfg", "a;\nb;\nc;\nd;\n");
  ScriptFilePieces reader;
  std::string why;
  ASSERT_TRUE(reader.Open(file, 1 << 20, 3, &why)) << why;
  std::string_view piece;
  bool last = false;
  ASSERT_TRUE(reader.Next(0, &piece, &last, &why)) << why;
  // Written again in place: its time of change moves on.
  const struct timespec times[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_FALSE(reader.Next(piece.size(), &piece, &last, &why));
  EXPECT_NE(why.find("changed while it was read"), std::string::npos) << why;
  why.clear();
  EXPECT_FALSE(reader.Rewind(&why));
  EXPECT_NE(why.find("changed while it was read"), std::string::npos) << why;
}

TEST(ScriptFilePieces, MissingAndOversizedFilesAreRefused) {
  ScratchDir dir;
  ScriptFilePieces missing;
  std::string why;
  EXPECT_FALSE(missing.Open(dir.File("missing.cfg"), 1 << 20, 8, &why));
  EXPECT_FALSE(why.empty());
  const std::string big = dir.Write("big.cfg", std::string(100, 'x'));
  ScriptFilePieces oversized;
  why.clear();
  EXPECT_FALSE(oversized.Open(big, 99, 8, &why));
  EXPECT_NE(why.find("larger than"), std::string::npos) << why;
  std::string_view piece;
  bool last = false;
  EXPECT_FALSE(oversized.Next(0, &piece, &last, &why));
}

}  // namespace
