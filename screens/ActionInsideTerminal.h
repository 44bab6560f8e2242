#pragma once
// The terminal interior editor ("InsideTerminal", scene "scnTerminal"): five
// categories of pieces in a scrolling list of five buttons, dragged onto the
// terminal's 12 x 12 floor, moved, deleted and inspected, beside a panel of
// read-outs about the terminal and the airport. One retail piece opens a
// maze game played on the arrow keys. The 3-D airport is not drawn while
// the editor is open.
//
// The terminal is not held: every step takes it again from the plot's
// selected building, so a terminal demolished or lost with a reload is never
// read (the editor closes instead). Widgets are looked up per step. The
// maze game draws from platform::Rand, which tests seed.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;
class GUIEntity;
class GUIScene;
struct GUIRay;
class TerminalInstance;
struct TerminalItem;
struct TerminalItemNode;

class ActionInsideTerminal final : public cAction_Base, public Singleton<ActionInsideTerminal> {
 public:
  static constexpr int kCategories = 5;
  static constexpr int kListButtons = 5;
  static constexpr int kSide = 12;
  static constexpr int kMazeWidth = 32;
  static constexpr int kMazeHeight = 24;
  static constexpr int kBots = 8;
  // Maze cell bits.
  static constexpr uint32_t kWallWest = 1u << 0;
  static constexpr uint32_t kWallEast = 1u << 4;
  static constexpr uint32_t kWallSouth = 1u << 8;
  static constexpr uint32_t kWallNorth = 1u << 12;
  static constexpr uint32_t kBag = 1u << 16;
  static constexpr uint32_t kPen = 1u << 20;

  using EventRow = screens::EventRow<ActionInsideTerminal>;

  explicit ActionInsideTerminal(cCore_GlobalWrapper* table);

  // Every event word the editor takes, each with its handler.
  static std::span<const EventRow> Events();

  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  void Reset() override;
  // One tick of the maze game when it runs.
  void Update(float seconds) override;
  // The terminal being edited: the plot's selected building while it is a
  // placed terminal, else null.
  TerminalInstance* GetTerminal();

  // Piece tags: category in bits 24-31, index in its group in bits 0-15.
  static uint32_t PieceTag(uint32_t category, uint32_t index) { return (category << 24) | (index & 0xFFFF); }
  // The record a tag names, or null.
  TerminalItem* RecordOfTag(uint32_t tag);

  // The grid (all on scene "scnTerminal").
  void RefreshGrid();
  void ShowAvailableCell(int x, int y);
  void HideAvailableCell(int x, int y);
  void ShowUnavailableCell(int x, int y);
  void HideUnavailableCell(int x, int y);
  // The button of a placed piece; the read-outs follow unless the caller
  // rewrites them itself once it has made every button.
  void AddPieceButton(const TerminalItemNode& node, bool refreshInfo = true);
  // Whether the footprint fits at (x, y) after the snap to even cells; the
  // snapped cell is returned through x and y.
  bool FootprintFits(TerminalInstance* terminal, const TerminalItem& record, int* x, int* y);
  bool DropPieceAtCursor();
  // The cell whose available marker the ray (the GUI's pick ray through a
  // screen point) meets nearest the marker's middle, within 0.390625 scene
  // units on both axes; false when none.
  bool CellUnderRay(const GUIRay& ray, int* x, int* y);
  // Places the dragged piece; false when the footprint does not fit.
  bool PlacePiece(int x, int y);
  void DeleteHeldPiece();
  // The held piece back at its origin (a failed drop or a hide mid-drag).
  void RestoreHeldPiece();
  void RefreshTerminalInfo();

  // The maze game.
  void StartArcade();
  void ArcadeTick();
  void EndArcade();
  void GenerateMaze();
  uint32_t& Cell(int x, int y) { return maze[x * kMazeHeight + y]; }
  // Out of the maze a cell has all four walls.
  uint32_t CellAt(int x, int y) const;
  // The first playfield cell that lacks a wall.
  bool StartCell(int* x, int* y) const;

