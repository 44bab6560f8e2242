// The maze game hidden in one retail piece of the terminal editor: a
// fourfold symmetric maze of 32 x 24 cells full of bags, eight bots leaving
// a pen, and the player's square on the arrow keys. A bag adds 100.00 to
// the airport's cash; a bot's touch costs one of three lives.
#include <cmath>
#include <cstdio>

#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "platform/Random.h"
#include "screens/ActionInsideTerminal.h"
#include "simulation/StatManager.h"

namespace {

// The scene is made under this name and found by it. While a widget of this name exists,
// StartArcade makes no second one.
constexpr const char* kArcade = "scnQuorb";
// A maze cell's side in scene units. kSprite is half of it, so the player and bot squares fill
// half a cell.
constexpr float kUnit = 0.625f;
constexpr float kSprite = 0.3125f;
// Distances moved per update in scene units: one cell is 0.625 / 0.05 = 12.5 player steps.
constexpr float kPlayerStep = 0.05f;
constexpr float kBotStep = 0.051f;
// The index order of the keys and of each bot's direction flags, and the priority when several are
// set.
enum { kUp, kDown, kRight, kLeft };

// The top-left corner of a sprite centred in cell x, a quarter cell in from the cell's edge:
// AnchorX(2) = 1.25 + 0.15625 = 1.40625. Y runs downward through negative values, so AnchorY(2) =
// -1.40625.
float AnchorX(int x) { return kUnit * static_cast<float>(x) + 0.15625f; }
float AnchorY(int y) { return -kUnit * static_cast<float>(y) - 0.15625f; }
// These invert the anchors with half a cell to spare: (1.40625 + 0.15625) * 1.6 = 2.5, truncated
// to 2. A sprite therefore counts as being in the next cell only after moving more than half a
// cell.
int CellOfX(float sx) { return static_cast<int>(std::trunc((sx + 0.15625f) * 1.6f)); }
int CellOfY(float sy) { return static_cast<int>(std::trunc((sy - 0.15625f) * -1.6f)); }

// Names are formatted into 32 bytes; snprintf cuts anything longer.
std::string Named(const char* format, int a, int b) {
  char name[32];
  std::snprintf(name, sizeof name, format, a, b);
  return name;
}

// For example, 1234.5 gives "$1234.50".
std::string Money(double cash) {
  char text[48];
  std::snprintf(text, sizeof text, "$%.02f", cash);
  return text;
}

}  // namespace

uint32_t ActionInsideTerminal::CellAt(int x, int y) const {
  // Anything off the grid reads as walled on all four sides, so the movement checks treat the
  // border and beyond as solid. Cells are stored column by column.
  if (x < 0 || y < 0 || x >= kMazeWidth || y >= kMazeHeight) return kWallWest | kWallEast | kWallSouth | kWallNorth;
  return maze[x * kMazeHeight + y];
}

bool ActionInsideTerminal::StartCell(int* sx, int* sy) const {
  constexpr uint32_t kAll = kWallWest | kWallEast | kWallSouth | kWallNorth;
  for (int x = 0; x < kMazeWidth; ++x) {
    // Rows 0 and 1 lie above the playfield. The scan runs column by column, top to bottom, and
    // takes the first cell that is not closed on every side. Without such a cell it returns false
    // and leaves the caller's preset (0, 2).
    for (int y = 2; y < kMazeHeight; ++y) {
      if ((CellAt(x, y) & kAll) != kAll) {
        *sx = x;
        *sy = y;
        return true;
      }
    }
  }
  return false;
}

void ActionInsideTerminal::SetWall(int x, int y, uint32_t bit) {
  // Writes off the grid are dropped, so the neighbour and mirror writes of GenerateMaze need no
  // bounds checks of their own.
  if (x >= 0 && y >= 0 && x < kMazeWidth && y < kMazeHeight) Cell(x, y) |= bit;
}

void ActionInsideTerminal::ClearWall(int x, int y, uint32_t bit) {
  if (x >= 0 && y >= 0 && x < kMazeWidth && y < kMazeHeight) Cell(x, y) &= ~bit;
}

