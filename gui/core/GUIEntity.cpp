/*
 * The base of every widget: a tree of children ordered by z, a transform chain, ray picking,
 * collision shapes, bound actions and sounds. Each entity keeps its position in local_, and its
 * scale_, rotation_ and origin_ separately; UpdateTransform combines them with the parent's
 * matrices into world_ and repeats for every child. The setters take an update flag so several
 * changes can be made and the chain rebuilt once. Picking goes down the tree: LocalRay moves the
 * ray into the entity's space, HitBox stores a normalized hit point, and TestCollisionShape uses
 * that point. Exit can run more than once, from MarkForRemoval and from the destructor, and
 * unlinks the entity from its service, its actions, its children and its parent.
 */
#include "gui/core/GUIEntity.h"

#include <algorithm>
#include <cmath>

#include "base/StringUtil.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/SoundMgr.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/actions/GUIActions.h"

GUIEntity::GUIEntity(cEntity_Manager* owner) : GUIBase(owner) { SetKind(1); }

GUIEntity::~GUIEntity() { GUIEntity::Exit(); }

CoreStatus GUIEntity::Initialize() { return status::Ok; }

CoreStatus GUIEntity::Exit() {
  // The flag makes the later call from the destructor do nothing.
  if (exited_) return status::Ok;
  exited_ = true;
  if (gui_) gui_->ForgetEntity(this);
  // No animation, repeat, tooltip or drag may keep a pointer to it.
  GUIActionsForget(this);
  // Children are only unlinked here, not destroyed.
  RemoveAllChildren();
  if (parent_) parent_->RemoveChild(this);
  model_.Reset();
  shader_.Reset();
  for (auto& shape : shapes_) shape.reset();
  return status::Ok;
}

void GUIEntity::MarkForRemoval() {
  cEntity_Base::MarkForRemoval();
  Exit();
}

Core3D* GUIEntity::Renderer() { return gui_ ? gui_->GetRenderer() : nullptr; }

void GUIEntity::Render(Core3D* renderer, C3DPass* pass) {
  if (!active_ || !visible_) return;
  // Copy: a child's drawing must not be disturbed by changes to the list.
  const std::vector<GUIEntity*> children = children_;
  // children_ is kept in falling z, so the reverse walk draws from the lowest z up; the base
  // entity draws nothing of its own.
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Render(renderer, pass);
}

void GUIEntity::DrawBounds(Core3D* renderer, C3DPass* pass) {
  if (!IsLive()) return;
  GUIWorld* world = gui_ ? gui_->GetWorld() : nullptr;
  C3DMesh* mesh = world ? world->GetBoundsMesh(solid_ != 0) : nullptr;
  if (renderer && mesh) {
    // The unit box (0,0,0)..(1,-1,-1) scaled to this box, then M = T(-origin) * world.
    JMatrix m = JMatrix::Identity();
    m.m[0][0] = width_;
    m.m[1][1] = height_;
    m.m[2][2] = depth_;
    JMath_MatrixTranslate(m, -origin_[0], -origin_[1], -origin_[2]);
    JMath_MatrixMultiply(m, m, world_);
    renderer->DrawResource(pass, mesh, &m);
  }
  for (GUIEntity* child : children_) child->DrawBounds(renderer, pass);
}

void GUIEntity::LocalRay(const GUIRay& ray, float p0[3], float p1[3]) {
  // The inverse of T(-origin) * world_ brings ray points into this box's own space.
  JMatrix m = JMatrix::Identity();
  JMath_MatrixTranslation(m, -origin_[0], -origin_[1], -origin_[2]);
  JMath_MatrixMultiply(m, m, world_);
  JMatrix inverse;
  JMath_MatrixInverse(m, inverse);
  TransformPoint(inverse, ray.start, p0);
  TransformPoint(inverse, ray.end, p1);
  // The box spans y from 0 down to -height_; shifting by height_ puts it at 0..height_ so hit
  // points come out positive.
  p0[1] += height_;
  p1[1] += height_;
}

bool GUIEntity::FacePoint(const GUIRay& ray, float* x, float* y) {
  float p0[3];
  float p1[3];
  LocalRay(ray, p0, p1);
  const float dz = p1[2] - p0[2];
  if (dz == 0.0f) return false;
  // t is where the segment crosses the local plane z = 0; a segment parallel to that plane has no
  // crossing and returns false.
  const float t = -p0[2] / dz;
  *x = p0[0] + t * (p1[0] - p0[0]);
  *y = p0[1] + t * (p1[1] - p0[1]);
  return true;
}

