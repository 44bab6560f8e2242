// Bytes as a save file through the three readers the save screens use: the
// header check with the stored preview, and the full check a load makes
// first, with every manager record's own check. Nothing is ever loaded;
// the preview is the saved one exactly when the header check passes and
// the record fits the cap, else the default picture; and a save the full
// check takes always passes the header check with its own preview.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/SaveRecordChecks.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/tests/FakeScenarioHost.h"
#include "platform/tests/ScratchDir.h"
#include "screens/SaveGameFiles.h"

namespace {

// The fake host's records, with the game's own check on each slot.
class CheckingHost : public FakeScenarioHost {
 public:
  using FakeScenarioHost::FakeScenarioHost;
  std::array<SaveRecordSlot, kSaveManagerRecords> SaveRecordSlots() override {
    auto slots = FakeScenarioHost::SaveRecordSlots();
    SetSaveRecordChecks(&slots, nullptr);
    return slots;
  }
};

const std::vector<uint8_t> kDefaultPicture = {'D', 'D', 'S', ' ', 1, 2, 3, 4};

struct Fixture {
  ScratchDir dir;
  // The game's own locations, so a save of a real location checks out.
  CheckingHost host{dir.Root().string(), std::string(GAME_SOURCE_DIR) + "/data/Locations\\"};
  std::unique_ptr<cKV9_GameScenario> scenario;
  std::string save;
  std::string defaultPreview;

  Fixture() {
    scenario = std::make_unique<cKV9_GameScenario>(nullptr, &host);
    save = dir.File("probe.kv9");
    defaultPreview = dir.Write("default.dds", std::string(kDefaultPicture.begin(), kDefaultPicture.end()));
  }
};

uint32_t CountAt(const uint8_t* data, size_t size, size_t at) {
  if (at + 4 > size) return 0;
  return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (uint32_t(data[at + 3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  {
    std::ofstream out(f.save, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  std::vector<uint8_t> preview;
  bool headerOk = false;
  const savefiles::PreviewKind kind = savefiles::ReadPreviewAt(f.scenario.get(), f.save, f.defaultPreview,
                                                               &preview, &headerOk);
  std::string why;
  const bool loadable = savefiles::SaveFileChecksOut(f.scenario.get(), f.save, &why);

  // Neither reader loads or clears anything.
  if (!f.host.calls.empty()) std::abort();
  for (const auto& record : f.host.loaded) {
    if (!record.empty()) std::abort();
  }

  if (!headerOk) {
    if (kind != savefiles::PreviewKind::kDefault || preview != kDefaultPicture || loadable) std::abort();
    return 0;
  }
  // The header check read the header and two more records whole.
  const size_t previewAt = 4 + size_t{CountAt(data, size, 0)};
  const uint32_t previewSize = CountAt(data, size, previewAt);
  if (previewAt + 4 + previewSize > size) std::abort();
  if (previewSize == 0) {
    if (kind != savefiles::PreviewKind::kNone || !preview.empty()) std::abort();
  } else if (previewSize <= savefiles::kMaxPreviewBytes) {
    if (kind != savefiles::PreviewKind::kSaved) std::abort();
    if (preview != std::vector<uint8_t>(data + previewAt + 4, data + previewAt + 4 + previewSize)) std::abort();
  } else {
    if (kind != savefiles::PreviewKind::kDefault || preview != kDefaultPicture || loadable) std::abort();
  }
  return 0;
}
