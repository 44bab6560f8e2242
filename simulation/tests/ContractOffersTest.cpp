/*
 * Drives a contract manager through its offer, acceptance, decline, negotiation and flight-signing
 * rules against a fake world, checking lists, timestamps, money, satisfaction and posted messages.
 * Each test gets a freshly spawned manager with the same airline, airplane and business tables, so
 * results depend only on the steps each test takes. Random draws are pinned to their lowest value
 * unless a test feeds an explicit sequence. Contracts are moved between the pool, offered, waiting
 * and active lists by hand to set up each case directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/entity/ActionFactory.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/EventManager.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationSpawns.h"
#include "simulation/tests/ContractTestWorld.h"

namespace {

using namespace contracttest;

// Build menu stub that records each ShowCategory call, so tests can see whether and how the
// manager reopened the menu.
class RecordingBuildMenu : public ActionBuildMenu {
 public:
  CoreStatus Execute(cEntity_Base*, uintptr_t, const std::string&) override { return 0; }
  // A forced show records the bare category and an unforced one records 1000 plus it, so {3} later
  // means category 3 was shown with force.
  void ShowCategory(uint32_t category, bool force) override { shown.push_back(force ? category : 1000 + category); }
  void RefreshInfo() override {}
  void StartRoadPlacement() override {}
  void ToggleFromKey() override {}
  void ActivateCategoryFromKey(uint32_t) override {}
  std::vector<uint32_t> shown;
};

class ContractOffersTest : public ::testing::Test {
 protected:
  // The spawn must be registered before SpawnEntity can create the manager by name, and the tables
  // are read before Start is called.
  void SetUp() override {
    ASSERT_TRUE(w.world.ready);
    w.world.BuildWorld();
    w.world.table.actionFactory->RegisterSpawn(&spawn_);
    cEntity_Base* made = nullptr;
    ASSERT_EQ(w.world.manager->SpawnEntity(cEntity_ContractManager::kSpawnName, &made), 0);
    m = dynamic_cast<cEntity_ContractManager*>(made);
    ASSERT_NE(m, nullptr);
    w.world.table.contractManager = m;
    menu = new RecordingBuildMenu();
    // Category 3 is what a decline is expected to reshow.
    menu->currentCategory = 3;
    w.world.table.actionFactory->RegisterAction(menu, false);
    // Two airlines are read: Solo and Far, in that order in the table.
    m->ReadAirlineTable("Solo l 0 0 0 0 ; Far l 0 1 6 0 ;");
    m->ReadAirplaneTable("[a]\nname = Hopper\n[b]\nname = Box\ncargo = 1\n");
    m->ReadBusinessTable("[Cafe]\nbusiness_type = 0\nrequired_traffic = 1\n[Inn]\nbusiness_type = 1\n");
    w.world.buildings.AddNamedType(kBuildingClass_Amenity, "Cafe", 1);
    w.world.buildings.AddNamedType(kBuildingClass_Amenity, "Inn", 1);
    w.world.buildings.AddNamedType(kAdmin, "Customs", 1);
    // Every random draw now returns the low end of its range, which is why offer terms below come
    // out at half the satisfaction.
    w.world.random.UseLower();
    m->Start();
    // Setting these after Start makes the manager treat base requirements as met and itself as
    // running.
    m->baseRequirementsMet = 1;
    m->running = 1;
    w.SetRatings(100, 100, 100);
    w.world.stats->block.airlineSatisfaction = 80.0f;
    w.world.stats->block.businessSatisfaction = 50.0f;
    // Forces the clock-slowing path, which the offer test sees as speed falling back to 1.
    w.world.events->autoslow.alwaysSlow = 1;
  }
  // Stops the manager and detaches it from the world table so nothing keeps the pointer past this
  // fixture.
  void TearDown() override {
    if (m) m->Stop();
    w.world.table.contractManager = nullptr;
  }
  // Collects the subject of every posted message in order, so back() is the latest one.
  std::vector<std::string> Subjects() {
    std::vector<std::string> out;
    for (auto& message : w.world.pda->posted) out.push_back(message.subject);
    return out;
  }
  // Linear search by name in one list; returns null when the airline is not there.
  cAirlineContract* Airline(uint32_t list, const std::string& name) {
    for (cAirlineContract* c : m->airlineLists[list]) {
      if (c->GetName() == name) return c;
    }
    return nullptr;
  }
  ContractWorld w;
  SpawnContractManager spawn_;
  cEntity_ContractManager* m = nullptr;
  RecordingBuildMenu* menu = nullptr;
};

// With every pool airline cooling down, an offer attempt makes no offer but counts each cool-down
// down by one; the next attempt then offers.
TEST_F(ContractOffersTest, AirlineOfferSkipsCoolDownsAndSetsTerms) {
  ASSERT_EQ(m->airlineLists[kList_Pool].size(), 2u);
  for (cAirlineContract* c : m->airlineLists[kList_Pool]) c->coolDown = 1;
  m->MakeAirlineOffer();
  EXPECT_TRUE(m->airlineLists[kList_Offered].empty());
  for (cAirlineContract* c : m->airlineLists[kList_Pool]) EXPECT_EQ(c->coolDown, 0);

  // Speed 5 is set first so the assertion at the end shows the offer drops it to 1.
  w.world.Clock().SetSpeed(5);
  const uint32_t now = w.world.Clock().totalSeconds;
  m->MakeAirlineOffer();
  ASSERT_EQ(m->airlineLists[kList_Offered].size(), 1u);
  cAirlineContract* c = m->airlineLists[kList_Offered][0];
  EXPECT_EQ(c->timeStamp, now);
  // The offer's end is a fixed span after the timestamp.
  EXPECT_EQ(c->end, now + 7776000u);
  EXPECT_FLOAT_EQ(c->satisfaction, 0.5f * 80.0f);  // lowest draw of 0.5-1.0
  // The base offer equals the satisfaction just drawn, 0.5 x 80 = 40.
  EXPECT_FLOAT_EQ(c->baseOffer, 40.0f);
  EXPECT_NEAR(c->signingPayment, 400000.0, 1.0);  // first step: v = base offer
  EXPECT_EQ(Subjects().back(), "New airline contract");
  EXPECT_EQ(w.world.pda->posted.back().body, c->GetName() + " has offered an airline contract");
  EXPECT_EQ(w.world.Clock().GetSpeed(), 1.0f);
}

// Raising every pool airline's safety minimum above 100 makes Solo impossible; two attempts give
// both airlines a chance to be picked.
TEST_F(ContractOffersTest, AnImpossibleAirlineIsNotOffered) {
  // Solo can never meet its safety minimum; Far can (its Customs test
  // decides whether it is possible).
  for (cAirlineContract* c : m->airlineLists[kList_Pool]) c->minSafety = 101.0f;
  m->MakeAirlineOffer();
  m->MakeAirlineOffer();
  EXPECT_NE(Airline(kList_Pool, "Solo"), nullptr);
  EXPECT_EQ(Airline(kList_Offered, "Solo"), nullptr);
}

TEST_F(ContractOffersTest, BusinessOfferChance) {
  struct Case {
    const char* name;
    float satisfaction;
    double roll;  // fraction of 0-100 for the chance roll
    bool offered;
  };
  // Chance is satisfaction x 0.1 + 5 percent.
  const Case cases[] = {
      {"5% chance, roll 4.9", 0.0f, 0.049, true},
      {"5% chance, roll 5", 0.0f, 0.05, false},
      {"10% chance, roll 9.9", 50.0f, 0.099, true},
  };
  // Before each case any earlier offer is moved back to the pool so every case starts with the
  // same candidate.
  for (const Case& c : cases) {
    auto& pool = m->businessLists[kGroup_Business][kList_Pool];
    auto& offered = m->businessLists[kGroup_Business][kList_Offered];
    while (!offered.empty()) {
      pool.push_back(offered.back());
      offered.pop_back();
    }
    // Traffic of 100 satisfies the Cafe's required traffic of 1, so only the chance roll decides.
    w.world.airport.traffic[0] = 100;
    w.world.stats->block.businessSatisfaction = c.satisfaction;
    // One candidate is taken without a draw; then the chance roll and the
    // negotiated value.
    w.world.random.UseSequence({c.roll, 0.0});
    m->MakeBusinessOffer(kGroup_Business);
    // With satisfaction 0 the chance is 5%: a roll of 0.049 gives 4.9, below 5, and is offered;
    // 0.05 gives 5 and is not. At 50 the chance is 10% and 9.9 passes.
    EXPECT_EQ(offered.size(), c.offered ? 1u : 0u) << c.name;
  }
  EXPECT_EQ(Subjects().back(), "New business contract");
  EXPECT_EQ(w.world.pda->posted.back().body, "Cafe has offered you a contract");
}

// Two offers fill the offered list; the second is turned into a renewal whose term starts at its
// old end rather than now.
TEST_F(ContractOffersTest, AcceptAndDecline) {
  m->MakeAirlineOffer();
  m->MakeAirlineOffer();
  ASSERT_EQ(m->airlineLists[kList_Offered].size(), 2u);
  cAirlineContract* renewal = m->airlineLists[kList_Offered][1];
  renewal->renewal = 1;
  renewal->end = 5000000;
  const uint32_t now = w.world.Clock().totalSeconds;
  // Accepting index 1 first keeps index 0 pointing at the fresh offer.
  m->AcceptAirlineOffer(1);
  EXPECT_EQ(renewal->start, 5000000u);
  // An accepted contract's end is a fixed span after its start in both cases.
  EXPECT_EQ(renewal->end, 5000000u + 31536000u);
  cAirlineContract* fresh = m->airlineLists[kList_Offered][0];
  m->AcceptAirlineOffer(0);
  EXPECT_EQ(fresh->start, now);
  EXPECT_EQ(fresh->end, now + 31536000u);
  EXPECT_EQ(m->airlineLists[kList_Active].size(), 2u);
  // Accepting from an empty offered list changes nothing.
  m->AcceptAirlineOffer(0);  // nothing offered: nothing happens
  EXPECT_EQ(m->airlineLists[kList_Active].size(), 2u);

  // Back to the pool on decline, with the cool-down and released buildings.
  m->airlineLists[kList_Offered].push_back(fresh);
  m->airlineLists[kList_Active].pop_back();
  // A building owned by the contract is built so the decline can be seen releasing it.
  simkit::FakeInstance* owned = w.Build(kAdmin, "Admin", 1, fresh);
  // Declining sets an airline cool-down of 6, returns it to the back of the pool, clears ownership
  // of its buildings and shows category 3 once with force.
  m->DeclineAirlineOffer(0);
  EXPECT_EQ(fresh->coolDown, 6);
  EXPECT_EQ(m->airlineLists[kList_Pool].back(), fresh);
  EXPECT_EQ(owned->owner, nullptr);
  EXPECT_EQ(menu->shown, std::vector<uint32_t>{3});

  auto& inns = m->businessLists[kGroup_Hotel];
  ASSERT_EQ(inns[kList_Pool].size(), 1u);
  cBusinessContract* inn = inns[kList_Pool][0];
  inns[kList_Pool].clear();
  // The Inn is moved by hand from pool to offered so the hotel accept path can be tested.
  inns[kList_Offered].push_back(inn);
  inn->monthlyPayment = 250.0f;
  const uint32_t signedBefore = w.world.stats->block.contractsSigned;
  const double incomeBefore = w.world.stats->block.contractIncome;
  m->AcceptHotelOffer(0);
  EXPECT_EQ(inns[kList_Active], std::vector<cBusinessContract*>{inn});
  EXPECT_EQ(w.world.stats->block.contractsSigned, signedBefore + 1);
  // With a monthly payment of 250, acceptance adds 500 to contract income and counts one more
  // signed contract.
  EXPECT_DOUBLE_EQ(w.world.stats->block.contractIncome - incomeBefore, 500.0);
  inns[kList_Active].clear();
  inns[kList_Offered].push_back(inn);
  // A hotel decline uses a cool-down of 180, not the airline's 6.
  m->DeclineHotelOffer(0);
  EXPECT_EQ(inn->coolDown, 180);
  EXPECT_EQ(inns[kList_Pool], std::vector<cBusinessContract*>{inn});
}

// Each case resets the lists and attempt count so every call runs as a first negotiation at a
// different clock time.
TEST_F(ContractOffersTest, AirlineNegotiationRepliesAndBreakdown) {
  struct Case {
    const char* name;
    uint8_t hour, minute;
    uint8_t countdown;
  };
  // (30 - hour) x 60 - minute, low 8 bits.
  const Case cases[] = {
      {"noon", 12, 0, 1080 & 0xFF},
      {"hour 24", 24, 30, 330 & 0xFF},
      {"one in the morning", 1, 59, 1681 & 0xFF},
      {"wraps to 0", 17, 12, 0},
  };
  m->MakeAirlineOffer();
  cAirlineContract* c = m->airlineLists[kList_Offered].at(0);
  // Only the first three flags are set; the checks show flags 1 and 2 landing in feeEnabled.
  const uint8_t flags[18] = {1, 0, 1};
  for (const Case& k : cases) {
    m->airlineLists[kList_Waiting].clear();
    m->airlineLists[kList_Offered] = {c};
    c->attempts = 0;
    w.world.Clock().hour = k.hour;
    w.world.Clock().minute = k.minute;
    m->NegotiateAirlineOffer(0, flags);
    EXPECT_EQ(c->state, k.countdown) << k.name;
    EXPECT_EQ(m->airlineLists[kList_Waiting], std::vector<cAirlineContract*>{c}) << k.name;
    EXPECT_EQ(c->feeEnabled[1], 0) << k.name;
    EXPECT_EQ(c->feeEnabled[2], 1) << k.name;
  }
  // A step above the airline satisfaction still waits for its reply...
  m->airlineLists[kList_Waiting].clear();
  m->airlineLists[kList_Offered] = {c};
  c->attempts = 0;
  // A base offer of 95 is above the airline satisfaction of 40, so the reply is marked by attempts
  // reaching 255 while the contract still waits.
  c->baseOffer = 95.0f;
  m->NegotiateAirlineOffer(0, flags);
  EXPECT_EQ(c->attempts, 255);
  EXPECT_EQ(m->airlineLists[kList_Waiting], std::vector<cAirlineContract*>{c});
  // ...and negotiating again retracts the offer.
  m->airlineLists[kList_Waiting].clear();
  m->airlineLists[kList_Offered] = {c};
  // A second negotiation from attempts 255 breaks down: the contract returns to the pool with
  // cool-down 6 and a failure message.
  m->NegotiateAirlineOffer(0, flags);
  EXPECT_EQ(m->airlineLists[kList_Pool].back(), c);
  EXPECT_EQ(c->coolDown, 6);
  EXPECT_EQ(Subjects().back(), c->GetName() + " negotiations failed");
  EXPECT_EQ(w.world.pda->posted.back().body,
            "Negotiations with " + c->GetName() + " have broken down and they have retracted their contract offer.");
}

TEST_F(ContractOffersTest, BusinessNegotiation) {
  auto& cafes = m->businessLists[kGroup_Business];
  cBusinessContract* cafe = cafes[kList_Pool].at(0);
  // The Cafe is taken out of the pool so each case sees it only in the offered list.
  cafes[kList_Pool].clear();
  struct Case {
    const char* name;
    uint8_t attempts;
    float value;
    bool waits;
    uint8_t attemptsAfter;
  };
  // Draws at 3 per attempt; business satisfaction 50.
  const Case cases[] = {
      {"accepted", 0, 10.0f, true, 1},
      {"attempts wrap to 0", 255, 10.0f, true, 0},
      {"too dear", 1, 45.0f, false, 2},
  };
  // Attempts rise by one per negotiation and wrap from 255 to 0; a value of 45 is rejected,
  // sending the Cafe back to the pool with cool-down 180.
  for (const Case& c : cases) {
    cafes[kList_Pool].clear();
    cafes[kList_Waiting].clear();
    cafes[kList_Offered] = {cafe};
    cafe->attempts = c.attempts;
    cafe->negotiatedValue = c.value;
    cafe->state = 0;
    m->NegotiateBusinessOffer(kGroup_Business, 0);
    EXPECT_EQ(cafe->attempts, c.attemptsAfter) << c.name;
    if (c.waits) {
      EXPECT_EQ(cafes[kList_Waiting], std::vector<cBusinessContract*>{cafe}) << c.name;
      EXPECT_EQ(cafe->state, 2) << c.name;
    } else {
      EXPECT_EQ(cafes[kList_Pool], std::vector<cBusinessContract*>{cafe}) << c.name;
      EXPECT_EQ(cafe->coolDown, 180) << c.name;
      EXPECT_EQ(Subjects().back(), "Cafe negotiations failed") << c.name;
    }
  }
  // The Cafe is put back in the pool, leaving the lists as SetUp found them.
  cafes[kList_Pool] = {cafe};
  cafes[kList_Waiting].clear();
}

class SigningTest : public ContractOffersTest {
 protected:
  // Makes two offers so Solo is offered, then moves it straight to the active list without
  // AcceptAirlineOffer, so its start and end are left as the offer set them.
  cAirlineContract* ActiveSolo() {
    m->MakeAirlineOffer();
    m->MakeAirlineOffer();
    cAirlineContract* c = Airline(kList_Offered, "Solo");
    auto& offered = m->airlineLists[kList_Offered];
    offered.erase(std::find(offered.begin(), offered.end(), c));
    m->airlineLists[kList_Active].push_back(c);
    c->satisfaction = 50.0f;
    c->signingPayment = 200000.0;
    return c;
  }
};

TEST_F(SigningTest, UnplaceableFlightsAreFinedEveryFifthDay) {
  cAirlineContract* c = ActiveSolo();
  // With placement refused every signing attempt fails for the active airline.
  w.world.airport.placeFlights = false;
  const double cashBefore = w.world.stats->block.cash;
  std::vector<double> fines;
  // Ten calls give failed placements 1 to 10; fines fall only on the 5th and 10th.
  for (int day = 1; day <= 10; ++day) {
    const double before = w.world.stats->block.cash;
    m->SignFlightContracts();
    if (w.world.stats->block.cash != before) fines.push_back(before - w.world.stats->block.cash);
  }
  EXPECT_EQ(c->failedPlacements, 10u);
  // Satisfaction ends 10 below the 50 set by ActiveSolo.
  EXPECT_FLOAT_EQ(c->satisfaction, 40.0f);
  EXPECT_EQ(fines, (std::vector<double>{10000.0, 10000.0}));
  EXPECT_DOUBLE_EQ(cashBefore - w.world.stats->block.cash, 20000.0);
  EXPECT_EQ(Subjects().back(), "Solo has fined you!");
  EXPECT_EQ(w.world.pda->posted.back().body,
            "You have been fined $10000.00 by Solo for failing to fulfill your contractual obligations.  You have "
            "been unable to accept any of their flight contracts.");
}

TEST_F(SigningTest, FirstFlightPaysTheSigningPaymentOnce) {
  cAirlineContract* c = ActiveSolo();
  c->satisfaction = 100.0f;
  const double incomeBefore = w.world.stats->block.contractIncome;
  const uint32_t signedBefore = w.world.stats->block.contractsSigned;
  // Two signing calls move two flights from open to signed, and the manager's shared list ends up
  // holding exactly those.
  const size_t open = c->openFlights.size();
  m->SignFlightContracts();
  m->SignFlightContracts();
  EXPECT_EQ(c->signedFlights.size(), 2u);
  EXPECT_EQ(c->openFlights.size(), open - 2);
  EXPECT_EQ(m->allFlights, c->signedFlights);
  EXPECT_DOUBLE_EQ(w.world.stats->block.contractIncome - incomeBefore, 200000.0);
  // The signing payment is paid only with the first flight; the signed counter rises by three over
  // these two calls.
  EXPECT_EQ(w.world.stats->block.contractsSigned, signedBefore + 3);
  EXPECT_EQ(c->firstFlightPaid, 1);
  EXPECT_EQ(Subjects().back(), "New flight contract");
  EXPECT_EQ(w.world.pda->posted.back().body, "Solo has awarded you a new flight contract");
}

TEST_F(SigningTest, SignedShareIsSummedAsAWholeNumber) {
  cAirlineContract* c = ActiveSolo();
  // 200 open and 60 signed: a share of 23%; summed in 8 bits the total
  // would be 4 and the share 1500%.
  while (c->openFlights.size() < 200) c->openFlights.push_back(new cFlightContract(c->openFlights[0]->airplane, c, 9000 + static_cast<uint32_t>(c->openFlights.size())));
  // 60 signed against 200 open gives 60 / 260, about 23%; a byte-sized total would wrap 260 to 4
  // and give 60 / 4.
  for (int i = 0; i < 60; ++i) c->signedFlights.push_back(new cFlightContract(c->openFlights[0]->airplane, c, 8000 + i));
  struct Case {
    const char* name;
    float satisfaction;
    bool signs;
  };
  // Satisfaction 23 is not above the share and signs nothing; 30 is above it and signs one flight.
  for (const Case& k : {Case{"below the share", 23.0f, false}, Case{"above it", 30.0f, true}}) {
    c->satisfaction = k.satisfaction;
    const size_t before = c->signedFlights.size();
    m->SignFlightContracts();
    EXPECT_EQ(c->signedFlights.size(), before + (k.signs ? 1 : 0)) << k.name;
  }
  // Signing appended to the manager's shared list, so it is cleared before the test ends.
  m->allFlights.clear();
}

// Far is moved straight to active with one Customs building and one flight already signed, so its
// own Customs check decides the next signing.
TEST_F(SigningTest, CustomsLimitRefusesInternationalFlights) {
  m->MakeAirlineOffer();
  m->MakeAirlineOffer();
  cAirlineContract* far = Airline(kList_Offered, "Far");
  ASSERT_NE(far, nullptr);
  auto& offered = m->airlineLists[kList_Offered];
  offered.erase(std::find(offered.begin(), offered.end(), far));
  m->airlineLists[kList_Active].push_back(far);
  far->satisfaction = 100.0f;
  w.Build(kAdmin, "Customs", 1, far);
  // Five extra flights are owned by the test and only referenced from the manager's shared list,
  // which is cleared before they are destroyed.
  std::vector<std::unique_ptr<cFlightContract>> others;
  for (int i = 0; i < 5; ++i) {
    others.push_back(std::make_unique<cFlightContract>(far->openFlights[0]->airplane, far, 7000 + i));
    m->allFlights.push_back(others.back().get());
  }
  far->signedFlights.push_back(far->openFlights.back());
  far->openFlights.pop_back();
  const size_t posted = w.world.pda->posted.size();
  // The first attempt signs nothing and posts exactly one message, the airline's requirements
  // notice.
  m->SignFlightContracts();
  EXPECT_EQ(far->signedFlights.size(), 1u);
  // The airline's own check refuses first, with its Customs message.
  ASSERT_EQ(w.world.pda->posted.size(), posted + 1);
  EXPECT_EQ(Subjects().back(), "Airline requirements not met");
  EXPECT_NE(std::find(far->messages.begin(), far->messages.end(), "You must construct more Customs buildings."),
            far->messages.end());
  // With a second Customs building the flight is signed.
  w.Build(kAdmin, "Customs", 1, far);
  // After a second Customs building the same call signs a second flight.
  m->SignFlightContracts();
  EXPECT_EQ(far->signedFlights.size(), 2u);
  m->allFlights.clear();
}

}  // namespace
