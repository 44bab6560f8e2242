/*
 * Helpers the screens use to find widgets by name, to open and close dropdowns as modal scenes,
 * and to park a scroll bar at a list's end. FindEntities lowers every sought name once and walks
 * the GUI world's tree a single time, filling one caller slot per name; the vector form builds
 * string views and delegates to it. SetDropdownOpen changes a widget's visibility and the GUI's
 * modal stack together, and ReportMissingWidget prints the single debug line of the typed lookups.
 */
#include "screens/ScreenWidgets.h"

#include <algorithm>
#include <cstdint>

#include "base/StringUtil.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIWorld.h"
#include "platform/DebugOutput.h"

namespace screens {

void SetDropdownOpen(GUIEntity* dropdown, bool open) {
  if (!dropdown) return;
  Panelis* gui = dropdown->GetGUI();
  const bool wasOpen = dropdown->IsVisible();
  dropdown->SetVisible(open ? 1 : 0);
  // Visibility is set even without a GUI. The modal stack is touched only on a real change, so
  // opening an open dropdown pushes nothing and closing a closed one pops nothing.
  if (!gui || wasOpen == open) return;
  if (open) {
    gui->PushModalScene(dropdown->NameRef());
    return;
  }
  gui->PopModalScene(dropdown->NameRef());
  // Focus is handed on only when nothing else holds it after the pop.
  if (gui->GetFocus()) return;
  // The climb stops at the ancestor whose parent is the tree's root, which is the top-level screen
  // holding the dropdown.
  GUIEntity* screen = dropdown;
  while (screen->GetParent() && screen->GetParent()->GetParent()) screen = screen->GetParent();
  if (screen->IsVisible()) gui->SetFocus(screen);
}

void ReportMissingWidget(const char* screen, const std::string& name, bool wrongKind) {
  platform::DebugPrintf("[%s] widget \"%s\" %s; step skipped\n", screen, name.c_str(),
                        wrongKind ? "is of another kind" : "is missing");
}

namespace {

// The names sought, lower-cased as each widget keeps its own, and the range
// of their lengths, so that most widgets are passed over on their length.
struct Sought {
  std::vector<std::string> lower;
  size_t shortest = SIZE_MAX, longest = 0;
  GUIEntity** found = nullptr;
  size_t left = 0;
};

// Pre-order, as GUIEntity::FindChild searches; stops once every name has its
// widget.
void FindInTree(GUIEntity* e, Sought& sought) {
  // The length filter skips byte comparison for most widgets: seeking "btnok" and "lstsaves" gives
  // the range 5..8, so a 12-letter name is passed over at once.
  const std::string& name = e->LowerNameRef();
  if (name.size() >= sought.shortest && name.size() <= sought.longest) {
    for (size_t i = 0; i < sought.lower.size(); ++i) {
      // A name sought twice fills both slots with the same first widget, and `left` drops once per
      // slot, so it still reaches zero.
      if (!sought.found[i] && name.size() == sought.lower[i].size() && str::SameBytes(name, sought.lower[i])) {
        sought.found[i] = e;
        --sought.left;
      }
    }
  }
  for (GUIEntity* child : e->Children()) {
    // Checked before each child, so the walk ends as soon as the last slot fills, even part-way
    // through a child list.
    if (sought.left == 0) return;
    FindInTree(child, sought);
  }
}

}  // namespace

void FindEntities(Panelis* gui, const std::string_view* names, size_t count, GUIEntity** found) {
  // Slots start null so that an unmatched name, a null GUI or an empty world all leave null
  // results.
  std::fill(found, found + count, nullptr);
  // FindEntity searches the world's tree by name, ignoring case.
  GUIWorld* world = gui ? gui->GetWorld() : nullptr;
  if (!world || count == 0) return;
  Sought sought;
  for (size_t i = 0; i < count; ++i) {
    sought.lower.push_back(str::ToLower(names[i]));
    sought.shortest = std::min(sought.shortest, names[i].size());
    sought.longest = std::max(sought.longest, names[i].size());
  }
  sought.found = found;
  sought.left = count;
  FindInTree(world, sought);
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
  // Snapping is forced on only while the value is set, so the thumb lands exactly on the end; the
  // caller's setting is then restored.
  const uint8_t snap = bar->GetSnapThumb();
  bar->SetSnapThumb(1);
  bar->SetValue(maximum);
  bar->SetSnapThumb(snap);
  bar->SetDisplayWidget(list);
}

}  // namespace screens
