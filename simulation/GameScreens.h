#pragma once
// What the simulation and the construction show on the game's screens, said
// by what it is rather than by widget: the screens know which widget, scene
// or text box shows each of these and implement the interface. With none
// installed (a run without an interface) the calls do nothing.
#include <cstdint>
#include <string>

class C3DFont;
class C3DImage;
class GUIEntity;
struct StringHolder;

// The scenes the lower layers open, close or fill.
enum class GameScreen : uint8_t {
  Help,                    // the helper's message
  ContractorDissatisfied,  // an airline may not renew
  ZoningDialog,
  ControlTowerDialog,
  DemolishDialog,          // asks before a large building is demolished
  SaleDialog,
  InvalidSaleDialog,
  OccupiedDialog,
  InvalidLandDialog,
  InsufficientLandDialog,
  RefusedLandDialog,       // says why a land drag bought nothing
  GameMenu,
  MiniMap,
  Console,
  ObjectPanel,             // a right-clicked building's panel
  TerminalPanel,           // a right-clicked terminal's panel
  kCount,
};

// The labels that show a text of the lower layers.
enum class GameLabel : uint8_t {
  Time,
  Date,
  LandBudget,  // the budget on the land screen
  Budget,      // the budget on the in-game bar
  LandCost,
  LandValue,
  LandPrice,   // the price beside the pointer on the land screen
  Status,      // the in-game bar's status line: why a plot action did nothing
  kCount,
};

class GameScreens {
 public:
  virtual ~GameScreens() = default;
  virtual void ShowScreen(GameScreen screen, bool visible) = 0;
  // Shows the screen when hidden, else hides it; `sender` is the message's
  // source.
  virtual void ToggleScreen(GameScreen screen, uintptr_t sender) = 0;
  // The screen's message text (the help note, the contractor's message).
  virtual void SetScreenText(GameScreen screen, const std::string& text) = 0;
  // The label shows the holder's text from now on.
  virtual void BindLabel(GameLabel label, StringHolder* holder) = 0;
  // The label's text, in `font` unless that is null.
  virtual void SetLabelText(GameLabel label, const std::string& text, C3DFont* font) = 0;
  // The clock's speed changed (0: paused): the speed control follows it.
  virtual void ShowGameSpeed(float speed) = 0;
  // The mini-map picture shows `image` (null: none).
  virtual void ShowMiniMap(C3DImage* image) = 0;
  // The build menu's scene that holds one scene per category, or null.
  virtual GUIEntity* BuildMenuCategories() = 0;
  // A dialog or a screen is open over the world (the bars, the build menu,
  // the mini-map, the helper's note and the console are the view's own and
  // do not count): the view holds still under it.
  virtual bool DialogOpen() = 0;
  // A dialog or a screen covers the world, as DialogOpen says, but for a
  // building's panel beside the view: no click and no wheel reaches the
  // world under it.
  virtual bool WorldCovered() = 0;
  // The pointer rests on the screen (on one of its widgets) while it shows.
  virtual bool PointerOn(GameScreen screen) = 0;
};

// The installed screens, or null. Installing replaces; null uninstalls.
GameScreens* GetGameScreens();
void SetGameScreens(GameScreens* screens);
