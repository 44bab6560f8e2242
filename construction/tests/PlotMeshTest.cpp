// What the land plot shows: the resources it asks the renderer for, the
// order it draws them in, the cursor planes, the building grid, the land
// tooltip, the mini-map picture and its hooks into the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/tests/PlotFixture.h"
#include "scene/AlphaManager.h"
#include "scene/KV9InputManager.h"

namespace {

using plottest::FakeImage;
using plottest::PlotTest;

// The grid lines are the plot's one dynamic mesh; its other pieces are
// polymesh models, the only kind the renderer makes for their names.
fake3d::FakeMesh* MeshOf(cEntity_GamePlot& plot, uint32_t slot) {
  // A slot that is empty or holds something other than a fake mesh yields null here, so callers
  // assert on the pointer before reading vertices instead of crashing.
  return dynamic_cast<fake3d::FakeMesh*>(plot.GetMesh(slot));
}

// Same as MeshOf but for the polymesh models; the tests use it for every plot piece except the
// grid lines.
fake3d::FakeModel* ModelOf(cEntity_GamePlot& plot, uint32_t slot) {
  return dynamic_cast<fake3d::FakeModel*>(plot.GetModel(slot));
}

// Templated so it takes whatever shader pointer type a fake mesh or fake model stores.
template <typename Shader>
std::string ShaderName(Shader* shader) {
  // dynamic_cast of a null or unrelated shader gives null, and the empty string then makes the
  // material comparison fail with a readable message.
  auto* named = dynamic_cast<C3DBaseShader*>(shader);
  return named ? named->GetName() : std::string();
}

// The names of the drawn resources, in order.
std::vector<std::string> Drawn(const fake3d::FakeCore3D& renderer) {
  // Reads every draw call the fake renderer has recorded, so callers clear renderer.draws before a
  // pass to see only that pass.
  std::vector<std::string> names;
  for (const fake3d::DrawCall& call : renderer.draws) names.push_back(call.resource->GetName());
  return names;
}

// A linear search using Request's equality, so the order in which the plot makes its requests does
// not matter.
bool Requested(const fake3d::FakeCore3D& renderer, const fake3d::Request& wanted) {
  for (const fake3d::Request& r : renderer.requests)
    if (r == wanted) return true;
  return false;
}

TEST_F(PlotTest, TheWorldAsksForEveryPlotMaterialFontAndPicture) {
  const fake3d::Request wanted[] = {
      {"shader", 8, "Models\\Plot\\purchased.jsm"},
      {"shader", 8, "Models\\Plot\\unavailable.jsm"},
      {"shader", 8, "Models\\Plot\\purchasing.jsm"},
      {"shader", 8, "Models\\Plot\\greyedpurchasing.jsm"},
      {"shader", 8, "Models\\Plot\\selling.jsm"},
      {"shader", 8, "Models\\Plot\\highlight.jsm"},
      {"shader", 8, "Models\\Plot\\gridunit.jsm"},
      {"shader", 0x108, "Models\\Plot\\fence.jsm"},
      {"shader", 8, "Shaders\\roadleadin.jsm"},
      {"shader", 0x108, "Shaders\\gridshader.jsm"},
      {"shader", 0x108, "Models\\Plot\\ground.jsm"},
      {"image", 0x108, "Textures\\Ground.tga"},
      {"font", 8, "Interface\\Common\\Fonts\\Tarmac_12.jfn"},
      {"font", 8, "Interface\\Common\\Fonts\\RedTarmac_12.jfn"},
      {"font", 8, "Interface\\Common\\Fonts\\GreenTarmac_12.jfn"},
      {"image", 100, "128 128"},
  };
  // Each missing request is reported on its own, with the request streamed into the failure
  // message.
  for (const fake3d::Request& r : wanted) EXPECT_TRUE(Requested(renderer, r)) << r;
  struct Case {
    const char* name;
    uint32_t slot;
    const char* material;
    uint32_t vertices;
  };
  // Each piece is a single quad: four vertices in one part, carrying its own material.
  const Case cases[] = {
      {"polymesh_plane_GamePlot", cEntity_GamePlot::kMesh_Ground, "Models\\Plot\\ground.jsm", 4},
      {"polymesh_plane_Highlight", cEntity_GamePlot::kMesh_Highlight, "Models\\Plot\\highlight.jsm", 4},
      {"polymesh_plane_Purchasing", cEntity_GamePlot::kMesh_Selection, "Models\\Plot\\purchasing.jsm", 4},
      {"polymesh_planeUL_BuildingGrid", cEntity_GamePlot::kMesh_BuildingGrid, "Models\\Plot\\gridunit.jsm", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake3d::FakeModel* model = ModelOf(plot, c.slot);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetName(), c.name);
    // All four plot models are expected to carry the same flags value.
    EXPECT_EQ(model->GetFlags(), 0x28u);
    EXPECT_EQ(ShaderName(model->shader), c.material);
    EXPECT_EQ(model->vertices.size(), c.vertices);
    EXPECT_EQ(model->partCount, 1u);
  }
  // One quad over the plot whose line picture repeats once a block of the
  // 40 x 40 block grid.
  fake3d::FakeMesh* grid = MeshOf(plot, cEntity_GamePlot::kMesh_GridLines);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetName(), "dynamicmesh_grid");
  EXPECT_EQ(ShaderName(grid->shader), "Shaders\\gridshader.jsm");
  ASSERT_EQ(grid->vertexCount, 4u);
  EXPECT_EQ(grid->indexCount, 6u);
  EXPECT_EQ(grid->lineMode, 0);
  // vertices[2] is the quad's far corner. The plot is 256 units wide, and u = v = 40 repeats the
  // line picture 40 times, so one block is 256 / 40 = 6.4 units.
  EXPECT_FLOAT_EQ(grid->vertices[2].x, 256.0f);
  EXPECT_FLOAT_EQ(grid->vertices[2].u, 40.0f);
  EXPECT_FLOAT_EQ(grid->vertices[2].v, 40.0f);
  // The renderer makes a dynamic mesh only for a "dynamicmesh" name.
  for (const std::string& name : renderer.meshNames) EXPECT_EQ(name.rfind("dynamicmesh", 0), 0u) << name;
  fake3d::FakeModel* ground = ModelOf(plot, cEntity_GamePlot::kMesh_Ground);
  // The ground's lit material wears the location's plot texture.
  auto* groundLayers = dynamic_cast<C3DMaterialShader*>(ground->shader);
  ASSERT_NE(groundLayers, nullptr);
  ASSERT_NE(groundLayers->GetLayerImage(0), nullptr);
  EXPECT_EQ(groundLayers->GetLayerImage(0)->GetName(), "Textures\\Ground.tga");
  // The ground quad spans the full 256 units in both x and z, the same extent as the grid lines.
  EXPECT_FLOAT_EQ(ground->vertices[2].x, 256.0f);
  EXPECT_FLOAT_EQ(ground->vertices[2].z, 256.0f);

