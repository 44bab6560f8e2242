#include "screens/ScreenWidgets.h"

#include <algorithm>

#include "base/StringUtil.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIWorld.h"
#include "platform/DebugOutput.h"

namespace screens {

void ReportMissingWidget(const char* screen, const std::string& name, bool wrongKind) {
  platform::DebugPrintf("[%s] widget \"%s\" %s; step skipped\n", screen, name.c_str(),
                        wrongKind ? "is of another kind" : "is missing");
}

namespace {

// Pre-order, as GUIEntity::FindChild searches; stops once every name has its
// widget. `left` counts the names still without one.
void FindInTree(GUIEntity* e, const std::string_view* names, size_t count, GUIEntity** found, size_t* left) {
  const std::string& name = e->NameRef();
  for (size_t i = 0; i < count; ++i) {
    if (!found[i] && str::EqualsNoCase(name, names[i])) {
      found[i] = e;
      --*left;
    }
  }
  for (GUIEntity* child : e->Children()) {
    if (*left == 0) return;
    FindInTree(child, names, count, found, left);
  }
}

}  // namespace

void FindEntities(Panelis* gui, const std::string_view* names, size_t count, GUIEntity** found) {
  std::fill(found, found + count, nullptr);
  // FindEntity searches the world's tree by name, ignoring case.
  GUIWorld* world = gui ? gui->GetWorld() : nullptr;
  size_t left = count;
  if (world && count > 0) FindInTree(world, names, count, found, &left);
}

std::vector<GUIEntity*> FindEntities(Panelis* gui, const std::vector<std::string>& names) {
  const std::vector<std::string_view> views(names.begin(), names.end());
  std::vector<GUIEntity*> found(names.size());
  FindEntities(gui, views.data(), views.size(), found.data());
  return found;
}

void ScrollBarToListEnd(GUIScrollBar* bar, Widget* list, int32_t maximum) {
  bar->SetMin(0);
  bar->SetMax(maximum);
  const uint8_t snap = bar->GetSnapThumb();
  bar->SetSnapThumb(1);
  bar->SetValue(maximum);
  bar->SetSnapThumb(snap);
  bar->SetDisplayWidget(list);
}

}  // namespace screens
