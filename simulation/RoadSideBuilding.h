#pragma once
// What the path finder knows of a building whose road access point lies
// beside a road node: the flood from the plot entrance tells it that it was
// reached. The placed buildings implement it.
class RoadSideBuilding {
 public:
  virtual ~RoadSideBuilding() = default;

  // One more road link reached from the entrance.
  virtual void AddRoadConnection() = 0;
};
