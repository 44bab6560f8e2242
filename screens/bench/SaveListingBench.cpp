// Listing a save folder of 1,000 saves the way the save screens list it
// (names checked, ".kv9" in any case, directories skipped, sorted
// byte-wise), and the load menu's whole LOAD GAME on the same folder (the
// list filled, the first save chosen, its header checked and its stored
// preview shown), beside a plain directory listing of the same folder with
// the names sorted by std::sort: the screens' share over the bare listing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/core/GUIListBox.h"
#include "platform/Directory.h"
#include "platform/Paths.h"
#include "screens/ActionLoadMenu.h"
#include "screens/SaveGameFiles.h"
#include "screens/tests/FrontEndRig.h"

namespace {

constexpr int kSaves = 1000;

// A scratch save directory with "Normal/" holding kSaves files. The first
// by name, "save0.kv9", is a prepared save with its stored preview; the
// listing opens no other, so the rest are small stand-ins.
const std::string& SaveDirectory() {
  static const std::string dir = [] {
    const auto root = std::filesystem::temp_directory_path() / "save-listing-bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Normal");
    for (int i = 0; i < kSaves; ++i) {
      std::ofstream(root / "Normal" / ("save" + std::to_string((i * 7919) % kSaves) + ".kv9")) << "x";
    }
    std::filesystem::copy_file(std::string(GAME_DATA_DIR) + "Save/Normal/lindholm.kv9", root / "Normal" / "save0.kv9",
                               std::filesystem::copy_options::overwrite_existing);
    platform::ClearPathCache();
    return root.string() + "/";
  }();
  return dir;
}

void BM_Project_ListSaveNames(benchmark::State& state) {
  const std::string& dir = SaveDirectory();
  std::vector<std::string> names;
  for (auto _ : state) {
    savefiles::ListSaveNames(dir, "Normal\\", &names);
    benchmark::DoNotOptimize(names.data());
  }
  if (names.size() != static_cast<size_t>(kSaves)) state.SkipWithError("not every save listed");
}

// LOAD GAME on the main menu's load screen: "lbLMSaveGames" filled with the
// 1,000 names, the first chosen, its header checked and its preview read
// and handed to "stcLMScreenshot".
void BM_Project_LoadMenuListsWithFirstPreview(benchmark::State& state) {
  frontend::FrontEndRig rig;
  if (!rig.LoadMainMenu() || !rig.StartGameManager()) {
    state.SkipWithError("the front end did not start");
    return;
  }
  rig.gameManager->SetSaveDirectory(SaveDirectory());
  auto* load = dynamic_cast<ActionLoadMenu*>(rig.Action("LoadMenu"));
  auto* list = dynamic_cast<GUIListBox*>(rig.rig.gui.FindEntity("lbLMSaveGames"));
  if (!load || !list) {
    state.SkipWithError("no load menu");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.Run("LoadMenu", "LoadSaveGames lbLMSaveGames"));
  }
  if (list->GetLineCount() != kSaves) state.SkipWithError("not every save listed");
  else if (load->gameFile != "save0.kv9") state.SkipWithError("the first save's preview was not read");
}

void BM_Reference_ListDirectoryAndSort(benchmark::State& state) {
  const std::string folder = SaveDirectory() + "Normal";
  std::vector<platform::DirEntry> entries;
  std::vector<std::string> names;
  for (auto _ : state) {
    platform::ListDirectory(folder, &entries);
    names.clear();
    for (const platform::DirEntry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    benchmark::DoNotOptimize(names.data());
  }
}

BENCHMARK(BM_Project_ListSaveNames);
BENCHMARK(BM_Project_LoadMenuListsWithFirstPreview);
BENCHMARK(BM_Reference_ListDirectoryAndSort);

}  // namespace
