// The real program on a run tree with files missing, as a player's copy
// may be: without the sound plug-in it says so once and plays silent; without
// "ingame.gui" START stops the loading, says why once and the program quits
// with a non-zero status. One program start for both.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/services/GlobalWrapper.h"
#include "game/Skyvane.h"
#include "platform/DebugOutput.h"
#include "platform/tests/ScratchDir.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

size_t Count(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// A run tree of links to the build's one, without the named plug-ins and
// data files: the program's libraries beside its path, "data" a folder of
// links to each entry of the build's "data".
class RunTreeWithout {
 public:
  RunTreeWithout(const std::set<std::string>& libraries, const std::set<std::string>& dataFiles) {
    namespace fs = std::filesystem;
    const fs::path source = RunTreeDir();
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".so" && !libraries.count(name)) fs::create_symlink(entry.path(), dir_.Root() / name);
    }
    fs::create_directory(dir_.Root() / "data");
    for (const auto& entry : fs::directory_iterator(source / "data")) {
      const std::string name = entry.path().filename().string();
      if (!dataFiles.count(name)) fs::create_symlink(entry.path(), dir_.Root() / "data" / name);
    }
  }
  std::string Root() const { return dir_.Root().string(); }

 private:
  ScratchDir dir_;
};

TEST(ProgramWithFilesMissing, NoSoundPlugInIsSaidOnceAndNoInGameGuiStopsTheStartWithAFailure) {
  const RunTreeWithout tree({"libSound.so"}, {"ingame.gui"});
  platform::ScopedDebugCapture debug;
  ProgramRig program(tree.Root());
  ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  const std::string silent = "no sound plug-in: the game runs without sound\n";
  EXPECT_EQ(program.GameTable()->sound, nullptr);
  EXPECT_EQ(Count(debug.Text(), silent), 1u);
  EXPECT_EQ(program.Application()->GetFailure(), "");

  // START loads the game's interface first: without it the loading stops.
  EXPECT_FALSE(program.StartNewGame("btnNAmerica"));
  EXPECT_EQ(program.QuitCode(), 1) << program.Failure();
  const std::string why = "Loading failed: cannot read \"ingame.gui\"";
  EXPECT_EQ(program.Application()->GetFailure(), why);
  // The program shows the failure again after its loop: still said once.
  program.Application()->ShowFailure(program.Application()->GetFailure());
  EXPECT_EQ(Count(debug.Text(), "[MessageBox] Airport: " + why + "\n"), 1u) << debug.Text();
  EXPECT_EQ(Count(debug.Text(), silent), 1u);
}

}  // namespace
}  // namespace frontend
