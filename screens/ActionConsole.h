#pragma once
// The in-game console ("Console"): a typed line in "tbConsole" changes the
// running game directly (money, clock, weather, disasters, technology
// levels, drawing switches, scenes). Ten lines of history come back with
// the arrow keys. The console closes itself after a command that ran; it
// never opens itself. Each entered line goes to the debug output with
// whether it ran.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;
// A command line being run (the console's own).
struct ConsoleLine;

class ActionConsole final : public cAction_Base, public Singleton<ActionConsole> {
 public:
  static constexpr int kHistory = 10;
  static constexpr double kCashGift = 100000000.0;

  explicit ActionConsole(cCore_GlobalWrapper* table);
  // "keydown <key>" and "SetFocus"; 0 when a key was handled or a line ran.
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;
  void Reset() override { Initialize(); }
  // History emptied, no line recalled.
  void Initialize();

  // Runs one command line against the game; true when it counts as done.
  bool RunLine(const std::string& line, uintptr_t source);

  using EventRow = screens::EventRow<ActionConsole>;
  // The console's event words: "keydown <key>" and "SetFocus".
  static std::span<const EventRow> Events();

  // A command word and its handler (true when the command counts as done).
  using CommandRow = screens::CommandRow<bool (*)(ConsoleLine& line)>;
  // Every command word the console takes.
  static std::span<const CommandRow> Commands();

  const std::array<std::string, kHistory>& History() const { return history_; }
  int32_t Position() const { return position_; }

 private:
  CoreStatus OnKey(std::string_view key, uintptr_t source);
  // The caret at the line's start and the keyboard focus on the line.
  void TakeFocus();
  CoreStatus Recall(int32_t step);
  CoreStatus RunTyped(uintptr_t source);
  void Close(uintptr_t source);
  void SetLine(const std::string& text, bool caretAtEnd);

  cKV9_GlobalWrapper* table_ = nullptr;
  std::array<std::string, kHistory> history_;
  int32_t position_ = -1;
};
