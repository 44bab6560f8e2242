#pragma once
// The plain records the airline schedule (AirlineManager.h) is built on: it
// derives from the airline record and owns flight records, and reads no
// field of either. The contracts themselves are `cAirlineContract` and
// `cBusinessContract` (AirlineContract.h, BusinessContract.h).
struct cContract_Airline {};
struct cContract_Flight {};
