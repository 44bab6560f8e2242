/*
 * The base behaviour shared by interactive GUI elements: message handling, drawing, plane-model
 * setup, pivot origins and tooltips. OnMessage updates press, visibility and enabled state, fires
 * button and generic event words through Fire, and passes untaken messages up to its parent with
 * itself as sender. Tooltip timing is handed to the "DisplayTooltip" action on pointer enter and
 * exit, borrowed from the action factory for one call at a time. Initialize runs UpdateBounds,
 * CreatePlaneModel, PlaceTooltip and then fires "widget_init" in that order. CreateTooltip makes a
 * hidden static-text child, and ChildLeft clears the pointer when that child leaves.
 */
#include "gui/core/Widget.h"

#include <cstdio>

#include "engine/entity/ActionFactory.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/WidgetMessages.h"
#include "gui/core/actions/GUIActions.h"

namespace {

// Takes "DisplayTooltip" from the action factory for one call.
template <typename F>
void WithTooltipAction(GUIEntity* entity, F&& call) {
  cAction_Factory* factory = entity->GetActionFactory();
  if (!factory) return;
  cAction_Base* action = factory->GetAction("DisplayTooltip");
  if (!action) return;
  if (auto* tooltips = dynamic_cast<GA_DisplayTooltip*>(action)) call(tooltips);
  // Once obtained, the action is released even when it is not a GA_DisplayTooltip.
  factory->ReleaseAction(action);
}

// Gives the per-button word for message codes 8, 9, 10 and 13. Any other code gives null.
const char* ButtonWord(uint32_t code, int button) {
  switch (code) {
    case 8: return button == 0 ? "mouse0_down" : "mouse1_down";
    case 9: return button == 0 ? "mouse0_drag" : "mouse1_drag";
    case 10: return button == 0 ? "mouse0_up" : "mouse1_up";
    case 13: return button == 0 ? "mouse0_click" : "mouse1_click";
    default: return nullptr;
  }
}

}  // namespace

Widget::Widget(cEntity_Manager* owner) : GUIEntity(owner) {}

Widget::~Widget() = default;

// Answers 0 when there is no service or no world.
uintptr_t Widget::WorldWord() {
  GUIWorld* world = gui_ ? gui_->GetWorld() : nullptr;
  return world ? EntityWord(world) : 0;
}

bool Widget::Fire(uintptr_t sender, const char* word, const std::string& text) {
  return FireEvent(sender, word, text);
}