namespace {
// A west wall mirrors to an east wall; north and south walls, bags and the pen bit pass unchanged.
uint32_t MirrorX(uint32_t bit) {
  if (bit == ActionInsideTerminal::kWallWest) return ActionInsideTerminal::kWallEast;
  if (bit == ActionInsideTerminal::kWallEast) return ActionInsideTerminal::kWallWest;
  return bit;
}
uint32_t MirrorY(uint32_t bit) {
  if (bit == ActionInsideTerminal::kWallNorth) return ActionInsideTerminal::kWallSouth;
  if (bit == ActionInsideTerminal::kWallSouth) return ActionInsideTerminal::kWallNorth;
  return bit;
}
}  // namespace

// The bit on (x, y) and its three mirror cells, walls turned to their
// opposite sides across each mirror.
void ActionInsideTerminal::SetMirrored(int x, int y, uint32_t bit, bool on) {
  const auto apply = [&](int cx, int cy, uint32_t b) { on ? SetWall(cx, cy, b) : ClearWall(cx, cy, b); };
  apply(x, y, bit);
  // Column x mirrors to kMazeWidth - 1 - x and row y to 25 - y, so playfield rows 2..12 pair with
  // rows 23..13.
  apply(kMazeWidth - 1 - x, y, MirrorX(bit));
  apply(x, 25 - y, MirrorY(bit));
  apply(kMazeWidth - 1 - x, 25 - y, MirrorX(MirrorY(bit)));
}

// Only the top-left quadrant (columns 0..15, rows 2..12) is drawn, and SetMirrored copies each
// change to the other three. An ordinary cell gets each wall with a 10% chance, together with the
// matching wall on the neighbour across it, and it gets a bag. Cells (14, 12) and (15, 12) become
// the pen instead; with their mirrors they form a 4 x 2 block over columns 14..17 and rows 12..13.
void ActionInsideTerminal::GenerateMaze() {
  std::fill(std::begin(maze), std::end(maze), 0u);
  for (int x = 0; x < 16; ++x) {
    for (int y = 2; y <= 12; ++y) {
      // The frame: west walls down column 0 and north walls along row 2, mirrored onto the far
      // column and the bottom row.
      if (x == 0) SetMirrored(0, y, kWallWest, true);
      if (y == 2) SetMirrored(x, 2, kWallNorth, true);
      if (x < 14 || y < 12) {
        const bool west = platform::Rand() % 100 < 10;
        const bool east = platform::Rand() % 100 < 10;
        const bool south = platform::Rand() % 100 < 10;
        const bool north = platform::Rand() % 100 < 10;
        // Column 0 already has its west wall from the frame.
        if (west && x > 0) {
          SetMirrored(x, y, kWallWest, true);
          SetMirrored(x - 1, y, kWallEast, true);
        }
        // At x = 15 the neighbour is column 16, whose west wall is the mirror of column 15's east
        // wall, so walls along the centre line stay paired.
        if (east) {
          SetMirrored(x, y, kWallEast, true);
          SetMirrored(x + 1, y, kWallWest, true);
        }
        if (south) {
          SetMirrored(x, y, kWallSouth, true);
          SetMirrored(x, y + 1, kWallNorth, true);
        }
        if (north) {
          SetMirrored(x, y, kWallNorth, true);
          // Row 1 lies outside the playfield: its mirror is not written.
          if (y - 1 >= 2) SetMirrored(x, y - 1, kWallSouth, true);
        }
        SetMirrored(x, y, kBag, true);
      } else {
        // Pen cells carry no bag, and bots read the pen bit to find their way out.
        SetMirrored(x, y, kPen, true);
        SetMirrored(x, y, kBag, false);
        if (x == 14) {
          // Row y and its mirror row 13 both get side walls on columns 14 and 17 and on the outer
          // neighbours 13 and 18.
          for (int row : {y, 25 - y}) {
            SetWall(14, row, kWallWest);
            SetWall(13, row, kWallEast);
            SetWall(17, row, kWallEast);
            SetWall(18, row, kWallWest);
          }
          // The roof over the pen's outer columns is written on both sides of the line. These
          // direct SetWall calls are not mirrored.
          SetWall(14, 12, kWallNorth);
          SetWall(17, 12, kWallNorth);
          SetWall(14, 11, kWallSouth);
          SetWall(17, 11, kWallSouth);
        } else {
          // The pen's door: it can be left but not entered.
          ClearWall(15, 12, kWallNorth);
          ClearWall(16, 12, kWallNorth);
          // Movement checks only the walls of the cell being left. Cells (15, 12) and (16, 12)
          // lose their north wall, so a bot can go up out of them, while the south wall on (15,
          // 11) and (16, 11) stops any move down into the pen.
          SetWall(15, 11, kWallSouth);
          SetWall(16, 11, kWallSouth);
        }
        // The pen's floor: a south wall under row 13 and a north wall on row 14, for this column
        // and its mirror.
        SetWall(x, 13, kWallSouth);
        SetWall(kMazeWidth - 1 - x, 13, kWallSouth);
        SetWall(x, 14, kWallNorth);
        SetWall(kMazeWidth - 1 - x, 14, kWallNorth);
      }
    }
  }
}

