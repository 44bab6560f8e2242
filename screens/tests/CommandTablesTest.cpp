// The screens' word tables: the lookup itself (case ignored, every word
// reaches its own handler, an unknown or empty word none), and the list of
// every word each converted screen takes.
#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionCampaignMenu.h"
#include "screens/ActionChooseLocationMenu.h"
#include "screens/ActionConsole.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionCreditsMenu.h"
#include "screens/ActionEditCamera.h"
#include "screens/ActionIGAwards.h"
#include "screens/ActionIGEventsDlg.h"
#include "screens/ActionIGObjectInfo.h"
#include "screens/ActionIGOptionsMenu.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/ActionInGameDialog.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/ActionMainMenu.h"
#include "screens/ActionMiscDialog.h"
#include "screens/ActionOptionsMenu.h"
#include "screens/ActionSaveDialog.h"
#include "screens/ActionStartScenario.h"
#include "screens/CommandTable.h"
#include "screens/LoadMenuBase.h"
#include "screens/PdaScreen.h"
#include "screens/ScreenCommand.h"

namespace {

// A screen that records which handler ran with what.
struct RecordingScreen {
  // Each handler appends one label, so after a run the vector holds one entry when a row's handler
  // ran and stays empty when no row matched.
  std::vector<std::string> calls;
};

using RecordingRow = screens::EventRow<RecordingScreen>;

// Three rows whose handlers return three different statuses (Ok, kNotHandled and 7), so the test
// can see that RunEventRow hands back whatever the chosen handler returned. "OpenAll" begins with
// "Open", so a match by prefix would send it to the wrong row.
constexpr RecordingRow kRecordingRows[] = {
    {"Open",
     [](RecordingScreen& s, const screens::ScreenEvent& e) {
       // The label carries the command's rest, the text left after the word and its separator, so
       // each case can see what the cut handed to the handler.
       s.calls.push_back("open:" + std::string(e.command.rest));
       return status::Ok;
     }},
    {"OpenAll",
     [](RecordingScreen& s, const screens::ScreenEvent& e) {
       s.calls.push_back("open all:" + std::string(e.command.rest));
       // A handler that runs yet reports kNotHandled gives the same status as an unknown word;
       // only the recorded call tells the two apart.
       return screens::kNotHandled;
     }},
    {"Close",
     [](RecordingScreen& s, const screens::ScreenEvent&) {
       s.calls.push_back("close");
       // A status that is neither Ok nor kNotHandled, so the case shows that the handler's own
       // value passes through unchanged.
       return static_cast<CoreStatus>(7);
     }},
};

// Each line is cut on a blank or a bar, then run against the three rows.
TEST(CommandTable, EachWordReachesItsOwnHandlerWithoutRegardToCase) {
  struct Case {
    const char* line;
    CoreStatus result;
    const char* call;  // null: no handler runs
  };
  // The cases cover mixed case, a bar or a blank as separator, and a blank kept inside the rest
  // ("a b"). They also cover a word one letter longer or shorter than a row's word, both of which
  // match no row, an empty line, and a leading bar, after which "Open" is still found with an
  // empty rest.
  const Case cases[] = {
      {"Open|a b", status::Ok, "open:a b"},
      {"OPEN x", status::Ok, "open:x"},
      {"openall|y", screens::kNotHandled, "open all:y"},
      {"close", 7, "close"},
      {"Opens", screens::kNotHandled, nullptr},
      {"Ope", screens::kNotHandled, nullptr},
      {"", screens::kNotHandled, nullptr},
      {"|Open", status::Ok, "open:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh screen for each case, so its calls hold only what that one line ran.
    RecordingScreen screen;
    const screens::ScreenEvent event{screens::CutCommand(c.line, screens::kBlankOrBar)};
    // The span views the constexpr array in place. The value compared is the status the handler
    // returned, or kNotHandled when no row's word matched.
    EXPECT_EQ(screens::RunEventRow(std::span<const RecordingRow>(kRecordingRows), screen, event), c.result);
    if (c.call) {
      // Exactly one call must be recorded, so the case fails both when the line reaches two
      // handlers and when it reaches the wrong one.
      EXPECT_EQ(screen.calls, std::vector<std::string>{c.call});
    } else {
      EXPECT_TRUE(screen.calls.empty());
    }
  }
}

// Upper and Lower build the two case forms of a word, so CheckedWords can look up every row under
// both.
std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps toupper and tolower defined for bytes above 127, which a
  // signed char would pass as negative values.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// The table's words in order; each one found (in capitals and in small
// letters) is its own row, with a handler; a word of no row finds none.
template <typename Handler>
std::vector<std::string_view> CheckedWords(std::span<const screens::CommandRow<Handler>> rows) {
  // The words are collected in table order, so the comparison with the expected list also checks
  // their order and count.
  std::vector<std::string_view> words;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.word));
    // A row with no handler would be found by the lookup and then fail when run, so every row must
    // carry one.
    EXPECT_NE(row.run, nullptr);
    // Addresses are compared rather than words. If an earlier row held the same word in any case,
    // the lookup would stop there, and this row's address would not match.
    EXPECT_EQ(screens::FindCommandRow(rows, Upper(row.word)), &row) << "a word stands in one row only";
    EXPECT_EQ(screens::FindCommandRow(rows, Lower(row.word)), &row);
    words.push_back(row.word);
  }
  // After every row has been checked, a made-up word and an empty word must find no row in the
  // same table.
  EXPECT_EQ(screens::FindCommandRow(rows, "NoSuchWord"), nullptr);
  EXPECT_EQ(screens::FindCommandRow(rows, ""), nullptr);
  return words;
}

