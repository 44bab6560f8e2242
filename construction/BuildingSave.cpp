// The building manager's save record and the rebuilding of the placed
// buildings from it. Types are named by class and name, not id, because ids
// follow the order of the definitions table.
#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "construction/RoadManager.h"
#include "simulation/TerminalItem.h"
#include "engine/files/SerializeRecord.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/AirlineContract.h"
#include "simulation/ContractManager.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace {

// Every building record is exactly this long, whatever its class, and a class's extra bytes follow
// it as a separate block. Reader and writer use fixed offsets: class 0, name 1-33, level 34,
// serial 36, health 40, construction time 44, packed position 48, date 52-84, owner 85-117 and
// service level 120.
constexpr uint32_t kRecordBytes = 124;
// A terminal item is two 33-byte name fields, the item's and then the airline contract's, followed
// by one byte each for its x and y in the interior.
constexpr uint32_t kItemBytes = 68;
constexpr size_t kNameField = 33;
// NewGameTechnology gives this number to every technology group.
constexpr uint32_t kNewGameGroupNumber = 14;

// A zero-terminated text of at most 32 characters in a 33-byte field.
bool FieldTerminated(const uint8_t* field) { return std::memchr(field, 0, kNameField) != nullptr; }

// Returns the text up to the first zero. A field with no zero yields its first 32 bytes, and
// nothing past the field is read.
std::string FieldText(const uint8_t* field) {
  const void* end = std::memchr(field, 0, kNameField);
  const size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : kNameField - 1;
  return std::string(reinterpret_cast<const char*>(field), n);
}

// A text longer than 32 bytes is cut. The zeroed 33rd byte keeps every written field terminated,
// which FieldTerminated requires on load.
void PutField(SaveRecordWriter& out, const std::string& text) {
  uint8_t field[kNameField] = {};
  std::memcpy(field, text.data(), std::min(text.size(), kNameField - 1));
  out.PutBytes(field, kNameField);
}

// The fields of a 124-byte record.
struct Record {
  uint8_t classCode = 0;
  std::string name;
  uint8_t level = 0;
  uint16_t serial = 0;
  float health = 1.0f;
  uint16_t constructionLeft = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t rotation = 0;
  std::string date;
  std::string owner;
  int32_t serviceLevel = -1;
};

// Reads a record the caller has already found to be 124 bytes long. Single bytes are taken
// straight from the buffer, and wider values are read through the reader at their offsets.
Record ReadRecord(const uint8_t* at) {
  ByteReader in(at, kRecordBytes);
  Record r;
  r.classCode = at[0];
  r.name = FieldText(at + 1);
  r.level = at[34];
  in.Seek(36);
  r.serial = in.U16();
  in.Seek(40);
  r.health = in.F32();
  r.constructionLeft = in.U16();
  in.Seek(48);
  const uint32_t position = in.U32();
  // The position packs x in bits 0-9, y in bits 10-19 and rotation in bits 20-23. For example
  // 2104325 unpacks to x 5, y 7 and rotation 2.
  r.x = static_cast<uint16_t>(position & 0x3FF);
  r.y = static_cast<uint16_t>((position >> 10) & 0x3FF);
  r.rotation = static_cast<uint8_t>((position >> 20) & 0xF);
  r.date = FieldText(at + 52);
  r.owner = FieldText(at + 85);
  in.Seek(120);
  r.serviceLevel = in.I32();
  return r;
}

// Bytes of the class block after a record of that class, or false when it
// does not fit or does not check out.
bool ClassBlockBytes(uint8_t classCode, const ByteReader& at, size_t* bytes, std::string* why) {
  // Works on a copy of the reader so the caller's position is untouched; the caller skips the
  // returned length itself.
  ByteReader in = at;
  switch (classCode) {
    case kClass_Terminal: {
      const uint16_t count = in.U16();
      // The count is checked against the bytes left before any item is read, so a count like 65535
      // in a short blob is refused at once.
      if (!in.Ok() || static_cast<size_t>(count) * kItemBytes > in.Remaining()) {
        *why = "terminal items beyond the end";
        return false;
      }
      for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* item = in.Current();
        if (!FieldTerminated(item) || !FieldTerminated(item + kNameField)) {
          *why = "terminal item name not terminated";
          return false;
        }
        if (item[66] >= kInteriorSide || item[67] >= kInteriorSide) {
          *why = "terminal item outside the interior";
          return false;
        }
        in.Skip(kItemBytes);
      }
      *bytes = 2 + static_cast<size_t>(count) * kItemBytes;
      return true;
    }
    case kClass_Storage:
      // StorageInstance finds and checks the cargo block's length and sets *bytes itself.
      if (!StorageInstance::CheckCargo(in, bytes)) {
        *why = "cargo record";
        return false;
      }
      return true;
    case kClass_Admin:
    case kClass_Parking:
      if (in.Remaining() < 4) {
        *why = "class block beyond the end";
        return false;
      }
      *bytes = 4;
      return true;
    // Other classes carry no block after their record.
    default:
      *bytes = 0;
      return true;
  }
}

}  // namespace

