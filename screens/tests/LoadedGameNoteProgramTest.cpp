// A game loaded already under way, through the real program: the first
// program starts a new game, accepts its land (the helper's first note
// comes, as it does at every return from the land view) and saves in the
// game view; a second program loads that save from the main menu. The game
// comes back in its game view with no note: the first note is for a game
// whose land was just accepted, not for one that is loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/entity/ActionFactory.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "platform/Paths.h"
#include "platform/tests/ScratchDir.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/EventManager.h"

namespace frontend {
namespace {

TEST(LoadedGameNoteProgram, ALoadedGameComesBackWithoutTheFirstNote) {
  namespace fs = std::filesystem;
  ScratchDir saves;
  fs::create_directories(saves.Root() / "Normal");
  const std::string saveDir = saves.Root().string() + "/";
  {
    ProgramRig program;
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kLowHalf));
    ASSERT_TRUE(program.RunFrames(5));
    ASSERT_TRUE(program.Shown("scnHelp")) << "accepting the land starts the first note";
    ASSERT_TRUE(program.Click("btnHelpClose"));
    ASSERT_FALSE(program.Shown("scnHelp"));
    program.GameTable()->gameManager->SetSaveDirectory(saveDir);
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->SaveGame("under-way.kv9"), 0);
  }
  ProgramRig program;
  ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  platform::ClearPathCache();
  program.GameTable()->gameManager->SetSaveDirectory(saveDir);
  cAction_Base* screen = program.GameTable()->actionFactory->GetAction("LoadMenu");
  ASSERT_NE(screen, nullptr);
  screen->Execute(nullptr, 0, "SetGameFile|under-way");
  const CoreStatus status = screen->Execute(nullptr, 0, "LoadScenario");
  program.GameTable()->actionFactory->ReleaseAction(screen);
  ASSERT_EQ(status, 0) << "the save did not load";
  for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.RunFrames(1));
  ASSERT_TRUE(program.RunFrames(30));
  EXPECT_TRUE(program.Shown("scnInGame")) << "back in the game view";
  EXPECT_FALSE(program.Shown("scnPurchaseLand"));
  EXPECT_FALSE(program.Shown("scnHelp")) << "no first note for a loaded game";
  EXPECT_EQ(program.GameTable()->eventManager->helpActive, 0);
}

}  // namespace
}  // namespace frontend
