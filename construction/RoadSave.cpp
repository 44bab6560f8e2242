// Saving the road network and building it again after a new game or load.
#include <cstring>
#include <string>

#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "construction/RoadManager.h"
#include "engine/files/SerializeRecord.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"

namespace {

// A section end with no path node is saved as this index. On load, any index at or past the
// pathfinder grid's cell count becomes a null node, and this one always does.
constexpr uint32_t kNoNode = 0xFFFFFFFFu;
// The header is the entrance x and y (two 16-bit values) plus the 32-bit section count, 2+2+4 = 8
// bytes. BuildWorld restores nothing from a blob shorter than this.
constexpr uint32_t kHeaderSize = 8;

// One saved section as read back. In the byte stream, three reserved bytes follow kind, so a
// record is laid out as 4+2+2+2+2+1+3+4+4 bytes.
struct SectionRecord {
  uint32_t id;
  uint16_t x, y, width, length;
  uint8_t kind;
  uint32_t startNode, endNode;
};

// Reads the fields in the order Save writes them and discards the three padding bytes. It returns
// the reader's state, so a stream that ran short shows up as false.
bool ReadRecord(SaveRecordReader& in, SectionRecord* r) {
  uint8_t reserved[3];
  in.GetU32(&r->id);
  in.GetU16(&r->x);
  in.GetU16(&r->y);
  in.GetU16(&r->width);
  in.GetU16(&r->length);
  in.GetU8(&r->kind);
  in.GetBytes(reserved, sizeof reserved);
  in.GetU32(&r->startNode);
  in.GetU32(&r->endNode);
  return in.Ok();
}

// The shape a section of that kind must have.
bool ShapeFits(const SectionRecord& r) {
  // A zero width or length fails for every kind. For example, width 5 and length 1 fits RoadAlongX
  // but not RoadAlongY, and any kind not listed fails.
  if (r.width == 0 || r.length == 0) return false;
  switch (r.kind) {
    case RoadAlongX:
      return r.length == 1;
    case RoadAlongY:
      return r.width == 1;
    case RoadLoneCell:
    case RoadJunction:
      return r.width == 1 && r.length == 1;
    default:
      return false;
  }
}

}  // namespace

// Writes the entrance cell, the section count, then one record per section. Path nodes are stored
// as row-major grid indices y*width+x: a node at (3,2) on a 10-wide grid saves as 23, and a null
// node saves as kNoNode.
bool cEntity_RoadManager::Save(SerialBlock* bytes, uint32_t* n) {
  cPathFinder* finder = Finder();
  const uint32_t gridWidth = finder ? finder->width : 0;
  auto nodeIndex = [&](const cPathNode* node) {
    return node ? static_cast<uint32_t>(node->y) * gridWidth + node->x : kNoNode;
  };
  SaveRecordWriter out;
  out.PutU16(entranceX_);
  out.PutU16(entranceY_);
  out.PutU32(static_cast<uint32_t>(sections_.size()));
  // Zero padding that keeps each record's layout matching what ReadRecord skips.
  const uint8_t reserved[3] = {0, 0, 0};
  for (const RoadSection* section : sections_) {
    out.PutU32(section->id);
    out.PutU16(section->x);
    out.PutU16(section->y);
    out.PutU16(section->width);
    out.PutU16(section->length);
    out.PutU8(section->kind);
    out.PutBytes(reserved, sizeof reserved);
    out.PutU32(nodeIndex(section->startNode));
    out.PutU32(nodeIndex(section->endNode));
  }
  return out.Release(bytes, n);
}

bool cEntity_RoadManager::CheckRecord(const uint8_t* bytes, uint32_t n, std::string* why) {
  SaveRecordReader in(bytes, n);
  uint16_t ex = 0, ey = 0;
  uint32_t count = 0;
  in.GetU16(&ex);
  in.GetU16(&ey);
  in.GetU32(&count);
  // After the header, the bytes must be exactly count whole records. A trailing partial record, a
  // missing record or an extra one all fail here, before any record is read.
  if (!in.Ok() || in.Remaining() / kRecordSize != count || in.Remaining() % kRecordSize != 0) {
    if (why) *why = "it does not hold its " + std::to_string(count) + " sections";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    SectionRecord record{};
    // Only each record's own shape is checked here. Whether it lies on the plot and overlaps
    // another section is tested in BuildWorld against the plot's size.
    if (!ReadRecord(in, &record) || !ShapeFits(record)) {
      if (why) *why = "section " + std::to_string(i) + " is malformed";
      return false;
    }
  }
  return true;
}

