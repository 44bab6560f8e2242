#pragma once
// The road manager (spawned as "SPN::KV9:ROAD:MANAGER"): the land-side road
// network laid on the plot grid as straight one-cell-wide sections with
// junctions where roads meet each other, a building's road access point or
// the plot entrance. It turns road drags into sections, charges for them,
// keeps the road vehicles' path graph current, tells which buildings reach
// the entrance, draws every road quad as one model and saves the network.
// Cell index everywhere is y * W + x, W being the plot width in cells.
#include <cstdint>
#include <string>
#include <vector>

#include "construction/PtrField.h"
#include "construction/RoadSection.h"
#include "construction/StripRefusal.h"
#include "engine/entity/EntityBase.h"
#include "engine/files/SerializedObject.h"
#include "engine/math/JMatrix.h"
#include "scene/AlphaManager.h"
#include "simulation/RoadNetwork.h"

class C3DBaseShader;
class C3DModel;
class C3DPass;
class cEntity_GamePlot;
class cKV9_GlobalWrapper;
class cPathFinder;
class cPathNode;

class cEntity_RoadManager : public cEntity_Base,
                            public cSerialized_Object,
                            public cAlphaUpdatee,
                            public RoadNetwork {
 public:
  static constexpr const char* kSpawnName = "SPN::KV9:ROAD:MANAGER";
  static constexpr uint32_t kRecordSize = 24;
  static constexpr uint16_t kNoCell = 0xFFFF;
  // Vertex colours of the road model: road joined to the road entrance is
  // drawn as its texture is, road cut off from it in rust red.
  static constexpr uint32_t kJoinedRoadTint = 0xFFFFFFFFu;
  static constexpr uint32_t kUnjoinedRoadTint = 0xFFE8604Au;

  cEntity_RoadManager(cEntity_Manager* manager, uint32_t typeWord);
  ~cEntity_RoadManager() override;

  // Releases both road materials.
  CoreStatus Exit() override;

  // The section on the cell; null outside the plot or on an empty cell.
  RoadSection* GetSectionAt(int32_t x, int32_t y);
  bool HasRoadAt(int32_t x, int32_t y) override;
  bool GetEntranceCell(uint16_t* x, uint16_t* y) const override;
  // Set by the land plot when the first purchase touches the plot edge;
  // kNoCell, kNoCell unsets it.
  void SetEntranceCell(uint16_t x, uint16_t y);
  bool IsConnectedRoadCell(int32_t x, int32_t y) override;

  // A drag reduced to a strip (or one cell). On success the new sections
  // wait for FinishRoadPlacement; on failure nothing is kept or charged.
  // The player pays for every new cell of a run; a single cell is free, and
  // the managers lay runs for nothing with `charged` false.
  bool PlaceRoad(uint16_t x, uint16_t y, uint16_t width, uint16_t length, bool charged = true);
  // Whether PlaceRoad would lay the strip, changing nothing: the placement
  // preview shows refused exactly where this is false. When false, `why`
  // (if given) says why and `price` (if given) holds the run's price.
  bool CanPlaceRoad(uint16_t x, uint16_t y, uint16_t width, uint16_t length, bool charged = true,
                    StripRefusal* why = nullptr, float* price = nullptr);
  void FinishRoadPlacement();
  void DiscardPendingRoads();
  // Demolishes one cell of road (neither charged nor refunded).
  void RemoveRoadAt(uint16_t x, uint16_t y);
  // A building's access point now faces this road cell.
  void MakeJunctionAt(uint16_t x, uint16_t y);
  // Links the junction node to the buildings whose access points face it.
  void LinkJunctionBuildings(cPathNode* node);

  // After a new game or a load: listed with the alpha manager (once), the
  // model, then the network kept by the load.
  void BuildWorld();
  // At world reset: every section deleted, the cell field sized to the plot.
  void Clear();
  // At start-up: the straight-road and junction materials.
  void LoadMaterials();
  // Queues the road models into the pass.
  void Draw(C3DPass* pass);
  // The alpha manager's call each frame: Draw.
  void DrawTranslucent(C3DPass* pass, Core3D* renderer) override;
  // Hands every section's quad to the road models.
  void RebuildRoadMesh();

  // Entrance cell x, y (u16), section count, then 24 bytes a section.
  bool Save(SerialBlock* bytes, uint32_t* n) override;
  // Keeps a blob that checks out for BuildWorld; refuses any other and keeps
  // what was held.
  bool LoadFromBlob(const uint8_t* bytes, uint32_t n) override;
  // What LoadFromBlob checks, changing nothing: false with the reason.
  static bool CheckRecord(const uint8_t* bytes, uint32_t n, std::string* why);

  const std::vector<RoadSection*>& GetSections() const { return sections_; }
  // The first road model; more follow when one model's 16-bit indices
  // cannot reach every quad.
  C3DModel* GetModel() const { return models_.empty() ? nullptr : models_[0]; }
  const std::vector<C3DModel*>& GetModels() const { return models_; }
  cPathNode* GetEntranceNode() const { return entranceNode_; }
  // The console's switch for drawing the path nodes over the roads.
  uint8_t showNodes = 0;

 private:
  cKV9_GlobalWrapper* Table();
  cEntity_GamePlot* Plot();
  cPathFinder* Finder();
  uint16_t PlotWidth();
  uint16_t PlotHeight();
  bool InPlot(int32_t x, int32_t y);
  // Installed road on the cell (inside the plot only).
  bool CellHasRoad(int32_t x, int32_t y);
  uint32_t CellIndex(int32_t x, int32_t y) { return static_cast<uint32_t>(y) * PlotWidth() + static_cast<uint32_t>(x); }
  bool IsEntranceCell(int32_t x, int32_t y) const { return x == entranceX_ && y == entranceY_; }
  // Direction (0 toward -y, 1 +x, 2 +y, 3 -x) a placed building's road
  // access point on the cell faces, 4 for none.
  uint8_t AccessFacing(int32_t x, int32_t y);
  // Why a cell that is not owned land refuses road: off the plot, land not
  // owned, a building, or other paving.
  StripRefusal CellRefusal(int32_t x, int32_t y);

  // Placement.
  bool WouldCloseSquare(int32_t x, int32_t y, int side);
  bool CanPlaceRoadRun(int32_t x, int32_t y, int32_t width, int32_t length);
  // The stretches a strip would lay and the perpendicular road cells it
  // crosses; false when the strip may not be laid.
  struct RoadPlan {
    struct Stretch {
      uint16_t x, y, width, length;
      uint8_t kind;
    };
    std::vector<Stretch> stretches;
    std::vector<uint16_t> crossings;  // x, y pairs
  };
  bool PlanRoad(uint16_t x, uint16_t y, uint16_t width, uint16_t length, RoadPlan* plan);
  bool PlanSingleCell(uint16_t x, uint16_t y, RoadPlan* plan);
  bool PlanRun(uint16_t x, uint16_t y, uint16_t count, bool alongX, RoadPlan* plan);
  // The plan's stretches become pending sections, its crossings wait for
  // the finish.
  void AddPending(const RoadPlan& plan);
  // The price of one road cell; false (logged once) without a road type.
  bool RoadCellPrice(float* price);
  // The price of the plan's cells when `run` is paid for; false when the
  // cash does not cover it or there is no road type.
  bool Affordable(const RoadPlan& plan, bool run, float* price);
  // Section ids come from one program-wide counter starting at 1.
  static uint32_t NewSectionId();
  RoadSection* NewSection(uint16_t x, uint16_t y, uint16_t width, uint16_t length, uint8_t kind);
  void DeleteSection(RoadSection* section);

  // Settling the pending list.
  bool JoinAlong(RoadSection* section, bool alongX);
  void SplitSection(RoadSection* section, uint16_t x, uint16_t y, std::vector<RoadSection*>* parts);
  void SplitSectionAt(RoadSection* section, uint16_t x, uint16_t y);
  bool ConnectSectionEnds(RoadSection* section);
  bool SplitAtSideJunction(RoadSection* section);
  void ClassifySingleCell(RoadSection* section);
  void InstallSection(RoadSection* section);
  void UninstallSection(RoadSection* section);
  void MarkSectionCells(RoadSection* section, bool road);

  // Path graph.
  void BuildSectionNodes(const std::vector<RoadSection*>& installed);
  void LinkSection(RoadSection* section);
  cPathNode* NodeOfSectionAt(RoadSection* section, int32_t x, int32_t y);
  void DropNode(RoadSection* section, cPathNode* node);
  void FloodFromEntrance();

  // Drawing.
  // Adds the manager to the alpha manager's updatees unless it is there.
  void ListWithAlphaManager();
  void SetQuad(RoadSection* section);
  void RefreshTextureCoords();
  void ReleaseModels();

  std::vector<C3DModel*> models_;
  JMatrix worldMatrix_;
  C3DBaseShader* materials_[2] = {nullptr, nullptr};
  uint16_t entranceX_ = kNoCell;
  uint16_t entranceY_ = kNoCell;
  cPathNode* entranceNode_ = nullptr;
  std::vector<RoadSection*> pending_;  // owned until installed
  std::vector<RoadSection*> retexture_;
  std::vector<uint16_t> crossings_;  // x, y pairs
  JPtrfield<RoadSection> cells_;     // owns the installed sections
  std::vector<RoadSection*> sections_;
  std::vector<RoadSection*> installedNow_;
  bool nodesRemoved_ = false;
  // Why the last plan or price check failed.
  StripRefusal refusal_ = StripRefusal::kNone;
};
