#include "game/bench/run/ScratchRunTree.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A hard link, or a copy where the file system refuses one.
bool LinkOrCopy(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::create_hard_link(from, to, error);
  if (!error) return true;
  error.clear();
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

// Every file below `from` linked at the same place below `to`; the folders
// named in `skip` (relative to `from`) are left out.
bool LinkTree(const fs::path& from, const fs::path& to, const std::vector<fs::path>& skip, std::string* why) {
  std::error_code error;
  fs::create_directories(to, error);
  for (auto it = fs::recursive_directory_iterator(from, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::path relative = fs::relative(it->path(), from, error);
    if (error) break;
    bool skipped = false;
    for (const fs::path& s : skip) skipped = skipped || relative == s;
    if (skipped) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory(error)) {
      fs::create_directories(to / relative, error);
    } else if (it->is_regular_file(error)) {
      LinkOrCopy(it->path(), to / relative, error);
    }
    if (error) break;
  }
  if (error) *why = "cannot copy " + from.string() + " into " + to.string() + ": " + error.message();
  return !error;
}

}  // namespace

ScratchRunTree::~ScratchRunTree() {
  std::error_code ignored;
  if (owned_ && !root_.empty()) fs::remove_all(root_, ignored);
}

bool ScratchRunTree::Make(const fs::path& runTree, const fs::path& folder, std::string* why) {
  std::error_code error;
  if (!fs::is_regular_file(runTree / "data" / "base.cfg", error)) {
    *why = "no run tree at " + runTree.string() + " (no data/base.cfg)";
    return false;
  }
  if (folder.empty()) {
    std::string pattern = (fs::temp_directory_path(error) / "gamebench-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) {
      *why = "cannot make a scratch folder";
      return false;
    }
    root_ = pattern;
    owned_ = true;
  } else {
    root_ = fs::absolute(folder, error);
    fs::remove_all(root_, error);
    fs::create_directories(root_, error);
    if (error) {
      *why = "cannot make " + folder.string() + ": " + error.message();
      return false;
    }
  }
  // The program's own files at the top (the plug-ins lie beside it), then
  // its data without the player's saves and options.
  for (const fs::directory_entry& entry : fs::directory_iterator(runTree, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (!LinkOrCopy(entry.path(), root_ / entry.path().filename(), error)) break;
  }
  if (error) {
    *why = "cannot copy the run tree " + runTree.string() + ": " + error.message();
    return false;
  }
  if (!LinkTree(runTree / "data", root_ / "data", {"Save"}, why)) return false;
  fs::remove(root_ / "data" / "KV9.cfg", error);
  fs::create_directories(SaveFolder(), error);
  if (error) {
    *why = "cannot make the save folder " + SaveFolder().string() + ": " + error.message();
    return false;
  }
  return true;
}

bool ScratchRunTree::AddSave(const fs::path& save, std::string* why) {
  std::error_code error;
  if (!fs::is_regular_file(save, error)) {
    *why = "no save file " + save.string();
    return false;
  }
  // A real copy: the run may write a save of the same name.
  fs::copy_file(save, SaveFolder() / save.filename(), fs::copy_options::overwrite_existing, error);
  if (error) {
    *why = "cannot copy " + save.string() + ": " + error.message();
    return false;
  }
  return true;
}
