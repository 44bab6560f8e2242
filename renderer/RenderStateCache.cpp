/*
 * Keeps a shadow copy of render states and per-stage texture states so that device calls whose
 * value is already in place can be skipped. Set and Get touch only the shadow. FullFlush reads
 * every kept state back from the device and writes those that differ, while ApplyShaderBlock,
 * ApplyStage and ApplyPassFogAndFill push changes as they go. Compile-time tables map each state
 * id to its shadow position and fix the order of flushing and shader-block application. The frame
 * code calls FullFlush when a pass switches fog on, then ApplyPassFogAndFill once per pass, and
 * ApplyShaderBlock and ApplyStage per draw item.
 */
#include "renderer/RenderStateCache.h"

#include <bit>

#include "platform/graphics/GfxDevice.h"

namespace lumetra {
namespace gfx = platform::gfx;
namespace {

// Float states are kept as the float's bit pattern, so 1.0f is stored as its raw bits, not as the
// integer 1.
constexpr uint32_t kOne = std::bit_cast<uint32_t>(1.0f);

// One kept render state: its id and the value the shadow holds after construction.
struct InitialState {
  uint32_t state;
  uint32_t value;
};

// Full-flush order, with each state's value at construction.
constexpr InitialState kInitial[kShadowedRenderStates] = {
    {gfx::D3DRS_ZENABLE, 1},
    {gfx::D3DRS_ZWRITEENABLE, 1},
    {gfx::D3DRS_ZFUNC, gfx::D3DCMP_LESSEQUAL},
    {gfx::D3DRS_ZBIAS, 0},
    {gfx::D3DRS_ALPHAREF, 0},
    {gfx::D3DRS_ALPHAFUNC, gfx::D3DCMP_ALWAYS},
    {gfx::D3DRS_ALPHATESTENABLE, 0},
    {gfx::D3DRS_ALPHABLENDENABLE, 0},
    {gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_ONE},
    {gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_ZERO},
    {gfx::D3DRS_CULLMODE, gfx::D3DCULL_CCW},
    {gfx::D3DRS_LIGHTING, 1},
    {gfx::D3DRS_FILLMODE, gfx::D3DFILL_SOLID},
    {gfx::D3DRS_SHADEMODE, gfx::D3DSHADE_GOURAUD},
    {gfx::D3DRS_LINEPATTERN, 0},
    {gfx::D3DRS_LASTPIXEL, 1},
    {gfx::D3DRS_DITHERENABLE, 0},
    {gfx::D3DRS_SPECULARENABLE, 0},
    {gfx::D3DRS_EDGEANTIALIAS, 0},
    {gfx::D3DRS_RANGEFOGENABLE, 0},
    {gfx::D3DRS_STENCILENABLE, 0},
    {gfx::D3DRS_STENCILFAIL, gfx::D3DSTENCILOP_KEEP},
    {gfx::D3DRS_STENCILZFAIL, gfx::D3DSTENCILOP_KEEP},
    {gfx::D3DRS_STENCILPASS, gfx::D3DSTENCILOP_KEEP},
    {gfx::D3DRS_STENCILFUNC, gfx::D3DCMP_ALWAYS},
    {gfx::D3DRS_STENCILREF, 0},
    {gfx::D3DRS_STENCILMASK, 0xFFFFFFFFu},
    {gfx::D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
    {gfx::D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {gfx::D3DRS_WRAP0 + 0, 0},
    {gfx::D3DRS_WRAP0 + 1, 0},
    {gfx::D3DRS_WRAP0 + 2, 0},
    {gfx::D3DRS_WRAP0 + 3, 0},
    {gfx::D3DRS_WRAP0 + 4, 0},
    {gfx::D3DRS_WRAP0 + 5, 0},
    {gfx::D3DRS_WRAP0 + 6, 0},
    {gfx::D3DRS_WRAP0 + 7, 0},
    {gfx::D3DRS_CLIPPING, 1},
    {gfx::D3DRS_AMBIENT, 0},
    {gfx::D3DRS_COLORVERTEX, 1},
    {gfx::D3DRS_LOCALVIEWER, 1},
    {gfx::D3DRS_NORMALIZENORMALS, 0},
    {gfx::D3DRS_DIFFUSEMATERIALSOURCE, gfx::D3DMCS_COLOR1},
    {gfx::D3DRS_SPECULARMATERIALSOURCE, gfx::D3DMCS_COLOR2},
    {gfx::D3DRS_AMBIENTMATERIALSOURCE, gfx::D3DMCS_COLOR1},
    {gfx::D3DRS_EMISSIVEMATERIALSOURCE, gfx::D3DMCS_MATERIAL},
    {gfx::D3DRS_VERTEXBLEND, 0},
    {gfx::D3DRS_CLIPPLANEENABLE, 0},
    {gfx::D3DRS_POINTSIZE, kOne},
    {gfx::D3DRS_POINTSIZE_MIN, kOne},
    {gfx::D3DRS_POINTSPRITEENABLE, 0},
    {gfx::D3DRS_POINTSCALEENABLE, 0},
    {gfx::D3DRS_POINTSCALE_A, kOne},
    {gfx::D3DRS_POINTSCALE_B, kOne},
    {gfx::D3DRS_POINTSCALE_C, kOne},
    {gfx::D3DRS_MULTISAMPLEANTIALIAS, 1},
    {gfx::D3DRS_MULTISAMPLEMASK, 0xFFFFFFFFu},
    {gfx::D3DRS_PATCHEDGESTYLE, 0},
    {gfx::D3DRS_PATCHSEGMENTS, 1},
    {gfx::D3DRS_DEBUGMONITORTOKEN, 0},
    {gfx::D3DRS_POINTSIZE_MAX, kOne},
    {gfx::D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
    {gfx::D3DRS_COLORWRITEENABLE, 15},
    {gfx::D3DRS_TWEENFACTOR, 0},
    {gfx::D3DRS_BLENDOP, gfx::D3DBLENDOP_ADD},
    {gfx::D3DRS_SOFTWAREVERTEXPROCESSING, 0},
    {gfx::D3DRS_FOGVERTEXMODE, 0},
    {gfx::D3DRS_FOGENABLE, 0},
    {gfx::D3DRS_FOGCOLOR, 0},
    {gfx::D3DRS_FOGTABLEMODE, 0},
    {gfx::D3DRS_FOGSTART, 0},
    {gfx::D3DRS_FOGEND, kOne},
    {gfx::D3DRS_FOGDENSITY, kOne},
};

// Ids in flush order, so FullFlush and States() walk the same sequence as kInitial.
constexpr std::array<uint32_t, kShadowedRenderStates> MakeStateList() {
  std::array<uint32_t, kShadowedRenderStates> list{};
  for (size_t i = 0; i < kShadowedRenderStates; ++i) list[i] = kInitial[i].state;
  return list;
}
constexpr std::array<uint32_t, kShadowedRenderStates> kStateList = MakeStateList();

// Position of each render-state id in the shadow, -1 when it is not kept.
constexpr std::array<int16_t, gfx::kRenderStateLimit> MakeSlots() {
  std::array<int16_t, gfx::kRenderStateLimit> slots{};
  for (auto& slot : slots) slot = -1;
  // Every id in kInitial has to be below kRenderStateLimit to index this table.
  for (size_t i = 0; i < kShadowedRenderStates; ++i) slots[kInitial[i].state] = static_cast<int16_t>(i);
  return slots;
}
constexpr std::array<int16_t, gfx::kRenderStateLimit> kSlots = MakeSlots();

// Ids at or above the table size count as not kept, rather than reading past the table.
int Slot(uint32_t state) { return state < kSlots.size() ? kSlots[state] : -1; }

// The stage-shadow position of each texture-stage state id a request
// carries, in request order.
constexpr uint32_t kRequestStates[11] = {
    gfx::D3DTSS_ADDRESSU,  gfx::D3DTSS_ADDRESSV,  gfx::D3DTSS_MAGFILTER, gfx::D3DTSS_MINFILTER,
    gfx::D3DTSS_MIPFILTER, gfx::D3DTSS_COLOROP,   gfx::D3DTSS_COLORARG1, gfx::D3DTSS_COLORARG2,
    gfx::D3DTSS_ALPHAOP,   gfx::D3DTSS_ALPHAARG1, gfx::D3DTSS_ALPHAARG2};
// Request value k lands at stage-shadow position kRequestSlots[k], skipping positions 5 and 12.
// For example, COLOROP is request index 5 and is kept at position 6.
constexpr size_t kRequestSlots[11] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
// The texture-transform flags are never carried by a request; only the constructor and SetupStages
// touch them.
constexpr size_t kTransformFlagsSlot = 12;

// The order a shader block is applied in. The block itself keeps SRCBLEND
// before DESTBLEND; each state is paired with its own block value by id, so
// the order of application never swaps the two blend factors.
constexpr uint32_t kShaderApplyOrder[15] = {
    gfx::D3DRS_ZENABLE,   gfx::D3DRS_ZWRITEENABLE,    gfx::D3DRS_ZFUNC,
    gfx::D3DRS_ZBIAS,     gfx::D3DRS_ALPHAREF,        gfx::D3DRS_ALPHAFUNC,
    gfx::D3DRS_ALPHATESTENABLE, gfx::D3DRS_ALPHABLENDENABLE, gfx::D3DRS_DESTBLEND,
    gfx::D3DRS_SRCBLEND,  gfx::D3DRS_CULLMODE,        gfx::D3DRS_LIGHTING,
    gfx::D3DRS_SHADEMODE, gfx::D3DRS_AMBIENTMATERIALSOURCE, gfx::D3DRS_DIFFUSEMATERIALSOURCE};
// Each applied state's position in a block and its place in the shadow.
constexpr size_t kShaderApplyPositions[15] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13, 14};
// Shadow positions of the applied states, resolved at compile time so that ApplyShaderBlock does
// no id lookup.
constexpr std::array<int16_t, 15> MakeApplySlots() {
  std::array<int16_t, 15> slots{};
  for (size_t i = 0; i < 15; ++i) slots[i] = kSlots[kShaderApplyOrder[i]];
  return slots;
}
constexpr std::array<int16_t, 15> kShaderApplySlots = MakeApplySlots();

}  // namespace

// Layout of a shader block's values: position i holds the value for state i here. So SRCBLEND is
// 8, DESTBLEND is 9, and positions 13 and 14 are the material sources that ApplyItemStates checks
// before setting a material.
const std::array<uint32_t, 15> kShaderBlockStates = {
    gfx::D3DRS_ZENABLE,   gfx::D3DRS_ZWRITEENABLE,    gfx::D3DRS_ZFUNC,
    gfx::D3DRS_ZBIAS,     gfx::D3DRS_ALPHAREF,        gfx::D3DRS_ALPHAFUNC,
    gfx::D3DRS_ALPHATESTENABLE, gfx::D3DRS_ALPHABLENDENABLE, gfx::D3DRS_SRCBLEND,
    gfx::D3DRS_DESTBLEND, gfx::D3DRS_CULLMODE,        gfx::D3DRS_LIGHTING,
    gfx::D3DRS_SHADEMODE, gfx::D3DRS_AMBIENTMATERIALSOURCE, gfx::D3DRS_DIFFUSEMATERIALSOURCE};

// Request for a stage past a shader's layers: colour and alpha operations are disabled and
// addressing wraps.
StageRequest DefaultStageRequest() {
  return StageRequest{{gfx::D3DTADDRESS_WRAP, gfx::D3DTADDRESS_WRAP, 3, 3, 3, gfx::D3DTOP_DISABLE,
                       gfx::D3DTA_TEXTURE, gfx::D3DTA_CURRENT, gfx::D3DTOP_DISABLE, gfx::D3DTA_TEXTURE,
                       gfx::D3DTA_CURRENT}};
}

// Request for an enabled layer: the stage passes its texture through as arg1 for both colour and
// alpha.
StageRequest DefaultLayerRequest() {
  return StageRequest{{gfx::D3DTADDRESS_WRAP, gfx::D3DTADDRESS_WRAP, 3, 3, 3, gfx::D3DTOP_SELECTARG1,
                       gfx::D3DTA_TEXTURE, gfx::D3DTA_CURRENT, gfx::D3DTOP_SELECTARG1, gfx::D3DTA_TEXTURE,
                       gfx::D3DTA_CURRENT}};
}

// The shadow starts from kInitial, and each stage starts with position 5 at 0 and COUNT2 transform
// flags. Nothing reaches the device until a flush or an apply.
RenderStateCache::RenderStateCache() {
  for (size_t i = 0; i < kShadowedRenderStates; ++i) values_[i] = kInitial[i].value;
  for (auto& stage : stages_) {
    stage = {gfx::D3DTADDRESS_WRAP, gfx::D3DTADDRESS_WRAP, 3, 3, 3, 0, gfx::D3DTOP_SELECTARG1,
             gfx::D3DTA_TEXTURE, gfx::D3DTA_CURRENT, gfx::D3DTOP_SELECTARG1, gfx::D3DTA_TEXTURE,
             gfx::D3DTA_CURRENT, gfx::D3DTTFF_COUNT2};
  }
}

const std::array<uint32_t, kShadowedRenderStates>& RenderStateCache::States() { return kStateList; }

bool RenderStateCache::IsShadowed(uint32_t state) { return Slot(state) >= 0; }

// Returns 0 for a state that is not kept, which can't be told apart from a kept value of 0.
uint32_t RenderStateCache::Get(uint32_t state) const {
  const int slot = Slot(state);
  return slot >= 0 ? values_[static_cast<size_t>(slot)] : 0;
}

// Changes the shadow only; the device gets the value at the next flush. States that are not kept
// are dropped silently.
void RenderStateCache::Set(uint32_t state, uint32_t value) {
  const int slot = Slot(state);
  if (slot >= 0) values_[static_cast<size_t>(slot)] = value;
}

// Wireframe overrides the shadowed fill mode without changing it, so turning wireframe off brings
// back the kept mode.
uint32_t RenderStateCache::WantedFillMode(bool wireframe) const {
  return wireframe ? gfx::D3DFILL_WIREFRAME : Get(gfx::D3DRS_FILLMODE);
}

CoreStatus RenderStateCache::FullFlush(gfx::Device* device, bool wireframe) {
  if (!device) return status::Fail;
  for (size_t i = 0; i < kShadowedRenderStates; ++i) {
    const uint32_t state = kStateList[i];
    uint32_t current = 0;
    // A failed read stops the flush with Fail; states earlier in the flush order have already been
    // written by then.
    if (status::Failed(device->GetRenderState(state, &current))) return status::Fail;
    const uint32_t wanted = state == gfx::D3DRS_FILLMODE ? WantedFillMode(wireframe) : values_[i];
    // Only differing states are written, so most of a flush's cost is the reads.
    if (current != wanted) device->SetRenderState(state, wanted);
  }
  return status::Ok;
}

// Writes every request state and the transform flags of each stage without comparing, making the
// device match the stage shadow.
void RenderStateCache::SetupStages(gfx::Device* device) {
  if (!device) return;
  for (uint32_t s = 0; s < kShadowedStages; ++s) {
    for (size_t k = 0; k < 11; ++k) device->SetTextureStageState(s, kRequestStates[k], stages_[s][kRequestSlots[k]]);
    device->SetTextureStageState(s, gfx::D3DTSS_TEXTURETRANSFORMFLAGS, stages_[s][kTransformFlagsSlot]);
  }
}

// Compares against the shadow, not the device: a state changed on the device elsewhere stays wrong
// until a FullFlush. The shadow updates even when the device is null. Example: at i = 8, DESTBLEND
// is written with block.values[9].
void RenderStateCache::ApplyShaderBlock(gfx::Device* device, const ShaderStateBlock& block) {
  for (size_t i = 0; i < 15; ++i) {
    const uint32_t value = block.values[kShaderApplyPositions[i]];
    const size_t slot = static_cast<size_t>(kShaderApplySlots[i]);
    if (values_[slot] == value) continue;
    values_[slot] = value;
    if (device) device->SetRenderState(kShaderApplyOrder[i], value);
  }
}

void RenderStateCache::ApplyStage(gfx::Device* device, int32_t stage, const StageRequest& request) {
  if (stage < 0 || stage >= static_cast<int32_t>(kShadowedStages)) return;
  const size_t s = static_cast<size_t>(stage);
  // If this is the same request as last time at this stage, all eleven comparisons are skipped.
  if (lastRequestKnown_[s] && lastRequests_[s].values == request.values) return;
  lastRequests_[s] = request;
  lastRequestKnown_[s] = true;
  auto& shadow = stages_[s];
  for (size_t k = 0; k < 11; ++k) {
    uint32_t& kept = shadow[kRequestSlots[k]];
    // A value already in the shadow costs no device call.
    if (kept == request.values[k]) continue;
    kept = request.values[k];
    if (device) device->SetTextureStageState(static_cast<uint32_t>(stage), kRequestStates[k], kept);
  }
}

void RenderStateCache::ApplyPassFogAndFill(gfx::Device* device, bool wireframe) {
  if (!device) return;
  // With fog off in the shadow, the device is read and FOGENABLE is written only if the two
  // differ.
  if (Get(gfx::D3DRS_FOGENABLE) != 1) {
    uint32_t onDevice = 0;
    if (status::Succeeded(device->GetRenderState(gfx::D3DRS_FOGENABLE, &onDevice)) &&
        onDevice != Get(gfx::D3DRS_FOGENABLE)) {
      device->SetRenderState(gfx::D3DRS_FOGENABLE, Get(gfx::D3DRS_FOGENABLE));
    }
  } else {
    // With fog on, the four fog parameters are written every pass without comparing. FOGENABLE
    // itself is taken to be on already, since DrawPass runs a FullFlush when it switches fog on.
    for (const uint32_t state : {gfx::D3DRS_FOGDENSITY, gfx::D3DRS_FOGCOLOR, gfx::D3DRS_FOGSTART, gfx::D3DRS_FOGEND})
      device->SetRenderState(state, Get(state));
  }
  // Fill mode is checked against the device on every pass, because the wireframe flag is passed in
  // fresh each time.
  uint32_t fill = 0;
  const uint32_t wanted = WantedFillMode(wireframe);
  if (status::Succeeded(device->GetRenderState(gfx::D3DRS_FILLMODE, &fill)) && fill != wanted)
    device->SetRenderState(gfx::D3DRS_FILLMODE, wanted);
}

// Returns 0 for a stage past kShadowedStages or for a type that no request slot or transform-flag
// slot holds.
uint32_t RenderStateCache::GetStage(uint32_t stage, uint32_t type) const {
  if (stage >= kShadowedStages) return 0;
  if (type == gfx::D3DTSS_TEXTURETRANSFORMFLAGS) return stages_[stage][kTransformFlagsSlot];
  for (size_t k = 0; k < 11; ++k) {
    if (kRequestStates[k] == type) return stages_[stage][kRequestSlots[k]];
  }
  return 0;
}

}  // namespace lumetra
