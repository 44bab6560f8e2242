#pragma once
// The game's key vocabulary for the screens' key handlers: a DirectInput
// scan code as "VORN_KEY_<name>", or "ERROR_UNKNOWN_KEY" for a key that has
// no name here.
#include <cstdint>
#include <string>
#include <string_view>

// Only the low 8 bits of the code count.
std::string KeyCodeToName(uint32_t scanCode);

// True when a key name as the GUI's key events carry it ("ESC") is the
// Escape key of this vocabulary. A name with a modifier prefix
// ("lctrl-ESC") is no key name, so Ctrl+Escape is not Escape.
bool IsEscapeKeyName(std::string_view keyName);