  // The fine grid: cursor planes of one cell, the line picture once a cell.
  plot.SetFineGrid(true);
  fake3d::FakeModel* highlight = ModelOf(plot, cEntity_GamePlot::kMesh_Highlight);
  ASSERT_NE(highlight, nullptr);
  EXPECT_FLOAT_EQ(highlight->vertices[2].x - highlight->vertices[0].x, 0.4f);
  fake3d::FakeMesh* fine = MeshOf(plot, cEntity_GamePlot::kMesh_GridLines);
  ASSERT_EQ(fine->vertexCount, 4u);
  EXPECT_FLOAT_EQ(fine->vertices[2].u, 640.0f);
  EXPECT_FLOAT_EQ(fine->vertices[2].v, 640.0f);

  // ClearWorld must give back every reference the plot took, so each mesh, model, shader, font and
  // image the fake renderer made ends with a zero reference count.
  plot.ClearWorld();
  for (const auto& mesh : renderer.meshes) EXPECT_EQ(mesh->GetRefCount(), 0) << mesh->GetName();
  for (const auto& model : renderer.models) EXPECT_EQ(model->GetRefCount(), 0) << model->GetName();
  for (const auto& shader : renderer.shaders) EXPECT_EQ(shader->GetRefCount(), 0) << shader->GetName();
  for (const auto& font : renderer.fonts) EXPECT_EQ(font->GetRefCount(), 0) << font->GetName();
  for (const auto& image : renderer.images) EXPECT_EQ(image->GetRefCount(), 0) << image->GetName();
}

