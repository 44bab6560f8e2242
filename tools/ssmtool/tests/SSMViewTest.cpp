/*
 * Tests BuildModelViewFromDescription, which reads a view description, loads the named model and
 * its skins through a reader callback, and renders them into an ImagePicture. The reader serves
 * files from an in-memory map, so no disk is needed. The first test checks colours at chosen
 * pixels; the second checks the exact error text for bad views.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tools/ssmtool/SSMView.h"

namespace {

// Files of a small data folder: a red box on a blue slab, and the view.
const std::map<std::string, std::string> kFiles = {
    {"Models/shed.ssm.txt", "group body\nskin red.tga\nbox 0 0 0  1 1 1\ngroup base\nskin blue.tga\nbox -1 -0.2 -1  2 0 2\n"},
    {"Models/red.tga.txt", "size 2 2\nfill FFE00000\n"},
    {"Models/blue.tga.txt", "size 2 2\nfill FF0000E0\n"},
};

// Reader callback given to the builder: on success it fills text; for any path not in kFiles it
// sets the error and returns false. The builder prefixes the path to that error, as the last
// failure case expects.
bool Read(const std::string& path, std::string* text, std::string* error) {
  auto it = kFiles.find(path);
  if (it == kFiles.end()) {
    *error = "does not exist";
    return false;
  }
  *text = it->second;
  return true;
}

// Pixels are stored row by row, so (x, y) sits at y * width + x; for example (24, 13) in a 48-wide
// picture is index 648.
uint32_t Pixel(const ImagePicture& p, uint32_t x, uint32_t y) { return p.pixels[y * p.width + x]; }
// Colours are AARRGGBB words, so red is bits 16 to 23, green 8 to 15 and blue 0 to 7.
int Red(uint32_t c) { return int((c >> 16) & 255); }
int Green(uint32_t c) { return int((c >> 8) & 255); }
int Blue(uint32_t c) { return int(c & 255); }

// The box stands in the middle of the picture in its skin's red, lit or
// shaded; the slab's blue shows below it; the corners keep the background,
// the border bands their colour; "grey" leaves no colour.
TEST(SSMView, DrawsTheModelInItsSkinsColoursFittedIntoThePicture) {
  ImagePicture picture;
  std::string error;
  // The model path is resolved against the view's folder: "../Models/shed.ssm.txt" from "Views/"
  // gives "Models/shed.ssm.txt", the key the reader knows.
  ASSERT_TRUE(BuildModelViewFromDescription(
      "model ../Models/shed.ssm.txt\nsize 48 32\nbackground FF102030\nborder FF000000\n", "Views/shed.tga.view.txt",
      Read, &picture, &error))
      << error;
  ASSERT_EQ(picture.width, 48u);
  ASSERT_EQ(picture.height, 32u);
  const uint32_t box = Pixel(picture, 24, 13);
  EXPECT_GT(Red(box), 100) << std::hex << box;
  EXPECT_LT(Green(box) + Blue(box), 20) << std::hex << box;
  const uint32_t slab = Pixel(picture, 24, 26);
  EXPECT_GT(Blue(slab), 100) << std::hex << slab;
  EXPECT_LT(Red(slab), 20) << std::hex << slab;
  // Pixel (1, 5) must show the background, while rows 0 and 31 must show the border colour.
  EXPECT_EQ(Pixel(picture, 1, 5), 0xFF102030u);
  EXPECT_EQ(Pixel(picture, 10, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(picture, 10, 31), 0xFF000000u);

  ImagePicture grey;
  ASSERT_TRUE(BuildModelViewFromDescription("model ../Models/shed.ssm.txt\nsize 48 32\ngrey\n",
                                            "Views/shed.tga.view.txt", Read, &grey, &error))
      << error;
  // In grey mode every pixel must have equal red, green and blue.
  for (uint32_t c : grey.pixels) ASSERT_TRUE(Red(c) == Green(c) && Green(c) == Blue(c)) << std::hex << c;
}

TEST(SSMView, RefusesBadViewsNamingTheLineOrTheFile) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"size 32\n", "line 1: 'size' takes 2 words"},
      {"size 0 32\n", "line 1: a size is two whole numbers from 1 to 1024"},
      {"size 2000 32\n", "line 1: a size is two whole numbers from 1 to 1024"},
      {"\nbackground red\n", "line 2: 'red' is not a colour AARRGGBB"},
      {"turn left\n", "line 1: 'left' is not a number"},
      {"zoom 2\n", "line 1: unknown statement 'zoom'"},
      {"size 8 8\n", "no model named"},
      {"model ../Models/none.ssm.txt\n", "Models/none.ssm.txt: does not exist"},
  };
  for (const Case& c : cases) {
    ImagePicture picture;
    std::string error;
    EXPECT_FALSE(BuildModelViewFromDescription(c.text, "Views/v.tga.view.txt", Read, &picture, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