// The scene is found by name each time rather than kept, so once it is gone the lookup gives null.
GUIEntity* ActionInsideTerminal::ArcadeScene() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  return gui ? gui->FindEntity(kArcade) : nullptr;
}

void ActionInsideTerminal::MakeSprite(GUIEntity* scene, const std::string& name, float x, float y, float w, float h,
                                      float z, void* shader) {
  Panelis* gui = table_->gui;
  GUIEntity* made = nullptr;
  // A failed spawn leaves no sprite and prints nothing; later lookups of that name find nothing.
  if (gui->SpawnWidget(GUIKIND_STATIC, &made) < 0 || !made) return;
  made->SetName(name);
  made->SetScale(w, h, 1.0f, false);
  made->SetPosition(x, y, z, false);
  made->Initialize();
  // With a null shader the sprite keeps the look it got from Initialize; the background tiles are
  // made this way.
  if (auto* look = static_cast<C3DBaseShader*>(shader)) {
    made->SetShader(look);
    if (C3DModel* model = made->GetModel()) model->SetShader(0, look);
  }
  scene->AddChild(made, true);
}

void ActionInsideTerminal::StartArcade() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  GUIWorld* world = gui ? gui->GetWorld() : nullptr;
  // A missing world or an existing scene leaves everything as it is.
  if (!world || ArcadeScene()) return;
  GUIEntity* scene = nullptr;
  if (gui->SpawnWidget(GUIKIND_SCENE, &scene) < 0 || !scene) return;
  scene->SetName(kArcade);
  // Set as soon as the scene exists, so Update starts ticking the game from then on.
  arcadeStarted_ = true;
  scene->SetPosition(0.0f, 0.0f, 1.0f, false);
  scene->SetScale(20.0f, 15.0f, 1.0f, false);
  scene->Initialize();
  world->AddChild(scene, true);
  Core3D* graphics = table_->graphics;
  const std::string root = graphics ? graphics->GetResourcePath() : std::string();
  C3DBaseShader* walls = graphics ? graphics->CreateShader(8, root + "Interface\\InGame\\Terminal\\xout.dds") : nullptr;
  // A 16 x 12 grid of 1.25-unit tiles covers the scene's 20 x 15 scale.
  for (int column = 0; column < 16; ++column)
    for (int row = 0; row < 12; ++row)
      MakeSprite(scene, Named("QuorbBkgd%02d%02d", column, row), 1.25f * column, -1.25f * row, 1.25f, 1.25f, 0.01f,
                 nullptr);
  const double cash = table_->statManager ? table_->statManager->block.cash : 0.0;
  // The labels sit in the band above row 2. TickBot later reads the lives count back from the last
  // character of this text.
  for (const auto& [name, x, text] : {std::tuple{"sttQuorbBudget", 0.625f, Money(cash)},
                                      std::tuple{"sttQuorbLives", 5.625f, std::string("Lives: 3")}}) {
    GUIEntity* made = nullptr;
    if (gui->SpawnWidget(GUIKIND_STATICTEXT, &made) < 0 || !made) continue;
    made->SetName(name);
    made->SetPosition(x, -0.625f, 1.0f, false);
    auto* label = dynamic_cast<GUIStaticText*>(made);
    if (label) {
      label->SetTextScale(0.375f, 0.4f, 1.0f, false);
      label->SetFont(world->GetDefaultFont());
    }
    made->Initialize();
    if (label) label->SetText(text, true);
    scene->AddChild(made, true);
  }
  GenerateMaze();
  // Each wall bit gets a thin sprite 0.078125 units thick inside its own cell, so a wall shared by
  // two cells is drawn on both sides. Bags are 0.15625 squares inset by 0.234375, which centres
  // them: 0.234375 + 0.15625 + 0.234375 = 0.625.
  for (int x = 0; x < kMazeWidth; ++x) {
    for (int y = 2; y < kMazeHeight; ++y) {
      const uint32_t cell = CellAt(x, y);
      const float left = kUnit * x;
      const float top = -kUnit * y;
      if (cell & kWallWest) MakeSprite(scene, Named("QuorbWall%02d%02dW", x, y), left, top, 0.078125f, kUnit, 0.02f, walls);
      if (cell & kWallEast)
        MakeSprite(scene, Named("QuorbWall%02d%02dE", x, y), kUnit * (x + 1) - 0.078125f, top, 0.078125f, kUnit, 0.02f,
                   walls);
      if (cell & kWallSouth)
        MakeSprite(scene, Named("QuorbWall%02d%02dS", x, y), left, -(kUnit * (y + 1) - 0.078125f), kUnit, 0.078125f,
                   0.02f, walls);
      if (cell & kWallNorth) MakeSprite(scene, Named("QuorbWall%02d%02dN", x, y), left, top, kUnit, 0.078125f, 0.02f, walls);
      if (cell & kBag)
        MakeSprite(scene, Named("QuorbBag%02d%02dN", x, y), left + 0.234375f, top - 0.234375f, 0.15625f, 0.15625f, 0.02f,
                   walls);
    }
  }
  // The shader is released once the last wall and bag sprite using it has been made.
  if (walls) graphics->ReleaseResource(walls);
  C3DBaseShader* bright =
      graphics ? graphics->CreateShader(8, root + "Interface\\InGame\\Terminal\\highlightbox.dds") : nullptr;
  // These are the anchors of the pen's corner cells: AnchorX(14) = 8.90625, AnchorX(17) =
  // 10.78125, AnchorY(12) = -7.65625, AnchorY(13) = -8.28125. Bots i and i + 4 start on the same
  // corner.
  constexpr float kBotAt[4][2] = {{8.90625f, -7.65625f}, {8.90625f, -8.28125f}, {10.78125f, -7.65625f},
                                  {10.78125f, -8.28125f}};
  for (int i = 0; i < kBots; ++i)
    MakeSprite(scene, "QuorbBot" + std::to_string(i), kBotAt[i % 4][0], kBotAt[i % 4][1], kSprite, kSprite, 0.02f,
               bright);
  int sx = 0;
  int sy = 2;
  StartCell(&sx, &sy);
  MakeSprite(scene, "QuorbPlayer", AnchorX(sx), AnchorY(sy), kSprite, kSprite, 0.02f, bright);
  if (bright) graphics->ReleaseResource(bright);
  // The start cell's bag is removed at once, so it cannot be collected without moving.
  if (GUIEntity* bag = scene->FindChild(Named("QuorbBag%02d%02dN", sx, sy))) scene->DestroyChild(bag);
  Cell(sx, sy) &= ~kBag;
  // Bots of an earlier game start without its directions.
  for (auto& bot : botDirections) std::fill(std::begin(bot), std::end(bot), false);
}