TEST_F(PlotTest, TheFrameDrawsInItsOrderWithItsSwitches) {
  // Owned land, markers, fence and lead-in are built first, so their models exist and can show up
  // in the draw order.
  Buy(0, 5, 0, 5);
  plot.BuildMarkers();
  plot.BuildFenceMesh();
  plot.BuildRoadLeadInMesh();
  struct Case {
    const char* name;
    bool overPlot, drag, gridLines, highlight, buildingGrid, overview;
    std::vector<std::string> solid;
    std::vector<std::string> translucent;
  };
  const std::string ground = "polymesh_plane_GamePlot", grid = "dynamicmesh_grid",
                    light = "polymesh_plane_Highlight", selection = "polymesh_plane_Purchasing",
                    owned = "polymesh_GamePlot_PurchasedMesh", marker = "polymesh_Markers",
                    fence = "polymesh_Fence", leadIn = "polymesh_RoadLeadIn",
                    buildingGrid = "polymesh_planeUL_BuildingGrid";
  // Solid order is ground, grid lines, highlight or selection, owned land, then markers. The
  // translucent pass draws fence, lead-in, then the building grid, and the overview drops fence
  // and lead-in.
  const Case cases[] = {
      {"pointer over the plot", true, false, true, true, false, false, {ground, grid, light, owned, marker},
       {fence, leadIn}},
      {"pointer off the plot", false, false, true, true, false, false, {ground, grid, owned, marker}, {fence, leadIn}},
      {"a drag shows the selection, not the highlight", true, true, true, true, false, false,
       {ground, grid, selection, owned, marker}, {fence, leadIn}},
      {"grid lines and highlight switched off", true, false, false, false, false, false, {ground, owned, marker},
       {fence, leadIn}},
      {"building grid on", false, false, true, true, true, false, {ground, grid, owned, marker},
       {fence, leadIn, buildingGrid}},
      {"the overview hides fence and lead-in", false, false, true, true, true, true, {ground, grid, owned, marker},
       {buildingGrid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The overview is the game view switched off.
    plot.SetGameViewActive(!c.overview);
    plot.SetOverPlot(c.overPlot);
    plot.SetGridLinesVisible(c.gridLines);
    plot.SetHighlightVisible(c.highlight);
    plot.SetBuildingGridVisible(c.buildingGrid);
    // All cases share one plot, so a drag started in one case is cleared in every case without a
    // drag. Otherwise it would leak into the next case's draw order.
    if (c.drag) {
      plot.BeginPurchaseSelection(1, 5);
    } else {
      plot.ClearPurchaseState();
    }
    renderer.draws.clear();
    // Render and DrawTranslucent are separate passes, each checked against its own list after
    // clearing the recorded draws.
    plot.Render(nullptr, &renderer);
    EXPECT_EQ(Drawn(renderer), c.solid);
    renderer.draws.clear();
    plot.DrawTranslucent(nullptr, &renderer);
    EXPECT_EQ(Drawn(renderer), c.translucent);
  }
}

TEST_F(PlotTest, HighlightAndSelectionFollowThePointerAndTheDrag) {
  plot.SetOverPlot(true);
  plot.PositionHighlight(3, 4);
  renderer.draws.clear();
  plot.Render(nullptr, &renderer);
  // With no land owned, the pass draws ground, grid lines and highlight, so the highlight is draw
  // 2.
  ASSERT_EQ(renderer.draws.size(), 3u);
  const JMatrix& at = renderer.draws[2].world;
  // The plot spans -128 to 128, so cell 3 starts at -128 + 3 * 6.4 = -108.8 in x, and cell 4 at
  // -102.4 in z.
  EXPECT_FLOAT_EQ(at.m[3][0], -128.0f + 3 * 6.4f);
  EXPECT_FLOAT_EQ(at.m[3][2], 4 * 6.4f - 128.0f);

  struct Case {
    const char* name;
    bool sale;
    int32_t x0, y0, x1, y1;
    const char* material;
    float width, depth;
  };
  // Owning block (10, 10) gives the drags a neighbour to compare with. It also adds the owned-land
  // draw, making four draws with the selection at index 2.
  Buy(10, 10, 10, 10);
  // The last case drags from (12, 12) back to (11, 10): |12 - 11| + 1 = 2 blocks wide, |12 - 10| +
  // 1 = 3 deep, placed at the smaller corner (11, 10).
  const Case cases[] = {
      {"buying next to owned land", false, 11, 10, 14, 11, "Models\\Plot\\purchasing.jsm", 4 * 6.4f, 2 * 6.4f},
      {"buying apart from it is greyed", false, 20, 20, 20, 20, "Models\\Plot\\greyedpurchasing.jsm", 6.4f, 6.4f},
      {"selling owned land", true, 10, 10, 10, 10, "Models\\Plot\\selling.jsm", 6.4f, 6.4f},
      {"dragged up and to the left", false, 12, 12, 11, 10, "Models\\Plot\\purchasing.jsm", 2 * 6.4f, 3 * 6.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(c.sale, c.x0, c.y0, c.x1, c.y1);
    renderer.draws.clear();
    plot.Render(nullptr, &renderer);
    fake3d::FakeModel* selection = ModelOf(plot, cEntity_GamePlot::kMesh_Selection);
    ASSERT_EQ(renderer.draws.size(), 4u);
    ASSERT_EQ(renderer.draws[2].resource, selection);
    EXPECT_EQ(ShaderName(selection->shader), c.material);
    const JMatrix& m = renderer.draws[2].world;
    // The selection quad is sized by the world matrix's scale, so the drawn width is the corner
    // vertex times m[0][0]. For example, 4 blocks give 25.6.
    const float x = selection->vertices[2].x * m.m[0][0], z = selection->vertices[2].z * m.m[2][2];
    EXPECT_FLOAT_EQ(x, c.width);
    EXPECT_FLOAT_EQ(z, c.depth);
    EXPECT_FLOAT_EQ(m.m[3][0], -128.0f + std::min(c.x0, c.x1) * 6.4f);
    EXPECT_FLOAT_EQ(m.m[3][2], std::min(c.y0, c.y1) * 6.4f - 128.0f);
    // Both purchase and sale state are reset so each case starts with no selection.
    plot.ClearPurchaseState();
    plot.CancelSale();
  }
}

// Selection size reaches that many cells beyond the cursor on each side, clipped to the plot.
TEST_F(PlotTest, TheBuildingGridCoversTheCursorOrTheObjectInHand) {
  struct Case {
    const char* name;
    uint8_t size;
    int32_t x, y;
    float x0, z0, x1, z1;
  };
  // View cells of 6.4 on the block grid; the plot starts at -128.
  const Case cases[] = {
      {"one cell around", 1, 5, 5, -128 + 4 * 6.4f, -128 + 4 * 6.4f, -128 + 7 * 6.4f, -128 + 7 * 6.4f},
      {"two cells around", 2, 5, 5, -128 + 3 * 6.4f, -128 + 3 * 6.4f, -128 + 8 * 6.4f, -128 + 8 * 6.4f},
      {"clipped at the corner", 2, 0, 0, -128, -128, -128 + 3 * 6.4f, -128 + 3 * 6.4f},
      {"clipped at the far edge", 1, 39, 39, -128 + 38 * 6.4f, -128 + 38 * 6.4f, 128, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before building, since BuildCursorGridMesh reads the selection size.
    plot.SetSelectionSize(c.size);
    plot.BuildCursorGridMesh(c.x, c.y);
    fake3d::FakeModel* grid = ModelOf(plot, cEntity_GamePlot::kMesh_BuildingGrid);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->vertices.size(), 4u);
    ASSERT_EQ(grid->indices.size(), 6u);
    EXPECT_NEAR(grid->vertices[0].x, c.x0, 1e-3);
    EXPECT_NEAR(grid->vertices[0].z, c.z0, 1e-3);
    EXPECT_NEAR(grid->vertices[2].x, c.x1, 1e-3);
    EXPECT_NEAR(grid->vertices[2].z, c.z1, 1e-3);
  }

  // The start runway (4 x 30 cells) turned a quarter lies 30 x 4, grown by
  // one view cell all round.
  BOInstance* held = buildings.Place(runway, 100, 200);
  ASSERT_NE(held, nullptr);
  // A quarter turn swaps the runway's extents.
  held->rotation = 1;
  plot.SetSelectionSize(1);
  plot.BuildFootprintGridMesh(held);
  fake3d::FakeModel* grid = ModelOf(plot, cEntity_GamePlot::kMesh_BuildingGrid);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->vertices.size(), 4u);
  // 30 fine cells of 0.4 give 12, plus one view cell on each side gives 12 + 12.8 = 24.8.
  EXPECT_NEAR(grid->vertices[2].x - grid->vertices[0].x, 30 * 0.4f + 2 * 6.4f, 1e-3);
  EXPECT_NEAR(grid->vertices[2].z - grid->vertices[0].z, 4 * 0.4f + 2 * 6.4f, 1e-3);
  // A null object removes the building grid model rather than leaving the previous one.
  plot.BuildFootprintGridMesh(nullptr);
  EXPECT_EQ(plot.GetModel(cEntity_GamePlot::kMesh_BuildingGrid), nullptr);
}

TEST_F(PlotTest, TheTooltipPricesTheDragInItsColour) {
  C3DFont* red = plot.GetFont(cEntity_GamePlot::kFont_Red);
  C3DFont* green = plot.GetFont(cEntity_GamePlot::kFont_Green);
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  // Blocks 0 to 3 of row 0 are owned, so drags in row 1 border owned land.
  Buy(0, 0, 3, 0);
  struct Case {
    const char* name;
    bool sale;
    int32_t x0, y0, x1, y1;
    const char* text;
    C3DFont* font;
  };
  // Only unowned blocks are priced: one block shows $25000.00 and four show $100,000.00. The 2 x 2
  // drag from (0, 0) holds two owned blocks, leaving 2 * 25000 = $50000.00. A sale prices owned
  // blocks in green, while a greyed buy or a sale of unowned land shows a blank in red.
  const Case cases[] = {
      {"one block", false, 0, 1, 0, 1, "$25000.00", red},
      {"four blocks, grouped past six characters", false, 0, 1, 3, 1, "$100,000.00", red},
      {"owned blocks are not priced again", false, 0, 0, 1, 1, "$50000.00", red},
      {"greyed away from owned land", false, 20, 20, 20, 20, " ", red},
      {"selling", true, 0, 0, 1, 0, "$50000.00", green},
      {"selling unowned land", true, 20, 20, 21, 20, " ", red},
  };
  const std::string tip = "sttPLMToolTip";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(c.sale, c.x0, c.y0, c.x1, c.y1);
    // The drag itself writes the price and font into the tooltip label.
    EXPECT_EQ(sim.widgets.labels[tip], c.text);
    EXPECT_EQ(sim.widgets.labelFonts[tip], c.font);
    // Rewrites the label as the drag's size. From (0, 1) to (3, 1) this gives "4 x 1".
    plot.UpdateSelectionTooltip();
    EXPECT_EQ(sim.widgets.labels[tip], std::to_string(std::abs(c.x1 - c.x0) + 1) + " x " +
                                           std::to_string(std::abs(c.y1 - c.y0) + 1));
    // Clearing the purchase and cancelling the sale blanks the tooltip.
    plot.ClearPurchaseState();
    plot.CancelSale();
    EXPECT_EQ(sim.widgets.labels[tip], " ");
  }
  world.price = 0.0f;
  // A one-block buy beside owned block 3, priced while the price is zero.
  plot.BeginPurchaseSelection(4, 0);
  EXPECT_EQ(sim.widgets.labels[tip], " ");  // "$0.00" shows as a blank
}

TEST_F(PlotTest, TheMiniMapPictureFollowsTheLand) {
  // The pictures made: the mini-map's and the ground's plot texture.
  ASSERT_EQ(renderer.images.size(), 2u);
  FakeImage* image = nullptr;
  // Skips the ground texture by name to find the mini-map's image.
  for (const auto& made : renderer.images)
    if (made->GetName() != world.GetPlotTexture()) image = made.get();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(sim.widgets.images["stcMAPBackground"], image);
  ASSERT_EQ(image->width, 128);
  ASSERT_EQ(image->height, 128);
  // Before any purchase every pixel holds the same value.
  for (uint32_t pixel : image->pixels) ASSERT_EQ(pixel, 0x11000000u);
  // Pixels are stored row by row, 128 per row.
  auto at = [&](uint32_t x, uint32_t y) { return image->pixels[y * 128 + x]; };

  Buy(1, 1, 1, 1);  // cells 16-31: pixels 3 up to 6
  // 640 fine cells map onto 128 pixels, five cells to a pixel. The test expects pixels 3 to 5 of
  // row 3 to take the owned value, while pixels 2 and 6 keep the empty one.
  for (uint32_t x = 2; x <= 6; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(at(x, 3), x >= 3 && x < 6 ? 0x33000000u : 0x11000000u);
  }
  // A 5 x 5 road at fine cell (20, 20) lands on pixel (20 / 5, 20 / 5) = (4, 4).
  cBuildableObject* road = buildings.Define<cBuildableObject>(kClass_Road, "Road", 1, 5, 5);
  BOInstance* r = buildings.Place(road, 20, 20);
  plot.PaintInstanceOnMiniMap(r, true);
  EXPECT_EQ(at(4, 4), cEntity_GamePlot::kPalette[kClass_Road]);
  // After the undo, both the road's pixel and the bought block's pixel are back to the empty
  // value.
  plot.UndoTransaction();
  EXPECT_EQ(at(3, 3), 0x11000000u);
  EXPECT_EQ(at(4, 4), 0x11000000u);

  // Clearing the world unhooks the image from the mini-map widget and drops its last reference.
  plot.ClearWorld();
  EXPECT_EQ(sim.widgets.images["stcMAPBackground"], nullptr);
  EXPECT_EQ(image->GetRefCount(), 0);
}

TEST_F(PlotTest, TheWorldJoinsTheTranslucentPassAndTheInputLists) {
  // Cleared first so the next build runs with both managers installed.
  plot.ClearWorld();
  cEntity_AlphaManager alpha(nullptr);
  cKV9_InputManager input;
  sim.table.alphaManager = &alpha;
  sim.table.inputManager = &input;
  // BuildWorld returns 0 on success. It adds the plot as the alpha manager's only updatee and as
  // the "GamePlot" key and mouse socket.
  ASSERT_EQ(plot.BuildWorld(), 0);
  EXPECT_EQ(alpha.GetUpdateeCount(), 1u);
  EXPECT_EQ(alpha.GetUpdatee(0), static_cast<cAlphaUpdatee*>(&plot));
  cCore_Base_InputSocket* found = nullptr;
  EXPECT_EQ(input.FindKeySocket("GamePlot", &found), 0);
  EXPECT_EQ(found, static_cast<cCore_Base_InputSocket*>(&plot));
  found = nullptr;
  EXPECT_EQ(input.FindMouseSocket("GamePlot", &found), 0);
  EXPECT_EQ(found, static_cast<cCore_Base_InputSocket*>(&plot));
  // Building again while already registered leaves the updatee count at one.
  ASSERT_EQ(plot.BuildWorld(), 0);  // a second build registers nothing twice
  EXPECT_EQ(alpha.GetUpdateeCount(), 1u);

  plot.ClearWorld();
  // After clearing, the updatee slot reads null and neither socket lookup returns 0.
  EXPECT_EQ(alpha.GetUpdatee(0), nullptr);
  EXPECT_NE(input.FindKeySocket("GamePlot", &found), 0);
  EXPECT_NE(input.FindMouseSocket("GamePlot", &found), 0);
  sim.table.alphaManager = nullptr;
  sim.table.inputManager = nullptr;
  // With no managers in the table, BuildWorld still returns 0.
  ASSERT_EQ(plot.BuildWorld(), 0);
}

TEST_F(PlotTest, TheOverviewTagsBuiltLandAndPausesTheClock) {
  Buy(0, 5, 1, 5);
  // The fine grid is 640 cells wide, so row 5 * 16 = 80, column 20 lies in block (20 / 16, 80 /
  // 16) = (1, 5).
  plot.SetCell(5 * 16 * 640 + 20, 0xF1, 0xFF, false, nullptr, false);  // road in block (1, 5)
  // Started first so the overview's pause shows as a zero speed.
  plot.ResumeClock();
  plot.SetGameViewActive(false);
  EXPECT_TRUE(plot.IsOverview());
  // Tags are indexed row by row over 40 blocks: (1, 5) is 5 * 40 + 1 = 201. Owned but unbuilt
  // block (0, 5) stays untagged.
  EXPECT_TRUE(plot.IsTagged(5 * 40 + 1));
  EXPECT_FALSE(plot.IsTagged(5 * 40));
  fake3d::FakeModel* tagged = ModelOf(plot, cEntity_GamePlot::kMesh_Tagged);
  ASSERT_NE(tagged, nullptr);
  EXPECT_EQ(tagged->vertices.size(), 4u);
  EXPECT_EQ(sim.Clock().GetSpeed(), 0.0f);
  // Returning to the game view drops the tag model and the tags and restarts the clock.
  plot.SetGameViewActive(true);
  EXPECT_FALSE(plot.IsOverview());
  EXPECT_EQ(plot.GetModel(cEntity_GamePlot::kMesh_Tagged), nullptr);
  EXPECT_FALSE(plot.IsTagged(5 * 40 + 1));
  EXPECT_GT(sim.Clock().GetSpeed(), 0.0f);
}

TEST_F(PlotTest, TheCostViewFlipsOutsideTheOverviewAndPausesWhenTurnedOff) {
  plot.ResumeClock();
  // Turning the cost view on leaves the clock running, while turning it off pauses it.
  plot.ToggleCostView();
  EXPECT_TRUE(plot.IsCostView());
  EXPECT_GT(sim.Clock().GetSpeed(), 0.0f) << "turning it on leaves the clock running";
  plot.ToggleCostView();
  EXPECT_FALSE(plot.IsCostView());
  EXPECT_EQ(sim.Clock().GetSpeed(), 0.0f);

  plot.SetGameViewActive(false);
  // In the overview the toggle has no effect.
  plot.ToggleCostView();
  EXPECT_FALSE(plot.IsCostView()) << "ignored in the overview";
}

TEST_F(PlotTest, TheHighlightStaysHiddenWhileAnObjectIsHeld) {
  plot.SuspendHighlight();
  EXPECT_FALSE(plot.GetHighlightVisible());
  BOInstance* held = buildings.Place(runway, 0, 0);
  buildings.SetPlacementObject(held, false);
  // RestoreHighlight shows the highlight again only once no placement object is held.
  plot.RestoreHighlight();
  EXPECT_FALSE(plot.GetHighlightVisible());
  buildings.SetPlacementObject(nullptr, false);
  plot.RestoreHighlight();
  EXPECT_TRUE(plot.GetHighlightVisible());
}

}  // namespace
