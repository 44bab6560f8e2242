#pragma once
// A picture of a model described in text, as a build-menu button shows the
// object: the model seen from above one front corner, flat-shaded faces in
// each skin's mean colour, fitted into the picture. One statement a line;
// '#' starts a comment; colours are eight hex digits AARRGGBB.
//
//   model <description>        the model's description, relative to the
//                              view's file; a skin "<name>.tga" takes its
//                              colour from "<name>.tga.txt" beside it
//   size <width> <height>      the picture's size (1..1024)
//   background <colour>        the picture behind the model
//   border <colour>            a two-pixel band along the top and bottom edges
//   turn <degrees>             the model turned about the vertical before the
//                              view (default 0: the front corner at +z, -x)
//   grey                       every colour turned to its grey
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "renderer/formats/SSMObject.h"
#include "tools/imagetool/ImageDescription.h"

struct ModelViewSettings {
  uint32_t width = 64, height = 32;
  uint32_t background = 0xFF808890;
  uint32_t border = 0;  // 0: none
  double turnDegrees = 0;
  bool grey = false;
};

// Draws frame 0 of the model's visible groups; a skin missing from
// `skinColours` is light grey. False with `error` when nothing is visible.
bool RenderModelView(const SSMObject& model, const std::map<std::string, uint32_t>& skinColours,
                     const ModelViewSettings& settings, ImagePicture* picture, std::string* error);

// Reads a file's text by its path; false with `error` when it cannot.
using ReadDescriptionFile = std::function<bool(const std::string& path, std::string* text, std::string* error)>;

// Builds the picture a view description asks for; `viewPath` is the view's
// own path, against which the model's path is taken. On failure returns
// false with "line N: reason" or the file that failed and why.
bool BuildModelViewFromDescription(const std::string& text, const std::string& viewPath,
                                   const ReadDescriptionFile& read, ImagePicture* picture, std::string* error);
