// Command texts into the object panel, the terminal editor and the terminal
// object panel, and widget messages into an image list, on a real GUI
// service without a game: no word reads past its text or a missing
// service, and after every step the list keeps its invariants (lines fit
// the items, the view inside the items, the selection an item or none).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStaticText.h"
#include "gui/fuzz/GUIFuzzWorld.h"
#include "screens/ActionIGObjectInfo.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/KV9ImageList.h"

namespace {

// Message codes the list answers, and a few it passes on.
const uint32_t kCodes[] = {8, 9, 10, 13, 256, 512, 513, 514, 515, 517, 518, 768, 769, 770, 771, 772, 30, 31, 0};

void CheckList(cKV9ImageList& list) {
  const int32_t items = list.ItemCount();
  const int32_t lines = list.LineCount();
  GUI_FUZZ_CHECK(lines <= items);
  GUI_FUZZ_CHECK(list.GetTopIndex() >= 0);
  GUI_FUZZ_CHECK(list.GetTopIndex() <= (items > lines ? items - lines : 0));
  GUI_FUZZ_CHECK(list.GetSelection() >= -1 && list.GetSelection() < items);
  for (int32_t i = 0; i < lines; ++i) GUI_FUZZ_CHECK(list.GetTopIndex() + i < items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GUIFuzzWorld world;
  GUI_FUZZ_CHECK(world.started);
  std::vector<GUIToken> start;
  GUI_FUZZ_CHECK(world.gui.GetParser()->ParseTokens(start, "fuzz"));
  cKV9_GlobalWrapper table;
  table.SetGUI(&world.gui);
  world.manager.SetGlobalWrapper(&table);
  SpawnImageList spawn;
  GUI_FUZZ_CHECK(world.factory.RegisterSpawn(&spawn));
  cEntity_Base* made = nullptr;
  world.manager.CreateEntityByName(cKV9ImageList::kSpawnName, &made);
  auto* list = dynamic_cast<cKV9ImageList*>(made);
  GUI_FUZZ_CHECK(list != nullptr);
  list->SetName("lstFuzz");
  list->SetHeight(1.0f);
  list->Initialize();
  list->SetScale(4.0f, 3.0f, 1.0f, true);
  world.gui.GetWorld()->AddChild(list, true);
  ActionIGObjectInfo objectInfo(&table);
  ActionInsideTerminal editor(&table);
  ActionIGTermObjectInfo termInfo(&table);
  cAction_Base* const actions[] = {&objectInfo, &editor, &termInfo};

  // One step a line: its first byte picks what the rest does.
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && data[end] != '\n') ++end;
    const std::string line(reinterpret_cast<const char*>(data) + at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    const uint8_t pick = static_cast<uint8_t>(line[0]);
    const std::string rest = line.substr(1);
    const int32_t number = rest.empty() ? 0 : static_cast<int8_t>(rest[0]);
    switch (pick % 8) {
      case 0:
      case 1:
      case 2:
        actions[pick % 3]->Execute(nullptr, 0, rest);
        editor.Update(1.0f / 60.0f);
        break;
      case 3:
        list->AddItem(rest);
        break;
      case 4:
        list->RemoveItem(number);
        list->RemoveShownItemByText(rest);
        break;
      case 5:
        list->SetSelection(number);
        list->SetTopIndex(rest.size() > 1 ? static_cast<int8_t>(rest[1]) : 0);
        break;
      case 6: {
        MousePacket packet;
        packet.pressed = packet.held = packet.released = static_cast<uint8_t>(number);
        const auto& lines = list->Lines();
        const uintptr_t sender = lines.empty() || rest.size() < 2
                                     ? 0
                                     : reinterpret_cast<uintptr_t>(lines[static_cast<uint8_t>(rest[1]) % lines.size()]);
        const uint32_t code = kCodes[static_cast<uint8_t>(number) % std::size(kCodes)];
        list->OnMessage(sender, code, code >= 8 && code <= 13 ? reinterpret_cast<uintptr_t>(&packet)
                                                                : static_cast<uintptr_t>(static_cast<uint8_t>(number)));
        break;
      }
      default:
        list->SetTextScale(1.0f, static_cast<float>(number) / 16.0f, 1.0f);
        list->SetTextArea(0.0f, 0.0f, 1.0f - static_cast<float>(number & 3) * 0.1f, 1.0f);
        break;
    }
    CheckList(*list);
    GUIFuzzWorld::CheckTree(world.gui.GetWorld());
  }
  world.gui.DestroyWorld();
  world.factory.UnregisterSpawn(&spawn);
  return 0;
}
