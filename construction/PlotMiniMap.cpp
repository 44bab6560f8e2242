// The mini-map picture: one pixel per 5 x 5 cells, held by the plot and
// copied into a renderer image that the screens' mini-map picture shows.
#include <cstdio>

#include "construction/GamePlot.h"
#include "engine/services/C3DImage.h"
#include "engine/services/Core3D.h"
#include "simulation/GameScreens.h"

namespace {

constexpr uint32_t kImageFlags = 100;

}  // namespace

// Sizes the pixel buffer to the mini-map's width times height and, on the first call with a
// renderer, creates the image from that buffer and hands it to the screens. A later call never
// rebuilds an image that already exists, so ReleaseMiniMapImage must run first to get a new one.
void cEntity_GamePlot::BuildMiniMap() {
  const size_t count = static_cast<size_t>(GetMiniMapWidth()) * GetMiniMapHeight();
  // The buffer is reset only when its size differs, which keeps colours already painted; a fresh
  // or resized buffer starts all not-owned.
  if (miniMap_.size() != count) miniMap_.assign(count, kPalette[kPaletteNotOwned]);
  Core3D* renderer = Renderer();
  if (!renderer || miniMapImage_ || miniMap_.empty()) return;
  char size[32];
  std::snprintf(size, sizeof size, "%u %u", GetMiniMapWidth(), GetMiniMapHeight());
  miniMapImage_ = renderer->CreateImage(kImageFlags, size);
  if (!miniMapImage_) return;
  miniMapImage_->BuildFromPixels(renderer, static_cast<uint16_t>(GetMiniMapWidth()),
                                 static_cast<uint16_t>(GetMiniMapHeight()), false, miniMap_.data());
  if (GameScreens* screens = GetGameScreens()) screens->ShowMiniMap(miniMapImage_);
}

void cEntity_GamePlot::UpdateMiniMap() {
  if (miniMapImage_ && !miniMap_.empty()) miniMapImage_->UpdatePixels(miniMap_.data());
}

void cEntity_GamePlot::ReleaseMiniMapImage() {
  if (!miniMapImage_) return;
  // The screens let go of the image before the renderer frees it.
  if (GameScreens* screens = GetGameScreens()) screens->ShowMiniMap(nullptr);
  if (Core3D* renderer = Renderer()) renderer->ReleaseResource(miniMapImage_);
  miniMapImage_ = nullptr;
}
