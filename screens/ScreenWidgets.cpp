#include "screens/ScreenWidgets.h"

#include "gui/core/GUIScrollBar.h"
#include "platform/DebugOutput.h"

namespace screens {

void ReportMissingWidget(const char* screen, const std::string& name, bool wrongKind) {
  platform::DebugPrintf("[%s] widget \"%s\" %s; step skipped\n", screen, name.c_str(),
                        wrongKind ? "is of another kind" : "is missing");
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