bool cEntity_BuildingManager::CheckBlob(const uint8_t* bytes, uint32_t n, std::string* why) const {
  // Without a sized plot, positions are checked against the largest plot side in both directions.
  uint32_t width = kLargestPlotSide, height = kLargestPlotSide;
  if (table_ && table_->gamePlot && table_->gamePlot->GetWidth()) {
    width = table_->gamePlot->GetWidth();
    height = table_->gamePlot->GetHeight();
  }
  return CheckRecord(bytes, n, width, height, why);
}

bool cEntity_BuildingManager::CheckRecord(const uint8_t* bytes, uint32_t n, uint32_t width, uint32_t height,
                                          std::string* why) {
  std::string reason;
  // Callers may pass no reason string; the reason is then written into a local one.
  std::string& out = why ? *why : reason;
  ByteReader in(bytes, n);
  const uint32_t count = in.U32();
  // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
  // overflowing. A count that passes here can still fail later once class blocks take up room.
  if (!in.Ok() || count > in.Remaining() / kRecordBytes) {
    out = "record count beyond the end";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (in.Remaining() < kRecordBytes) {
      out = "record beyond the end";
      return false;
    }
    const uint8_t* at = in.Current();
    // kClass_None is the highest class code accepted. It marks a record to pass over, which
    // WriteRecord writes for names too long to store.
    if (at[0] > kClass_None) {
      out = "class code above 13";
      return false;
    }
    // The record is stepped over before its fields are checked, so the reader already stands on
    // the class block that ClassBlockBytes measures.
    in.Skip(kRecordBytes);
    if (at[0] == kClass_None) continue;
    if (!FieldTerminated(at + 1) || !FieldTerminated(at + 52) || !FieldTerminated(at + 85)) {
      out = "text field not terminated";
      return false;
    }
    const Record r = ReadRecord(at);
    // Rotation is kept to 0-3, although the packed field can hold up to 15.
    if (r.level >= kBuildingLevelCount || r.rotation > 3 || r.serial >= kInstanceSerialCount) {
      out = "level, rotation or serial out of range";
      return false;
    }
    if (r.x >= width || r.y >= height) {
      out = "position outside the plot";
      return false;
    }
    size_t extra = 0;
    if (!ClassBlockBytes(r.classCode, in, &extra, &out)) return false;
    in.Skip(extra);
  }
  // After the records come the technology flags, one byte each. Then come the groups written by
  // Save: two lists of 4-byte words, each after a 16-bit length, then 5 more bytes for the state
  // byte and the group number.
  in.Skip(kTechnologyFlagCount);
  for (uint32_t g = 0; g < kTechnologyFlagCount && in.Ok(); ++g) {
    const uint16_t a = in.U16();
    if (!in.Ok() || static_cast<size_t>(a) * 4 > in.Remaining()) break;
    in.Skip(static_cast<size_t>(a) * 4);
    const uint16_t b = in.U16();
    if (!in.Ok() || static_cast<size_t>(b) * 4 > in.Remaining()) {
      in.Fail();
      break;
    }
    // For example a group with 2 and 3 words takes 2 + 8 + 2 + 12 + 5 = 29 bytes.
    in.Skip(static_cast<size_t>(b) * 4 + 5);
  }
  if (!in.Ok()) {
    out = "technology records beyond the end";
    return false;
  }
  return true;
}

