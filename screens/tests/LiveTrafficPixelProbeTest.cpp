// Airplanes and vehicles the simulation itself makes, drawn by the real
// program on the gl renderer (SDL's offscreen driver). A new game is
// started through the menus on the land the playthrough buys, and its
// airport is built where the playthrough builds it (a control tower, a
// turnaround, a maintenance hangar, a terminal, a parking and a fire
// station; the road from the entrance past them, six taxiway rows and a
// 2000 meter runway), straight through the building manager and the plot's
// hand. The game clock then runs on without drawing, fast while nothing
// moves that a probe looks at, and at a game speed at which airplanes land
// and vehicles drive cell by cell once it does; an airplane that has rolled
// out taxis to its gate at that speed. At each moment
// probed the clock is paused, the camera brought onto the model, and the
// frame with the model shown compared with the frame with it hidden around
// the window point of its model's middle; both frames are kept as
// screenshots beside the test's build.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "construction/tests/MousePackets.h"
#include "engine/math/CameraView.h"
#include "engine/services/InputPackets.h"
#include "platform/tests/ScratchDir.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/Airplane.h"
#include "simulation/AmbientManager.h"
#include "simulation/Calendar.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/EventRecord.h"
#include "simulation/FlightContract.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/Vehicle.h"

namespace frontend {
namespace {

using Shot = ProbeShot;

// The in-game bar's top edge and a margin inside the window: a probed
// point stays in between.
constexpr int kMargin = 24;
constexpr int kBarTop = 520;

// The game speed at which the probes watch: airplanes above it skip their
// landing and taxiing, road vehicles above it drive by whole cells.
constexpr uint16_t kWatchSpeed = 5;
// The speed of the fast runs, at which one tick of a 60th of a second is
// under a game minute, so no timed event is passed by much.
constexpr uint16_t kFastSpeed = 3000;
constexpr float kTickSeconds = 1.0f / 60.0f;

// The airport as the playthrough's clicks place it: each building by the
// cell it was placed on, the road and taxiway strips by their end cells.
struct PlacedCase {
  uint8_t cls;
  const char* type;
  uint16_t x, y;
};
constexpr PlacedCase kBuildings[] = {
    {kClass_Organizational, "Control Tower", 20, 2}, {kClass_Service, "Turnaround", 18, 8},
    {kClass_Service, "Plane Maintain", 24, 8},       {kClass_Terminal, "Terminal", 10, 8},
    {kClass_Parking, "Parking", 3, 8},               {kClass_Emergency, "Fire Station", 7, 8},
};
constexpr PlacedCase kRunway = {kClass_Runway, "2000 Meter Runway", 20, 20};
struct Strip {
  int32_t x0, y0, x1, y1;
};
constexpr Strip kRoads[] = {{0, 24, 2, 24}, {2, 24, 2, 7}, {2, 7, 29, 7}};
constexpr Strip kTaxiways[] = {{3, 14, 29, 14}, {4, 15, 29, 15}, {5, 16, 29, 16},
                               {6, 17, 29, 17}, {7, 18, 29, 18}, {8, 19, 29, 19}};

bool OnScreen(int x, int y) { return x >= kMargin && x < kProbeWidth - kMargin && y >= kMargin && y < kBarTop; }

// A clock time or an event's time in minutes, ordered as the event queue
// orders them within a year.
int64_t Minutes(uint16_t year, uint16_t dayOfYear, uint8_t hour, uint8_t minute) {
  return ((int64_t{year} * 400 + dayOfYear) * 24 + hour) * 60 + minute;
}

class LiveTrafficPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    std::filesystem::create_directories(saves.Root() / "Normal");
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kPlaythroughCorner));
    table = program.GameTable();
    // Days of game time outlast the autosave's interval: the autosave goes
    // to a scratch folder, never among the run tree's saves that other
    // tests list.
    table->gameManager->SetSaveDirectory(saves.Root().string() + "/");
    clock = GameClockOf(table);
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(table->ambientManager, nullptr);
    ASSERT_NE(table->buildingManager, nullptr);
    ASSERT_NE(table->contractManager, nullptr);
    if (program.Shown("scnHelp")) ASSERT_TRUE(program.Click("btnHelpClose"));
    // The pointer near the window's top left corner, just inside the band
    // along the edges where it would scroll the view, and away from the
    // models probed in the middle.
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 70 70\n"));
    BuildAirport();
  }

  void BuildAirport() {
    cEntity_BuildingManager* buildings = table->buildingManager;
    cEntity_GamePlot* plot = table->gamePlot;
    ASSERT_EQ(plot->GetEntranceX(), 0);
    ASSERT_EQ(plot->GetEntranceY(), 24);
    // The tower first: the runway is offered once one stands.
    for (const PlacedCase& b : kBuildings) ASSERT_TRUE(Place(b)) << b.type << " at " << b.x << " " << b.y;
    for (const auto& [type, strips] : {std::pair{"Road", std::vector<Strip>(std::begin(kRoads), std::end(kRoads))},
                                       std::pair{"Taxiway", std::vector<Strip>(std::begin(kTaxiways),
                                                                               std::end(kTaxiways))}}) {
      cBuildableObject* kind = buildings->FindTypeByName(type, 1);
      ASSERT_NE(kind, nullptr) << type;
      BOInstance* object = buildings->SelectBuildingType(kind->GetClass(), kind->GetId(), kind->GetLevel());
      ASSERT_NE(object, nullptr) << type;
      // Dragged out with the plot's hand, as a player drags them.
      cBuildPlacement& hand = plot->Placement();
      hand.SetPlacementObject(object, true);
      for (const Strip& s : strips) {
        hand.OnCursorInput(handtest::Move(), s.x0, s.y0);
        hand.OnCursorInput(handtest::Press(), s.x0, s.y0);
        hand.OnCursorInput(handtest::Hold(), s.x1, s.y1);
        hand.OnCursorInput(handtest::Release(), s.x1, s.y1);
      }
      hand.SetPlacementObject(nullptr, true);
    }
    ASSERT_TRUE(Place(kRunway)) << kRunway.type;
    // The tower's word on the runways, when it has one, closed as a player
    // closes it.
    ASSERT_TRUE(program.RunFrames(2));
    if (program.Shown("scnControlTowerDialog")) ASSERT_TRUE(program.Click("btnControlTowerDialogOK"));
    // Links made by the pavement are settled by the next construction step.
    buildings->AdvanceConstruction();
  }

  // Placed through the building manager at the anchor cell and built at
  // once (the next construction step finishes it).
  bool Place(const PlacedCase& b) {
    cEntity_BuildingManager* buildings = table->buildingManager;
    BOInstance* object = buildings->SelectBuildingType(b.cls, buildings->FindTypeIndexByName(b.cls, b.type), 1);
    if (!object) return false;
    if (!buildings->CanPlaceAt(object, b.x, b.y)) {
      delete object;
      return false;
    }
    buildings->SetPlacementPosition(object, b.x, b.y);
    buildings->FinishPlacement(object, b.cls);
    object->constructionTimeLeft = 1;
    buildings->AdvanceConstruction();
    return true;
  }

  // The game clock run on without drawing, in ticks of a 60th of a second
  // at `speed` (set again before each tick, as a happening may slow the
  // game), until `done` holds or `limit` game seconds have passed. False
  // on the limit.
  bool RunClock(uint16_t speed, uint32_t limit, const std::function<bool()>& done) {
    const uint32_t start = clock->totalSeconds;
    while (!done()) {
      if (clock->totalSeconds - start > limit) return false;
      clock->SetSpeed(speed);
      clock->Tick(kTickSeconds);
    }
    return true;
  }

  int64_t Now() const {
    return Minutes(clock->year, clock->dayOfYear, calendar::HourOfDay(clock->hour), clock->minute);
  }

  // The airport's first airline offer, accepted as the contract screen's
  // ACCEPT accepts it.
  void SignFirstAirline() {
    cEntity_ContractManager* contracts = table->contractManager;
    ASSERT_TRUE(RunClock(kFastSpeed, 40 * 86400, [&] { return !contracts->airlineLists[kList_Offered].empty(); }))
        << "no airline offered a contract within 40 game days";
    contracts->AcceptAirlineOffer(0);
    ASSERT_FALSE(contracts->airlineLists[kList_Active].empty());
  }

  // The first passenger flight's arrival in the event queue; false when
  // none is queued.
  bool NextArrival(EventRecord* out) const {
    for (const EventRecord& e : table->eventManager->GetQueue()) {
      if (e.kind != kEvent_PassengerFlight) continue;
      *out = e;
      return true;
    }
    return false;
  }

  // The first live airplane of the ambient manager, or null.
  cEntity_Airplane* LiveAirplane() const {
    for (cEntity_Airplane* a : table->ambientManager->airplanes)
      if (a && !a->finished) return a;
    return nullptr;
  }

  // Fast until a few game minutes before the first flight's arrival, then
  // at the watching speed until its airplane is made.
  void AwaitAirplane() {
    EventRecord arrival;
    ASSERT_TRUE(RunClock(kFastSpeed, 5 * 86400, [&] { return NextArrival(&arrival); }))
        << "no flight was scheduled within 5 game days of the contract";
    const int64_t due = Minutes(arrival.year, arrival.dayOfYear, arrival.hour, arrival.minute);
    ASSERT_TRUE(RunClock(kFastSpeed, 2 * 86400, [&] { return Now() + 3 >= due; }));
    ASSERT_EQ(LiveAirplane(), nullptr) << "an airplane came before its flight was due";
    ASSERT_TRUE(RunClock(kWatchSpeed, 3600, [&] { return LiveAirplane() != nullptr; }))
        << "the flight due at " << int(arrival.hour) << ":" << int(arrival.minute) << " made no airplane";
  }

  void Settle() { ASSERT_TRUE(SettleCamera(program)); }

  Shot Screenshot(const std::string& name) {
    return TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/" + name + ".bmp");
  }

  // With the game paused and the camera looking down on the model from
  // close by, the frame with the model shown and the frame with it hidden
  // differ around the window point of its model's middle.
  void ExpectDrawn(cEntity_Ambient* model, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(model->IsVisible()) << "the model is hidden";
    ASSERT_NE(model->GetCurrentModel(), nullptr) << "the model has no mesh";
    clock->HoldPause(PauseReason::Player);
    float middle[3];
    ASSERT_TRUE(ModelMiddle(model, middle));
    cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetOrbitAngles(50.0f, camera->GetHeading());
    camera->SetZoom(camera->GetZoomMin());
    camera->SetTarget(JVector(middle[0], middle[1], middle[2]));
    camera->UpdateView();
    Settle();
    int sx = 0, sy = 0;
    ASSERT_TRUE(program.WorldPoint(middle[0], middle[1], middle[2], &sx, &sy) && OnScreen(sx, sy))
        << "the model's middle " << middle[0] << " " << middle[1] << " " << middle[2] << " shows at " << sx << ","
        << sy;
    const Shot shown = Screenshot(name);
    model->SetVisible(false);
    const Shot hidden = Screenshot(name + "-hidden");
    model->SetVisible(true);
    const int changed = ChangedPixels(shown, hidden, sx, sy, kProbeRadius, kChange);
    std::printf("%s: %d of %d pixels around %d,%d change with the model\n", name.c_str(), changed,
                (2 * kProbeRadius + 1) * (2 * kProbeRadius + 1), sx, sy);
    EXPECT_GE(changed, kChangedPixels) << "around " << sx << "," << sy << " the frame looks the same without the model";
    clock->ReleasePause(PauseReason::Player);
  }

  // The square read around the model's middle, and how many of its pixels
  // must change by how much: a small airplane at night is a dark shape on
  // the dark runway.
  static constexpr int kProbeRadius = 8;
  static constexpr int kChangedPixels = 12;
  static constexpr float kChange = 20.0f;

  ScratchDir saves;
  ProgramRig program;
  cKV9_GlobalWrapper* table = nullptr;
  cSimulation_Clock* clock = nullptr;
};

