// The build menu's per-category scenes: one hidden scene "scnBM<category>"
// under the screens' categories scene per category, holding one button per building type
// whose look and enabled state follow the technology level of the type.
#include <cstdio>
#include <string>

#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GameNeighbours.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIEntity.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/GameScreens.h"

namespace {

// Used by LoadButtonShader when a thumbnail shader fails to load or has no name.
constexpr const char* kFallbackShader = "Interface\\Common\\Button.jsm";
// Shared by the category scenes and their buttons.
constexpr float kDepth = 0.1f;

// CreateBuildMenu names buttons this way and RefreshBuildMenu finds them by the same name, so both
// must use identical inputs. Example: level 2 of a type named Hangar gives "Level 2 Hangar".
std::string ButtonName(uint8_t level, const std::string& typeName) {
  char text[32];
  std::snprintf(text, sizeof text, "Level %d ", static_cast<int>(level));
  return text + typeName;
}

// The thumbnail's shader, or the common button look when it does not load.
C3DBaseShader* LoadButtonShader(Core3D* graphics, const std::string& root, const std::string& name) {
  // An empty name skips the first load and goes straight to the fallback; null graphics gives a
  // null shader.
  if (!graphics) return nullptr;
  C3DBaseShader* shader = name.empty() ? nullptr : graphics->CreateShader(8, root + name);
  return shader ? shader : graphics->CreateShader(8, root + kFallbackShader);
}

// "x.jsm" -> "x_bw.jsm"; a name without ".jsm" gets the suffix appended.
std::string BlackAndWhiteName(const std::string& thumbnail) {
  // A name of 4 characters or more ending in ".jsm" has that ending replaced: "gate.jsm" becomes
  // "gate_bw.jsm", while "gate" becomes "gate_bw.jsm" by appending.
  const std::string ext = ".jsm";
  if (thumbnail.size() >= ext.size() && thumbnail.compare(thumbnail.size() - ext.size(), ext.size(), ext) == 0)
    return thumbnail.substr(0, thumbnail.size() - ext.size()) + "_bw.jsm";
  return thumbnail.empty() ? thumbnail : thumbnail + "_bw.jsm";
}

// Model, shader and enabled flag all follow one state, so a locked button both looks disabled and
// ignores clicks.
void ShowButtonState(GUIButton* button, bool reached) {
  const int32_t state = reached ? GUIBUTTON_NORMAL : GUIBUTTON_DISABLED;
  button->ApplyStateModel(state);
  button->ApplyStateShader(state);
  button->SetEnabled(reached ? 1 : 0);
}

}  // namespace

// A null manager also leaves every type locked.
bool cBuildPlacement::TechLevelReached(cEntity_BuildingManager* manager, uint32_t level) {
  // The flags cover levels 0-15; a type asking for more stays locked.
  return manager && level < kTechnologyFlagCount && manager->GetTechFlag(level);
}