BOInstance* cEntity_BuildingManager::CreateInstanceForLoad(uint8_t classCode, uint16_t id, uint8_t level,
                                                          uint16_t serial) {
  // Returns null when the class, id and level name no known type, or when the type makes no
  // instance. RestoreRecord then skips the record's block.
  cBuildableObject* type = GetBuildingType(classCode, id, level);
  if (!type) return nullptr;
  BOInstance* instance = type->CreateInstance();
  if (!instance) return nullptr;
  // The saved serial is put back into the instance's word, so the instance keeps the serial it was
  // saved with.
  instance->word = OidWithSerial(instance->word, serial);
  instance->x = 0;
  instance->y = 0;
  instance->rotation = 0;
  // The instance starts at the origin. RestoreRecord sets the saved rotation and then moves it to
  // the saved cell.
  SetPlacementPosition(instance, 0, 0);
  return instance;
}

void cEntity_BuildingManager::WriteRecord(SaveRecordWriter& out, BOInstance* instance) {
  cBuildableObject* type = instance->GetType();
  // The name comes from the type name table by class and id when there is an entry, else from the
  // type itself. It is the name FindTypeIndexByName looks up on load.
  const std::string* name = GetTypeName(type->GetClass(), type->GetId());
  const std::string typeName = name ? *name : type->GetName();
  if (typeName.size() > kNameField - 1) {
    // A name that cannot be stored: a record readers skip, without its block.
    uint8_t empty[kRecordBytes] = {};
    empty[0] = kClass_None;
    out.PutBytes(empty, kRecordBytes);
    return;
  }
  out.PutU8(type->GetClass());
  PutField(out, typeName);
  out.PutU8(OidLevel(instance->word));
  // Zero bytes pad the record to the offsets ReadRecord uses, here and at offsets 38, 46 and 118.
  out.PutU8(0);
  out.PutU16(OidSerial(instance->word));
  out.PutU16(0);
  out.PutF32(instance->health);
  out.PutU16(instance->constructionTimeLeft);
  out.PutU16(0);
  // For example x 5, y 7 and rotation 2 pack to 5 + 7168 + 2097152 = 2104325. The masks cut each
  // coordinate to 10 bits.
  out.PutU32(static_cast<uint32_t>(instance->x & 0x3FF) | (static_cast<uint32_t>(instance->y & 0x3FF) << 10) |
             (static_cast<uint32_t>(instance->rotation & 0xF) << 20));
  // A building still under construction stores no date. On load the date is only taken once the
  // construction time is zero.
  PutField(out, instance->constructionTimeLeft ? std::string() : instance->date);
  // The owner is saved by its contract name and found again by that name on load.
  PutField(out, instance->owner ? instance->owner->GetName() : std::string());
  out.PutU16(0);
  out.PutI32(instance->serviceLevel);
  switch (type->GetClass()) {
    case kClass_Terminal: {
      auto* terminal = dynamic_cast<TerminalInstance*>(instance);
      const size_t count = terminal ? terminal->items.size() : 0;
      // The count written here is the number of 68-byte item entries that follow.
      out.PutU16(static_cast<uint16_t>(count));
      for (size_t i = 0; i < count; ++i) {
        const TerminalItemNode& node = terminal->items[i];
        PutField(out, node.item ? node.item->name : std::string());
        PutField(out, node.contract ? node.contract->GetName() : std::string());
        out.PutU8(static_cast<uint8_t>(node.x));
        out.PutU8(static_cast<uint8_t>(node.y));
      }
      break;
    }
    case kClass_Storage:
      if (auto* storage = dynamic_cast<StorageInstance*>(instance)) {
        storage->SaveCargo(out);
      } else {
        // A storage record whose instance is not a StorageInstance still gets a cargo block, taken
        // from an empty instance, because the check on load requires a block for this class.
        StorageInstance().SaveCargo(out);
      }
      break;
    case kClass_Admin: {
      auto* admin = dynamic_cast<AdminInstance*>(instance);
      // Admin and parking blocks are always 4 bytes, and hold a zero when the instance has another
      // type.
      out.PutU32(static_cast<uint32_t>(admin ? admin->freePlaces : 0));
      break;
    }
    case kClass_Parking: {
      auto* parking = dynamic_cast<ParkingInstance*>(instance);
      out.PutU32(static_cast<uint32_t>(parking ? parking->parkingCapacity : 0));
      break;
    }
    default:
      break;
  }
}

