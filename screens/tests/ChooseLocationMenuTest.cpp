// The location choice through the real "main.gui" and the data tree's
// locations: continents, locations, the figures shown, the hazard icons,
// the start button's check, and the turn toward a target angle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/JVector.h"
#include "engine/services/C3DModel.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIStaticText.h"
#include "screens/ActionChooseLocationMenu.h"
#include "screens/ScreenCommand.h"
#include "screens/tests/FrontEndRig.h"

namespace frontend {
namespace {

// The value a screen command returns when it is refused or not understood; every expectation here
// compares against it or against 0, which means the command was handled.
constexpr int32_t kNot = screens::kNotHandled;
// The order of this table fixes the character positions in the strings that Icons() builds; for
// example, "10110000" means that only the blizzard, rain and snow icons are visible.
const char* const kIcons[] = {"stBlizzardIcon", "stHeatwaveIcon", "stRainIcon",      "stSnowIcon",
                              "stSunIcon",      "stThunderstormIcon", "stTropStormIcon", "stEarthquakeIcon"};

class ChooseLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT that fails in SetUp ends the test before its body runs, so no test body ever
    // reaches a null screen.
    ASSERT_TRUE(fe.LoadMainMenu());
    screen = ActionChooseLocationMenu::GetInstance();
    ASSERT_NE(screen, nullptr);
  }
  std::string Text(const char* name) { return fe.Text(name); }
  std::vector<std::string> Lines() { return fe.Lines("lbCLMLocations"); }
  // Builds one character per icon in kIcons order: '1' if the icon is visible, '0' if not.
  std::string Icons() {
    std::string out;
    for (const char* icon : kIcons) out += fe.Visible(icon) ? '1' : '0';
    return out;
  }
  // Joins the names of the disabled continent buttons in a fixed order; an empty result means
  // every button is enabled.
  std::string DisabledContinents() {
    std::string out;
    for (const char* b : {"btnAfrica", "btnNAmerica", "btnSAmerica", "btnAustralia", "btnAsia", "btnEurope"}) {
      if (!fe.Find<GUIEntity>(b)->IsEnabled()) out += b;
    }
    return out;
  }

  FrontEndRig fe;
  ActionChooseLocationMenu* screen = nullptr;
};

