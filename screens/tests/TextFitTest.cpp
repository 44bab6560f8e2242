// Every text of the front end laid out by the real program (gl renderer,
// the run tree's fonts): measured with its own font and placed by its text
// matrix, each text stays on the screen, inside its scene, inside the button
// it captions, and clear of every other text and button shown with it. The
// screens are visited as a player opens them (the main menu, the options,
// the campaign screen with and without a campaign chosen, the load menu
// with a load refused, the location choice); a screenshot of each is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/world/SaveGameFile.h"
#include "gui/core/GUIListBox.h"
#include "screens/SaveGameFiles.h"
#include "screens/tests/ProgramRig.h"
#include "screens/tests/TextLayout.h"

namespace frontend {
namespace {

using namespace textfit;

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  }

  Layout Measure() { return textfit::Measure(program); }

  void CheckPlaces(const Layout& layout) {
    EXPECT_GT(layout.texts.size(), 20u);
    textfit::CheckPlaces(program, layout);
  }

  // The texts shown together: none over another, none over a button it
  // does not caption.
  void CheckShownApart(const Layout& layout, const std::string& screen) {
    SCOPED_TRACE(screen);
    EXPECT_GT(textfit::CheckShownApart(layout, [](GUIEntity*) { return true; }), 2);
    EXPECT_TRUE(program.SaveScreenshot(std::string(SCREENSHOT_DIR) + "/text-fit-" + screen + ".bmp"));
  }

  void Click(const std::string& name) { ASSERT_TRUE(program.Click(name)) << name; }

  ProgramRig program;
};

TEST_F(TextFit, EveryTextFitsItsPlaceAndTheShownOnesStayApart) {
  const Layout start = Measure();
  CheckPlaces(start);
  CheckShownApart(start, "main-menu");

  Click("btnMMButton1");  // OPTIONS
  ASSERT_TRUE(program.Shown("scnOptionsMenu"));
  const Layout options = Measure();
  CheckPlaces(options);
  CheckShownApart(options, "options");
  Click("btnMMButton4");  // CANCEL

  // The campaign screen: its scenario list, then CAMPAIGNS with the first
  // campaign chosen, which fills the campaign's scenarios and description.
  Click("btnPMCampaign");
  for (int i = 0; i < 400 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.RunFrames(1));
  ASSERT_TRUE(program.Shown("scnCampaignMenu"));
  const Layout campaign = Measure();
  CheckPlaces(campaign);
  CheckShownApart(campaign, "campaign");
  Click("btnCMCampaigns");
  auto* campaigns = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMCampaigns"));
  ASSERT_NE(campaigns, nullptr);
  ASSERT_GE(campaigns->GetLineCount(), 1);
  const float listHeight = campaigns->GetHeight() * campaigns->ScaleY();
  ASSERT_TRUE(program.ClickAt("lbCMCampaigns", 0.5f,
                              campaigns->GetListBounds()[1] * listHeight + 0.5f * campaigns->GetLinePitch()));
  auto* scenarios = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMScenarios"));
  ASSERT_NE(scenarios, nullptr);
  ASSERT_GE(scenarios->GetLineCount(), 1) << "the campaign's scenarios are not listed";
  const Layout folders = Measure();
  CheckPlaces(folders);
  CheckShownApart(folders, "campaign-folders");
  Click("btnCMBack");
  ASSERT_FALSE(program.Shown("scnCampaignMenu"));

  // LOAD GAME with a load refused: the message, its longest reason written,
  // over the list.
  Click("btnPMLoad");
  ASSERT_TRUE(program.Shown("scnLoadMenu"));
  ASSERT_TRUE(savefiles::ShowLoadRefusal(program.GameTable(), "TextFit", SaveRefusal::kDamaged));
  ASSERT_TRUE(program.RunFrames(2));
  ASSERT_TRUE(program.Shown("scnLoadRefusedDialog"));
  const Layout refused = Measure();
  CheckPlaces(refused);
  CheckShownApart(refused, "load-refused");
  Click("btnLRDOK");
  ASSERT_FALSE(program.Shown("scnLoadRefusedDialog"));
  Click("btnMMButton3");  // CANCEL

  Click("btnPMNew");
  ASSERT_TRUE(program.Shown("scnChooseLocationMenu"));
  CheckShownApart(Measure(), "location");
  Click("btnNAmerica");
  const Layout chosen = Measure();
  CheckPlaces(chosen);
  CheckShownApart(chosen, "location-chosen");
}

}  // namespace
}  // namespace frontend
