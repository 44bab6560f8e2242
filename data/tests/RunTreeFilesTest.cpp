// The run tree's contract: every file the game names is there. The names
// come from the string literals of the game's own code (comments left out)
// and from the data files it reads (GUI files, shader scripts, tables,
// locations, scenarios, settings, and the prepared saves the ".input" files
// load); each resolves through the game's path resolver, in any case, to a
// file under the run tree's resource path (out/data), in the folder the
// game puts before it. A name the game writes rather than reads, or keeps
// without opening, is listed below with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/StringUtil.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

const std::string kSourceDir = GAME_SOURCE_DIR;
const std::string kResourceDir = std::string(RUN_TREE_DIR) + "/data";

// The endings of the files the game opens by name.
constexpr const char* kExtensions[] = {".wav", ".ogg", ".tga", ".dds", ".jpg", ".bmp", ".ssm", ".jfn",
                                       ".jsm", ".jsv", ".kva", ".kvp", ".kvb", ".kvl", ".kvc", ".kvs",
                                       ".dat", ".cfg", ".gui", ".input", ".kv9", ".stx"};

// The folders of the game's code (tests, fuzz targets and benchmarks left
// out: their names are fixtures of their own).
constexpr const char* kCodeFolders[] = {"base",   "platform",   "engine",       "renderer", "gui",  "input",
                                        "sound",  "scene",      "simulation",   "construction",     "game",
                                        "screens"};

// A name the code gives without its folder: the folder it puts before it.
struct Placed {
  const char* name;
  const char* folder;
};
constexpr Placed kCodePlaced[] = {
    // The weather's sound loops and its icons.
    {"WE_lrain.wav", "Sounds\\Weather\\"},
    {"WE_srain.wav", "Sounds\\Weather\\"},
    {"WE_blizzard.wav", "Sounds\\Weather\\"},
    {"stcSunny.jsm", "Interface\\InGame\\WeatherIcons\\"},
    {"stcPartlyCloudy.jsm", "Interface\\InGame\\WeatherIcons\\"},
    {"stcMostlyCloudy.jsm", "Interface\\InGame\\WeatherIcons\\"},
    {"stcRain.jsm", "Interface\\InGame\\WeatherIcons\\"},
    {"stcThunderStorm.jsm", "Interface\\InGame\\WeatherIcons\\"},
    {"stcSnow.jsm", "Interface\\InGame\\WeatherIcons\\"},
    // The pavement's and the roads' materials.
    {"taxiway.jsm", "Shaders\\"},
    {"Apron.jsm", "Shaders\\"},
    {"roadtest2.jsm", "Shaders\\"},
    {"roadintersections.jsm", "Shaders\\"},
    // The campaign screen's scenario list.
    {"scenarios.dat", "Scenarios\\"},
    // The airplanes' touchdown sounds lie in the "Home" folder.
    {"Sounds\\AP_tire%i.wav", "Home\\"},
};

// A name with a number in it: the numbers the code puts in.
struct Numbered {
  const char* name;
  int first, last;
};
constexpr Numbered kCodeNumbered[] = {
    {"Sounds\\weather\\WE_thunder%d.wav", 1, 4},
    {"Sounds\\AP_tire%i.wav", 1, 4},
};

// Names that are meant not to be in the run tree, with the reason.
struct NotInTree {
  const char* name;
  const char* why;
};
constexpr NotInTree kNotInTree[] = {
    {"KV9.cfg", "the settings the options screens write; read only once written"},
    {"autosave.kv9", "written by the clock's autosave"},
    {"Save\\Normal\\autosave.kv9", "written by the autosave run"},
    {"ScreenShot%i.bmp", "written by the screenshot key"},
    {"ScreenShot1.bmp", "written by the new-game run's screenshot key"},
    {"default.tga", "the name of the generated map; no file is opened"},
};

// A key of the data tables whose value is kept but never opened.
constexpr NotInTree kUnopenedKeys[] = {
    {"thumbnail_path", "the airplane record keeps it; no screen shows an airplane's picture"},
};

// The folder a data file's key (or first word) puts before its names.
struct KeyFolder {
  const char* fileEnding;
  const char* key;
  const char* folder;
};
constexpr KeyFolder kKeyFolders[] = {
    {".kvl", "music", "Sounds\\"},                 // a location's music
    {"Base.kvp", "sound_path", "Home\\"},          // an airplane model's sound
    {"scenarios.dat", "savegame", "Scenarios\\"},  // the campaign screen's scenarios
    {"scenarios.dat", "image", "Scenarios\\"},
    {"base.cfg", "state", "Interface\\Cursors\\"},  // the cursor's models
};

struct Named {
  std::string name;    // as written, in the system's own form
  std::string folder;  // what the game puts before it, under the resource path
  std::string where;   // the file (and line) that names it
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && str::EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

bool HasFileEnding(const std::string& name) {
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* e) { return EndsWithNoCase(name, e); });
}