bool cEntity_BuildingManager::Save(SerialBlock* bytes, uint32_t* n) {
  SaveRecordWriter out;
  uint32_t count = 0;
  // The count goes ahead of the records, so it is taken from the same walk over the same types
  // that writes them. Each instance yields one 124-byte record, a skipped one included, so the
  // count matches the records written.
  for (auto& list : types_)
    for (BOLevels& levels : list)
      for (cBuildableObject* type : levels.levels)
        if (type) count += static_cast<uint32_t>(type->PlacedInstances().size());
  out.PutU32(count);
  for (auto& list : types_)
    for (BOLevels& levels : list)
      for (cBuildableObject* type : levels.levels)
        if (type)
          for (BOInstance* instance : type->PlacedInstances()) WriteRecord(out, instance);
  // Technology follows the records in the order RestoreTechnology reads it: the flag bytes, then
  // for each group two word lists each after a 16-bit length, the state byte and the 32-bit
  // number.
  out.PutBytes(technologyFlags, kTechnologyFlagCount);
  for (const TypeWordGroup& group : typeWordGroups) {
    out.PutU16(static_cast<uint16_t>(group.listA.size()));
    out.PutU32s(group.listA.data(), group.listA.size());
    out.PutU16(static_cast<uint16_t>(group.listB.size()));
    out.PutU32s(group.listB.data(), group.listB.size());
    out.PutU8(group.state);
    out.PutU32(group.number);
  }
  return out.Release(bytes, n);
}

