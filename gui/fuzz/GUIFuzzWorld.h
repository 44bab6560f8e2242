#pragma once
// The GUI fuzz targets' service: the tests' rig with the GUI actions, and
// the same kept for many inputs. Checks abort with the failed condition.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/math/CameraView.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/tests/GUIRig.h"

#define GUI_FUZZ_CHECK(ok)                                                       \
  do {                                                                           \
    if (!(ok)) {                                                                 \
      std::fprintf(stderr, "check failed: %s line %d\n", #ok, __LINE__);         \
      std::abort();                                                              \
    }                                                                            \
  } while (0)

struct GUIFuzzWorld : guitest::GUIRig {
  GUIFuzzWorld() { AddGUIActions(); }

  // Every child names its parent, and nothing is its own ancestor.
  static void CheckTree(GUIEntity* entity, int depth = 0) {
    GUI_FUZZ_CHECK(depth < 10000);
    for (GUIEntity* child : entity->Children()) {
      GUI_FUZZ_CHECK(child->GetParent() == entity);
      CheckTree(child, depth + 1);
    }
  }
};

// A GUI service made once for many inputs, and what it held when made.
// Reset destroys the input's world and puts the camera back (the camera
// commands set its properties and move it; the service starts looking from
// its eye at the origin), then aborts when anything else of the input is
// left: an entity, a reference to a shader, font, model or mesh, an open
// block, a moved language stack.
struct GUIFuzzService {
  GUIFuzzWorld world;
  const CameraView camera = *world.gui.GetCamera();
  const int32_t entities = world.manager.GetEntities().CountLive();
  const size_t resources = world.renderer.HeldResources();
  CoreLanguage* const language = world.languages.GetCurrentLanguage();
  const size_t depth = world.languages.GetStackDepth();

  void Reset() {
    world.gui.DestroyWorld();
    world.manager.Update(0.0f);
    *world.gui.GetCamera() = camera;
    world.gui.SetCameraTarget(0.0f, 0.0f, 0.0f);
    world.gui.SetCameraPosition(camera.eye[0], camera.eye[1], camera.eye[2]);
    GUI_FUZZ_CHECK(world.gui.GetWorld() == nullptr);
    GUI_FUZZ_CHECK(world.manager.GetEntities().CountLive() == entities);
    GUI_FUZZ_CHECK(world.renderer.HeldResources() == resources);
    GUI_FUZZ_CHECK(world.gui.GetParser()->GetParentDepth() == 0);
    GUI_FUZZ_CHECK(world.languages.GetCurrentLanguage() == language);
    GUI_FUZZ_CHECK(world.languages.GetStackDepth() == depth);
    GUI_FUZZ_CHECK(SameView(*world.gui.GetCamera(), camera));
    world.renderer.ForgetReleased();
  }

  static bool SameView(const CameraView& a, const CameraView& b) {
    return std::memcmp(a.eye, b.eye, sizeof a.eye) == 0 && std::memcmp(&a.view, &b.view, sizeof a.view) == 0 &&
           std::memcmp(&a.projection, &b.projection, sizeof a.projection) == 0 && a.perspective == b.perspective &&
           a.focalDistance == b.focalDistance && a.fieldOfView == b.fieldOfView && a.zoom == b.zoom &&
           a.nearPlane == b.nearPlane && a.farPlane == b.farPlane;
  }
};
