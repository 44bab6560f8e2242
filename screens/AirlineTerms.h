#pragma once
// The eighteen service terms of an airline contract, in the order of the
// contract's fee array and of the refused-terms record: landing fee grades
// 1-5, parking fee grades 1-5, then peak surcharge to cold storage. Each has
// its check box on the airline proposal panel and a readout pair: the
// airport's value ("<readout>") beside the airline's ("<readout>Offer").
#include <array>
#include <cstdint>

namespace screens {

inline constexpr int kAirlineTermCount = 18;

// Which airlines a term applies to.
enum class TermUse : uint8_t { kAll, kPassenger, kCargo };

struct AirlineTerm {
  const char* checkBox;
  const char* readout;
  TermUse use;
};

inline constexpr AirlineTerm kAirlineTerms[kAirlineTermCount] = {
    {"chkCPALandingFee1", "sttCPALandingFee1", TermUse::kAll},
    {"chkCPALandingFee2", "sttCPALandingFee2", TermUse::kAll},
    {"chkCPALandingFee3", "sttCPALandingFee3", TermUse::kAll},
    {"chkCPALandingFee4", "sttCPALandingFee4", TermUse::kAll},
    {"chkCPALandingFee5", "sttCPALandingFee5", TermUse::kAll},
    {"chkCPAParkingFee1", "sttCPAParkingFee1", TermUse::kAll},
    {"chkCPAParkingFee2", "sttCPAParkingFee2", TermUse::kAll},
    {"chkCPAParkingFee3", "sttCPAParkingFee3", TermUse::kAll},
    {"chkCPAParkingFee4", "sttCPAParkingFee4", TermUse::kAll},
    {"chkCPAParkingFee5", "sttCPAParkingFee5", TermUse::kAll},
    {"chkCPAPeakSurcharge", "sttCPAPeakSurcharge", TermUse::kAll},
    {"chkCPAPassengerFee", "sttCPAPassengerFee", TermUse::kPassenger},
    {"chkCPARefueling", "sttCPARefueling", TermUse::kAll},
    {"chkCPAAircraftMaint", "sttCPAAircraftMaint", TermUse::kAll},
    {"chkCPASecurity", "sttCPASecurity", TermUse::kAll},
    {"chkCPACatering", "sttCPACatering", TermUse::kPassenger},
    {"chkCPAStorage", "sttCPAStorage", TermUse::kCargo},
    {"chkCPAColdStorage", "sttCPAColdStorage", TermUse::kCargo},
};

// The order the panel and the proposal screen visit the terms in: landing
// and parking fee of grade 1, of grade 2, ... of grade 5, then terms 10-17.
inline constexpr std::array<int, kAirlineTermCount> kTermVisitOrder = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9,
                                                                       10, 11, 12, 13, 14, 15, 16, 17};

inline bool TermApplies(const AirlineTerm& term, bool cargoAirline) {
  return term.use == TermUse::kAll || (term.use == TermUse::kCargo) == cargoAirline;
}

}  // namespace screens
