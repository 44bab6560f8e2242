#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simulation/MoneyText.h"
#include "simulation/tests/ContractTestWorld.h"

namespace {

using namespace contracttest;

template <typename T>
std::vector<cContract*> Of(const std::vector<T*>& list) {
  return std::vector<cContract*>(list.begin(), list.end());
}

// Each accessor against the list it reads: the contract at every index,
// none at the count, past it and at the largest index.
TEST(ContractListsTest, EachAccessorReadsItsOwnList) {
  ContractWorld w;
  cEntity_ContractManager& m = w.manager;
  AirlineData airline;
  airline.name = "Lark";
  BusinessData business;
  business.name = "Cafe";
  const AirplaneData* plane = w.Plane("Hopper", 1, false);

  // Two contracts in each list the accessors read, one in each list they
  // must not read (pool, waiting), so a wrong list shows.
  for (uint32_t list : {kList_Pool, kList_Offered, kList_Active, kList_Waiting}) {
    for (int n = 0; n < (list == kList_Offered || list == kList_Active ? 2 : 1); ++n) {
      m.airlineLists[list].push_back(new cAirlineContract(&airline));
      for (auto& group : m.businessLists) group[list].push_back(new cBusinessContract(&business));
    }
  }
  cAirlineContract* owner = m.airlineLists[kList_Active][0];
  for (int n = 0; n < 2; ++n) {
    owner->signedFlights.push_back(new cFlightContract(plane, owner, m.nextFlightId++));
    m.allFlights.push_back(owner->signedFlights.back());
  }

  using Read = std::function<cContract*(uint16_t)>;
  struct Case {
    const char* name;
    Read read;
    std::vector<cContract*> list;  // the entries the accessor must give
  } cases[] = {
      {"offered airline", [&](uint16_t i) { return m.GetOfferedAirline(i); }, Of(m.airlineLists[kList_Offered])},
      {"offered business", [&](uint16_t i) { return m.GetOfferedBusiness(i); },
       Of(m.businessLists[kGroup_Business][kList_Offered])},
      {"offered hotel", [&](uint16_t i) { return m.GetOfferedHotel(i); },
       Of(m.businessLists[kGroup_Hotel][kList_Offered])},
      {"offered gas station", [&](uint16_t i) { return m.GetOfferedGasStation(i); },
       Of(m.businessLists[kGroup_GasStation][kList_Offered])},
      {"active airline", [&](uint16_t i) { return m.GetActiveAirline(i); }, Of(m.airlineLists[kList_Active])},
      {"active flight", [&](uint16_t i) { return m.GetActiveFlight(i); }, Of(m.allFlights)},
      {"active business", [&](uint16_t i) { return m.GetActiveBusiness(i); },
       Of(m.businessLists[kGroup_Business][kList_Active])},
      {"active hotel", [&](uint16_t i) { return m.GetActiveHotel(i); }, Of(m.businessLists[kGroup_Hotel][kList_Active])},
      {"active gas station", [&](uint16_t i) { return m.GetActiveGasStation(i); },
       Of(m.businessLists[kGroup_GasStation][kList_Active])},
  };
  for (const Case& c : cases) {
    const std::vector<cContract*>& list = c.list;
    ASSERT_EQ(list.size(), 2u) << c.name;
    EXPECT_EQ(c.read(0), list[0]) << c.name;
    EXPECT_EQ(c.read(1), list[1]) << c.name;
    EXPECT_EQ(c.read(2), nullptr) << c.name;
    EXPECT_EQ(c.read(0xFFFF), nullptr) << c.name;
  }
  // Flights go straight from open to signed: there is never a flight offer.
  EXPECT_EQ(m.GetOfferedFlight(0), nullptr);
}

TEST(MoneyTextTest, MillionsFromWholeCents) {
  struct Row {
    int64_t cents;
    const char* text;
  } rows[] = {
      {0, "$0.00"},
      {5, "$0.05"},
      {-50, "$-0.50"},
      {99999999, "$999999.99"},       // 10 characters: dollars and cents
      {999999999, "$9999999.99"},     // 11 characters: still dollars and cents
      {1000000000, "$10.00 M"},       // 12 characters: millions
      {1234567890, "$12.34 M"},
      {1299999999, "$12.99 M"},       // a float would round this up to 13
      {-1234567800, "$-12.34 M"},
      {-99999999, "$-999999.99"},     // 11 characters with the sign
      {-100000000, "$-1.00 M"},
      {214748364800, "$2147.48 M"},   // 2^31 dollars
      {INT64_MAX, "$92233720368.54 M"},
      {INT64_MIN, "$-92233720368.54 M"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatMillions(r.cents), r.text) << r.cents;
}

// Dollars rounded to the nearest cent before the millions are cut, so an
// amount a thousandth below a cent boundary reads as the boundary.
TEST(MoneyTextTest, DollarsRoundToWholeCentsBeforeTheMillions) {
  struct Row {
    double dollars;
    int64_t cents;
    const char* text;
  } rows[] = {
      {9999999.994, 999999999, "$9999999.99"},
      {9999999.999, 1000000000, "$10.00 M"},
      {-9999999.999, -1000000000, "$-10.00 M"},
      {-999999.999, -100000000, "$-1.00 M"},
      {12999999.99, 1299999999, "$12.99 M"},
      {12999999.995, 1300000000, "$13.00 M"},
      {99999999.999, 10000000000, "$100.00 M"},
      {0.005, 1, "$0.01"},
      {-0.004, 0, "$0.00"},
      {1e300, INT64_MAX, "$92233720368.54 M"},
      {-1e300, INT64_MIN, "$-92233720368.54 M"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DollarsToCents(r.dollars), r.cents) << r.dollars;
    EXPECT_EQ(FormatMillions(DollarsToCents(r.dollars)), r.text) << r.dollars;
  }
}

}  // namespace