bool cEntity_RoadManager::LoadFromBlob(const uint8_t* bytes, uint32_t n) {
  // An empty record is accepted as nothing to load. A refused record is logged and never reaches
  // the base loader, so BuildWorld finds no blob for it.
  if (n == 0) return true;
  std::string why;
  if (!CheckRecord(bytes, n, &why)) {
    platform::DebugPrintf("[cEntity_RoadManager] road record of %u bytes refused: %s\n", n, why.c_str());
    return false;
  }
  return cSerialized_Object::LoadFromBlob(bytes, n);
}

// Empties the network and its pending work, then sizes the cell grid to the current plot so later
// marks index valid cells.
void cEntity_RoadManager::Clear() {
  DiscardPendingRoads();
  sections_.clear();
  retexture_.clear();
  installedNow_.clear();
  cells_.Resize(uint32_t{PlotWidth()} * PlotHeight());
  entranceNode_ = nullptr;
}

void cEntity_RoadManager::BuildWorld() {
  ListWithAlphaManager();
  // Clearing comes first so restored sections are marked on an empty grid. The entrance is reset
  // below, so with no usable blob there is no entrance.
  Clear();
  ReleaseModels();
  if (Core3D* graphics = Table() ? Table()->graphics : nullptr) {
    if (C3DModel* model = graphics->CreateModel(0x28, "polymesh_Roads")) models_.push_back(model);
  }
  entranceX_ = entranceY_ = kNoCell;

  // A missing or short blob skips restoring, but texturing, flooding, the mesh, requeued path
  // requests and freeing the blob below still run.
  if (GetBlob() && GetBlobSize() >= kHeaderSize) {
    SaveRecordReader in(GetBlob(), GetBlobSize());
    uint32_t count = 0;
    in.GetU16(&entranceX_);
    in.GetU16(&entranceY_);
    in.GetU32(&count);
    std::vector<SectionRecord> records(count);
    for (SectionRecord& record : records) ReadRecord(in, &record);

    // Every record must lie on the plot without overlapping another before
    // any of them is built: a network that does not fit is not half-built.
    std::vector<uint8_t> taken(cells_.CellCount(), 0);
    // The check starts from the reader state, so a truncated record list restores nothing. Each
    // covered cell is flagged in taken, so two sections sharing cell (4,7) fail on the second.
    bool fits = in.Ok();
    for (const SectionRecord& r : records) {
      if (!fits) break;
      // Widened to 32 bits so x+width cannot wrap at 16 bits. A section past the edge sets fits
      // false before its cells are indexed.
      if (uint32_t{r.x} + r.width > PlotWidth() || uint32_t{r.y} + r.length > PlotHeight()) fits = false;
      for (uint32_t cy = r.y; fits && cy < uint32_t{r.y} + r.length; ++cy) {
        for (uint32_t cx = r.x; fits && cx < uint32_t{r.x} + r.width; ++cx) {
          uint8_t& cell = taken[CellIndex(static_cast<int32_t>(cx), static_cast<int32_t>(cy))];
          fits = !cell;
          cell = 1;
        }
      }
    }
    if (!fits) {
      platform::DebugPrintf("[cEntity_RoadManager] saved roads leave the plot or overlap: none restored\n");
      entranceX_ = entranceY_ = kNoCell;
      records.clear();
    }

    cPathFinder* finder = Finder();
    // With no pathfinder the count is 0, so the lambda returns null for every index and never
    // touches the finder.
    const uint32_t gridCells = finder ? uint32_t{finder->width} * finder->height : 0;
    auto node = [&](uint32_t index) -> cPathNode* {
      if (index >= gridCells) return nullptr;
      // Turns a saved index back into grid coordinates: 23 on a 10-wide grid gives (3,2).
      return finder->GetNodeAt(static_cast<int32_t>(index % finder->width), static_cast<int32_t>(index / finder->width));
    };
    for (const SectionRecord& r : records) {
      auto* section = new RoadSection;
      section->id = r.id;
      // A saved id of 0 gets a fresh id.
      if (section->id == 0) section->id = NewSectionId();
      section->x = r.x;
      section->y = r.y;
      section->width = r.width;
      section->length = r.length;
      section->kind = r.kind;
      section->startNode = node(r.startNode);
      section->endNode = node(r.endNode);
      SetQuad(section);
      sections_.push_back(section);
      MarkSectionCells(section, true);
      // The entrance node is the start node of a junction standing on the entrance cell.
      if (section->kind == RoadJunction && IsEntranceCell(section->x, section->y)) entranceNode_ = section->startNode;
      // Every restored section is queued in retexture_ before RefreshTextureCoords runs below.
      retexture_.push_back(section);
    }
    if (cEntity_GamePlot* plot = Plot()) plot->BuildFenceMesh();
  }
  RefreshTextureCoords();
  FloodFromEntrance();
  RebuildRoadMesh();
  if (cPathFinder* finder = Finder()) finder->RequeueFinishedRequests();
  // Freed last so the record is not read a second time.
  FreeBlob();
}
