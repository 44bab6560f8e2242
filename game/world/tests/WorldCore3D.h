/*
 * A recording renderer for tests that hands out objects a test can inspect afterwards. Models take
 * vertex and index data and track an edit session, materials keep one layer image and the last
 * alpha, and images keep their pixels. A name listed in refused makes model or shader creation
 * return null, while image creation has no such check. The core owns what it creates through its
 * vectors, and Held lets a test check that every reference handed out was given back.
 */
#pragma once
// The recording renderer with what the terrain needs beyond it: models that
// take geometry, images that keep their pixels, and materials with layers.
#include <memory>
#include <vector>

#include "engine/services/C3DImage.h"
#include "engine/services/tests/FakeCore3D.h"

namespace worldfake {

class EditableModel : public fake3d::FakeModel {
 public:
  using FakeModel::FakeModel;
  bool IsEditable() override { return true; }
  // Opening an edit always succeeds and marks the model as being edited.
  bool BeginEdit() override { return editing = true; }
  // Reports whether an edit was open, so an EndEdit without a BeginEdit answers false.
  bool EndEdit() override {
    const bool was = editing;
    editing = false;
    return was;
  }
  bool IsEditing() override { return editing; }
  void SetVertices(const RenderVertex* v, uint16_t count) override { vertices.assign(v, v + count); }
  void SetIndices(const uint16_t* values, const uint16_t* parts, uint32_t count) override {
    indices.assign(values, values + count);
    // With null parts the range is empty, so indexParts is cleared rather than left holding the
    // previous parts.
    indexParts.assign(parts, parts ? parts + count : parts);
  }
  bool editing = false;
  std::vector<RenderVertex> vertices;
  std::vector<uint16_t> indices;
};

using Image = fake3d::PixelImage;

class Material : public fake3d::FakeShader, public C3DMaterialShader {
 public:
  using FakeShader::FakeShader;
  // One layer is reported, and every layer index reads and writes the same single slot.
  uint16_t GetLayerCount() override { return 1; }
  C3DImage* GetLayerImage(int32_t) override { return layer; }
  void SetLayerImage(int32_t, C3DImage* image) override { layer = image; }
  bool EnableLayer(int32_t) override { return true; }
  bool DisableLayer(int32_t) override { return true; }
  void SetLayerBlend(int32_t, bool, bool) override {}
  int32_t SetLayerCount(int32_t) override { return 0; }
  // Only the alpha is kept, and ambient and diffuse share the field, so the last call wins; -1
  // means neither was called.
  void SetAmbient(float, float, float, float a) override { alpha = a; }
  void SetDiffuse(float, float, float, float a) override { alpha = a; }
  C3DImage* layer = nullptr;
  float alpha = -1.0f;
};

class WorldCore3D : public fake3d::FakeCore3D {
 public:
  C3DModel* CreateModel(uint32_t flags, std::string name) override {
    Note("model", flags, name);
    // A refused name is still noted before creation fails, so a test can see that the attempt was
    // made.
    if (refused.count(name)) return nullptr;
    models.push_back(std::make_unique<EditableModel>(this, flags, name));
    return models.back().get();
  }
  C3DBaseShader* CreateShader(uint32_t flags, std::string name) override {
    Note("shader", flags, name);
    if (refused.count(name)) return nullptr;
    shaders.push_back(std::make_unique<Material>(this, flags, name));
    return shaders.back().get();
  }
  C3DImage* CreateImage(uint32_t flags, std::string name) override {
    Note("image", flags, name);
    images.push_back(std::make_unique<Image>(this, flags, name));
    return images.back().get();
  }
  void AddRefResource(C3DImage* image) override { image->AddRef(); }
  void ReleaseResource(C3DImage* image) override { image->Release(); }
  CoreStatus GetCapability(int32_t index, uint32_t* value) override {
    // Only capability 0 is answered, with largestTexture; any other index or a null output gives
    // -1.
    if (index != 0 || !value) return -1;
    *value = largestTexture;
    return 0;
  }
  // Everything the code under test still holds.
  int Held() const {
    // The sum of the reference counts of every model, shader, image and mesh; zero at the end of a
    // test means the code under test released everything it took.
    int held = 0;
    for (auto& m : models) held += m->GetRefCount();
    for (auto& s : shaders) held += s->GetRefCount();
    for (auto& i : images) held += i->GetRefCount();
    for (auto& m : meshes) held += m->GetRefCount();
    return held;
  }
  std::vector<std::unique_ptr<Image>> images;
  uint32_t largestTexture = 2048;
};

}  // namespace worldfake