void ActionInsideTerminal::EndArcade() {
  // Cleared first so that Update stops ticking even when no scene is found.
  arcadeStarted_ = false;
  GUIEntity* scene = ArcadeScene();
  if (!scene) return;
  for (GUIEntity* child : scene->Children()) child->MarkForRemoval();
  scene->SetVisible(0);
  if (Panelis* gui = table_->gui) gui->DestroyEntity(scene);
}

// The maze game's scene is the one StartArcade makes: until then no frame
// searches the GUI for it.
void ActionInsideTerminal::Update(float) {
  if (arcadeStarted_) ArcadeTick();
}

bool ActionInsideTerminal::MoveBlocked(int dir, int px, int py, float X, float Y, float nx, float ny) {
  // c2 is the column under the square's right edge and r2 the row under its bottom edge; they
  // differ from px and py while the square straddles two cells. For X = AnchorX(3) + 0.2 =
  // 2.23125, CellOfX gives trunc(3.82) = 3, but c2 = trunc((2.23125 + 0.3125) * 1.6) = trunc(4.07)
  // = 4.
  const int c2 = static_cast<int>(std::trunc((X + kSprite) * 1.6f));
  const int r2 = static_cast<int>(std::trunc((Y - kSprite) * -1.6f));
  switch (dir) {
    case kUp:
      // A step that stays short of the cell's anchor line on its side is always allowed. Only a
      // step past that line is checked against the side's wall and, when straddling, against the
      // second cell's wall or the wall segment at the corner.
      if (ny <= AnchorY(py)) return false;
      return (CellAt(px, py) & kWallNorth) ||
             (c2 != px && ((CellAt(c2, py) & kWallNorth) || (CellAt(c2, py - 1) & kWallWest)));
    case kDown:
      if (ny >= AnchorY(py)) return false;
      return (CellAt(px, py) & kWallSouth) ||
             (c2 != px && ((CellAt(c2, py) & kWallSouth) || (CellAt(c2, py + 1) & kWallWest)));
    case kRight:
      if (nx <= AnchorX(px)) return false;
      return (CellAt(px, py) & kWallEast) ||
             (r2 != py && ((CellAt(px, r2) & kWallEast) || (CellAt(px + 1, r2) & kWallNorth)));
    default:
      if (nx >= AnchorX(px)) return false;
      return (CellAt(px, py) & kWallWest) ||
             (r2 != py && ((CellAt(px, r2) & kWallWest) || (CellAt(px - 1, r2) & kWallNorth)));
  }
}