// The first flight of the first airline signed: its airplane, made by the
// ambient manager at the flight's arrival, is drawn where it touches down
// on the runway, and in front of its gate, where it taxied.
TEST_F(LiveTrafficPixelProbe, AnArrivingAirplaneIsDrawnOnTheRunwayAndAtItsGate) {
  SignFirstAirline();
  AwaitAirplane();
  cEntity_Airplane* airplane = LiveAirplane();
  ASSERT_NE(airplane, nullptr);
  ASSERT_TRUE(RunClock(kWatchSpeed, 3600, [&] {
    airplane = LiveAirplane();
    return !airplane || (airplane->phase == kPhase_Landing && airplane->step == 1);
  })) << "the airplane did not touch down within a game hour";
  ASSERT_NE(airplane, nullptr) << "the airplane left before it touched down";
  BOInstance* runway = table->buildingManager->GetInstanceAt(kRunway.x + 1, kRunway.y + 1);
  ASSERT_NE(runway, nullptr);
  uint16_t x = 0, y = 0;
  ASSERT_TRUE(WorldToPlotCell(airplane->GetPositionX(), airplane->GetPositionZ(), &x, &y));
  EXPECT_EQ(table->buildingManager->GetInstanceAt(x, y), runway) << "it touched down on cell " << x << " " << y;
  ExpectDrawn(airplane, "live-airplane-landed");

  // Rolled out, it taxis along the taxiways to its gate at the watching
  // speed, cell by cell.
  ASSERT_TRUE(RunClock(kWatchSpeed, 3600, [&] {
    airplane = LiveAirplane();
    return !airplane || airplane->phase != kPhase_Landing;
  })) << "the airplane did not roll out within a game hour";
  ASSERT_NE(airplane, nullptr) << "the airplane left on the runway";
  uint32_t cellsTaxied = 0;
  uint16_t lastX = 0xFFFF, lastY = 0xFFFF;
  ASSERT_TRUE(RunClock(kWatchSpeed, 1800, [&] {
    airplane = LiveAirplane();
    if (!airplane || airplane->phase != kPhase_TaxiIn) return true;
    uint16_t cx = 0, cy = 0;
    if (WorldToPlotCell(airplane->GetPositionX(), airplane->GetPositionZ(), &cx, &cy) && (cx != lastX || cy != lastY)) {
      ++cellsTaxied;
      lastX = cx;
      lastY = cy;
    }
    return false;
  })) << "the airplane did not taxi to its gate within half a game hour (taxi step "
         << (airplane ? int(airplane->step) : -1) << ")";
  ASSERT_NE(airplane, nullptr) << "the airplane left before it arrived at its gate";
  ASSERT_EQ(airplane->phase, uint32_t{kPhase_AtGate});
  std::printf("the airplane (runway needed %u) taxied over %u cells to its gate\n",
              airplane->flight && airplane->flight->airplane ? unsigned{airplane->flight->airplane->requiredRunway} : 0u,
              cellsTaxied);
  EXPECT_GE(cellsTaxied, 10u) << "it did not taxi there";
  ASSERT_NE(airplane->gate, nullptr);
  ASSERT_TRUE(WorldToPlotCell(airplane->GetPositionX(), airplane->GetPositionZ(), &x, &y));
  // On the taxiway cell in front of the gate, clear of the terminal (which
  // is not turned: its gates face +y).
  EXPECT_TRUE(x == airplane->gate->x && y == airplane->gate->y + 1)
      << "it stands on cell " << x << " " << y << ", its gate on " << airplane->gate->x << " " << airplane->gate->y;
  ExpectDrawn(airplane, "live-airplane-at-gate");
}