// The words for each case are gathered while the cases array is built, before the loop below sets
// the screen's trace. A failure inside CheckedWords therefore names the word but not the screen.
TEST(CommandTable, EveryConvertedScreenListsTheWordsItTakes) {
  struct Case {
    const char* screen;
    std::vector<std::string_view> words;
    std::vector<std::string_view> expected;
  };
  // Each expected list is in its table's own order, so adding, dropping, renaming or moving a row
  // changes the comparison. LoadMenuBase's one table stands for both load menus.
  const Case cases[] = {
      {"ChooseLocationMenu",
       CheckedWords(ActionChooseLocationMenu::Events()),
       {"SetContinent", "SetLocation", "LoadContinents", "ValidateLocation"}},
      {"Console",
       CheckedWords(ActionConsole::Commands()),
       {"MassDrop",    "INeedCash",    "SetCash",   "SetBudget",  "RenderGUI",   "RenderGUIText", "RenderNodes",
        "TimeToChill", "Show",         "Hide",      "SetWeather", "Particle",    "FireTest",      "FireResponse",
        "NoAmbients",  "SnowTest",     "DoSandstorm", "DoTornado", "DoEarthquake", "SetTLTime",   "GrantTL",
        "RevokeTL",    "HideGame",     "ShowGame",  "SetSpeed",   "SetDate",     "CodeRed"}},
      {"Console events", CheckedWords(ActionConsole::Events()), {"keydown", "SetFocus"}},
      {"ContractMenu",
       CheckedWords(ActionContractMenu::Events()),
       {"ShowSignedContracts", "ShowPendingContracts", "ShowAirlineContracts", "ShowFlightContracts",
        "ShowBusinessContracts", "ShowHotelContracts", "ShowGasContracts", "Update", "Show", "Hide", "SetHighlight",
        "ViewProposal"}},
      {"CreditsMenu", CheckedWords(ActionCreditsMenu::Events()), {"show", "hide"}},
      {"EditCamera",
       CheckedWords(ActionEditCamera::Events()),
       {"toggleview", "rotateright", "rotateleft", "rotatelrstop", "rotateup", "rotatedown", "rotateudstop",
        "panright", "panleft", "panlrstop", "panup", "pandown", "panudstop", "zoomout", "zoomin", "zoomstop",
        "playview", "purchaseview"}},
      {"IGAwards", CheckedWords(ActionIGAwards::Events()), {"Show", "SetAward"}},
      {"IGEventsDlg",
       CheckedWords(ActionIGEventsDlg::Events()),
       {"ApplyAutopauseSettings", "LoadSettings", "ToggleAlwaysSlow", "ToggleNeverSlow", "TogglePlaneLanding",
        "TogglePlaneTakeoff", "ToggleVehicleArrive", "ToggleVehicleLeave", "ToggleEmergency", "ToggleSecurity",
        "ToggleSafety", "ToggleFlightDelay", "ToggleFlightCancel", "ToggleContractOffer", "ToggleContractRenew"}},
      {"IGObjectInfo",
       CheckedWords(ActionIGObjectInfo::Events()),
       {"Show", "Hide", "AdjustStaffingSlider", "DecreaseStaffingSlider", "IncreaseStaffingSlider", "DropStorageBox",
        "DropPOBox", "DropTurnaroundBox", "DropTurnaround2Box", "DropMaintainBox", "DropMaintain2Box",
        "DedicateStorage", "SelectCaterer", "DedicateTurnaround", "DedicatePostOffice", "SelectFuelSupplier",
        "DedicateMaintain"}},
      {"AirportInfoScreen", CheckedWords(ActionAirportInfoScreen::Events()), {"Show", "Update"}},
      {"CampaignMenu",
       CheckedWords(ActionCampaignMenu::Events()),
       {"Accept", "ListClicked", "Show", "SetCampaign", "SetScenario", "LoadScenario", "SetScenarioFile",
        "LoadScenarios", "LoadCampaigns"}},
      {"IGOptionsMenu", CheckedWords(ActionIGOptionsMenu::Events()), {"ApplySettings", "LoadSettings"}},
      {"IGTermObjectInfo",
       CheckedWords(ActionIGTermObjectInfo::Events()),
       {"Show", "Hide", "SetSelectedItem", "DropCheckinBox", "DedicateCheckin"}},
      {"InGameDialog",
       CheckedWords(ActionInGameDialog::Events()),
       {"EndScenario", "HandleKeyPress", "show", "hide", "MouseOver"}},
      {"InsideTerminal",
       CheckedWords(ActionInsideTerminal::Events()),
       {"show", "hide", "SetActiveCategory", "BeginDragging", "EndDragging", "increaseindex", "decreaseindex",
        "settooltip", "setselectiontooltip", "cleartooltip", "SetMoveDelete", "CheckCursorPos", "ShowItemInfo",
        "HandleKeyRelease", "HandleKeyPress"}},
      {"MainMenu",
       CheckedWords(ActionMainMenu::Events()),
       {"Show", "ClickThroughESRB", "ClickButton1", "ClickButton2", "ClickButton3", "ClickButton4",
        "ClickButtonLoad", "ClickButtonNew", "ClickButtonCampaign", "HandleKeyPress"}},
      {"MiscDialog",
       CheckedWords(ActionMiscDialog::Events()),
       {"ShowWin", "ShowLose", "ShowObjectives", "ShowRequirements", "ShowNextHelpPart", "ShowMiniMap",
        "HandleKeyPress", "TakeFocus", "EndHelp"}},
      {"OptionsMenu",
       CheckedWords(ActionOptionsMenu::Events()),
       {"ApplySettings", "ApplyAutopauseSettings", "SetDefaultEvents", "SetDefaultOptions", "LoadSettings",
        "LoadAutopauseSettings", "ToggleAlwaysSlow", "ToggleNeverSlow", "TogglePlaneLanding", "TogglePlaneTakeoff",
        "ToggleVehicleArrive", "ToggleVehicleLeave", "ToggleEmergency", "ToggleSecurity", "ToggleSafety",
        "ToggleFlightDelay", "ToggleFlightCancel", "ToggleContractOffer", "ToggleContractRenew"}},
      {"PDA",
       CheckedWords(PdaScreen::Events()),
       {"SelectMessage", "SubjectsIncreaseStart", "SubjectsIncreaseEnd", "SubjectsDecreaseStart",
        "SubjectsDecreaseEnd", "DeleteAll", "DeleteMessage", "show", "hide", "PauseBlinking", "ResumeBlinking"}},
      {"SaveDialog",
       CheckedWords(ActionSaveDialog::Events()),
       {"LoadSaveGames", "Save", "SaveFile", "HandleUpdate", "Show", "SetGameFile", "DeleteScenario"}},
      {"StartScenario", CheckedWords(ActionStartScenario::Events()), {"new", "load"}},
      {"LoadMenu and IGLoadMenu",
       CheckedWords(LoadMenuBase::Events()),
       {"LoadSaveGames", "SetGameFile", "HandleUpdate", "SetGameType", "LoadScenario", "DeleteScenario"}},
  };
  // The traces name the screen; a mismatch prints both whole lists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Vector equality checks the length, the order and the spelling of every word at once.
    EXPECT_EQ(c.words, c.expected);
  }
}

}  // namespace
