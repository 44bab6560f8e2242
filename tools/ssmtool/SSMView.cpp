/*
 * Turns a view description into a small picture of a described model.
 * BuildModelViewFromDescription reads the view statements into ModelViewSettings, finds the model
 * beside the view file, builds it with BuildSSMFromDescription and reduces each skin's picture
 * description to its mean colour. RenderModelView then projects frame 0 into a view turned 45
 * degrees plus the requested turn and tilted 30 degrees. It flat-shades each triangle under one
 * light, draws into a buffer kSamples times larger on each axis with a depth test, and averages
 * each block into one output pixel. Any stage that fails returns false with a message naming the
 * line or file.
 */
#include "tools/ssmtool/SSMView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/Locale.h"
#include "tools/common/DescriptionLine.h"
#include "tools/ssmtool/SSMDescription.h"

namespace {

// Each output pixel averages kSamples * kSamples = 16 samples, so the default 64x32 picture is
// drawn into a 256x128 buffer.
constexpr int kSamples = 4;  // supersampling per axis

struct P3 {
  double x = 0, y = 0, z = 0;
};

// Colours are ARGB words: shift 16 gives red, 8 green, 0 blue.
uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 255u; }

// Each channel is clamped to 0..255 and rounded to nearest (12.6 gives 13, 300 gives 255); alpha
// is always opaque.
uint32_t Pack(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
  return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Luma weights 0.3, 0.59 and 0.11, keeping the source alpha: 0xFFFF0000 gives 76.5, rounded to 77
// = 0x4D, so 0xFF4D4D4D.
uint32_t Greyed(uint32_t c) {
  const double y = 0.3 * Channel(c, 16) + 0.59 * Channel(c, 8) + 0.11 * Channel(c, 0);
  return (c & 0xFF000000u) | (Pack(y, y, y) & 0x00FFFFFFu);
}

// Alpha is ignored; an empty picture divides by 1 and gives opaque black.
uint32_t MeanColour(const ImagePicture& p) {
  double r = 0, g = 0, b = 0;
  for (uint32_t c : p.pixels) r += Channel(c, 16), g += Channel(c, 8), b += Channel(c, 0);
  const double n = std::max<double>(1, double(p.pixels.size()));
  return Pack(r / n, g / n, b / n);
}

// Exactly eight hex digits, so signs, prefixes and spaces are refused before stoul sees the word,
// and the value fits 32 bits.
bool ParseColour(const std::string& word, uint32_t* out) {
  if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  *out = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
  return true;
}

// Keeps the trailing separator so a file name can be appended directly: "art/views/tank.txt" gives
// "art/views/"; a path without a separator gives an empty folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool RenderModelView(const SSMObject& model, const std::map<std::string, uint32_t>& skinColours,
                     const ModelViewSettings& settings, ImagePicture* picture, std::string* error) {
  if (model.frames.empty()) {
    *error = "the model has no frame";
    return false;
  }
  // Only frame 0 is drawn; other key frames are ignored.
  const auto& vertices = model.frames[0]->vertices;
  // Seen from above the front corner: turned about the vertical, then
  // tilted down by 30 degrees; x right, y up, z away from the viewer.
  const double pi = 3.14159265358979323846;
  const double yaw = (45.0 + settings.turnDegrees) * pi / 180.0, pitch = 30.0 * pi / 180.0;
  // Rotates about y by yaw, then about x by pitch. With turn 0, (1, 0, 0) becomes x = 0.707 and z
  // = -0.707, then y = -0.354 and depth z = -0.612.
  auto view = [&](const SSMVec3& v) {
    const double x = v.x * std::cos(yaw) + v.z * std::sin(yaw);
    const double z = -v.x * std::sin(yaw) + v.z * std::cos(yaw);
    return P3{x, v.y * std::cos(pitch) + z * std::sin(pitch), -v.y * std::sin(pitch) + z * std::cos(pitch)};
  };
  struct Tri {
    std::array<P3, 3> p;
    uint32_t colour;
  };
  std::vector<Tri> tris;
  // Bounds cover only the projected x and y; the huge starting values are replaced by the first
  // vertex.
  P3 lo{1e300, 1e300, 0}, hi{-1e300, -1e300, 0};
  for (const SSMFace& face : model.faces) {
    // Faces whose group index is out of range are not drawn.
    if (face.group < 0 || size_t(face.group) >= model.groups.size()) continue;
    const SSMGroup& group = *model.groups[size_t(face.group)];
    // Hidden groups and anchor markers never appear in the picture.
    if (!(group.flags & SSMGroup::kVisible) || (group.flags & SSMGroup::kAnchorMarker)) continue;
    uint32_t colour = 0xFFC8C8C8;
    // Only the group's first skin chooses its colour; a skin missing from skinColours keeps light
    // grey.
    if (!group.skins.empty() && group.skins[0]->resource < model.resources.size()) {
      auto it = skinColours.find(model.resources[group.skins[0]->resource]->name);
      if (it != skinColours.end()) colour = it->second;
    }
    Tri t{{}, colour};
    for (int k = 0; k < 3; ++k) {
      const int16_t v = face.vertex[k];
      if (v < 0 || size_t(v) >= vertices.size()) continue;
      t.p[size_t(k)] = view(vertices[size_t(v)]);
      lo.x = std::min(lo.x, t.p[size_t(k)].x), lo.y = std::min(lo.y, t.p[size_t(k)].y);
      hi.x = std::max(hi.x, t.p[size_t(k)].x), hi.y = std::max(hi.y, t.p[size_t(k)].y);
    }
    tris.push_back(t);
  }
  // A model whose projection has no width or no height is refused as well as one with no faces.
  if (tris.empty() || hi.x <= lo.x || hi.y <= lo.y) {
    *error = "the model shows nothing";
    return false;
  }
  // Fitted with a margin of a tenth of the smaller side, centred.
  const int w = int(settings.width) * kSamples, h = int(settings.height) * kSamples;
  // Default 256x128 buffer: margin 12.8, leaving 230.4 by 102.4 samples; the scale is the smaller
  // of the two axis ratios, so the model fits both ways.
  const double margin = 0.1 * std::min(w, h);
  const double scale = std::min((w - 2 * margin) / (hi.x - lo.x), (h - 2 * margin) / (hi.y - lo.y));
  // oy adds because screen rows grow downward while view y grows up; the y flip happens when
  // corners are placed in the buffer.
  const double ox = w / 2.0 - scale * (lo.x + hi.x) / 2, oy = h / 2.0 + scale * (lo.y + hi.y) / 2;
  std::vector<uint32_t> colour(size_t(w) * size_t(h), settings.background);
  // Depth starts far beyond any face, so the first face covering a sample always wins it.
  std::vector<double> depth(colour.size(), 1e300);
  // Light from above, over the viewer's left shoulder.
  const P3 light{-0.45, 0.8, -0.4};
  const double lightLength = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
  for (const Tri& t : tris) {
    P3 s[3];
    for (int k = 0; k < 3; ++k) s[k] = {ox + t.p[size_t(k)].x * scale, oy - t.p[size_t(k)].y * scale, t.p[size_t(k)].z};
    const P3 a = t.p[0], b = t.p[1], c = t.p[2];
    // The normal is (b - a) x (c - a) in view space, before scaling.
    P3 n{(b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y), (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z),
         (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)};
    const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (nl == 0) continue;
    // Turning every normal towards the viewer (z runs away) lights back faces like front faces.
    if (n.z > 0) n = {-n.x, -n.y, -n.z};  // the side the viewer sees
    // Brightness ranges 0.5..1: a face square to the light keeps channel 200 at 200, one edge-on
    // to it or turned away drops to 100.
    const double lit = 0.5 + 0.5 * std::max(0.0, (n.x * light.x + n.y * light.y + n.z * light.z) / (nl * lightLength));
    const uint32_t shaded =
        Pack(Channel(t.colour, 16) * lit, Channel(t.colour, 8) * lit, Channel(t.colour, 0) * lit);
    // Twice the signed screen area; dividing by it keeps the weights below positive inside the
    // triangle for either winding.
    const double area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (area == 0) continue;
    // The triangle's box is clamped to the buffer, so off-picture parts cost nothing.
    const int x0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(w - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(h - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
        const double w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
        const double w2 = 1 - w0 - w1;
        // Samples on an edge (a weight of exactly 0) still count as inside.
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const double z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        // Smaller z is nearer; on equal depth the earlier face keeps the sample.
        if (z >= depth[i]) continue;
        depth[i] = z;
        colour[i] = shaded;
      }
  }
  picture->width = settings.width;
  picture->height = settings.height;
  picture->dxt1 = false;
  picture->pixels.assign(size_t(settings.width) * settings.height, 0);
  for (uint32_t y = 0; y < settings.height; ++y)
    for (uint32_t x = 0; x < settings.width; ++x) {
      double r = 0, g = 0, b = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const uint32_t c = colour[size_t(int(y) * kSamples + j) * size_t(w) + size_t(int(x) * kSamples + i)];
          r += Channel(c, 16), g += Channel(c, 8), b += Channel(c, 0);
        }
      constexpr double n = kSamples * kSamples;
      uint32_t c = Pack(r / n, g / n, b / n);
      // A nonzero border replaces the top two and bottom two rows; it is applied before greying,
      // so a grey picture greys the border too.
      if (settings.border && (y < 2 || y + 2 >= settings.height)) c = settings.border;
      picture->pixels[size_t(y) * settings.width + x] = settings.grey ? Greyed(c) : c;
    }
  return true;
}