// A morning's traffic: a car the simulation sends from the entrance to one
// of the airport's buildings is drawn where it drives along the road.
TEST_F(LiveTrafficPixelProbe, ACarSentAlongTheRoadIsDrawnOnIt) {
  // The buildings send their morning traffic from nine o'clock.
  ASSERT_TRUE(RunClock(kFastSpeed, 86400, [&] { return calendar::HourOfDay(clock->hour) == 8; }));
  cEntity_RoadManager* roads = table->roadManager;
  cEntity_Vehicle* car = nullptr;
  // Shown, driving, on the road along the buildings (past its corner at
  // cell 2 7).
  ASSERT_TRUE(RunClock(kWatchSpeed, 4 * 3600, [&] {
    for (cEntity_Vehicle* v : table->ambientManager->vehicles) {
      if (!v || v->finished || !v->IsVisible() || v->stage != cEntity_Vehicle::kDriving || v->currentSpeed <= 0.0f)
        continue;
      if (v->cellX > 2 && v->cellX < 30 && roads->HasRoadAt(v->cellX, v->cellY)) car = v;
    }
    return car != nullptr;
  })) << "no car drove on the airport's road between eight and noon";
  ExpectDrawn(car, "live-vehicle-on-road");
}

}  // namespace
}  // namespace frontend
