// The contract and information screens with nothing to show on: no GUI, no
// clock, no airport; then a contract manager with offers but still no
// widgets. Every word must be safe, and a missing widget is reported once
// per step, never followed.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "screens/ActionAirlineContractProposal.h"
#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionBusinessContractProposal.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionIGAwards.h"
#include "screens/ScreenCommand.h"
#include "simulation/AirlineContract.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"

namespace {

const std::string kWords[] = {"Show", "Update", "ShowSignedContracts", "ShowFlightContracts",
                              "ShowPendingContracts", "ShowBusinessContracts", "SetHighlight 0", "ViewProposal",
                              "SetHighlight 99999999999", "SetHighlight -5", "ShowAirlineContracts",
                              "SetHighlight 0", "ViewProposal", "Accept", "Reject", "Negotiate", "SetAward x",
                              "SetAward", "Hide", "", "|", " ", std::string(3000, 'w')};

void RunEveryWord(cAction_Base& action) {
  for (const std::string& word : kWords) {
    const CoreStatus result = action.Execute(nullptr, 0, word);
    EXPECT_TRUE(result == 0 || result == screens::kNotHandled) << action.GetName() << " " << word;
  }
}

TEST(ContractScreensBare, EveryWordIsSafeWithoutAGameOrWidgets) {
  cKV9_GlobalWrapper table;
  cEntity_ContractManager contracts(nullptr);
  AirlineData airlineRecord;
  airlineRecord.name = "Lark";
  BusinessData businessRecord;
  businessRecord.name = "Cafe";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "no managers" : "a contract manager with offers");
    if (pass == 1) {
      table.contractManager = &contracts;
      contracts.airlineLists[kList_Offered].push_back(new cAirlineContract(&airlineRecord));
      contracts.airlineLists[kList_Active].push_back(new cAirlineContract(&airlineRecord));
      contracts.businessLists[kGroup_Business][kList_Offered].push_back(new cBusinessContract(&businessRecord));
      contracts.businessLists[kGroup_Business][kList_Offered].back()->requiredTraffic = 1;
    }
    ActionContractMenu menu(&table);
    ActionAirlineContractProposal airline(&table);
    ActionBusinessContractProposal business(&table);
    ActionAirportInfoScreen sheet(&table);
    ActionIGAwards awards(&table);
    platform::ScopedDebugCapture capture;
    for (cAction_Base* action : std::initializer_list<cAction_Base*>{&menu, &airline, &business, &sheet, &awards})
      RunEveryWord(*action);
    EXPECT_EQ(menu.highlight, -1);
    // Each skipped step says which widget it missed.
    EXPECT_TRUE(capture.Contains("[ContractMenu] widget \"sbCMListScroll\" is missing; step skipped"));
    EXPECT_TRUE(capture.Contains("[AirportInfoScreen] widget \"tbLine22\" is missing; step skipped"));
    if (pass == 1) {
      // Offers that cannot qualify (no flights, no airport) were withdrawn;
      // nothing was decided on a stale index.
      EXPECT_TRUE(contracts.airlineLists[kList_Offered].empty());
      EXPECT_EQ(contracts.airlineLists[kList_Active].size(), 1u);
      EXPECT_TRUE(contracts.businessLists[kGroup_Business][kList_Offered].empty());
      EXPECT_EQ(contracts.businessLists[kGroup_Business][kList_Pool].size(), 1u);
    }
  }
  table.contractManager = nullptr;
}

}  // namespace