  bool keys[4] = {};  // up, down, right, left
  int32_t heldX = -1;
  int32_t heldY = -1;
  bool moving = false;
  uint8_t activeCategory = 0;
  uint32_t maze[kMazeWidth * kMazeHeight] = {};
  bool botDirections[kBots][4] = {};
  float botTargets[kBots][2] = {};
  std::vector<uint32_t> pieceList;
  int32_t scrollIndex = 0;

 private:
  CoreStatus Show();
  void Hide();
  // The event words' handlers; `rest` is what follows the word.
  CoreStatus OnSetActiveCategory(std::string_view rest);
  CoreStatus OnBeginDragging(std::string_view rest);
  CoreStatus StepIndex(bool forward);
  CoreStatus OnSetSelectionTooltip(cEntity_Base* sender);
  CoreStatus OnSetMoveDelete(std::string_view rest);
  CoreStatus OnCheckCursorPos();
  CoreStatus OnShowItemInfo(cEntity_Base* sender);
  CoreStatus OnKey(std::string_view rest, cEntity_Base* sender, bool press);
  void Close();
  // The piece properties panel, and whether it shows.
  GUIEntity* PiecePanel();
  bool PiecePanelShown();
  // Hides the piece properties panel when it is shown.
  void HidePiecePanel();
  void SetActiveCategory(uint8_t category);
  void RebuildPieceList();
  void LayoutPieceButtons();
  void BeginDrag(GUIEntity* source);
  void PickUpPiece(int x, int y, int width, int height);
  // The button of the piece placed at cell (x, y), if it shows one.
  GUIEntity* PieceButtonAt(int x, int y);
  void SetTooltip(const std::string& text);
  GUIScene* Scene();
  GUIEntity* SceneChild(const std::string& name);
  void EnableWidget(const std::string& name, bool enabled);
  // The grid's widgets by cell: [0] a free cell's marker or a piece's
  // button, [1] an unusable cell's marker. A refresh of the grid first takes
  // every cell widget off the scene, so afterwards the ones it made are the
  // only ones: it looks a cell up here instead of searching the scene's tree
  // for the name, which for a whole grid cost a search per cell.
  struct GridCells {
    GUIEntity* widgets[2][kSide][kSide] = {};
  };
  // The widget of that kind at the cell: from `fresh` when given, else the
  // scene's first of that name.
  GUIEntity* FindCellWidget(GUIScene* scene, GridCells* fresh, int kind, int x, int y);
  // The first widget of each cell name in a walk of root's tree (the one a
  // search by the name finds).
  static void IndexCellWidgets(GUIEntity* root, GridCells* cells);
  // A widget for the cell, whatever stood there under its name destroyed.
  GUIEntity* MakeCellWidget(GUIScene* scene, GridCells* fresh, int guiKind, int kind, int x, int y);
  void ShowAvailableCell(GUIScene* scene, GridCells* fresh, int x, int y);
  void HideAvailableCell(GUIScene* scene, GridCells* fresh, int x, int y);
  void ShowUnavailableCell(GUIScene* scene, GridCells* fresh, int x, int y);
  void AddPieceButton(GUIScene* scene, GridCells* fresh, const TerminalItemNode& node, bool refreshInfo);
  void AddFunds(double amount);
  void RecomputeRatings();
  // Arcade helpers.
  GUIEntity* ArcadeScene();
  void MakeSprite(GUIEntity* scene, const std::string& name, float x, float y, float w, float h, float z, void* shader);
  void SetWall(int x, int y, uint32_t bit);
  void ClearWall(int x, int y, uint32_t bit);
  void SetMirrored(int x, int y, uint32_t bit, bool on);
  bool MoveBlocked(int dir, int px, int py, float X, float Y, float nx, float ny);
  void TickBot(GUIEntity* scene, int i, GUIEntity* bot, int px, int py, GUIEntity* player);

  cKV9_GlobalWrapper* table_ = nullptr;
  // Set from StartArcade's scene until EndArcade.
  bool arcadeStarted_ = false;
};
