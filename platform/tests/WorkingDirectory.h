#pragma once
// A folder made the working directory while this lives (the program runs
// from its data folder and names some files relative to it). The path
// resolver's cached listings are forgotten on the way in and out.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Paths.h"

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& folder) : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
    platform::ClearPathCache();
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    platform::ClearPathCache();
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::string previous_;
};