TEST_F(ChooseLocation, ContinentsAndLocations) {
  EXPECT_EQ(fe.Run("ChooseLocationMenu", "SetContinent Europe"), 0);
  // Each list line holds the location name and its country, separated by a newline.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Castellara\nRepublic of Tirreno", "Lindholm\nKingdom of Vester"}));
  EXPECT_EQ(Text("tbCLMContinentName"), "Europe");
  EXPECT_EQ(DisabledContinents(), "btnEurope");
  // The same continent again changes nothing.
  EXPECT_EQ(fe.Run("ChooseLocationMenu", "SetContinent europe"), kNot);

  struct Case {
    const char* name;
    const char* command;
    int32_t result;
    const char* population;
    const char* domestic;
    const char* international;
    bool ratingsShown;
    const char* icons;  // the eight icons in table order
  };
  // The cases run in order, and each one starts from the state the one before it left, so the
  // refused Castellara still shows Puerto Ceniza's figures and icons.
  const Case cases[] = {
      {"Lindholm", "SetLocation Lindholm", 0, "980000", "0000000", "0000", true, "10110000"},
      {"Castellara", "SetLocation Castellara\nRepublic of Tirreno", 0, "1700000", "00000000", "00000", true,
       "01101101"},
      // A continent change leaves the earthquake icon as it was.
      {"another continent", "SetContinent South America", 0, "", "00000000", "00000", false, "00000001"},
      {"Puerto Ceniza", "SetLocation Puerto Ceniza", 0, "2300000", "0000000", "0000", true, "00100101"},
      {"a location of another continent", "SetLocation Castellara", kNot, "2300000", "0000000", "0000", true,
       "00100101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fe.Run("ChooseLocationMenu", c.command), c.result);
    EXPECT_EQ(Text("sttCLMPopulation"), c.population);
    EXPECT_EQ(Text("sttCLMDomestic"), c.domestic);
    EXPECT_EQ(Text("sttCLMInternational"), c.international);
    EXPECT_EQ(fe.Visible("sttCLMDomestic"), c.ratingsShown);
    EXPECT_EQ(fe.Visible("sttCLMInternational"), c.ratingsShown);
    EXPECT_EQ(Icons(), c.icons);
  }
  // The refused location is no choice: START is refused until one is made.
  EXPECT_EQ(screen->locationName, "");
  EXPECT_EQ(fe.Run("ChooseLocationMenu", "ValidateLocation"), kNot);
  EXPECT_EQ(screen->continentName, "South America");
}

TEST_F(ChooseLocation, WithoutAContinentNoLocationBecomesCurrent) {
  // The scenario already holds a location, but the screen has no continent yet, so SetLocation is
  // refused and the screen's own choice stays empty.
  ASSERT_TRUE(fe.scenario->SelectLocation("Lindholm", "Europe"));
  EXPECT_EQ(fe.Run("ChooseLocationMenu", "SetLocation Castellara"), kNot);
  EXPECT_EQ(screen->locationName, "");
  EXPECT_EQ(fe.Run("ChooseLocationMenu", "SetContinent Asia"), 0);
  EXPECT_EQ(fe.Run("ChooseLocationMenu", "SetLocation Nowhere"), kNot);
  EXPECT_EQ(fe.Run("ChooseLocationMenu", "ValidateLocation"), kNot);
}

TEST_F(ChooseLocation, CommandWordsAndResults) {
  struct Case {
    const char* command;
    int32_t result;
  };
  // The cases share state in order. Command words match regardless of case, and a bare
  // SetContinent or SetLocation still returns 0. ValidateLocation succeeds only after Kasumbe is
  // set, and the next ValidateLocation is refused again.
  const Case cases[] = {
      {"", kNot},
      {"Dance", kNot},
      {"LoadContinents", 0},
      {"ValidateLocation", kNot},
      {"SetContinent", 0},
      {"SetLocation", 0},
      {"setcontinent Africa", 0},
      {"ValidateLocation", kNot},
      {"SetLocation Kasumbe", 0},
      {"VALIDATELOCATION", 0},
      {"ValidateLocation", kNot},
  };
  for (const Case& c : cases) EXPECT_EQ(fe.Run("ChooseLocationMenu", c.command), c.result) << c.command;
  EXPECT_EQ(fe.scenario->GetLocationName(), "Kasumbe");
  // Reset is checked by filling continentName by hand first, so the test can see that Reset
  // empties it.
  screen->continentName = "Asia";
  screen->Reset();
  EXPECT_EQ(screen->continentName, "");
}

TEST_F(ChooseLocation, StartIsRefusedUntilALocationIsChosen) {
  // The start button runs the check first; a refused check stops before the
  // scenario start (which clears the campaign flag as its first step) and
  // says, beside the button, what is still to choose.
  GUIEntity* start = fe.Find<GUIEntity>("btnCLMStart");
  ASSERT_NE(start, nullptr);
  // Used as a marker: it stays 1 while START is refused and drops to 0 only once the scenario
  // start has run.
  fe.scenario->campaignGame = 1;
  // Sends the click message straight to the button widget, with no pointer position involved.
  const auto pressStart = [&] {
    std::string click = "mouse0_click";
    start->SendMessage(0, click, "");
  };
  struct Case {
    const char* name;
    const char* command;  // run before START; null for none
    const char* hint;     // the line beside START after it
  };
  const Case cases[] = {
      {"nothing chosen", nullptr, "CHOOSE A CONTINENT FIRST"},
      {"a continent chosen", "SetContinent Africa", "CHOOSE A LOCATION FIRST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.command) {
      fe.Run("ChooseLocationMenu", c.command);
      EXPECT_EQ(Text("sttCLMHint"), "") << "a choice clears the line";
    }
    pressStart();
    EXPECT_EQ(fe.scenario->campaignGame, 1);
    EXPECT_EQ(Text("sttCLMHint"), c.hint);
    EXPECT_TRUE(fe.Visible("sttCLMHint"));
  }
  fe.Run("ChooseLocationMenu", "SetLocation Dunefield");
  EXPECT_EQ(Text("sttCLMHint"), "");
  // With a continent and a location chosen, the check passes: the start clears the flag and leaves
  // the screen with no location name.
  pressStart();
  EXPECT_EQ(fe.scenario->campaignGame, 0);
  EXPECT_EQ(screen->locationName, "");
}

// Each hazard wears its own picture, so that the player tells them apart.
TEST_F(ChooseLocation, EachHazardIconHasItsOwnPicture) {
  // Every new shader name is compared with all the names before it, so any two icons that share a
  // picture fail.
  std::vector<std::string> pictures;
  for (const char* icon : kIcons) {
    SCOPED_TRACE(icon);
    GUIEntity* widget = fe.Find<GUIEntity>(icon);
    ASSERT_NE(widget, nullptr);
    C3DModel* model = widget->GetModel();
    ASSERT_NE(model, nullptr);
    // The model's first shader is taken as the icon's picture.
    C3DBaseShader* shader = model->GetShader(0);
    ASSERT_NE(shader, nullptr);
    for (const std::string& other : pictures) EXPECT_NE(shader->GetName(), other);
    pictures.push_back(shader->GetName());
  }
  EXPECT_EQ(Text("sttCLMHazardsLabel"), "WEATHER HAZARDS");
}

TEST(ChooseLocationTurn, ShortestTurnPerAxis) {
  struct Case {
    float target;
    float magnitude;
    float sign;
  };
  // A target beyond pi turns the other way round: 2π − 3.5 = 6.2831853 − 3.5 = 2.7831853 with sign
  // −1. A target of 1.0 turns directly, and 0 gives magnitude 0 with sign 0.
  const Case cases[] = {
      {3.5f, 2.7831855f, -1.0f}, {-3.5f, 2.7831855f, 1.0f}, {1.0f, 1.0f, 1.0f},
      {-1.0f, 1.0f, -1.0f},      {0.0f, 0.0f, 0.0f},
  };
  // No main menu is loaded in this test; it only checks that the instance exists before calling
  // it.
  FrontEndRig fe;
  auto* screen = ActionChooseLocationMenu::GetInstance();
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    JVector amount;
    JVector sign;
    // The x target is c.target and the y target is its negation, so y expects the same magnitude
    // with the opposite sign. The z parts are expected to stay zero.
    screen->GetTurnToward(&amount, &sign, c.target, -c.target);
    EXPECT_NEAR(amount.x, c.magnitude, 1e-5f) << c.target;
    EXPECT_EQ(sign.x, c.sign) << c.target;
    EXPECT_NEAR(amount.y, c.magnitude, 1e-5f) << c.target;
    EXPECT_EQ(sign.y, c.sign == 0.0f ? 0.0f : -c.sign) << c.target;
    EXPECT_EQ(amount.z, 0.0f);
    EXPECT_EQ(sign.z, 0.0f);
  }
}

}  // namespace
}  // namespace frontend