bool GUIEntity::HitBox(const GUIRay& ray) {
  float p0[3];
  float p1[3];
  LocalRay(ray, p0, p1);
  // Depth runs towards negative z, as in the unit bounds box that DrawBounds scales.
  const float box[3] = {width_, height_, -depth_};
  float hit[3];
  if (SegmentBoxTest(p0, p1, box, hit) == GUIFACE_NONE) return false;
  // The hit is stored as fractions of width and height, so a hit at x = 50 on a box 100 wide
  // stores 0.5; a zero size stores 0.
  hitPoint_[0] = width_ != 0.0f ? hit[0] / width_ : 0.0f;
  hitPoint_[1] = height_ != 0.0f ? hit[1] / height_ : 0.0f;
  hitPoint_[2] = hit[2];
  return true;
}

GUIEntity* GUIEntity::PickRay(const GUIRay& ray) {
  if (!IsLive()) return nullptr;
  // The ray must hit this box before any child is tried, so a child lying outside its parent's box
  // cannot be picked.
  if (!HitBox(ray)) return nullptr;
  // Children are tried in list order, highest z first, and the first hit wins over this entity.
  for (GUIEntity* child : children_) {
    if (GUIEntity* hit = child->PickRay(ray)) return hit;
  }
  // This entity itself is returned only when it is solid and the hit point passes its collision
  // shape.
  return solid_ && TestCollisionShape() ? this : nullptr;
}

void GUIEntity::SetModel(C3DModel* model) {
  model_.Set(model);
  if (model) model->SetAnchor(0);
}

void GUIEntity::SetScale(float x, float y, float z, bool update) {
  // Starts again from identity, so any scaling made by ScaleBy is dropped.
  scale_ = JMatrix::Identity();
  scale_.m[0][0] = x;
  scale_.m[1][1] = y;
  scale_.m[2][2] = z;
  if (update) UpdateTransform();
}

void GUIEntity::ScaleBy(float x, float y, float z, bool update) {
  JMath_MatrixScale(scale_, x, y, z);
  if (update) UpdateTransform();
}

// The other two axes are read back through ScaleY and ScaleZ and kept as they are.
void GUIEntity::SetScaleX(float v, bool update) { SetScale(v, ScaleY(), ScaleZ(), update); }
void GUIEntity::SetScaleY(float v, bool update) { SetScale(ScaleX(), v, ScaleZ(), update); }
void GUIEntity::SetScaleZ(float v, bool update) { SetScale(ScaleX(), ScaleY(), v, update); }

void GUIEntity::SetRotationMatrix(const JMatrix& m, bool update) {
  rotation_ = m;
  if (update) UpdateTransform();
}

void GUIEntity::SetRotation(float x, float y, float z, bool update) {
  JMath_MatrixRotationXYZ(rotation_, x, y, z);
  if (update) UpdateTransform();
}

void GUIEntity::RotateByMatrix(const JMatrix& m, bool update) {
  JMath_MatrixMultiply(rotation_, rotation_, m);
  if (update) UpdateTransform();
}

void GUIEntity::RotateBy(float x, float y, float z, bool update) {
  JMath_MatrixRotateXYZ(rotation_, x, y, z);
  if (update) UpdateTransform();
}

void GUIEntity::SetPosition(float x, float y, float z, bool update) {
  local_.m[3][0] = x;
  local_.m[3][1] = y;
  local_.m[3][2] = z;
  if (update) UpdateTransform();
}

void GUIEntity::SetPositionX(float v, bool update) { SetPosition(v, GetPositionY(), GetPositionZ(), update); }
void GUIEntity::SetPositionY(float v, bool update) { SetPosition(GetPositionX(), v, GetPositionZ(), update); }
void GUIEntity::SetPositionZ(float v, bool update) { SetPosition(GetPositionX(), GetPositionY(), v, update); }

void GUIEntity::MoveBy(float dx, float dy, float dz, bool update) {
  SetPosition(GetPositionX() + dx, GetPositionY() + dy, GetPositionZ() + dz, update);
}

void GUIEntity::SetOrigin(float x, float y, float z, bool update) {
  origin_[0] = x;
  origin_[1] = y;
  origin_[2] = z;
  if (update) UpdateTransform();
}

void GUIEntity::SetOriginX(float v, bool update) { SetOrigin(v, origin_[1], origin_[2], update); }
void GUIEntity::SetOriginY(float v, bool update) { SetOrigin(origin_[0], v, origin_[2], update); }
void GUIEntity::SetOriginZ(float v, bool update) { SetOrigin(origin_[0], origin_[1], v, update); }

