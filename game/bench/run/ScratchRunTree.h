#pragma once
// A scratch copy of a run tree for one benchmark run: the program's files
// and its "data" folder linked (hard links, so a copy costs no disk; a plain
// copy where the file system refuses links), with a fresh, empty save folder
// of its own and no player's options, so nothing the run writes reaches the
// tree it came from.
#include <filesystem>
#include <string>

class ScratchRunTree {
 public:
  ScratchRunTree() = default;
  // Removes the folder it made itself; a folder the caller named stays.
  ~ScratchRunTree();
  ScratchRunTree(const ScratchRunTree&) = delete;
  ScratchRunTree& operator=(const ScratchRunTree&) = delete;

  // Copies `runTree` into `folder` (made when missing; emptied first), or
  // into a new folder under the system's temporary folder when `folder` is
  // empty. False with `why` set.
  bool Make(const std::filesystem::path& runTree, const std::filesystem::path& folder, std::string* why);
  // Copies the save file into the copy's "data/Save/Normal" folder. False
  // with `why` set.
  bool AddSave(const std::filesystem::path& save, std::string* why);

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path SaveFolder() const { return root_ / "data" / "Save" / "Normal"; }

 private:
  std::filesystem::path root_;
  bool owned_ = false;
};
