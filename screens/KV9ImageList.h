#pragma once
// The game's own list widget ("SPN::KV9:IMAGELIST"): a scrolling list of
// text items drawn in a font of its choosing, one text widget per visible
// line, a highlight on the selected item and a vertical scroll bar shown
// only while the items do not fit. A click on an item can run a bound
// action with the item's text between a prefix and a suffix; every mouse
// selection is reported to the parent ("lbm_selchange", 768).
//
// Invariants: lines = min(floor(area height / line step), items);
// 0 <= top <= items - lines; -1 <= selection <= items - 1.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/entity/SpawnBase.h"
#include "gui/core/ResourceRef.h"
#include "gui/core/Widget.h"

class C3DFont;
class GUIScrollBar;
class GUIStatic;
class GUIStaticText;
class cAction_Base;

class cKV9ImageList : public Widget {
 public:
  static constexpr const char* kSpawnName = "SPN::KV9:IMAGELIST";

  explicit cKV9ImageList(cEntity_Manager* owner);
  ~cKV9ImageList() override;

  // The widget's completion, then the parts; it closes no description block.
  CoreStatus Initialize() override;
  CoreStatus Exit() override;
  bool OnMessage(uintptr_t sender, uint32_t code, uintptr_t parameter) override;
  void SetHeight(float h) override;
  void SetScale(float x, float y, float z, bool update) override;
  void ScaleBy(float x, float y, float z, bool update) override;

  virtual bool CreateHighlight();
  virtual bool CreateScrollBar();
  virtual void RebuildParts();
  virtual void SetFont(C3DFont* font);
  virtual C3DFont* GetFont() { return font_.Get(); }
  virtual void SetTextScale(float x, float y, float z);
  virtual void SetTextScaleV(const float scale[3]) { SetTextScale(scale[0], scale[1], scale[2]); }
  virtual float GetTextScaleX() { return textScale_[0]; }
  virtual float GetTextScaleY() { return textScale_[1]; }
  virtual float GetTextScaleZ() { return textScale_[2]; }
  virtual void SetTextAreaV(const float area[4]) { SetTextArea(area[0], area[1], area[2], area[3]); }
  virtual void SetTextArea(float x0, float y0, float x1, float y1);
  virtual void BuildLines(bool refresh);
  virtual void RefreshLines();
  virtual void SetTopIndex(int32_t index);
  virtual int32_t GetTopIndex() { return top_; }
  virtual void SetSelection(int32_t index);
  virtual int32_t GetSelection() { return selection_; }
  virtual void SetHighlightShader(C3DBaseShader* shader);
  virtual void UpdateHighlight();
  virtual void SetScrollBarShader(int32_t part, C3DBaseShader* shader);
  virtual void UpdateScrollBar();
  virtual int32_t AddItem(const std::string& text);
  // Empty outside 0 .. items - 1.
  virtual std::string GetItem(int32_t index);
  virtual int32_t FindItem(const std::string& text);
  virtual bool RemoveShownItemByText(const std::string& text);
  virtual bool RemoveItem(int32_t index);
  virtual void ClearItems();
  virtual int32_t FindLineIndex(int32_t entityId);
  virtual std::string GetSelectedText();
  virtual void SetAction(cAction_Base* action);
  virtual void SetPrefix(const std::string& text) { prefix_ = text; }
  virtual void SetSuffix(const std::string& text) { suffix_ = text; }
  virtual void SetTriggerEvent(uint32_t code) { trigger_ = code; }

  int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
  int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
  float LineStep();
  const float* TextArea() const { return area_; }
  GUIStatic* GetHighlight() const { return highlight_; }
  GUIScrollBar* GetScrollBar() const { return scrollBar_; }
  const std::vector<GUIStaticText*>& Lines() const { return lines_; }

 protected:
  void ChildLeft(GUIEntity* child) override;

 private:
  int32_t WantedLines();
  void SelectLine(int32_t line);
  void RunAction(int32_t line);
  void NotifyParent(int32_t line);

  ResourceRef<C3DFont> font_;
  float textScale_[3] = {1.0f, 1.0f, 1.0f};
  std::vector<GUIStaticText*> lines_;
  std::vector<std::string> items_;
  GUIStatic* highlight_ = nullptr;
  GUIScrollBar* scrollBar_ = nullptr;
  float area_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float scrollBarWidth_ = 0.1f;
  int32_t top_ = 0;
  int32_t selection_ = -1;
  cAction_Base* action_ = nullptr;
  std::string prefix_;
  std::string suffix_;
  uint32_t trigger_ = 13;
};

// Makes an image list with its highlight and scroll bar, ready for its
// description block.
class SpawnImageList : public cSpawn_Base {
 public:
  SpawnImageList() : cSpawn_Base(cKV9ImageList::kSpawnName) {}
  cEntity_Base* Create(uint32_t a, uint32_t b, cEntity_Manager* creator, const std::string& text) override;
};