void GUIEntity::UpdateTransform() {
  if (parent_) {
    // The parent's diagonal is reset to 1, so the parent's position carries down to the children
    // but its scale does not; a parent at (10, 5, 0) and a child at (2, 3, 0) give the child an
    // accumulated position of (12, 8, 0).
    accumulated_ = parent_->accumulated_;
    accumulated_.m[0][0] = accumulated_.m[1][1] = accumulated_.m[2][2] = 1.0f;
  } else {
    accumulated_ = JMatrix::Identity();
  }
  JMath_MatrixMultiply(accumulated_, accumulated_, local_);
  // world_ = T(origin) * scale * parent rotation * rotation * accumulated, in this order; only the
  // direct parent's rotation is applied.
  JMath_MatrixTranslation(world_, origin_[0], origin_[1], origin_[2]);
  JMath_MatrixMultiply(world_, world_, scale_);
  if (parent_) JMath_MatrixMultiply(world_, world_, parent_->rotation_);
  JMath_MatrixMultiply(world_, world_, rotation_);
  JMath_MatrixMultiply(world_, world_, accumulated_);
  // Children are updated after this entity, so each one reads its parent's fresh accumulated_.
  for (GUIEntity* child : children_) child->UpdateTransform();
}

void GUIEntity::AddChild(GUIEntity* child, bool update) {
  if (!child) return;
  // An entity has one place in the tree: it leaves the list it is in, and it
  // never goes below itself.
  for (GUIEntity* above = this; above; above = above->parent_) {
    if (above == child) return;
  }
  if (child->parent_) child->parent_->RemoveChild(child);
  const float z = child->GetPositionZ();
  // The child goes before the first sibling with a smaller z: with z values (0.3, 0.1), adding 0.2
  // gives (0.3, 0.2, 0.1), and a child whose z equals a sibling's goes after it.
  auto at = std::find_if(children_.begin(), children_.end(),
                         [z](GUIEntity* other) { return other->GetPositionZ() < z; });
  children_.insert(at, child);
  child->SetParent(this);
  if (update) child->UpdateTransform();
}

void GUIEntity::RemoveAllChildren() {
  std::vector<GUIEntity*> children;
  // The list is emptied before any ChildLeft runs, so a call back into this entity sees no
  // children.
  children.swap(children_);
  for (GUIEntity* child : children) {
    child->SetParent(nullptr);
    ChildLeft(child);
  }
}

CoreStatus GUIEntity::RemoveChild(GUIEntity* child) {
  if (!child) return kGUIFail;
  // Same entity means same handle; unregistered entities compare by address.
  auto it = std::find_if(children_.begin(), children_.end(), [child](GUIEntity* other) {
    // A handle of zero or more marks an entity registered with a manager; two registered entities
    // with the same handle and owner count as the same entity.
    return other == child || (other->GetHandle() >= 0 && other->GetHandle() == child->GetHandle() &&
                              other->GetOwner() == child->GetOwner());
  });
  if (it == children_.end()) return kGUIFail;
  GUIEntity* removed = *it;
  removed->SetParent(nullptr);
  children_.erase(it);
  ChildLeft(removed);
  return status::Ok;
}

void GUIEntity::DestroyAllChildren() {
  while (!children_.empty()) {
    GUIEntity* first = children_.front();
    // Without a service nothing would take the child out: do it here.
    if (!gui_ || gui_->DestroyEntity(first) != status::Ok || (!children_.empty() && children_.front() == first)) {
      RemoveChild(first);
    }
  }
}

CoreStatus GUIEntity::DestroyChild(GUIEntity* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (!child || it == children_.end()) return kGUIFail;
  // Without a service the child is only unlinked.
  if (!gui_) return RemoveChild(child);
  return gui_->DestroyEntity(child);
}

bool GUIEntity::BindAction(const std::string& event, const std::string& actionName, const std::string& params) {
  cAction_Factory* factory = GetActionFactory();
  if (!factory) return false;
  std::string name = actionName;
  cAction_Base* action = factory->GetAction(name);
  if (!action) return false;
  // The event name is bound lowercased; a factory without that action binds nothing and returns
  // false.
  BindEvent(str::ToLower(event), action, params);
  return true;
}

bool GUIEntity::RunPendingMultiAction() {
  if (!IsMultiActionPending()) return false;
  GA_MultiAction* multi = GA_MultiAction::GetInstance();
  // True means a multi action was pending; the flag is cleared when there is no multi action or it
  // has no next step.
  if (!multi || !multi->RunNext(this)) SetMultiActionPending(false);
  return true;
}

// Bit 0 of animFlags_ marks a pending multi action and bit 1 marks rotation.
void GUIEntity::SetMultiActionPending(bool on) { animFlags_ = on ? (animFlags_ | 1) : (animFlags_ & ~1); }
void GUIEntity::SetRotating(bool on) { animFlags_ = on ? (animFlags_ | 2) : (animFlags_ & ~2); }

GUIEntity* GUIEntity::FindChild(const std::string& name) { return FindLowered(str::ToLower(name)); }

