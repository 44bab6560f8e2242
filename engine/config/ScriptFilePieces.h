#pragma once
// A script file read through one small buffer instead of whole: each piece
// holds the bytes the caller keeps from the last piece, then new ones up to
// a line end (or the file's end). Only a line longer than the buffer, or a
// statement the caller keeps across many pieces, makes the buffer grow.
// The file may be read again from its start (Rewind); both reads must see
// the same bytes, so one that finds the file changed since it was opened
// fails.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class ScriptFilePieces {
 public:
  ScriptFilePieces() = default;
  ~ScriptFilePieces();
  ScriptFilePieces(const ScriptFilePieces&) = delete;
  ScriptFilePieces& operator=(const ScriptFilePieces&) = delete;

  // Opens `fileName` through the path resolver: a regular file of at most
  // `maxBytes`. False with `why` filled (the file reader's words) otherwise.
  bool Open(const std::string& fileName, uint64_t maxBytes, size_t pieceBytes, std::string* why);
  uint64_t Size() const { return size_; }
  // The whole file fits in one piece.
  bool FitsOnePiece() const { return size_ <= pieceBytes_; }

  // Back to the file's start, for another read.
  bool Rewind(std::string* why);
  // The next piece: the last piece's bytes from `keepFrom` on, then new
  // ones. `last` tells that it ends the file. False on a read error (`why`
  // filled) or when the file is done.
  bool Next(size_t keepFrom, std::string_view* piece, bool* last, std::string* why);

 private:
  bool Fill(size_t want, std::string* why);
  // The file's identity and last change, to tell that it was not rewritten.
  bool Unchanged(std::string* why) const;

  FILE* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t read_ = 0;  // bytes of the file read into the buffer so far
  size_t pieceBytes_ = 0;
  std::unique_ptr<char[]> buffer_;
  size_t room_ = 0;
  size_t filled_ = 0;     // bytes in the buffer
  size_t pieceEnd_ = 0;   // the current piece is buffer[0, pieceEnd_)
  bool done_ = false;
  // What fstat said when the file was opened.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  int64_t modifiedSec_ = 0, modifiedNsec_ = 0, changedSec_ = 0, changedNsec_ = 0;
};
