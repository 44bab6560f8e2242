// Save names and folder words as the save screens take them from events,
// list lines and the name box: a cleaned name is never a path, never holds
// a control character or "..", never passes the cap, and always makes a
// save name the game accepts; an accepted name or folder word never holds a
// separator, a drive colon or "..".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/world/SaveGameFile.h"
#include "screens/SaveGameFiles.h"

namespace {

bool HasForbidden(std::string_view text) {
  if (text.find("..") != std::string_view::npos) return true;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string cleaned = savefiles::CleanSaveName(text);
  if (cleaned.size() > kMaxSaveNameBytes || HasForbidden(cleaned)) std::abort();
  if (cleaned.find_first_of("*?\"<>| ") != std::string::npos) std::abort();
  if (!cleaned.empty() && (cleaned.find_first_not_of('.') == std::string::npos || !IsSafeSaveName(cleaned + ".kv9")))
    std::abort();
  if (IsSafeSaveName(text) && (HasForbidden(text) || text.empty() || text.size() > kMaxSaveNameBytes + 4))
    std::abort();
  if (savefiles::IsSafeFolderWord(text) && (HasForbidden(text) || text.empty())) std::abort();
  std::string_view rest = text;
  const std::string parameter = savefiles::Parameter(&rest);
  if (parameter.find('|') != std::string::npos || rest.size() >= text.size() + 1) std::abort();
  return 0;
}
