/*
 * Turns a scan code into a game key name by indexing a 256-entry name table. Escape detection runs
 * a GUI key name through the engine's scan-code lookup and back through that same table.
 */
#include "screens/KeyCodeToName.h"

#include "base/StringUtil.h"
#include "engine/config/KeyNames.h"

namespace {

// Indexed by scan code; null for the codes without a name.
const char* const kNames[256] = {
    nullptr,     "ESCAPE",    "1",        "2",          "3",      "4",         "5",      "6",
    "7",         "8",         "9",        "0",          "MINUS",  "EQUALS",    nullptr,  nullptr,
    "Q",         "W",         "E",        "R",          "T",      "Y",         "U",      "I",
    "O",         "P",         "LBRACKET", "RBRACKET",   nullptr,  nullptr,     "A",      "S",
    "D",         "F",         "G",        "H",          "J",      "K",         "L",      "SEMICOLON",
    "APOSTROPHE", nullptr,    nullptr,    "BACKSLASH",  "Z",      "X",         "C",      "V",
    "B",         "N",         "M",        "COMMA",      "PERIOD", "SLASH",     nullptr,  "MULTIPLY",
    nullptr,     "SPACE",     nullptr,    nullptr,      nullptr,  nullptr,     nullptr,  nullptr,
    nullptr,     nullptr,     nullptr,    nullptr,      nullptr,  nullptr,     nullptr,  nullptr,
    nullptr,     nullptr,     "SUBTRACT", nullptr,      nullptr,  nullptr,     "ADD",
};

}  // namespace

std::string KeyCodeToName(uint32_t scanCode) {
  // The mask keeps the index inside the table. For example, 0x101 becomes 1, which is
  // "VORN_KEY_ESCAPE". Codes past the last listed entry are null and give the unknown name.
  const char* name = kNames[scanCode & 0xFF];
  return name ? std::string("VORN_KEY_") + name : std::string("ERROR_UNKNOWN_KEY");
}

bool IsEscapeKeyName(std::string_view keyName) {
  // The comparison ignores case and holds only when the looked-up scan code's low byte lands on
  // entry 1.
  return str::EqualsNoCase(KeyCodeToName(KeyNameToScanCode(keyName)), "VORN_KEY_ESCAPE");
}