GUIEntity* GUIEntity::FindLowered(const std::string& lowered) {
  // Every entity keeps its name folded, so the name asked for is folded
  // once and each widget of the walk costs a length test, mostly.
  if (str::SameBytes(LowerNameRef(), lowered)) return this;
  for (GUIEntity* child : children_) {
    if (GUIEntity* found = child->FindLowered(lowered)) return found;
  }
  return nullptr;
}

void GUIEntity::SetUVCoords(float u0, float v0, float u1, float v1) {
  u0_ = u0;
  v0_ = v0;
  u1_ = u1;
  v1_ = v1;
  // Each UV setter raises uvChanged_ along with the new coordinates.
  uvChanged_ = 1;
}

void GUIEntity::SetUV0(float u0, float u1) {
  u0_ = u0;
  u1_ = u1;
  uvChanged_ = 1;
}

void GUIEntity::SetUV1(float v0, float v1) {
  v0_ = v0;
  v1_ = v1;
  uvChanged_ = 1;
}

bool GUIEntity::IsButtonPressed(const MousePacket* packet) {
  if (!packet) return false;
  // With bit 0 of released set the answer comes from pressed0_, otherwise from pressed1_.
  return (packet->released & 1) ? pressed0_ != 0 : pressed1_ != 0;
}

bool GUIEntity::TestCollisionShape() {
  // A box collision passes whenever HitBox did.
  if (collisionType_ == GUICOLLIDE_BOX) return true;
  // The hit point goes back to scaled units: 0.5 of a width of 100 at scale 2 gives 100.
  const float px = hitPoint_[0] * width_ * ScaleX();
  const float py = hitPoint_[1] * height_ * ScaleY();
  auto inCircle = [px, py](const GUICollisionShape& s) {
    const float dx = px - s.x;
    const float dy = py - s.y;
    return std::sqrt(dx * dx + dy * dy) <= s.radius;
  };
  if (collisionType_ == GUICOLLIDE_ELLIPSE) {
    // Without a shape the whole box counts.
    return shapes_[0] ? inCircle(*shapes_[0]) : true;
  }
  if (collisionType_ != GUICOLLIDE_COMPLEX) return false;
  // Shapes are tried in slot order up to the first empty slot; type 1 is a circle, type 0 a
  // rectangle, and any other type ends the test with a miss.
  for (const auto& shape : shapes_) {
    if (!shape) break;
    if (shape->type == 1) {
      if (inCircle(*shape)) return true;
    } else if (shape->type == 0) {
      if (px >= shape->x && px <= shape->x + shape->width && py >= shape->y && py <= shape->y + shape->height)
        return true;
    } else {
      return false;
    }
  }
  return false;
}

GUIEntity* GUIEntity::GetChild(int32_t index) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int32_t GUIEntity::AddCollisionShape(std::unique_ptr<GUICollisionShape> shape) {
  for (int32_t i = 0; i < kMaxCollisionShapes; ++i) {
    if (!shapes_[static_cast<size_t>(i)]) {
      shapes_[static_cast<size_t>(i)] = std::move(shape);
      return i;
    }
  }
  // When every slot is taken, the shape is released as this returns and the answer is
  // kMaxCollisionShapes.
  return kMaxCollisionShapes;
}

namespace {

SoundHandle* MakeSound(Panelis* gui, cEntity_Manager* owner, const std::string& file) {
  // An empty file name, a missing service or a missing sound manager give no sound.
  if (file.empty() || !gui) return nullptr;
  SoundMgr* sound = gui->GetSound();
  if (!sound) return nullptr;
  const std::string base = owner ? owner->GetResourcePath() : std::string();
  return sound->CreateSound(base + file);
}

}  // namespace

void GUIEntity::SetHoverSound(const std::string& file, bool on) {
  // Each call replaces the handle, so an empty file name clears the hover sound.
  hoverSound_ = MakeSound(gui_, GetManager(), file);
  hoverSoundOn_ = on ? 1 : 0;
}

void GUIEntity::SetClickSound(const std::string& file, bool on) {
  clickSound_ = MakeSound(gui_, GetManager(), file);
  clickSoundOn_ = on ? 1 : 0;
}

SoundHandle* GUIEntity::GetHoverSound() {
  // A widget with its sound turned on but none of its own borrows its parent's; each level checks
  // its own flag, so a widget that has the sound turned off ends the search.
  if (!hoverSoundOn_) return nullptr;
  if (hoverSound_) return hoverSound_;
  return parent_ ? parent_->GetHoverSound() : nullptr;
}

SoundHandle* GUIEntity::GetClickSound() {
  if (!clickSoundOn_) return nullptr;
  if (clickSound_) return clickSound_;
  return parent_ ? parent_->GetClickSound() : nullptr;
}
