// The in-game screens without a widget a step needs: the step is skipped
// and the debug output says so in one line naming the widget (or, for the
// mini-map, the picture's missing material or layer). A widget of another
// kind under the name counts as missing. The rows break the one game in
// turn: a step may also name a widget an earlier row took away.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/entity/ActionFactory.h"
#include "engine/services/C3DBaseShader.h"
#include "gui/core/GUIEntity.h"
#include "platform/DebugOutput.h"
#include "screens/ActionInGame.h"
#include "screens/ActionZoningDialog.h"
#include "screens/tests/InGameScreensFixture.h"

namespace ingame {
namespace {

class InGameMissingWidgets : public InGameScreens {
 public:
  // The named screen's answer to the words, through the action factory as
  // the GUI reaches it.
  void Run(const char* action, const std::string& words) {
    cAction_Factory* factory = rig.Table().actionFactory;
    cAction_Base* screen = factory->GetAction(action);
    ASSERT_NE(screen, nullptr) << action;
    screen->Execute(nullptr, 1, words);
    factory->ReleaseAction(screen);
  }
  template <typename T>
  T* Screen(const char* action) {
    cAction_Factory* factory = rig.Table().actionFactory;
    cAction_Base* screen = factory->GetAction(action);
    factory->ReleaseAction(screen);  // the factory keeps the screen
    return dynamic_cast<T*>(screen);
  }
  // The non-empty lines of a debug capture.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }
};

TEST_F(InGameMissingWidgets, EachScreenSkipsTheStepWithOneDebugLine) {
  enum Break { kDestroy, kWrongKind, kNoLayer, kNoMaterial };
  struct Case {
    const char* name;
    const char* widget;
    Break how;
    const char* donor;  // kWrongKind: the widget of another kind given the name
    std::function<void()> step;
    const char* line;  // what the one debug line says
  };
  const auto miniMap = [this] { EXPECT_TRUE(Screen<ActionInGame>("InGame")->RedrawMiniMap()); };
  const Case cases[] = {
      {"the bar: the mini-map picture without its layer's image", "stcMAPBackground", kNoLayer, nullptr, miniMap,
       "[ActionInGame::RedrawMiniMap] the map picture has no material image"},
      {"the bar: the mini-map picture without a material", "stcMAPBackground", kNoMaterial, nullptr, miniMap,
       "[ActionInGame::RedrawMiniMap] the map picture has no material image"},
      {"the bar: no mini-map picture", "stcMAPBackground", kDestroy, nullptr, miniMap,
       "[ActionInGame] widget \"stcMAPBackground\" is missing"},
      {"zoning: no dialog", "scnZoningDialog", kDestroy, nullptr,
       [this] { Screen<ActionZoningDialog>("ZoningDialog")->ShowZoningDialog(); },
       "[ActionZoningDialog] widget \"scnZoningDialog\" is missing"},
      {"message dialogs: the objectives box of another kind", "mlOMMessage", kWrongKind, "sttOMScreenName",
       [this] { Run("MiscDialog", "ShowObjectives"); },
       "[ActionMiscDialog] widget \"mlOMMessage\" is of another kind"},
      {"land: no location caption", "sttPLLocationName", kDestroy, nullptr, [this] { Run("PurchaseLand", "Show"); },
       "[ActionPurchaseLand] widget \"sttPLLocationName\" is missing"},
      {"events: no always-slow box", "chkIGAPAlwaysSlow", kDestroy, nullptr,
       [this] { Run("IGEventsDlg", "LoadSettings"); }, "[ActionIGEventsDlg] widget \"chkIGAPAlwaysSlow\" is missing"},
      {"events: no emergency box", "chkIGAPEmergency", kDestroy, nullptr, [this] { Run("IGEventsDlg", "LoadSettings"); },
       "[ActionIGEventsDlg] widget \"chkIGAPEmergency\" is missing"},
      {"console: the command line of another kind", "tbConsole", kWrongKind, "stcIGWeatherNow",
       [this] { Run("Console", "SetFocus"); }, "[ActionConsole] widget \"tbConsole\" is of another kind"},
      {"build menu: no highlight", "stcBMHighlight", kDestroy, nullptr, [this] { Run("BuildMenu", "MouseExit 0"); },
       "[BuildMenuScreen] widget \"stcBMHighlight\" is missing"},
  };
  std::vector<std::string> broken;  // the widgets earlier rows took away
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GUIEntity* widget = rig.Widget(c.widget);
    ASSERT_NE(widget, nullptr);
    switch (c.how) {
      case kDestroy:
        ASSERT_TRUE(status::Succeeded(rig.Gui().DestroyEntity(widget)));
        break;
      case kWrongKind: {
        GUIEntity* donor = rig.Widget(c.donor);
        ASSERT_NE(donor, nullptr);
        ASSERT_TRUE(status::Succeeded(rig.Gui().DestroyEntity(widget)));
        donor->SetName(c.widget);
        break;
      }
      case kNoLayer: {
        auto* material = dynamic_cast<C3DMaterialShader*>(widget->GetShader());
        ASSERT_NE(material, nullptr);
        material->SetLayerImage(0, nullptr);
        break;
      }
      case kNoMaterial:
        widget->SetShader(nullptr);
        break;
    }
    platform::ScopedDebugCapture capture;
    c.step();
    int own = 0;
    for (const std::string& line : Lines(capture.Text())) {
      if (line.find(c.line) != std::string::npos) {
        ++own;
        continue;
      }
      // Otherwise only a widget an earlier row took away that this step
      // also needs.
      bool earlier = false;
      for (const std::string& gone : broken) earlier = earlier || line.find("\"" + gone + "\"") != std::string::npos;
      EXPECT_TRUE(earlier) << line;
    }
    EXPECT_EQ(own, 1) << capture.Text();
    broken.push_back(c.widget);
  }
}

}  // namespace
}  // namespace ingame
