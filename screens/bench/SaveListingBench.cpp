// Listing a save folder of 1,000 saves the way the save screens list it
// (names checked, ".kv9" in any case, directories skipped, sorted
// byte-wise), beside a plain directory listing of the same folder with the
// names sorted by std::sort: the screens' share over the bare listing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Directory.h"
#include "platform/Paths.h"
#include "screens/SaveGameFiles.h"

namespace {

constexpr int kSaves = 1000;

// A scratch save directory with "Normal/" holding kSaves small files.
const std::string& SaveDirectory() {
  static const std::string dir = [] {
    const auto root = std::filesystem::temp_directory_path() / "save-listing-bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Normal");
    for (int i = 0; i < kSaves; ++i) {
      std::ofstream(root / "Normal" / ("save" + std::to_string((i * 7919) % kSaves) + ".kv9")) << "x";
    }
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
BENCHMARK(BM_Reference_ListDirectoryAndSort);

}  // namespace
