#pragma once
// Prepared saved games: the game started on a run tree without a display or
// sound, a new game built on a chosen location the way the location menu's
// start button builds it, and the game saved under a name through the
// scenario's own save. With drawn previews the renderer runs on its gl
// backend through SDL's offscreen driver, as the program's --headless does,
// so each save's preview is a picture of its game; without (or where no GL
// context can be had) it runs on the recording backend and the previews
// are blank.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/RunTreeProgram.h"

class BOInstance;
class TerminalInstance;
struct TerminalItemNode;
class cAirlineContract;
class cEntity_GameCamera;
class cKV9_GlobalWrapper;
class cKV9_GameScenario;

class PreparedSaves {
 public:
  // `runTree` holds the program's plug-ins and its "data" folder.
  explicit PreparedSaves(std::string runTree);
  ~PreparedSaves();
  PreparedSaves(const PreparedSaves&) = delete;
  PreparedSaves& operator=(const PreparedSaves&) = delete;

  // The application started on the run tree and its loading sequence run.
  // With `drawPreviews` the gl backend is tried first; when it cannot start,
  // one debug line says so and the recording backend takes over. False with
  // Failure() set.
  bool Start(bool drawPreviews = false);
  // The previews are rendered pictures (the gl backend started).
  bool DrawsPreviews() const { return drawn_; }
  // Where saves go: this folder + "Normal/" (default: the run tree's
  // "data/Save/"). Call after Start.
  void SetSaveDirectory(const std::string& folder);
  // A new game on the location of that name (any letter case), built and
  // saved as `saveName` (".kv9" supplied by the caller) with a picture of it
  // as the preview. The world built before is cleared first. With
  // `withMessages` the PDA holds a few posted notices when it is saved,
  // run-time ones and built-in ones. False with Failure() set.
  bool SaveNewGame(const std::string& location, const std::string& saveName, bool withMessages = false);
  // As SaveNewGame, then the save moved into `folder` (a real path), as a
  // scenario's save the campaign screen loads from its folder.
  bool SaveNewGameInto(const std::string& location, const std::string& saveName, const std::string& folder);
  // As SaveNewGame, with the airport furnished before the save: land
  // bought, a commuter terminal with its pieces, a check-in desk dedicated
  // and the retail arcade placed; an administration building with free
  // places, a turnaround, a post office, a fuel service and a cargo store;
  // passenger and cargo airlines under contract and on offer. The save
  // opens on a view of the buildings from above the bought corner.
  bool SaveFurnishedGame(const std::string& location, const std::string& saveName);
  // The tour's buildings and arcade as SaveFurnishedGame places them, the
  // airport counted as working (its base requirements taken as met, the
  // first technology level reached) with ten days of traffic behind it,
  // and every list of the contract screen filled: airline offers of both
  // fleets (one the airport meets, a cargo one it does not yet), signed
  // airlines past the screen's four rows with signed passenger flights,
  // business offers past four rows and two businesses signed, a hotel
  // signed and one on offer, a gas station signed and a truck stop up for
  // renewal; three awards won. The desk serves a signed airline.
  bool SaveContractsGame(const std::string& location, const std::string& saveName);
  // A large working airport for the game benchmark, saved as `saveName`
  // and moved into `folder` (a real path, away from the player's saves):
  // the whole plot bought; three bands, each a road, a row of terminals,
  // taxiway rows in front of their gates and two runways under the
  // taxiways' east end; control towers, and along roads joined to the
  // entrance the buildings the airlines ask for, the administration,
  // customs and service buildings and parking lots; dated in the first year
  // every airplane model flies; every airline of the location's pool
  // signed on negotiated terms, the check-in desks each asks for dedicated
  // to it and their flights signed as far as the airport can place them.
  // Summary() then says what was reached.
  bool SaveLargeAirportInto(const std::string& location, const std::string& saveName, const std::string& folder);
  const std::string& Summary() const { return summary_; }
  // The saved game of that name loaded back into the running game, as the
  // load menu loads it. False with Failure() set.
  bool Load(const std::string& saveName);

  cKV9_GlobalWrapper* Table() const { return program_ ? program_->Table() : nullptr; }
  cKV9_GameScenario* Scenario() const;
  const std::string& Failure() const { return failure_; }

 private:
  bool Fail(const std::string& why);
  // Posts the tour's notices through the PDA; false when there is none.
  bool PostTourMessages();
  // Renders a frame and hands its capture to the scenario as the preview.
  void TakePreview();
  bool NewGame(const std::string& location);
  // The saved game moved from the save folder into `folder`.
  bool MoveSaveInto(const std::string& saveName, const std::string& folder);
  bool BuildLargeAirport();
  // Pavement of the named type ("Road", "Taxiway") laid along each strip
  // (from-x, from-y, to-x, to-y) by a drag of the plot's hand, as the
  // player lays it.
  struct Strip {
    int32_t x0, y0, x1, y1;
  };
  bool Pave(const char* type, const std::vector<Strip>& strips);
  // Places one building of that type's first level at (x, y) when it fits;
  // false, without a failure, when it does not.
  bool TryPlace(uint8_t cls, const char* name, uint16_t x, uint16_t y, BOInstance** placed = nullptr);
  bool TryPlaceType(uint8_t cls, uint16_t id, uint8_t level, uint16_t x, uint16_t y, BOInstance** placed);
  // Signs every airline of the pool on negotiated terms, the technology
  // they ask for reached.
  bool SignLargeAirlines();
  // The terminals' check-in desks dedicated: as many as each airline asks
  // for in one terminal, the rest to the airlines in turn.
  bool DedicateLargeDesks();
  // One more check-in desk placed in the terminal's first free room, or
  // null when none is left.
  TerminalItemNode* AddDesk(TerminalInstance* terminal);
  // With the airport working: the check-in desks dedicated, then flights
  // signed as the manager does each day.
  bool SignLargeFlights();
  // Clock ticks with the game paused until the path finder has served
  // every request (the taxi routes the flight placement asks for).
  bool FindRoutes();
  bool Furnish();
  struct PlacedBuilding {
    uint8_t cls;
    const char* name;
    uint16_t x, y;
  };
  // The tour's land and buildings: the terminal (set) and the panel kinds'.
  bool PlaceTourBuildings(TerminalInstance** terminal);
  // One building of that type's first level placed and finished.
  bool PlaceBuilding(const PlacedBuilding& building, BOInstance** placed = nullptr);
  bool PlaceArcade(TerminalInstance* terminal);
  // The terminal's first check-in desk dedicated to the airline.
  bool DedicateDesk(TerminalInstance* terminal, cAirlineContract* airline);
  bool StockContracts(TerminalInstance* terminal);
  cEntity_GameCamera* GameCamera() const;
  // The camera over the middle of the placed buildings, that pose stored as
  // its home view.
  void AimAtBuildings(cEntity_GameCamera* camera);

  // Starts the program on that renderer backend and window system.
  bool StartProgram(bool drawn);

  std::string runTree_;
  std::unique_ptr<RunTreeProgram> program_;
  bool drawn_ = false;
  bool worldBuilt_ = false;
  std::string failure_;
  std::string summary_;
};