// Statements apply in order; a later size, colour or turn replaces an earlier one, and the first
// bad line stops the build.
bool BuildModelViewFromDescription(const std::string& text, const std::string& viewPath,
                                   const ReadDescriptionFile& read, ImagePicture* picture, std::string* error) {
  ModelViewSettings settings;
  std::string modelPath;
  int lineNumber = 0;
  for (const std::string& line : str::Split(text, "\n")) {
    ++lineNumber;
    const std::vector<std::string> w = DescriptionWords(line);
    if (w.empty()) continue;
    const std::string at = "line " + std::to_string(lineNumber) + ": ";
    // The count includes the statement word, so need(2) means one argument and the message reports
    // words - 1.
    auto need = [&](size_t words) {
      if (w.size() == words) return true;
      *error = at + "'" + w[0] + "' takes " + std::to_string(words - 1) + " words";
      return false;
    };
    if (w[0] == "model") {
      if (!need(2)) return false;
      // Taken against the view's folder and normalised: "art/views/tank.txt" with "model
      // ../models/tank.txt" gives "art/models/tank.txt".
      modelPath = std::filesystem::path(FolderOf(viewPath) + w[1]).lexically_normal().generic_string();
    } else if (w[0] == "size") {
      if (!need(3)) return false;
      double x, y;
      // Fractions such as 2.5 fail the floor test.
      if (!platform::TryParseDouble(w[1], &x) || !platform::TryParseDouble(w[2], &y) || x < 1 || y < 1 || x > 1024 ||
          y > 1024 || x != std::floor(x) || y != std::floor(y)) {
        *error = at + "a size is two whole numbers from 1 to 1024";
        return false;
      }
      settings.width = uint32_t(x), settings.height = uint32_t(y);
    } else if (w[0] == "background" || w[0] == "border") {
      if (!need(2)) return false;
      if (!ParseColour(w[1], w[0] == "background" ? &settings.background : &settings.border)) {
        *error = at + "'" + w[1] + "' is not a colour AARRGGBB";
        return false;
      }
    } else if (w[0] == "turn") {
      if (!need(2)) return false;
      // Infinite or NaN turns are refused, keeping the view's sines and cosines finite.
      if (!platform::TryParseDouble(w[1], &settings.turnDegrees) || !std::isfinite(settings.turnDegrees)) {
        *error = at + "'" + w[1] + "' is not a number";
        return false;
      }
    } else if (w[0] == "grey") {
      if (!need(1)) return false;
      settings.grey = true;
    } else {
      *error = at + "unknown statement '" + w[0] + "'";
      return false;
    }
  }
  // Only the model statement is required; everything else keeps its ModelViewSettings default.
  if (modelPath.empty()) {
    *error = "no model named";
    return false;
  }
  std::string modelText, why;
  if (!read(modelPath, &modelText, &why)) {
    *error = modelPath + ": " + why;
    return false;
  }
  SSMObject model;
  if (!BuildSSMFromDescription(modelText, &model, &why)) {
    *error = modelPath + ": " + why;
    return false;
  }
  std::map<std::string, uint32_t> skins;
  for (const auto& resource : model.resources) {
    // A resource "wall.tga" looks for "wall.tga.txt" in the model's folder.
    const std::string skinPath = FolderOf(modelPath) + resource->name + ".txt";
    std::string skinText;
    ImagePicture skin;
    // A skin without a picture description beside the model keeps the
    // default grey.
    if (!read(skinPath, &skinText, &why)) continue;
    // A picture description that exists but fails to build stops the whole view.
    if (!BuildImageFromDescription(skinText, &skin, &why)) {
      *error = skinPath + ": " + why;
      return false;
    }
    // Keyed by the resource name, the same key RenderModelView looks up through each group's first
    // skin.
    skins[resource->name] = MeanColour(skin);
  }
  if (!RenderModelView(model, skins, settings, picture, &why)) {
    *error = modelPath + ": " + why;
    return false;
  }
  return true;
}
