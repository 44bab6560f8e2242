#pragma once
// A screen's command words as one table of (word, handler): the word is
// looked up once, without regard to case, and a table test can list every
// word a screen takes. Handlers are plain function pointers (a captureless
// lambda written inside the screen's own member function may call its
// private members), so a table is a constexpr array.
#include <cstdint>
#include <span>
#include <string_view>

#include "base/StringUtil.h"
#include "screens/ScreenCommand.h"

class cEntity_Base;

namespace screens {

template <typename Handler>
struct CommandRow {
  std::string_view word;
  Handler run;
};

// The row whose word equals `word` without regard to case, or null (an
// empty word matches none).
template <typename Handler>
const CommandRow<Handler>* FindCommandRow(std::span<const CommandRow<Handler>> rows, std::string_view word) {
  if (word.empty()) return nullptr;
  for (const CommandRow<Handler>& row : rows) {
    if (str::EqualsNoCase(row.word, word)) return &row;
  }
  return nullptr;
}

// An event a screen action was given: the cut command (its word and what
// follows it), the entity whose bound event fired and the word it passed.
struct ScreenEvent {
  Command command;
  cEntity_Base* sender = nullptr;
  uintptr_t source = 0;
};

// The handler of a screen's event word.
template <typename Screen>
using EventHandler = CoreStatus (*)(Screen& screen, const ScreenEvent& event);
template <typename Screen>
using EventRow = CommandRow<EventHandler<Screen>>;

// Runs the row of the event's word; kNotHandled for a word in no row.
template <typename Screen>
CoreStatus RunEventRow(std::span<const EventRow<Screen>> rows, Screen& screen, const ScreenEvent& event) {
  const EventRow<Screen>* row = FindCommandRow(rows, event.command.word);
  return row ? row->run(screen, event) : kNotHandled;
}

}  // namespace screens
