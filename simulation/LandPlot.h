#pragma once
// What the simulation's vehicles and airplanes ask of the land plot: the
// ground's height and where a cell lies in the world. The land plot
// implements it.
#include <cstdint>

// How far roads, taxiways and aprons lie above the plot's height, clear of
// the ground drawn there; vehicles and airplanes on the ground are drawn
// standing on them.
inline constexpr float kPavementLift = 0.03f;

class LandPlot {
 public:
  virtual ~LandPlot() = default;

  // The world height of the plot's ground.
  virtual float GetGroundHeight() = 0;
  // World rectangle (x0, z0)-(x1, z1) of a view cell; false (outputs
  // untouched) outside.
  virtual bool GetCellWorldRect(uint16_t cx, uint16_t cz, float* x0, float* z0, float* x1, float* z1,
                                bool inWorld) = 0;
};
