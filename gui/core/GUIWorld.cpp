/*
 * The GUI's root entity, which clears the frame and draws the whole GUI tree when the renderer
 * runs its pass. The constructor fills a unit-box outline once, and GetBoundsMesh turns it into a
 * line mesh on first use for the solid or ghost shader. SetBoundsShaders drops those cached
 * meshes, so they are rebuilt with the new shaders. During Render, labels note their fonts through
 * NoteTextFont, and FlushText draws and forgets them. Any text still pending is flushed after the
 * tree and before the bounds boxes.
 */
#include "gui/core/GUIWorld.h"

#include <algorithm>

#include "engine/services/C3DResource.h"
#include "engine/services/Core3D.h"

GUIWorld::GUIWorld(cEntity_Manager* owner) : GUIEntity(owner) {
  SetKind(GUIKIND_WORLD);
  // Corners of the unit box (0,0,0)..(1,-1,-1); bit 0 x, bit 1 y, bit 2 z.
  for (int i = 0; i < 8; ++i) {
    // Each corner's bits pick its coordinates: for example, i = 5 has bits 0 and 2 set, giving (1,
    // 0, -1). Every corner is white with zero texture coordinates.
    boxVertices_[i] = RenderVertex{(i & 1) ? 1.0f : 0.0f, (i & 2) ? -1.0f : 0.0f, (i & 4) ? -1.0f : 0.0f,
                                   0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, 0.0f};
  }
  // Twelve edges as index pairs. The first four pairs differ in bit 0 (x), the next four in bit 1
  // (y) and the last four in bit 2 (z).
  static constexpr uint16_t kEdges[24] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 3, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7};
  for (int i = 0; i < 24; ++i) boxIndices_[i] = kEdges[i];
}

GUIWorld::~GUIWorld() { GUIWorld::Exit(); }

CoreStatus GUIWorld::Initialize() {
  UpdateTransform();
  return status::Ok;
}

CoreStatus GUIWorld::Exit() {
  // The bounds meshes are released before the shaders they were built with. Then the base class's
  // Exit runs.
  boundsMeshes_[0].Reset();
  boundsMeshes_[1].Reset();
  solidShader_.Reset();
  ghostShader_.Reset();
  font1_.Reset();
  font2_.Reset();
  font3_.Reset();
  return GUIEntity::Exit();
}

void GUIWorld::SetBoundsShaders(const std::string& solid, const std::string& ghost) {
  solidShader_.Reset();
  ghostShader_.Reset();
  // The cached meshes hold the shader chosen when they were built, so they are dropped here and
  // GetBoundsMesh rebuilds them with the new pair. Without a renderer, both shader slots stay
  // empty.
  boundsMeshes_[0].Reset();
  boundsMeshes_[1].Reset();
  if (Core3D* renderer = Renderer()) {
    const std::string base = gui_->GetResourcePath();
    solidShader_.Adopt(renderer->CreateShader(0, base + solid));
    ghostShader_.Adopt(renderer->CreateShader(0, base + ghost));
  }
  // Any default font set earlier is replaced by the renderer's built-in one.
  SetDefaultFont(nullptr);
}

// A given font is stored with Set, and a missing one is replaced by the created built-in font with
// Adopt. When there is no renderer, the slot ends empty.
void GUIWorld::StoreFont(ResourceRef<C3DFont>& slot, C3DFont* font) {
  if (font) {
    slot.Set(font);
    return;
  }
  Core3D* renderer = Renderer();
  slot.Adopt(renderer ? renderer->CreateFont(RF_BUILTIN, "future font") : nullptr);
}

void GUIWorld::OnPassBegin(C3DPass*) {
  Core3D* renderer = Renderer();
  // The begin clear is skipped unless colour or depth clearing is turned on. Depth is cleared to
  // 1.0.
  if (renderer && (beginClear_ || beginDepthClear_)) {
    renderer->Clear(beginClear_ != 0, beginColour_, beginDepthClear_ != 0, 1.0f, false, 0);
  }
}

void GUIWorld::OnPassPrepare(C3DPass* pass) {
  if (Core3D* renderer = Renderer()) {
    // Unlike OnPassBegin, this always calls Clear and passes the flags through. Since
    // prepareDepthClear_ starts at 1, depth is cleared by default.
    renderer->Clear(prepareClear_ != 0, prepareColour_, prepareDepthClear_ != 0, 1.0f, false, 0);
    renderer->SetAmbientColour(0.9f, 0.9f, 0.9f, 0.0f);
  }
  // Listing the world in the pass is what makes the renderer call Render for it.
  if (pass) pass->AddEntity(this);
}

void GUIWorld::Render(C3DPass* pass) {
  if (!active_ || !visible_) return;
  Core3D* renderer = Renderer();
  GUIEntity::Render(renderer, pass);
  // Text that no scene flushed is drawn after the whole tree, and the bounds boxes come after
  // that.
  FlushText(pass);
  if (showBounds_) DrawBounds(renderer, pass);
}

void GUIWorld::NoteTextFont(C3DFont* font) {
  // A linear search keeps each font in the list only once, however many labels use it.
  if (font && std::find(textFonts_.begin(), textFonts_.end(), font) == textFonts_.end()) textFonts_.push_back(font);
}

void GUIWorld::FlushText(C3DPass* pass) {
  for (C3DFont* font : textFonts_) font->Flush(pass);
  // Emptying the list means each noted font is flushed only once.
  textFonts_.clear();
}

C3DMesh* GUIWorld::GetBoundsMesh(bool solid) {
  // Slot 0 holds the solid mesh and slot 1 the ghost mesh. Each is built on first request and
  // returned from the cache afterwards.
  ResourceRef<C3DMesh>& slot = boundsMeshes_[solid ? 0 : 1];
  if (slot) return slot.Get();
  Core3D* renderer = Renderer();
  if (!renderer) return nullptr;
  C3DMesh* mesh = renderer->CreateMesh(0, solid ? "GUI bounds solid" : "GUI bounds ghost");
  if (!mesh) return nullptr;
  mesh->SetVertices(boxVertices_, 8, false, true);
  mesh->SetIndices(boxIndices_, 24, false, true);
  // The 24 indices are drawn as 12 lines, not triangles.
  mesh->SetLineMode(1);
  mesh->SetShader(dynamic_cast<C3DMaterialShader*>(solid ? solidShader_.Get() : ghostShader_.Get()));
  slot.Adopt(mesh);
  return mesh;
}
