#pragma once
// The game's own list widget ("SPN::KV9:IMAGELIST"): the GUI library's list
// box under the names the game uses, with a few rules of its own. Its lines
// step by the font's line height times the text scale, every line widget is
// scaled by the text scale and spans the text area, the highlight is as tall
// as the text scale, removing an item at or above the selection moves the
// selection up one, and only a message from a line widget picks an item.
// A click on an item can run a bound action with the item's text between a
// prefix and a suffix; every mouse selection is reported to the parent
// ("lbm_selchange", 768).
//
// Invariants: lines = min(floor(area height / line step), items);
// 0 <= top <= items - lines; -1 <= selection <= items - 1.
#include <cstdint>
#include <string>

#include "engine/entity/SpawnBase.h"
#include "gui/core/GUIListBox.h"

class cKV9ImageList : public GUIListBox {
 public:
  static constexpr const char* kSpawnName = "SPN::KV9:IMAGELIST";

  explicit cKV9ImageList(cEntity_Manager* owner) : GUIListBox(owner) {}

  // The widget's completion, then the parts; it closes no description block.
  void RebuildParts() { InitChildren(); }
  // The line widgets' scale; the lines are rebuilt.
  void SetTextScale(float x, float y, float z) override;
  using GUIListBox::SetTextScaleV;
  void SetTextScaleV(const float scale[3]) { SetTextScale(scale[0], scale[1], scale[2]); }
  float GetTextScaleX() override { return textScale_[0]; }
  float GetTextScaleY() override { return textScale_[1]; }
  float GetTextScaleZ() override { return textScale_[2]; }
  // The font's line height (1 without a font) times the text scale's y.
  float GetLinePitch() override;
  // Fractions of the width and height, from the top left corner.
  void SetTextAreaV(const float area[4]) { SetListBounds(area[0], area[1], area[2], area[3]); }
  void SetTextArea(float x0, float y0, float x1, float y1) { SetListBounds(x0, y0, x1, y1); }
  void BuildLines(bool refresh) { RebuildLines(refresh); }
  void RefreshLines() { LayoutLines(); }
  void SetTopIndex(int32_t index) { SetTopLine(index); }
  int32_t GetTopIndex() { return GetTopLine(); }
  void UpdateHighlight() { PlaceHighlight(); }
  int32_t AddItem(const std::string& text) { return AddLine(text); }
  // Empty outside 0 .. items - 1.
  std::string GetItem(int32_t index) { return GetLine(index); }
  int32_t FindItem(const std::string& text) { return FindLine(text); }
  bool RemoveShownItemByText(const std::string& text) { return RemoveLineByText(text); }
  bool RemoveItem(int32_t index) { return RemoveLine(index); }
  void ClearItems() { ClearLines(); }
  int32_t FindLineIndex(int32_t entityId) { return FindShownLine(entityId); }
  // The list holds the reference its caller took from the action factory.
  void SetAction(cAction_Base* action) { SetBoundAction(action); }
  void SetPrefix(const std::string& text) { SetActionPrefix(text); }
  void SetSuffix(const std::string& text) { SetActionSuffix(text); }
  void SetTriggerEvent(uint32_t code) { SetActionTrigger(code); }

  int32_t ItemCount() { return GetLineCount(); }
  int32_t LineCount() const { return static_cast<int32_t>(LineWidgets().size()); }
  float LineStep() { return GetLinePitch(); }
  const float* TextArea() const { return GetListBounds(); }
  const std::vector<GUIStaticText*>& Lines() const { return LineWidgets(); }

 protected:
  bool LinesSpanTheBounds() override { return true; }
  float HighlightHeight() override { return textScale_[1]; }
  void MoveSelectionForRemoval(int32_t index) override;
  int32_t RowBesideTheLines() override { return -1; }
  bool AnswersListCodes() override { return false; }

 private:
  float textScale_[3] = {1.0f, 1.0f, 1.0f};
};

// Makes an image list with its highlight and scroll bar, ready for its
// description block.
class SpawnImageList : public cSpawn_Base {
 public:
  SpawnImageList() : cSpawn_Base(cKV9ImageList::kSpawnName) {}
  cEntity_Base* Create(uint32_t a, uint32_t b, cEntity_Manager* creator, const std::string& text) override;
};