bool Widget::OnMessage(uintptr_t sender, uint32_t code, uintptr_t parameter) {
  bool handled = false;
  // The parameter is read as a mouse packet only in the mouse cases below. A zero parameter skips
  // the button words.
  const auto* mouse = reinterpret_cast<const MousePacket*>(parameter);
  // Only buttons 0 and 1 whose bit is set in the mask are handled, so a mask of 3 fires both
  // words. A press sets the flag before firing, and a release clears it only after firing, so
  // handlers of the up or click word still see the press.
  const auto buttons = [&](uint8_t mask, bool press, bool release) {
    for (int button = 0; button < 2; ++button) {
      if (!(mask & (1 << button))) continue;
      if (press) (button == 0 ? pressed0_ : pressed1_) = 1;
      if (Fire(sender, ButtonWord(code, button))) handled = true;
      // A release ends the press: a later release elsewhere is no click.
      if (release) (button == 0 ? pressed0_ : pressed1_) = 0;
    }
  };
  switch (code) {
    case GUIMSG_FOCUS_LOST:
      pressed0_ = pressed1_ = 0;
      handled = true;
      break;
    case GUIMSG_MOUSE_DOWN:
      // Focus is taken only when the message comes straight from the world. A message bubbled up
      // from a child carries that child's word as sender.
      if (gui_ && sender != 0 && sender == WorldWord()) gui_->SetFocus(this);
      if (mouse) buttons(mouse->pressed, true, false);
      break;
    case GUIMSG_DRAG:
      if (mouse) buttons(mouse->held, false, false);
      break;
    case GUIMSG_MOUSE_UP:
    case GUIMSG_CLICK:
      // Both a plain release and a click end the press.
      if (mouse) buttons(mouse->released, false, true);
      break;
    case GUIMSG_MOUSE_ENTER:
      if (gui_) gui_->SetHoverEntity(this);
      if (tooltip_) {
        // The action shows the tooltip after tooltipDelay_ and keeps it for tooltipDuration_.
        WithTooltipAction(this, [this](GA_DisplayTooltip* t) { t->Start(this, tooltipDelay_, tooltipDuration_); });
      }
      handled = true;
      break;
    case GUIMSG_MOUSE_EXIT:
      if (gui_) gui_->SetHoverEntity(nullptr);
      if (tooltip_) {
        WithTooltipAction(this, [this](GA_DisplayTooltip* t) { t->Stop(this); });
        // Stopping the timer does not hide a tooltip that is already shown, so it is hidden here.
        tooltip_->SetVisible(0);
      }
      handled = true;
      break;
    case GUIMSG_SHOW:
    case GUIMSG_HIDE:
      visible_ = code == GUIMSG_SHOW ? 1 : 0;
      handled = true;
      break;
    case GUIMSG_ENABLE:
    case GUIMSG_DISABLE:
      enabled_ = code == GUIMSG_ENABLE ? 1 : 0;
      handled = true;
      break;
    default:
      break;
  }
  // Any code with a word is also fired as that generic word after the case handling. Key messages
  // carry the key's text.
  if (const char* word = GUIMessageWord(code)) {
    std::string text;
    if ((code == GUIMSG_KEYDOWN || code == GUIMSG_KEYUP) && parameter) {
      text = GUIKeyText(*reinterpret_cast<const KeyboardPacket*>(parameter));
    }
    if (Fire(sender, word, text)) handled = true;
  }
  if (handled) return true;
  // Bubbling passes this widget's word as sender, so the parent's mouse-down case does not take
  // focus.
  const bool parentTook = parent_ && parent_->OnMessage(EntityWord(this), code, parameter);
  // A key that a dialog takes for a widget inside it (Escape on a clicked
  // button) is taken: the game must not act on it as well.
  if (code == GUIMSG_KEYDOWN || code == GUIMSG_KEYUP) return parentTook;
  // An untaken mouse down or up still reports true, so it goes no further. Other untaken messages
  // report false.
  return code == GUIMSG_MOUSE_DOWN || code == GUIMSG_MOUSE_UP;
}

void Widget::Render(Core3D* renderer, C3DPass* pass) {
  if (!active_ || !visible_) return;
  // The model is drawn before the children.
  if (renderer && model_) renderer->DrawModel(pass, model_.Get(), &world_);
  GUIEntity::Render(renderer, pass);
}

CoreStatus Widget::Initialize() {
  // Bounds come first: with a model they are measured from it; without one, the origin comes from
  // the pivot. The plane model is made only when none exists.
  UpdateBounds();
  if (!model_) CreatePlaneModel();
  PlaceTooltip();
  Fire(0, "widget_init");
  return status::Ok;
}

void Widget::PlaceTooltip() {
  if (!tooltip_) return;
  const float w = width_ * ScaleX();
  const float h = height_ * ScaleY();
  const float t = tooltip_->ScaleY();
  const uint8_t code = tooltipPosition_;
  // Codes 0 to 2 give y = t, codes 3 to 5 centre vertically, and higher codes give y = -h. For
  // example, code 5 with w = 100, h = 20 and t = 10 gives y = (10 - 20) / 2 = -5 and x = 100. Code
  // 9 gives y = -h with x centred.
  const float y = code <= 2 ? t : (code <= 5 ? (t - h) / 2.0f : -h);
  float x = w / 2.0f;
  if (code == 0 || code == 3 || code == 6) x = 0.0f;
  if (code == 2 || code == 5 || code == 8) x = w;
  tooltip_->SetPosition(x, y, tooltip_->GetPositionZ(), true);
}

std::string Widget::PlaneModelName() const {
  static const char* const kPivots[] = {"polymesh_planeUL_", "polymesh_planeUR_", "polymesh_planeLR_",
                                        "polymesh_planeLL_", "polymesh_planeCC_"};
  // Pivots 0 to 4 choose a prefix, so pivot 1 with the name "OK" gives "polymesh_planeUR_OK". A
  // larger pivot gives just the name.
  return (pivot_ <= 4 ? std::string(kPivots[pivot_]) : std::string()) + NameRef();
}