// One update moves the player at most one step, takes the bag of the cell the player stood in
// before the step, then moves every bot.
void ActionInsideTerminal::ArcadeTick() {
  GUIEntity* scene = ArcadeScene();
  GUIEntity* player = scene ? scene->FindChild("QuorbPlayer") : nullptr;
  if (!player) return;
  const float X = player->GetPositionX();
  const float Y = player->GetPositionY();
  const int px = CellOfX(X);
  const int py = CellOfY(Y);
  // Only the first held key in kUp, kDown, kRight, kLeft order is tried, even when that one is
  // blocked.
  for (int dir = kUp; dir <= kLeft; ++dir) {
    if (!keys[dir]) continue;
    const float nx = X + (dir == kRight ? kPlayerStep : dir == kLeft ? -kPlayerStep : 0.0f);
    const float ny = Y + (dir == kUp ? kPlayerStep : dir == kDown ? -kPlayerStep : 0.0f);
    if (!MoveBlocked(dir, px, py, X, Y, nx, ny)) {
      player->SetPosition(nx, ny, player->GetPositionZ(), true);
      // px and py are the cell before the step, so a bag is taken on the first allowed step inside
      // its cell.
      if (CellAt(px, py) & kBag) {
        GUIEntity* bag = scene->FindChild(Named("QuorbBag%02d%02dN", px, py));
        // A bag bit with no sprite ends this update before the bots move.
        if (!bag) return;
        scene->DestroyChild(bag);
        Cell(px, py) &= ~kBag;
        AddFunds(100.0);
        if (auto* budget = dynamic_cast<GUIStaticText*>(scene->FindChild("sttQuorbBudget")))
          budget->SetText(Money(table_->statManager ? table_->statManager->block.cash : 0.0), true);
      }
    }
    break;
  }
  for (int i = 0; i < kBots; ++i) {
    GUIEntity* bot = scene->FindChild("QuorbBot" + std::to_string(i));
    // Bots are numbered from 0, and the first missing number ends the loop.
    if (!bot) break;
    TickBot(scene, i, bot, CellOfX(player->GetPositionX()), CellOfY(player->GetPositionY()), player);
    // TickBot can end the game. Once the scene is no longer found, no further bot is touched.
    if (!ArcadeScene()) return;
  }
}

