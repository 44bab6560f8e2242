#pragma once
// The plain records of the placed buildings that the simulation reads: the
// class and level ranges of the building types, a road access point and a
// type's ambient traffic data.
#include <cstdint>

// Building class codes; 13 is no building.
inline constexpr uint8_t kBuildingClassCount = 13;
inline constexpr uint8_t kBuildingClass_Amenity = 2;
inline constexpr uint8_t kBuildingLevelCount = 8;
inline constexpr uint32_t kTechnologyFlagCount = 16;

// A road access point of a placed building: cell and the direction it faces
// (0 toward -y, 1 toward +x, 2 toward +y, 3 toward -x).
struct RoadAccessCell {
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t direction = 0;
};

// The cell a road access point leads onto: one step out of the building in
// the point's direction, where the road must lie.
inline void RoadAccessFrontCell(const RoadAccessCell& cell, int32_t* x, int32_t* y) {
  static constexpr int32_t kStepX[4] = {0, 1, 0, -1};
  static constexpr int32_t kStepY[4] = {-1, 0, 1, 0};
  *x = cell.x + kStepX[cell.direction & 3];
  *y = cell.y + kStepY[cell.direction & 3];
}

// The ambient traffic data of a building type, from its "ambientdata" line:
// N vehicles a day first, the kind flags (0x200 fire responders, 0x800
// destinations) in the fourth value's place among the integers.
struct AmbientTrafficData {
  int32_t count = 0;
  int32_t valueB = 0;
  int32_t valueC = 0;
  uint8_t flag = 0;
  float valueE = 0.0f;
  int32_t flags = 0;
};
