// Any bytes as a GUI description file: the reader refuses or loads it, and
// afterwards the widget tree is consistent, no block is left open and,
// unless the text switches languages itself, the language stack is back
// where it was.
//
// A file that names no keyword language runs on a GUI service kept for the
// whole run and put back afterwards (GUIFuzzService); one that may define,
// set or pop a language gets a new service, since the language manager
// keeps what a file adds to it. The file is written into the
// memory-backed work folder kept for the whole run.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/fuzz/GUIFuzzWorld.h"
#include "platform/tests/FuzzFiles.h"

namespace {

// Whether `text` holds "lang" in any case: every keyword of the language
// commands does.
bool MayTouchLanguages(std::string_view text) {
  constexpr std::string_view kWord = "lang";
  return std::search(text.begin(), text.end(), kWord.begin(), kWord.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         }) != text.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzFile("fuzz.gui");
  FuzzWriteFile(path, data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  static GUIFuzzService* const service = new GUIFuzzService();
  const bool kept = !MayTouchLanguages(text);
  std::optional<GUIFuzzWorld> fresh;
  GUIFuzzWorld& world = kept ? service->world : fresh.emplace();

  CoreLanguage* language = world.languages.GetCurrentLanguage();
  const size_t depth = world.languages.GetStackDepth();
  const bool loaded = world.gui.LoadGUIFile(path);
  const bool switches = text.find("language") != std::string_view::npos || text.find("langdef") != std::string_view::npos;
  if (!switches) {
    GUI_FUZZ_CHECK(world.languages.GetCurrentLanguage() == language);
    GUI_FUZZ_CHECK(world.languages.GetStackDepth() == depth);
  }
  GUI_FUZZ_CHECK(world.gui.GetParser()->GetParentDepth() == 0);
  if (!loaded) GUI_FUZZ_CHECK(world.gui.GetWorld() == nullptr);
  if (GUIWorld* root = world.gui.GetWorld()) GUIFuzzWorld::CheckTree(root);
  world.gui.Update(0.1f);
  world.manager.Update(0.1f);
  if (kept) service->Reset();
  return 0;
}
