// The build menu's pictures: every building type with a picture shows the
// model it builds, as ssmtool draws it from the model's description, in
// colour for the button that can be chosen and grey for the one that
// cannot. A flat square says nothing of the building a player is about to
// pay for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

const std::string kDataDir = std::string(GAME_SOURCE_DIR) + "/data/";
const std::string kTreeDir = std::string(RUN_TREE_DIR) + "/data/";

struct BuildingType {
  std::string section;
  std::string name;
  std::string model;      // "Models\Buildings\office.ssm"
  std::string thumbnail;  // "Interface\BuildMenu\Thumbnails\admin.jsm"
};

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

std::string Slashed(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// The sections of the building table, with the keys read here.
std::vector<BuildingType> ReadBuildingTypes() {
  std::ifstream in(kDataDir + "BaseBuildings.kvb", std::ios::binary);
  std::vector<BuildingType> types;
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      types.push_back({line.substr(1, line.size() - 2), "", "", ""});
      continue;
    }
    const size_t eq = line.find('=');
    if (types.empty() || line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (key == "name") types.back().name = value;
    if (key == "model") types.back().model = value;
    if (key == "thumbnail") types.back().thumbnail = value;
  }
  return types;
}

// The description lines of a picture, by their first word.
std::map<std::string, std::string> ReadView(const fs::path& path) {
  std::map<std::string, std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    lines[line.substr(0, space)] = space == std::string::npos ? "" : Trim(line.substr(space + 1));
  }
  return lines;
}

TEST(BuildMenuPictures, EachTypeShowsTheModelItBuilds) {
  const std::vector<BuildingType> types = ReadBuildingTypes();
  ASSERT_GT(types.size(), 30u) << "the building table was not read";
  const std::string folder = "Interface/BuildMenu/Thumbnails/";
  int checked = 0;
  for (const BuildingType& type : types) {
    if (type.thumbnail.empty()) continue;
    SCOPED_TRACE(type.section + " (" + type.name + ")");
    const std::string shader = Slashed(type.thumbnail);
    ASSERT_EQ(shader.rfind(folder, 0), 0u) << shader;
    ASSERT_EQ(shader.substr(shader.size() - 4), ".jsm") << shader;
    const std::string stem = shader.substr(folder.size(), shader.size() - folder.size() - 4);
    const std::string model = Slashed(type.model);
    // The model is described as "<name>.ssm.txt" under data/; the view
    // names that description relative to its own folder.
    const std::string modelFile = model.substr(model.rfind('/') + 1) + ".txt";
    struct Look {
      const char* what;
      std::string picture;
      bool grey;
    };
    for (const Look& look : {Look{"colour", stem, false}, Look{"grey", stem + "_bw", true}}) {
      SCOPED_TRACE(look.what);
      const fs::path view = kDataDir + folder + look.picture + ".tga.view.txt";
      const std::map<std::string, std::string> lines = ReadView(view);
      if (!lines.count("model")) {
        ADD_FAILURE() << "no view of a model for " << look.picture << ".tga";
        continue;
      }
      const std::string named = Slashed(lines.at("model"));
      EXPECT_EQ(named.substr(named.rfind('/') + 1), modelFile) << "the picture shows another model than " << model;
      EXPECT_TRUE(fs::is_regular_file(fs::path(view).parent_path() / named)) << named;
      EXPECT_EQ(lines.count("grey") != 0, look.grey);
      // The build drew it into the run tree, where the shader finds it.
      EXPECT_TRUE(fs::is_regular_file(kTreeDir + folder + look.picture + ".tga")) << look.picture;
    }
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

}  // namespace