// A bot with no direction spends its update choosing one and does not move. A bot with a direction
// steps toward its target and clears the direction on arrival or at a wall, so it chooses again on
// the next update.
void ActionInsideTerminal::TickBot(GUIEntity* scene, int i, GUIEntity* bot, int px, int py, GUIEntity* player) {
  const float bxPos = bot->GetPositionX();
  const float byPos = bot->GetPositionY();
  const int bx = CellOfX(bxPos);
  const int by = CellOfY(byPos);
  // A bot off the grid or above row 2 is left where it is.
  if (bx < 0 || bx >= kMazeWidth || by < 2 || by >= kMazeHeight) return;
  bool* dirs = botDirections[i];
  const uint32_t cell = CellAt(bx, by);
  if (!dirs[kUp] && !dirs[kDown] && !dirs[kRight] && !dirs[kLeft]) {
    bool wish[4] = {};
    int n = 1;
    // In the pen, a bot goes up when the north side is open, else away from its side wall. At (14,
    // 12), roofed and walled on the west, it goes right to (15, 12) and then up through the door.
    if (cell & kPen) {
      if (!(cell & kWallNorth)) {
        wish[kUp] = true;
      } else if (cell & kWallEast) {
        wish[kLeft] = true;
      } else if (cell & kWallWest) {
        wish[kRight] = true;
      }
    } else {
      // Outside the pen the bot aims at the player's cell along one axis chosen at random; when
      // the player shares its row or column, the other axis is kept. On the player's own cell no
      // wish is set, and the bot waits.
      int horizontal = px > bx ? kRight : px < bx ? kLeft : -1;
      int vertical = py > by ? kDown : py < by ? kUp : -1;
      const int r = platform::Rand() % 2;
      if (r == 0 && horizontal >= 0) vertical = -1;
      else if (r == 1 && vertical >= 0) horizontal = -1;
      // A wish into a wall turns elsewhere.
      const auto reroute = [&](int wishDir) {
        static constexpr int kInstead[4][3] = {
            {kDown, kRight, kLeft}, {kUp, kRight, kLeft}, {kDown, kUp, kLeft}, {kUp, kRight, kDown}};
        static constexpr uint32_t kWall[4] = {kWallNorth, kWallSouth, kWallEast, kWallWest};
        if (!(cell & kWall[wishDir])) return wishDir;
        // kInstead holds the three other directions. The one drawn may also be walled, in which
        // case the bot stops at that wall and chooses again.
        return kInstead[wishDir][platform::Rand() % 3];
      };
      if (horizontal >= 0) wish[reroute(horizontal)] = true;
      if (vertical >= 0) wish[reroute(vertical)] = true;
      n = platform::Rand() % 4 + 1;
    }
    if (cell & kPen) n = 1;
    for (int dir = kUp; dir <= kLeft; ++dir) {
      if (!wish[dir]) continue;
      int steps = n;
      switch (dir) {
        case kUp:
          // Near the edges the run is replaced, not shortened. An upward run from below row 6 ends
          // on row 2 (by = 5 gives 3 cells whatever n was); downward runs end on row 23, rightward
          // runs on column 31 and leftward runs on column 0.
          if (by < 6) steps = by - 2;
          // Only the coordinate along the chosen axis gets a new target.
          botTargets[i][1] = AnchorY(by - steps);
          break;
        case kDown:
          if (by > 19) steps = 23 - by;
          botTargets[i][1] = AnchorY(by + steps);
          break;
        case kRight:
          if (bx > 27) steps = 31 - bx;
          botTargets[i][0] = AnchorX(bx + steps);
          break;
        default:
          if (bx < 4) steps = bx;
          botTargets[i][0] = AnchorX(bx - steps);
          break;
      }
      dirs[dir] = true;
      // Only the first wished direction in index order is taken.
      break;
    }
    return;
  }
  int dir = dirs[kUp] ? kUp : dirs[kDown] ? kDown : dirs[kRight] ? kRight : kLeft;
  float nx = bxPos;
  float ny = byPos;
  bool arrived = false;
  switch (dir) {
    case kUp:
      ny += kBotStep;
      // The step is clamped to the target, so the bot lands exactly on the anchor.
      if (ny >= botTargets[i][1]) ny = botTargets[i][1], arrived = true;
      break;
    case kDown:
      ny -= kBotStep;
      if (ny <= botTargets[i][1]) ny = botTargets[i][1], arrived = true;
      break;
    case kRight:
      nx += kBotStep;
      if (nx >= botTargets[i][0]) nx = botTargets[i][0], arrived = true;
      break;
    default:
      nx -= kBotStep;
      if (nx <= botTargets[i][0]) nx = botTargets[i][0], arrived = true;
      break;
  }
  static constexpr uint32_t kWall[4] = {kWallNorth, kWallSouth, kWallEast, kWallWest};
  constexpr float kEpsilon = 0.000001f;
  // Tells whether this step reaches the current cell's anchor line on the moving side, with a
  // small tolerance for float error.
  const bool reachesLine = dir == kUp     ? ny > AnchorY(by) - kEpsilon
                           : dir == kDown ? ny < AnchorY(by) + kEpsilon
                           : dir == kRight ? nx > AnchorX(bx) - kEpsilon
                                           : nx < AnchorX(bx) + kEpsilon;
  // Against a wall the bot does not move this update and will choose a new direction.
  if ((cell & kWall[dir]) && reachesLine) {
    std::fill(dirs, dirs + 4, false);
  } else {
    bot->SetPosition(nx, ny, bot->GetPositionZ(), true);
    if (arrived) std::fill(dirs, dirs + 4, false);
  }
  // A touch: the two squares overlap edge by edge.
  const float pl = player->GetPositionX();
  const float pt = player->GetPositionY();
  const float bl = bot->GetPositionX();
  const float bt = bot->GetPositionY();
  const auto between = [](float v, float lo, float hi) { return v > lo && v < hi; };
  // The squares touch when an edge of the bot lies strictly inside the player's span on both axes.
  // Squares hang downward from their position, hence pt - kSprite.
  const bool horizontal = between(bl, pl, pl + kSprite) || between(bl + kSprite, pl, pl + kSprite);
  const bool vertical = between(bt, pt - kSprite, pt) || between(bt - kSprite, pt - kSprite, pt);
  if (!horizontal || !vertical) return;
  int sx = 0;
  int sy = 2;
  // A touch sends the player back to the start cell.
  StartCell(&sx, &sy);
  player->SetPosition(AnchorX(sx), AnchorY(sy), player->GetPositionZ(), true);
  auto* lives = dynamic_cast<GUIStaticText*>(scene->FindChild("sttQuorbLives"));
  const std::string text = lives ? lives->GetText() : std::string("0");
  // The count is the label's last character read as a digit, so "Lives: 3" becomes "Lives: 2". A
  // missing label reads as "0", and 0 or a non-digit ends the game, so starting from three, the
  // fourth touch ends it.
  const int left = text.empty() ? 0 : text.back() - '0';
  if (left <= 0 || left > 9) {
    EndArcade();
    return;
  }
  if (lives) lives->SetText("Lives: " + std::to_string(left - 1), true);
}
