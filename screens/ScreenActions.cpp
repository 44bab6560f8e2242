#include "screens/ScreenActions.h"

#include <new>

#include "screens/ActionAirlineContractProposal.h"
#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionBusinessContractProposal.h"
#include "screens/ActionCampaignMenu.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionDemolishDialog.h"
#include "screens/ActionChooseLocationMenu.h"
#include "screens/ActionCreditsMenu.h"
#include "screens/ActionExitGame.h"
#include "screens/ActionIGAwards.h"
#include "screens/ActionMainMenu.h"
#include "screens/ActionOptionsMenu.h"
#include "screens/ActionStartScenario.h"
#include "screens/BuildMenuScreen.h"

namespace {

template <typename Action>
cAction_Base* Make(cCore_GlobalWrapper* table) {
  return new (std::nothrow) Action(table);
}

constexpr ScreenActionRow kRows[] = {
    {"AirlineContractProposal", &Make<ActionAirlineContractProposal>},
    {"AirportInfoScreen", &Make<ActionAirportInfoScreen>},
    {"BuildMenu", &Make<BuildMenuScreen>},
    {"CampaignMenu", &Make<ActionCampaignMenu>},
    {"ChooseLocationMenu", &Make<ActionChooseLocationMenu>},
    {"Console", nullptr},
    {"ContractMenu", &Make<ActionContractMenu>},
    {"DemolishDialog", &Make<ActionDemolishDialog>},
    {"EditCamera", nullptr},
    {"ExitGame", &Make<ActionExitGame>},
    {"BusinessContractProposal", &Make<ActionBusinessContractProposal>},
    {"IGAwards", &Make<ActionIGAwards>},
    {"IGLoadMenu", nullptr},
    {"IGObjectInfo", nullptr},
    {"IGTermObjectInfo", nullptr},
    {"IGOptionsMenu", nullptr},
    {"IGEventsDlg", nullptr},
    {"CreditsMenu", &Make<ActionCreditsMenu>},
    {"InGame", nullptr},
    {"InGameDialog", nullptr},
    {"InsideTerminal", nullptr},
    {"LoadMenu", nullptr},
    {"MainMenu", &Make<ActionMainMenu>},
    {"OptionsMenu", &Make<ActionOptionsMenu>},
    {"PDA", nullptr},
    {"PurchaseLand", nullptr},
    {"SaveDialog", nullptr},
    {"StartScenario", &Make<ActionStartScenario>},
    {"ZoningDialog", nullptr},
    {"MiscDialog", nullptr},
};

}  // namespace

const ScreenActionRow* GetScreenActionRows(size_t* count) {
  if (count) *count = sizeof(kRows) / sizeof(kRows[0]);
  return kRows;
}

void InstallScreenActions() {
  size_t count = 0;
  const ScreenActionRow* rows = GetScreenActionRows(&count);
  cKV9_ActionManager::SetScreenActions(rows, count);
}
