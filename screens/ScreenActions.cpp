/*
 * Supplies the game's screen actions and the screens' widget spawns as two static tables pairing a
 * name with a maker, and hands both to the action manager in InstallScreenActions. Each maker is a
 * template instance that allocates its class with nothrow new, so a failed allocation gives the
 * manager a null pointer rather than an exception. The getters return the first row and take the
 * count from the array size, so adding a row needs no other change.
 */
#include "screens/ScreenActions.h"

#include <new>

#include "screens/ActionAirlineContractProposal.h"
#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionBusinessContractProposal.h"
#include "screens/ActionCampaignMenu.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionDemolishDialog.h"
#include "screens/ActionChooseLocationMenu.h"
#include "screens/ActionConsole.h"
#include "screens/ActionCreditsMenu.h"
#include "screens/ActionEditCamera.h"
#include "screens/ActionExitGame.h"
#include "screens/ActionIGAwards.h"
#include "screens/ActionIGEventsDlg.h"
#include "screens/ActionIGLoadMenu.h"
#include "screens/ActionIGObjectInfo.h"
#include "screens/ActionIGOptionsMenu.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/ActionInGame.h"
#include "screens/ActionInGameDialog.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/ActionLoadMenu.h"
#include "screens/ActionMainMenu.h"
#include "screens/ActionMiscDialog.h"
#include "screens/ActionOptionsMenu.h"
#include "screens/ActionPurchaseLand.h"
#include "screens/ActionSaveDialog.h"
#include "screens/ActionStartScenario.h"
#include "screens/ActionZoningDialog.h"
#include "screens/BuildMenuScreen.h"
#include "screens/KV9ImageList.h"
#include "screens/PdaScreen.h"

namespace {

// One maker per action class. It passes on the global table that the action's constructor takes,
// and its address is what a row stores.
template <typename Action>
cAction_Base* Make(cCore_GlobalWrapper* table) {
  return new (std::nothrow) Action(table);
}

// Each row pairs the name a screen is known by with its action's maker. The rows are not sorted by
// name ("BusinessContractProposal" follows "ExitGame"), so a new row's position is the one the
// manager will see.
constexpr ScreenActionRow kRows[] = {
    {"AirlineContractProposal", &Make<ActionAirlineContractProposal>},
    {"AirportInfoScreen", &Make<ActionAirportInfoScreen>},
    {"BuildMenu", &Make<BuildMenuScreen>},
    {"CampaignMenu", &Make<ActionCampaignMenu>},
    {"ChooseLocationMenu", &Make<ActionChooseLocationMenu>},
    {"Console", &Make<ActionConsole>},
    {"ContractMenu", &Make<ActionContractMenu>},
    {"DemolishDialog", &Make<ActionDemolishDialog>},
    {"EditCamera", &Make<ActionEditCamera>},
    {"ExitGame", &Make<ActionExitGame>},
    {"BusinessContractProposal", &Make<ActionBusinessContractProposal>},
    {"IGAwards", &Make<ActionIGAwards>},
    {"IGLoadMenu", &Make<ActionIGLoadMenu>},
    {"IGObjectInfo", &Make<ActionIGObjectInfo>},
    {"IGTermObjectInfo", &Make<ActionIGTermObjectInfo>},
    {"IGOptionsMenu", &Make<ActionIGOptionsMenu>},
    {"IGEventsDlg", &Make<ActionIGEventsDlg>},
    {"CreditsMenu", &Make<ActionCreditsMenu>},
    {"InGame", &Make<ActionInGame>},
    {"InGameDialog", &Make<ActionInGameDialog>},
    {"InsideTerminal", &Make<ActionInsideTerminal>},
    {"LoadMenu", &Make<ActionLoadMenu>},
    {"MainMenu", &Make<ActionMainMenu>},
    {"OptionsMenu", &Make<ActionOptionsMenu>},
    {"PDA", &Make<PdaScreen>},
    {"PurchaseLand", &Make<ActionPurchaseLand>},
    {"SaveDialog", &Make<ActionSaveDialog>},
    {"StartScenario", &Make<ActionStartScenario>},
    {"ZoningDialog", &Make<ActionZoningDialog>},
    {"MiscDialog", &Make<ActionMiscDialog>},
};

// Spawns are built with no arguments, unlike actions, under the same nothrow rule.
template <typename Spawn>
cSpawn_Base* MakeSpawn() {
  return new (std::nothrow) Spawn();
}

// The spawns of the widget classes the screens own.
constexpr GameSpawnRow kSpawnRows[] = {
    {cKV9ImageList::kSpawnName, &MakeSpawn<SpawnImageList>},
};

}  // namespace

const GameSpawnRow* GetScreenSpawnRows(size_t* count) {
  // The count is written only when the caller gives a place for it; with the single row here it is
  // 1.
  if (count) *count = sizeof(kSpawnRows) / sizeof(kSpawnRows[0]);
  return kSpawnRows;
}

const ScreenActionRow* GetScreenActionRows(size_t* count) {
  if (count) *count = sizeof(kRows) / sizeof(kRows[0]);
  return kRows;
}

// Both tables are read through their getters so that the counts passed on always match the arrays.
// The arrays are static, so the pointers handed over stay valid after this returns.
void InstallScreenActions() {
  size_t count = 0;
  const ScreenActionRow* rows = GetScreenActionRows(&count);
  cKV9_ActionManager::SetScreenActions(rows, count);
  size_t spawns = 0;
  const GameSpawnRow* spawnRows = GetScreenSpawnRows(&spawns);
  cKV9_ActionManager::SetScreenSpawns(spawnRows, spawns);
}