void cEntity_BuildingManager::RestoreRecord(ByteReader& in, std::vector<RunwayInstance*>& restoredRunways) {
  // The record's start is kept before stepping over it. The reader then stands on the class block,
  // which the code below must consume in full to keep the next record aligned.
  const uint8_t* at = in.Current();
  in.Skip(kRecordBytes);
  if (at[0] == kClass_None) return;
  const Record r = ReadRecord(at);
  cKV9_GlobalWrapper* table = table_;
  const uint16_t id = FindTypeIndexByName(r.classCode, r.name);
  BOInstance* instance = CreateInstanceForLoad(r.classCode, id, r.level, r.serial);
  if (!instance) {
    // The type is gone: pass over the class block by its lengths.
    size_t extra = 0;
    std::string why;
    // The blob has already passed CheckRecord, so this length is known to fit and the reason is
    // not used.
    ClassBlockBytes(r.classCode, in, &extra, &why);
    in.Skip(extra);
    return;
  }
  cBuildableObject* type = instance->GetType();
  instance->constructionTimeLeft = r.constructionLeft;
  // Terminals and runways always come back at full health; other classes keep the saved value.
  instance->health = (r.classCode == kClass_Terminal || r.classCode == kClass_Runway) ? 1.0f : r.health;
  instance->rotation = r.rotation;
  instance->serviceLevel = r.serviceLevel;
  instance->serviceValue = BOInstance::ServiceValueOf(r.serviceLevel);
  SetPlacementPosition(instance, r.x, r.y);
  type->AddInstance(instance);
  if (type->GetModelObject()) type->GetModelObject()->AddInstance(&instance->world);
  if (cEntity_GamePlot* plot = table ? table->gamePlot : nullptr) {
    FootprintRecord footprint;
    instance->CallTypeFootprintCells(&footprint);
    // The footprint is marked on the plot with the class code times 16, clearing the low byte of
    // each cell first and storing the instance as the cell's object. A class 3 building at x 10, y
    // 4 on a 200-cell-wide plot marks from cell 810 with value 48.
    plot->MarkFootprint(footprint, static_cast<uint32_t>(r.y) * plot->GetWidth() + r.x,
                        static_cast<uint32_t>(r.classCode) << 4, 0xFF, false, instance, true);
    plot->PaintInstanceOnMiniMap(instance, true);
  }
  SetUpRestoredInstance(instance);
  LinkRestoredInstance(instance);
  uint8_t animation = 0;
  // A model use is added only when the default animation is played, and it uses the animation that
  // call reports.
  if (PlayDefaultAnimation(instance, &animation)) AddModelUse(instance, animation);
  if (r.classCode == kClass_Runway) {
    // Every restored runway, finished or not, is collected for SetUpRunways; only finished ones
    // also join runways below.
    if (auto* runway = dynamic_cast<RunwayInstance*>(instance)) restoredRunways.push_back(runway);
  }
  if (r.classCode == kClass_Amenity && type->GetBusinessContract()) {
    if (auto* amenity = dynamic_cast<AmenityInstance*>(instance)) amenities.push_back(amenity);
  }
  cEntity_ContractManager* contracts = table ? table->contractManager : nullptr;
  switch (r.classCode) {
    case kClass_Terminal: {
      const uint16_t count = in.U16();
      auto* terminal = dynamic_cast<TerminalInstance*>(instance);
      // Each item's 68 bytes are consumed even when its object is unknown or the instance is not a
      // TerminalInstance, so the reader stays aligned for the next record. The loop also stops if
      // the reader fails.
      for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        const uint8_t* item = in.Current();
        in.Skip(kItemBytes);
        TerminalItem* object = FindTerminalObject(FieldText(item));
        if (!object || !terminal) continue;
        TerminalItemNode* node = terminal->AddTerminalItem(object, item[66], item[67]);
        const std::string airline = FieldText(item + kNameField);
        // An empty airline field leaves the item without a contract.
        if (node && !airline.empty() && contracts) node->contract = contracts->FindAirlineContractByName(airline);
      }
      break;
    }
    case kClass_Admin: {
      const uint32_t places = in.U32();
      // The saved free places last only while the building is under construction. A finished one
      // whose type is a cAdminFacility is set back to that type's capacity below.
      if (auto* admin = dynamic_cast<AdminInstance*>(instance)) admin->freePlaces = static_cast<int32_t>(places);
      break;
    }
    case kClass_Parking: {
      const uint32_t capacity = in.U32();
      if (auto* parking = dynamic_cast<ParkingInstance*>(instance))
        parking->parkingCapacity = static_cast<int32_t>(capacity);
      break;
    }
    case kClass_Storage: {
      if (auto* storage = dynamic_cast<StorageInstance*>(instance)) storage->LoadCargo(in);
      break;
    }
    default:
      break;
  }
  // Only finished buildings take their date, join the per-class lists, get an owner and are
  // placed. Buildings under construction go to the first status group and get its icon.
  if (r.constructionLeft == 0) {
    instance->date = r.date;
    switch (r.classCode) {
      case kClass_Runway:
        OnRestoredRunwayOrTerminal(instance);
        runways.push_back(static_cast<RunwayInstance*>(instance));
        break;
      case kClass_Terminal:
        OnRestoredRunwayOrTerminal(instance);
        terminals.push_back(instance);
        break;
      case kClass_Admin:
        if (auto* admin = dynamic_cast<AdminInstance*>(instance)) {
          OnRestoredAdmin(admin);
          if (auto* adminType = dynamic_cast<cAdminFacility*>(type)) admin->freePlaces = adminType->GetCapacity();
          adminBuildings.push_back(admin);
        }
        break;
      case kClass_Storage:
        if (auto* storage = dynamic_cast<StorageInstance*>(instance)) {
          storage->BuildDropoffs(table);
          auto* storageType = dynamic_cast<cStorageFacility*>(type);
          // Each registration hook is optional and is called only when it is set.
          if (storageType && storageType->providesStorage && hooks.addCargoStorage) hooks.addCargoStorage(storage);
          if (storageType && storageType->providesColdStorage && hooks.addColdStorage) hooks.addColdStorage(storage);
          if (!storage->dropoffs.empty() && hooks.addStorageFacility) hooks.addStorageFacility(storage);
        }
        break;
      case kClass_Service:
        // Service and organisational buildings are recognised by type name, ignoring case.
        if (str::EqualsNoCase(type->GetName(), "Airport Maintain"))
          maintenanceServices.push_back(static_cast<ServiceInstance*>(instance));
        break;
      case kClass_Organizational:
        if (str::EqualsNoCase(type->GetName(), "Control Tower"))
          controlTowers.push_back(static_cast<OrgInstance*>(instance));
        break;
      default:
        break;
    }
    if (!r.owner.empty() && contracts) {
      // An owner name with no matching contract leaves the instance unowned.
      if (cAirlineContract* owner = contracts->FindAirlineContractByName(r.owner)) instance->owner = owner;
    }
    placed.push_back(instance);
    instance->RefreshFunctional();
  } else {
    statusGroups[0].push_back(instance);
    if (statusModels[0]) statusModels[0]->AddInstance(&instance->iconMatrix);
  }
}

void cEntity_BuildingManager::RestoreTechnology(ByteReader& in) {
  in.Bytes(technologyFlags, kTechnologyFlagCount);
  for (TypeWordGroup& group : typeWordGroups) {
    group.listA.assign(in.U16(), 0);
    in.U32s(group.listA.data(), group.listA.size());
    group.listB.assign(in.U16(), 0);
    in.U32s(group.listB.data(), group.listB.size());
    group.state = in.U8();
    group.number = in.U32();
  }
}