// A whole file name rather than a part of one (".kv9", "_bw.jsm",
// "<name>.kv9", "*.kv9"): it begins with a letter or digit and holds only
// the characters of the system's names.
bool IsWholeName(const std::string& name) {
  if (name.empty() || !std::isalnum(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_ .\\/%-").find(c) != std::string_view::npos;
  });
}

// The string literals of a C++ source, escapes undone, comments and
// character literals skipped.
std::vector<std::pair<std::string, int>> StringLiterals(const std::string& code) {
  std::vector<std::pair<std::string, int>> out;
  int line = 1;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\n') ++line;
    if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
      while (i < code.size() && code[i] != '\n') ++i;
      ++line;
    } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
      for (i += 2; i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/'); ++i)
        if (code[i] == '\n') ++line;
      ++i;
    } else if (c == 'R' && code.compare(i, 3, "R\"(") == 0) {
      // A raw string (shader source): no file names, skipped whole.
      const size_t end = code.find(")\"", i + 3);
      for (size_t k = i; k < end && k < code.size(); ++k)
        if (code[k] == '\n') ++line;
      i = end == std::string::npos ? code.size() : end + 1;
    } else if (c == '\'') {
      for (++i; i < code.size() && code[i] != '\'' && code[i] != '\n'; ++i)
        if (code[i] == '\\') ++i;
    } else if (c == '"') {
      std::string text;
      for (++i; i < code.size() && code[i] != '"' && code[i] != '\n'; ++i) {
        if (code[i] == '\\' && i + 1 < code.size()) {
          ++i;
          text += code[i] == 'n' ? '\n' : code[i] == 't' ? '\t' : code[i];
        } else {
          text += code[i];
        }
      }
      out.emplace_back(text, line);
    }
  }
  return out;
}

const NotInTree* FindNotInTree(const std::string& name) {
  for (const NotInTree& n : kNotInTree)
    if (str::EqualsNoCase(n.name, name)) return &n;
  return nullptr;
}

std::vector<Named> NamesInCode() {
  std::vector<Named> names;
  for (const char* folder : kCodeFolders) {
    const fs::path root = fs::path(kSourceDir) / folder;
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string rel = fs::relative(entry.path(), kSourceDir).generic_string();
      if (!entry.is_regular_file() || rel.find("/tests/") != std::string::npos ||
          rel.find("/fuzz/") != std::string::npos || rel.find("/bench/") != std::string::npos)
        continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      for (const auto& [text, line] : StringLiterals(ReadText(entry.path()))) {
        if (!HasFileEnding(text) || !IsWholeName(text)) continue;
        std::string placedIn;
        for (const Placed& p : kCodePlaced)
          if (text == p.name) placedIn = p.folder;
        names.push_back({text, placedIn, rel + ":" + std::to_string(line)});
      }
    }
  }
  return names;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> SplitOn(const std::string& s, std::string_view separators) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : s) {
    if (separators.find(c) != std::string_view::npos) {
      if (!Trim(part).empty()) parts.push_back(Trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!Trim(part).empty()) parts.push_back(Trim(part));
  return parts;
}

std::string FolderForKey(const std::string& file, const std::string& key) {
  for (const KeyFolder& k : kKeyFolders)
    if (EndsWithNoCase(file, k.fileEnding) && str::EqualsNoCase(key, k.key)) return k.folder;
  return "";
}

bool KeyIsUnopened(const std::string& key) {
  return std::any_of(std::begin(kUnopenedKeys), std::end(kUnopenedKeys),
                     [&](const NotInTree& k) { return str::EqualsNoCase(key, k.name); });
}

// The names of one data file, by its kind: "key = value" lines (tables,
// locations, scenarios; '#' comments), word statements (GUI files,
// settings, particle factories; "//" comments), shader scripts ("image
// <folder> <name>"), and input scripts (the saves their comments quote).
void NamesInDataFile(const fs::path& path, const std::string& rel, std::vector<Named>* names) {
  std::istringstream in(ReadText(path));
  std::string line;
  const std::string ext = path.extension().string();
  const bool isInput = ext == ".input", isShader = ext == ".jsm";
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = rel + ":" + std::to_string(number);
    if (isInput) {
      if (Trim(line).rfind('#', 0) != 0) continue;
      const std::vector<std::string> quoted = SplitOn(line, "\"");
      for (size_t i = 1; i < quoted.size(); i += 2) {
        const std::string& name = quoted[i];
        if (!HasFileEnding(name) || !IsWholeName(name)) continue;
        names->push_back({name, EndsWithNoCase(name, ".kv9") ? "Save\\Normal\\" : "", where});
      }
      continue;
    }
    if (const size_t slash = line.find("//"); slash != std::string::npos) line.resize(slash);
    if (isShader) {
      for (const std::string& statement : SplitOn(line, ";")) {
        const std::vector<std::string> words = SplitOn(statement, " \t");
        if (words.size() == 3 && (words[0] == "image" || words[0] == "imagehq"))
          names->push_back({words[1] + words[2], "", where});
      }
      continue;
    }
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const size_t equals = line.find('=');
    std::string key;
    std::vector<std::string> items;
    if (equals != std::string::npos) {
      key = Trim(line.substr(0, equals));
      items = SplitOn(line.substr(equals + 1), ",<>\"");
    } else {
      items = SplitOn(line, " \t;\"");
      if (!items.empty()) key = items.front();
    }
    if (KeyIsUnopened(key)) continue;
    for (const std::string& item : items)
      if (HasFileEnding(item) && IsWholeName(item)) names->push_back({item, FolderForKey(rel, key), where});
  }
}