bool Widget::CreatePlaneModel() {
  Core3D* renderer = Renderer();
  if (!renderer) return false;
  C3DModel* model = renderer->CreateModel(96, PlaneModelName());
  if (!model) return false;
  model->SetTextureRect(0, u0_, u1_, v0_, v1_);
  model->SetShader(0, shader_.Get());
  // The texture rectangle and shader are set before the model is stored, and the anchor is set
  // after.
  model_.Adopt(model);
  model->SetAnchor(0);
  return true;
}

void Widget::UpdateBounds() {
  // A model's bounds fix the size, and the origin is reset to zero.
  if (model_) {
    float lo[3];
    float hi[3];
    model_.Get()->GetBounds(lo, hi, nullptr);
    width_ = hi[0] - lo[0];
    height_ = hi[1] - lo[1];
    depth_ = hi[2] - lo[2];
    SetOrigin(0.0f, 0.0f, 0.0f, false);
    return;
  }
  float x = origin_[0];
  float y = origin_[1];
  // Here the pivot offset is added to the current origin: LR with origin (5, 0), width 40 and
  // height 20 gives (45, -20). Otherwise the origin is replaced outright: CC gives (20, -10).
  if (addPivotOffset_) {
    switch (pivot_) {
      case GUIPIVOT_UR: x += width_; break;
      case GUIPIVOT_LR: x += width_; y -= height_; break;
      case GUIPIVOT_LL: y -= height_; break;
      case GUIPIVOT_CC: x += width_ / 2.0f; y -= height_ / 2.0f; break;
      default: break;
    }
  } else {
    switch (pivot_) {
      case GUIPIVOT_UL: x = 0.0f; y = 0.0f; break;
      case GUIPIVOT_UR: x = width_; y = 0.0f; break;
      case GUIPIVOT_LR: x = width_; y = -height_; break;
      case GUIPIVOT_LL: x = 0.0f; y = -height_; break;
      case GUIPIVOT_CC: x = width_ / 2.0f; y = -height_ / 2.0f; break;
      default: break;
    }
  }
  SetOrigin(x, y, 0.0f, false);
}

bool Widget::CreateTooltip() {
  auto* tip = SpawnPart<GUIStaticText>(gui_, GUIKIND_STATICTEXT, "Button " + NameRef() + "'s Tooltip");
  if (!tip) return false;
  GUIWorld* world = gui_->GetWorld();
  tip->SetFont(world ? world->GetDefaultFont() : nullptr);
  tip->UpdateBounds();
  tip->SetText("Tooltip message", false);
  // The tiny z step puts the tooltip just in front of the widget. It stays hidden and not solid
  // until the tooltip action shows it.
  tip->MoveBy(0.0f, 0.0f, 0.00001f, true);
  tip->SetSolid(0);
  tip->SetVisible(0);
  tip->SetTextAlign(0, true);
  // The child is linked by hand, both in the list and through SetParent.
  children_.push_back(tip);
  tip->SetParent(this);
  tooltip_ = tip;
  return true;
}

// Without a tooltip, a fixed error string is returned instead of text.
std::string Widget::GetTooltipText() { return tooltip_ ? tooltip_->GetText() : "ERROR::NO TOOLTIP"; }

void Widget::SetTooltipText(const std::string& text) {
  if (tooltip_) tooltip_->SetText(text, true);
}

void Widget::SetTooltipPosition(uint8_t code) {
  // Codes above 9 are ignored, so the previous code stays.
  if (code <= 9) tooltipPosition_ = code;
}

uintptr_t Widget::ExchangeTag(uintptr_t tag) {
  const uintptr_t old = tag_;
  tag_ = tag;
  return old;
}

void Widget::ChildLeft(GUIEntity* child) {
  // Once the tooltip child leaves, the tooltip calls here stop using the dropped pointer.
  if (child == tooltip_) tooltip_ = nullptr;
}
