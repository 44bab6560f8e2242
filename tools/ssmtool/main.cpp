// ssmtool: writes an ".ssm" model from a text description (the statements
// are listed in SSMDescription.h and printed by --help).
//
//   ssmtool <description.txt> <model.ssm>   build and write a model
//   ssmtool --check <model.ssm>              read a model and summarise it
//   ssmtool --view <view.txt> <picture.tga>  a picture of a described model
//                                            (statements in SSMView.h)
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/FileRead.h"
#include "renderer/formats/SSMObject.h"
#include "platform/DurableSave.h"
#include "tools/ssmtool/SSMDescription.h"
#include "tools/ssmtool/SSMView.h"

namespace {

// Printed on stdout for --help and on stderr for any other bad command line.
const char kUsage[] =
    "usage: ssmtool <description.txt> <model.ssm>\n"
    "       ssmtool --check <model.ssm>\n"
    "       ssmtool --view <view.txt> <picture.tga>\n"
    "\n"
    "Description statements, one a line ('#' starts a comment):\n"
    "  option <key> <value>             model tag, e.g. VertCompress Grid64, ZCompress Yes\n"
    "  scale <factor>                   every position written that many times as large\n"
    "  group <name> [hidden]            start a group\n"
    "  skin <texture>                   skin of the group, naming a texture file\n"
    "  tag <key> <value>                tag on the group\n"
    "  box x0 y0 z0 x1 y1 z1            axis-aligned box\n"
    "  prism x0 y0 z0 x1 y1 z1 [x|z]    gable with its ridge at y1 along x or z\n"
    "  hull x y z ... (8 corners)       convex solid: one end's 4 corners, then the other's\n"
    "  tube x|y|z x y z len r0 r1 [n]   round solid along an axis, radius r0 to r1, n sides\n"
    "  marker <name> x y z dx dy dz     anchor at (x,y,z) with its axis along (dx,dy,dz)\n"
    "  frame <name>                     key frame (starts from the shapes' pose)\n"
    "  offset <group> dx dy dz          move a group in the latest frame\n"
    "  turn <group> degrees x z         turn a group in the latest frame about (x, z)\n"
    "  anim <name> [loop] [play]        animation\n"
    "  key <frame> <seconds>            next key of the latest animation\n"
    "\n"
    "View statements:\n"
    "  model <description>              the model, relative to the view; skins colour from <skin>.txt\n"
    "  size <width> <height>            the picture's size\n"
    "  background <AARRGGBB>            behind the model\n"
    "  border <AARRGGBB>                two-pixel bands along the top and bottom\n"
    "  turn <degrees>                   the model turned about the vertical\n"
    "  grey                             every colour grey\n";

// A description is a short hand-written text.
constexpr uint64_t kMaxDescriptionBytes = uint64_t{16} << 20;

// Adapts platform::ReadFileText to ReadDescriptionFile, so view, model and skin descriptions share
// the 16 MiB cap (16 << 20 = 16777216 bytes) and its error text.
bool ReadDescription(const std::string& path, std::string* text, std::string* error) {
  platform::FileReadError why;
  if (platform::ReadFileText(path, kMaxDescriptionBytes, text, &why)) return true;
  *error = why.text;
  return false;
}

// Reads the view, builds the picture, encodes it as a 32-bit TGA and saves it. Errors are prefixed
// with the view path, since nested messages already name the model or skin file that failed;
// returns 1 on any failure.
int View(const std::string& viewPath, const std::string& output) {
  std::string text, error;
  ImagePicture picture;
  if (!ReadDescription(viewPath, &text, &error) ||
      !BuildModelViewFromDescription(text, viewPath, ReadDescription, &picture, &error)) {
    std::fprintf(stderr, "ssmtool: %s: %s\n", viewPath.c_str(), error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = EncodeTga32(picture);
  if (!platform::SaveFileDurably(output, bytes.data(), bytes.size(), &error)) {
    std::fprintf(stderr, "ssmtool: cannot write %s: %s\n", output.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

// Prints counts only after BuildAnchors and BuildDrawData have run, so the anchor count reflects
// anchors built from the model's markers.
int Check(const std::string& path) {
  SSMObject m;
  if (status::Failed(m.LoadFile(path))) {
    std::fprintf(stderr, "ssmtool: %s does not load\n", path.c_str());
    return 1;
  }
  m.BuildAnchors();
  m.BuildDrawData();
  // vertexCount is cast to size_t to match %zu.
  std::printf("%s: %zu vertices, %zu faces, %zu groups, %zu anchors, %zu frames, %zu animations, %zu resources\n",
              path.c_str(), size_t(m.vertexCount), m.faces.size(), m.groups.size(), m.anchors.size(),
              m.frames.size(), m.anims.size(), m.resources.size());
  return 0;
}

}  // namespace

// Exit codes: 0 on success or a lone --help, 1 when reading, building or writing fails, 2 for a
// bad command line.
int main(int argc, char** argv) {
  // The option forms are tested first with their exact argument counts, so "--check a b" falls
  // through to the usage text.
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--view") == 0) return View(argv[2], argv[3]);
  // argc != 3 is tested first, so argv[1] is read only when it exists; a description path starting
  // with '-' is taken as an unknown option.
  if (argc != 3 || argv[1][0] == '-') {
    std::fputs(kUsage, argc == 2 && std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
    return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
  }
  std::string text;
  platform::FileReadError why;
  if (!platform::ReadFileText(argv[1], kMaxDescriptionBytes, &text, &why)) {
    std::fprintf(stderr, "ssmtool: %s %s\n", argv[1], why.text.c_str());
    return 1;
  }
  SSMObject model;
  std::string error;
  // The model is built completely before SaveFile, so a bad description never reaches the output
  // file.
  if (!BuildSSMFromDescription(text, &model, &error)) {
    std::fprintf(stderr, "ssmtool: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (status::Failed(model.SaveFile(argv[2]))) {
    std::fprintf(stderr, "ssmtool: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
