#pragma once
// What the statements of a configuration file do, held apart while the file
// is still being read, so that a file refused at its end changes nothing:
// its settings go to a store of their own, and the statements whose effect
// lies outside the store (key bindings) or that are refused are kept in
// their order, to be carried out or reported once the whole file is judged.
// Kept at once, they give the same settings, bindings and reports as the
// statements run one by one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/config/SettingsStore.h"

struct StagedSettings {
  // A statement left for later: a key binding, or a refused statement.
  struct Deferred {
    std::string keyword;  // as written
    std::string command;  // a binding's command and key spec
    std::string keySpec;
    bool bind = false;
    bool tooLong = false;
  };

  void Bind(std::string_view keyword, std::string_view command, std::string_view keySpec) {
    deferred.push_back(Deferred{std::string(keyword), std::string(command), std::string(keySpec), true, false});
  }
  void Refused(std::string_view keyword, bool tooLong) {
    deferred.push_back(Deferred{std::string(keyword), {}, {}, false, tooLong});
  }

  SettingsStore store;
  std::vector<Deferred> deferred;
  // A piece of the file held a NUL byte: it is binary, not a script.
  bool binary = false;
};