// Rebuilds the whole menu from scratch; it returns 1 on every path, including early exits.
int32_t cBuildPlacement::CreateBuildMenu() {
  cEntity_BuildingManager* manager = Manager();
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (!manager || !gui) return 1;
  GameScreens* screens = GetGameScreens();
  GUIEntity* categories = screens ? screens->BuildMenuCategories() : nullptr;
  if (!categories) return 1;
  // Old scenes and buttons are destroyed first, so repeated calls do not stack duplicate buttons.
  categories->DestroyAllChildren();
  GUIEntity* scenes[kCategoryCount] = {};
  for (uint8_t c = 0; c < kCategoryCount; ++c) {
    GUIEntity* scene = nullptr;
    // A category whose scene fails to spawn keeps a null slot, and every type in it gets no
    // button.
    if (gui->SpawnWidget(GUIKIND_SCENE, &scene) < 0 || !scene) continue;
    scene->SetName("scnBM" + manager->GetCategoryName(c));
    scene->SetVisible(0);
    scene->SetScale(2.109375f, 6.2890625f, 1.0f, false);
    scene->SetDepth(kDepth);
    scene->Initialize();
    categories->AddChild(scene, true);
    scenes[c] = scene;
  }
  // The graphics pointer may be null; LoadButtonShader then returns null and the release calls are
  // skipped.
  Core3D* graphics = table_->graphics;
  const std::string root = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  for (uint8_t cls = 0; cls < kBuildingClassCount; ++cls) {
    const uint16_t ids = manager->GetTypeIdCount(cls);
    for (uint16_t id = 0; id < ids; ++id) {
      // Each class, id and level combination that has a type gets its own button.
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = manager->GetBuildingType(cls, id, level);
        if (!type) continue;
        const uint8_t category = type->GetCategory();
        // A category index outside the scene array is treated like a missing scene.
        GUIEntity* scene = category < kCategoryCount ? scenes[category] : nullptr;
        GUIEntity* made = nullptr;
        if (!scene || gui->SpawnWidget(GUIKIND_BUTTON, &made) < 0) continue;
        auto* button = dynamic_cast<GUIButton*>(made);
        // A spawned widget that is not a button is destroyed so it does not leak.
        if (!button) {
          gui->DestroyEntity(made);
          continue;
        }
        button->CreateCaption();
        button->CreateTooltip();
        button->SetCaption("", false);
        button->SetTooltipText("");
        // The shared per-id type name is preferred so all levels of an id carry the same base
        // name; the type's own name is used only when none is registered.
        const std::string* typeName = manager->GetTypeName(cls, id);
        const std::string name = ButtonName(level, typeName ? *typeName : type->GetName());
        button->SetName(name);
        button->SetScale(2.0703125f, 2.0703125f, 1.0f, false);
        button->SetDepth(kDepth);
        button->SetUVCoords(0.0f, 0.0f, 0.828f, 0.828f);
        button->Initialize();
        // The same thumbnail look is assigned to the mouse-over, normal, default and active
        // states.
        C3DBaseShader* look = LoadButtonShader(graphics, root, type->GetThumbnail());
        for (int32_t state : {GUIBUTTON_MOUSEOVER, GUIBUTTON_NORMAL, GUIBUTTON_DEFAULT, GUIBUTTON_ACTIVE})
          button->SetStateShader(state, look);
        // The disabled state uses the black-and-white variant, falling back to the common look
        // when it fails to load.
        C3DBaseShader* grey = LoadButtonShader(graphics, root, BlackAndWhiteName(type->GetThumbnail()));
        button->SetStateShader(GUIBUTTON_DISABLED, grey);
        // The button holds its own references to the looks.
        if (graphics && look) graphics->ReleaseResource(look);
        if (graphics && grey) graphics->ReleaseResource(grey);
        // The initial state uses the same tech check that RefreshBuildMenu repeats later.
        ShowButtonState(button, TechLevelReached(manager, type->GetTechLevel()));
        char select[48];
        // The click action carries class, id and level so the build menu can look up this exact
        // type.
        std::snprintf(select, sizeof select, "SelectBuilding %d %d %d", cls, id, level);
        button->BindAction("mouse0_click", "BuildMenu", select);
        button->BindAction("mouseover_enter", "BuildMenu", "SetHelp " + name);
        button->BindAction("mouseover_exit", "BuildMenu", "ClearHelp");
        // Buttons start hidden like their scenes.
        button->SetVisible(0);
        scene->AddChild(button, true);
      }
    }
  }
  return 1;
}

// Updates each existing button's enabled state without rebuilding, locating it by its scene and
// button name.
void cBuildPlacement::RefreshBuildMenu() {
  cEntity_BuildingManager* manager = Manager();
  if (!manager) return;
  GameScreens* screens = GetGameScreens();
  GUIEntity* categories = screens ? screens->BuildMenuCategories() : nullptr;
  // Without the categories scene the loops do nothing, but the current category is still re-shown.
  for (uint8_t cls = 0; categories && cls < kBuildingClassCount; ++cls) {
    const uint16_t ids = manager->GetTypeIdCount(cls);
    for (uint16_t id = 0; id < ids; ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = manager->GetBuildingType(cls, id, level);
        if (!type) continue;
        // Types whose scene or button cannot be found, for example after a scene failed to spawn,
        // are skipped silently.
        GUIEntity* scene = categories->FindChild("scnBM" + manager->GetCategoryName(type->GetCategory()));
        const std::string* typeName = manager->GetTypeName(cls, id);
        auto* button = scene ? dynamic_cast<GUIButton*>(
                                   scene->FindChild(ButtonName(level, typeName ? *typeName : type->GetName())))
                             : nullptr;
        if (button) ShowButtonState(button, TechLevelReached(manager, type->GetTechLevel()));
      }
    }
  }
  // Re-shows the build menu's current category so the updated states appear at once.
  if (ActionBuildMenu* menu = BuildMenuOf(table_)) menu->ShowCategory(menu->currentCategory, true);
}
