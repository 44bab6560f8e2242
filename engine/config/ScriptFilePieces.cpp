#include "engine/config/ScriptFilePieces.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileRead.h"

ScriptFilePieces::~ScriptFilePieces() {
  if (file_) std::fclose(file_);
}

bool ScriptFilePieces::Open(const std::string& fileName, uint64_t maxBytes, size_t pieceBytes, std::string* why) {
  platform::FileReadError error;
  file_ = platform::OpenRegularFile(fileName, maxBytes, &size_, &error);
  if (!file_) {
    *why = error.text;
    return false;
  }
  pieceBytes_ = std::max<size_t>(pieceBytes, 1);
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) {
    *why = std::string("cannot be examined: ") + std::strerror(errno);
    return false;
  }
  device_ = st.st_dev;
  inode_ = st.st_ino;
  modifiedSec_ = st.st_mtim.tv_sec;
  modifiedNsec_ = st.st_mtim.tv_nsec;
  changedSec_ = st.st_ctim.tv_sec;
  changedNsec_ = st.st_ctim.tv_nsec;
  return true;
}

bool ScriptFilePieces::Unchanged(std::string* why) const {
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) {
    *why = std::string("cannot be examined: ") + std::strerror(errno);
    return false;
  }
  const bool same = st.st_dev == device_ && st.st_ino == inode_ && static_cast<uint64_t>(st.st_size) == size_ &&
                    st.st_mtim.tv_sec == modifiedSec_ && st.st_mtim.tv_nsec == modifiedNsec_ &&
                    st.st_ctim.tv_sec == changedSec_ && st.st_ctim.tv_nsec == changedNsec_;
  if (!same) *why = "changed while it was read; not read";
  return same;
}

bool ScriptFilePieces::Rewind(std::string* why) {
  if (!file_) return false;
  if (::fseeko(file_, 0, SEEK_SET) != 0) {
    *why = std::string("read error: ") + std::strerror(errno);
    return false;
  }
  read_ = 0;
  filled_ = 0;
  pieceEnd_ = 0;
  done_ = false;
  return Unchanged(why);
}

bool ScriptFilePieces::Fill(size_t want, std::string* why) {
  if (want > room_) {
    // The bytes in the buffer move along; a piece handed out before is gone.
    std::unique_ptr<char[]> more(new char[want]);
    if (filled_ > 0) std::memcpy(more.get(), buffer_.get(), filled_);
    buffer_ = std::move(more);
    room_ = want;
  }
  if (filled_ >= want || read_ >= size_) return true;
  const size_t count = static_cast<size_t>(std::min<uint64_t>(want - filled_, size_ - read_));
  const size_t got = std::fread(buffer_.get() + filled_, 1, count, file_);
  filled_ += got;
  read_ += got;
  if (got == count) return true;
  *why = std::ferror(file_) != 0 ? std::string("read error: ") + std::strerror(errno)
                                 : "ended after " + std::to_string(read_) + " of its " + std::to_string(size_) +
                                       " bytes (shrank while read)";
  return false;
}

bool ScriptFilePieces::Next(size_t keepFrom, std::string_view* piece, bool* last, std::string* why) {
  if (!file_ || done_) return false;
  // The kept bytes and whatever was read past the last piece move to the
  // buffer's start.
  keepFrom = std::min(keepFrom, pieceEnd_);
  if (keepFrom > 0) {
    std::memmove(buffer_.get(), buffer_.get() + keepFrom, filled_ - keepFrom);
    filled_ -= keepFrom;
  }
  const size_t keep = pieceEnd_ - keepFrom;
  // New bytes at least as many as kept ones, so that reading a kept
  // statement again costs no more than reading the file once more.
  size_t want = keep + std::max(pieceBytes_, keep);
  for (;;) {
    if (!Fill(want, why)) return false;
    if (read_ >= size_ && filled_ <= want) {
      // Everything the file holds is in the buffer.
      pieceEnd_ = filled_;
      done_ = true;
      break;
    }
    const void* lineEnd = filled_ > keep ? ::memrchr(buffer_.get() + keep, '\n', std::min(filled_, want) - keep)
                                         : nullptr;
    if (lineEnd) {
      pieceEnd_ = static_cast<size_t>(static_cast<const char*>(lineEnd) - buffer_.get()) + 1;
      break;
    }
    // A line longer than the piece: read on to its end.
    want *= 2;
  }
  if (!Unchanged(why)) return false;
  *piece = std::string_view(buffer_.get(), pieceEnd_);
  *last = done_;
  return true;
}