std::vector<Named> NamesInData() {
  std::vector<Named> names;
  const fs::path root = fs::path(kSourceDir) / "data";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(entry.path(), kSourceDir).generic_string();
    const std::string ext = entry.path().extension().string();
    // Descriptions of generated assets and the build's own files name
    // nothing the game opens.
    if (!entry.is_regular_file() || ext == ".txt" || rel.find("data/tests/") == 0) continue;
    if (ext == ".cpp" || ext == ".h") continue;
    NamesInDataFile(entry.path(), rel, &names);
  }
  return names;
}

// The names with their numbers put in.
std::vector<Named> Expanded(const std::vector<Named>& names, std::vector<std::string>* unknown) {
  std::vector<Named> out;
  for (const Named& n : names) {
    if (n.name.find('%') == std::string::npos) {
      out.push_back(n);
      continue;
    }
    if (FindNotInTree(n.name)) continue;
    const Numbered* numbered = nullptr;
    for (const Numbered& k : kCodeNumbered)
      if (n.name == k.name) numbered = &k;
    if (!numbered) {
      unknown->push_back(n.where + ": " + n.name);
      continue;
    }
    for (int i = numbered->first; i <= numbered->last; ++i) {
      char buffer[256];
      std::snprintf(buffer, sizeof buffer, numbered->name, i);
      out.push_back({buffer, n.folder, n.where});
    }
  }
  return out;
}

// Each missing name once, with the first place that names it.
std::vector<std::string> Missing(const std::vector<Named>& names) {
  std::vector<std::string> missing;
  std::set<std::string> seen;
  for (const Named& n : names) {
    if (FindNotInTree(n.name)) continue;
    const std::string full = n.folder + n.name;
    if (!seen.insert(str::ToLower(full)).second) continue;
    std::string resolved;
    if (!platform::ResolvePath(full, &resolved, kResourceDir)) missing.push_back(full + "  (" + n.where + ")");
  }
  return missing;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += "  " + l + "\n";
  return text;
}

TEST(RunTreeFiles, EveryFileTheCodeNamesIsThere) {
  std::vector<std::string> unknown;
  const std::vector<Named> names = Expanded(NamesInCode(), &unknown);
  EXPECT_TRUE(unknown.empty()) << "names with a number whose numbers are not listed:\n" << Lines(unknown);
  // The scan finds the names it must: the build sounds, the main GUI file.
  const auto has = [&](const char* name) {
    return std::any_of(names.begin(), names.end(), [&](const Named& n) { return n.name == name; });
  };
  EXPECT_TRUE(has("Sounds\\INT_buildsm.wav") && has("main.gui") && has("Sounds\\weather\\WE_thunder3.wav"));
  const std::vector<std::string> missing = Missing(names);
  EXPECT_TRUE(missing.empty()) << missing.size() << " files the code names are not in " << kResourceDir << ":\n"
                               << Lines(missing);
}

TEST(RunTreeFiles, EveryFileTheDataNamesIsThere) {
  std::vector<std::string> unknown;
  const std::vector<Named> names = Expanded(NamesInData(), &unknown);
  EXPECT_TRUE(unknown.empty()) << "names with a number in the data:\n" << Lines(unknown);
  EXPECT_GT(names.size(), 500u) << "the scan of the data files found too few names";
  const std::vector<std::string> missing = Missing(names);
  EXPECT_TRUE(missing.empty()) << missing.size() << " files the data names are not in " << kResourceDir << ":\n"
                               << Lines(missing);
}

// The scan itself: what counts as a name, and where comments end.
TEST(RunTreeFiles, TheScanTakesWholeNamesOutsideComments) {
  const auto literals = StringLiterals(
      "// \"Sounds\\\\old.wav\"\nconst char* a = \"Sounds\\\\INT_mail.wav\"; /* \"x.jsm\" */ char q = '\"';\n"
      "const char* b = \"_bw.jsm\";");
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_EQ(literals[0].first, "Sounds\\INT_mail.wav");
  EXPECT_EQ(literals[0].second, 2);
  EXPECT_FALSE(IsWholeName(literals[1].first));
  struct Case {
    const char* name;
    bool whole;
  } cases[] = {
      {"Sounds\\INT_mail.wav", true}, {".kv9", false},           {"*.kv9", false},
      {"<name>.kv9", false},          {"/data/base.cfg", false}, {"Music\\fjord strings.wav", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWholeName(c.name), c.whole) << c.name;
}

}  // namespace