void cEntity_BuildingManager::NewGameTechnology() {
  // A new game starts with only the first technology flag set.
  technologyFlags[0] = 1;
  std::fill(technologyFlags + 1, technologyFlags + kTechnologyFlagCount, 0);
  for (TypeWordGroup& group : typeWordGroups) {
    group.state = 0;
    group.number = kNewGameGroupNumber;
    // Every word in a group's second list is moved to the end of its first list, leaving the
    // second list empty.
    group.listA.insert(group.listA.end(), group.listB.begin(), group.listB.end());
    group.listB.clear();
  }
}

CoreStatus cEntity_BuildingManager::RestoreFromSave() {
  // The loading flag stays 1 for the whole restore and drops back to 0 only at the end.
  loading = 1;
  if (!table_) table_ = GameTableOf(this);
  cKV9_GlobalWrapper* table = table_;
  std::string why;
  // An empty blob means a new game: technology is reset and no buildings are restored.
  if (GetBlobSize() == 0) {
    NewGameTechnology();
  } else if (!CheckBlob(GetBlob(), GetBlobSize(), &why)) {
    // A blob that does not check out restores nothing; the game goes on
    // without its buildings rather than with half of them.
    platform::DebugPrintf("[cEntity_BuildingManager] saved buildings refused: %s\n", why.c_str());
    FreeBlob();
  } else {
    ByteReader in(GetBlob(), GetBlobSize());
    const uint32_t count = in.U32();
    std::vector<RunwayInstance*> restoredRunways;
    // The loop stops early if the reader fails; after a passing check it runs for the full count.
    for (uint32_t i = 0; i < count && in.Ok(); ++i) RestoreRecord(in, restoredRunways);
    // Technology is read from where the last record's block ended, so every record and block
    // before it must have been consumed exactly.
    RestoreTechnology(in);
    FreeBlob();
    // Every finished runway is connected to every finished terminal that is a TerminalInstance.
    for (RunwayInstance* runway : runways) {
      for (BOInstance* terminal : terminals) {
        if (auto* t = dynamic_cast<TerminalInstance*>(terminal)) runway->ConnectTerminal(t);
      }
    }
    // Runways still under construction are included here, unlike in the connection loop above.
    SetUpRunways(restoredRunways);
    if (cEntity_ContractManager* contracts = table ? table->contractManager : nullptr) {
      // The contract manager then relinks its offered, active and waiting airline flights and its
      // business contracts.
      contracts->RelinkAirlineFlights(kList_Offered);
      contracts->RelinkAirlineFlights(kList_Active);
      contracts->RelinkAirlineFlights(kList_Waiting);
      contracts->RelinkBusinessContracts();
    }
    // Administration places came back at capacity: the buildings dedicated
    // to contracts take theirs again, in list order.
    if (hooks.assignToAdmin) {
      for (BOInstance* instance : placed)
        if (instance->owner) hooks.assignToAdmin(instance);
    }
  }
  // The time events and clock registration happen on every path, including a new game and a
  // refused blob. IsRegistered keeps a second restore from registering twice.
  eventMask = kTimeEvent_Tick | kTimeEvent_Minute | kTimeEvent_Hour | kTimeEvent_Day;
  if (cSimulation_Clock* clock = GameClockOf(table)) {
    if (!clock->IsRegistered(this)) clock->RegisterTimeObject(this);
  }
  // The road network's flood runs again over the restored buildings, and
  // their counters are made exact from it and from the pavement around them.
  cEntity_RoadManager* roads = table ? table->roadManager : nullptr;
  if (cPathNode* entrance = roads ? roads->GetEntranceNode() : nullptr) {
    if (cPathFinder* finder = table->pathFinder) {
      // Every path node's visited mark is cleared first, so the flood from the entrance can reach
      // nodes an earlier flood marked.
      for (cPathNode* node = finder->GetNodeListHead(); node; node = node->next) node->visited = 0;
    }
    entrance->FloodConnect();
  }
  RecountConnections();
  RefreshRunwayStates();
  // The breakdown signs are shown from the links just made, not left to the
  // first game minute: a game loaded paused showed none until it ran.
  for (BOInstance* instance : placed) {
    // Buildings with no health left are not checked.
    if (instance->health > 0.0f) instance->CheckDecay();
  }
  if (hooks.activateAmbientRecords) hooks.activateAmbientRecords();
  loading = 0;
  return 0;
}
