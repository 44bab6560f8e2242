#pragma once
// Typed widget lookup for the screen actions. Screens keep no widget
// pointers: every step looks its widget up by name and checks its class. A
// widget that is missing or of another kind makes the step that needs it do
// nothing; the lookup says so in one debug line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Panelis.h"
#include "gui/core/GUIEntity.h"

class GUIScrollBar;
class Widget;

namespace screens {

void ReportMissingWidget(const char* screen, const std::string& name, bool wrongKind);

// The list's scroll bar set to 0..maximum (the first line that can be at the
// top), its thumb snapped to the end, and the list shown through it.
void ScrollBarToListEnd(GUIScrollBar* bar, Widget* list, int32_t maximum);

// Below the GUI world.
template <typename T>
T* FindWidget(Panelis* gui, const std::string& name, const char* screen) {
  GUIEntity* found = gui ? gui->FindEntity(name) : nullptr;
  T* typed = dynamic_cast<T*>(found);
  if (!typed) ReportMissingWidget(screen, name, found != nullptr);
  return typed;
}

// What FindEntity finds for each of `count` names, from one walk of the GUI
// world's tree instead of a walk per name; null where a name has no widget.
void FindEntities(Panelis* gui, const std::string_view* names, size_t count, GUIEntity** found);
std::vector<GUIEntity*> FindEntities(Panelis* gui, const std::vector<std::string>& names);

// `parent` itself or its first descendant of that name.
template <typename T>
T* FindChildWidget(GUIEntity* parent, const std::string& name, const char* screen) {
  GUIEntity* found = parent ? parent->FindChild(name) : nullptr;
  T* typed = dynamic_cast<T*>(found);
  if (!typed) ReportMissingWidget(screen, name, found != nullptr);
  return typed;
}

// True when `widget` is `ancestor` or lies below it.
inline bool IsWithin(GUIEntity* widget, GUIEntity* ancestor) {
  for (GUIEntity* at = widget; at; at = at->GetParent()) {
    if (at == ancestor) return true;
  }
  return false;
}

// Shows a dropdown or hides it, keeping the GUI's modal list in step. A
// closed dropdown that leaves no modal scene gives the keyboard back to the
// screen it lies in, so that Escape still closes that screen.
void SetDropdownOpen(GUIEntity* dropdown, bool open);

// Widget messages that show and hide a widget and fire its "show" or "hide"
// event; 34 and 35 enable and disable it.
inline constexpr uint32_t kMsgShow = 30;
inline constexpr uint32_t kMsgHide = 31;
inline constexpr uint32_t kMsgEnable = 34;
inline constexpr uint32_t kMsgDisable = 35;

}  // namespace screens
