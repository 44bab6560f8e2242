// The font tool's glyph designs for the built-in tables, and its ".jfn"
// layout from the TrueType faces read back through the renderer's own font
// reader.
#include <gtest/gtest.h>

#include <algorithm>

#include "renderer/Lumetra.h"
#include "renderer/fonts/DX8Font_JFN.h"
#include "platform/tests/ScratchDir.h"
#include "tools/fonttool/GlyphDesign.h"
#include "tools/fonttool/JfnFont.h"

namespace {

// Set by the build; the folder of face files the JfnFont tests open.
const std::string kFaces = FONT_FACES_DIR;

// Two 8-pixel rows per glyph; read as bits from the left, A's rows give 0x60 and 0x90, the bytes
// the test below expects.
const char kSmall[] =
    "size 8 2\n"
    "glyph 65 A\n"
    ".##.....\n"
    "#..#....\n"
    "glyph 105 i\n"
    "#.......\n"
    "#.......\n";

TEST(GlyphDesign, ReadsGlyphsAndDerivesBoldAndTall) {
  ScratchDir dir;
  dir.Write("small.txt", std::string(kSmall));
  // bold and tall take their glyphs from small through derive statements naming it, so small.txt
  // must sit in the same folder.
  dir.Write("bold.txt", std::string("size 8 2\nderive small bold\n"));
  dir.Write("tall.txt", std::string("size 8 4\nderive small tall\n"));
  GlyphDesign small, bold, tall;
  std::string why;
  ASSERT_TRUE(LoadGlyphDesign(dir.Root().string(), "small", &small, &why)) << why;
  EXPECT_EQ(small.glyphs['A'], (std::vector<uint8_t>{0x60, 0x90}));
  // Codes the design never defines stay empty.
  EXPECT_TRUE(small.glyphs['B'].empty());
  ASSERT_TRUE(LoadGlyphDesign(dir.Root().string(), "bold", &bold, &why)) << why;
  // Each expected row is the source row ORed with itself shifted right one bit: 0x60 | 0x30 = 0x70
  // and 0x90 | 0x48 = 0xD8.
  EXPECT_EQ(bold.glyphs['A'], (std::vector<uint8_t>{0x70, 0xD8}));
  ASSERT_TRUE(LoadGlyphDesign(dir.Root().string(), "tall", &tall, &why)) << why;
  // At size 8 4 the two rows of i become four.
  EXPECT_EQ(tall.glyphs['i'], (std::vector<uint8_t>{0x80, 0x80, 0x80, 0x80}));
  const std::vector<uint8_t> table = GlyphTableBytes(small, 128);
  // 128 codes of two row bytes each; code 65's second row sits at byte 131.
  ASSERT_EQ(table.size(), 256u);
  EXPECT_EQ(table[65 * 2 + 1], 0x90);
}

TEST(GlyphDesign, RefusesBadDesigns) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"no size first", "glyph 65\n........\n"},
      {"width other than 8", "size 6 8\n"},
      {"row of the wrong length", "size 8 1\nglyph 65\n.....\n"},
      {"row with another mark", "size 8 1\nglyph 65\n...x....\n"},
      {"glyph cut short", "size 8 2\nglyph 65\n........\n"},
      {"code past 255", "size 8 1\nglyph 256\n........\n"},
      {"unknown statement", "size 8 1\nkerning 3\n"},
      {"derive from itself", "size 8 1\nderive self bold\n"},
      {"empty", ""},
  };
  ScratchDir dir;
  // self.txt exists so the derive case reaches a design that derives from itself rather than a
  // missing file.
  dir.Write("self.txt", std::string("size 8 1\nderive self bold\n"));
  for (const Case& c : cases) {
    GlyphDesign d;
    std::string why;
    EXPECT_FALSE(ParseGlyphDesign(c.text, dir.Root().string(), &d, &why)) << c.what;
    // Each refusal must also give a reason.
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(GlyphDesign, ShippedDesignsCoverThePrintableCodes) {
  for (const char* name : {"dos", "future", "block", "pelvon"}) {
    GlyphDesign d;
    std::string why;
    ASSERT_TRUE(LoadGlyphDesign(FONT_DESIGNS_DIR, name, &d, &why)) << why;
    // From 33 on: code 32, the space, is not required to have ink.
    for (int c = 33; c <= 126; ++c) {
      bool ink = false;
      for (uint8_t row : d.glyphs[size_t(c)]) ink = ink || row != 0;
      EXPECT_TRUE(ink) << name << " has no ink for code " << c;
    }
  }
}

// Linear search; null when the code is absent.
const JfnGlyph* Find(const JfnFont& font, uint32_t code) {
  for (const JfnGlyph& g : font.glyphs)
    if (g.code == code) return &g;
  return nullptr;
}

// The texels of a glyph's cell.
std::vector<uint32_t> Cell(const JfnFont& font, const JfnGlyph& g) {
  const ImagePicture& page = font.pages[g.page];
  // Undoes the division by the page size; adding 0.5 before truncating recovers whole texel edges
  // despite float rounding.
  const uint32_t x0 = uint32_t(g.uLeft * float(page.width) + 0.5f), x1 = uint32_t(g.uRight * float(page.width) + 0.5f);
  const uint32_t y0 = uint32_t(g.vTop * float(page.height) + 0.5f), y1 = uint32_t(g.vBottom * float(page.height) + 0.5f);
  std::vector<uint32_t> texels;
  for (uint32_t y = y0; y < y1; ++y)
    for (uint32_t x = x0; x < x1; ++x) texels.push_back(page.pixels[size_t(y) * page.width + x]);
  return texels;
}

TEST(JfnFont, ProportionalGlyphsAcrossPagesReadBack) {
  JfnFont font;
  std::string why;
  // 16 pixels on 64 by 64 pages forces a second page.
  ASSERT_TRUE(BuildJfnFont("face DejaVuSans.ttf\npixels 16\npage 64 64\n", kFaces, &font, &why)) << why;
  ASSERT_GE(font.pages.size(), 2u);
  const JfnGlyph* w = Find(font, 'W');
  const JfnGlyph* i = Find(font, 'i');
  ASSERT_TRUE(w && i);
  // Advances are in pixels here, the default units.
  EXPECT_GT(w->advance, 2.0f * i->advance) << "a proportional face";
  // Ascent plus descent is the cell height, expected to be at least the 16 pixels to the em.
  EXPECT_GE(w->ascent + w->descent, 16.0f);
  // White ink, its coverage in alpha: full and partial texels both.
  bool full = false, partial = false;
  for (uint32_t t : Cell(font, *w)) {
    full = full || t == 0xFFFFFFFFu;
    partial = partial || ((t >> 24) > 0 && (t >> 24) < 255);
    if (t >> 24) {
      // With no outline the ink is white throughout, so any texel with alpha carries FFFFFF.
      EXPECT_EQ(t & 0xFFFFFFu, 0xFFFFFFu);
    }
  }
  EXPECT_TRUE(full && partial);

  const std::vector<uint8_t> bytes = EncodeJfn(font, "small");
  Lumetra renderer;
  DX8Font_JFN read(&renderer, 0, "small.jfn");
  // The renderer's reader returns 0 on success.
  ASSERT_EQ(read.LoadFromMemory(bytes.data(), bytes.size(), "small.jfn"), 0);
  EXPECT_EQ(read.GetPageCount(), int32_t(font.pages.size()));
  EXPECT_EQ(read.Glyphs().size(), font.glyphs.size());
  float lo[3], hi[3];
  read.Measure("Wi", &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
  // The reader's measured width of "Wi" is expected to equal the two advances added.
  EXPECT_FLOAT_EQ(hi[0], w->advance + i->advance);
}

TEST(JfnFont, LineUnitsMakeALineOneHigh) {
  JfnFont font;
  std::string why;
  ASSERT_TRUE(BuildJfnFont("face DejaVuSans-Bold.ttf\npixels 24\nunits lines\npage 256 256\n", kFaces, &font, &why))
      << why;
  const JfnGlyph* lf = Find(font, 10);
  const JfnGlyph* m = Find(font, 'M');
  ASSERT_TRUE(lf && m);
  // The line-feed record's height is one line in these units.
  EXPECT_FLOAT_EQ(lf->ascent + lf->descent, 1.0f);
  EXPECT_GT(m->advance, 0.4f);
  // M's advance is expected to lie between 0.4 and 1.2 lines.
  EXPECT_LT(m->advance, 1.2f);
}

// A code drawn with another character of the face: the backquote drawn as
// the degree sign, which the weather's temperature read-out writes, takes
// the degree sign's cell (a small ring high on the line) in place of the
// backquote's slanted tick.
TEST(JfnFont, ACodeDrawnWithAnotherCharacterTakesItsGlyph) {
  const std::string base = "face DejaVuSans-Bold.ttf\npixels 24\npage 256 256\n";
  JfnFont plain, degree, reference;
  std::string why;
  ASSERT_TRUE(BuildJfnFont(base, kFaces, &plain, &why)) << why;
  ASSERT_TRUE(BuildJfnFont(base + "draw 96 B0\n", kFaces, &degree, &why)) << why;
  // The apostrophe drawn with the degree sign, written in lowercase with two leading zeros, gives
  // a reference cell from a second font.
  ASSERT_TRUE(BuildJfnFont(base + "draw 39 00b0\n", kFaces, &reference, &why)) << why;
  const JfnGlyph* tick = Find(plain, '`');
  const JfnGlyph* ring = Find(degree, '`');
  const JfnGlyph* ringToo = Find(reference, '\'');
  ASSERT_TRUE(tick && ring && ringToo);
  // Equal texel cells show the backquote now uses the degree sign's glyph.
  EXPECT_EQ(Cell(degree, *ring), Cell(reference, *ringToo)) << "both codes drawn with the degree sign";
  EXPECT_NE(Cell(degree, *ring), Cell(plain, *tick));
  EXPECT_FLOAT_EQ(ring->advance, ringToo->advance);
}

// An outline rings the ink in its own colour: texels of the outline's
// colour lie in the cell, the ink's inside, and the blank ones carry the
// outline's colour with no alpha.
TEST(JfnFont, OutlineRingsTheInk) {
  struct Case {
    const char* statements;
    uint32_t outline;
  };
  // The default outline colour is black; the second case sets its own.
  const Case cases[] = {{"outline 2\n", 0x000000u}, {"outline 1\noutlineink 203040\n", 0x203040u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    JfnFont font;
    std::string why;
    ASSERT_TRUE(BuildJfnFont(std::string("face DejaVuSans-Bold.ttf\npixels 20\n") + c.statements, kFaces, &font, &why))
        << why;
    const JfnGlyph* o = Find(font, 'O');
    ASSERT_NE(o, nullptr);
    int ink = 0, ring = 0;
    for (uint32_t t : Cell(font, *o)) {
      if (t == 0xFFFFFFFFu) ++ink;
      if (t == (0xFF000000u | c.outline)) ++ring;
      // Blank texels carry the outline colour with alpha 0, as BuildJfnFont fills its pages.
      if ((t >> 24) == 0) {
        EXPECT_EQ(t, c.outline);
      }
    }
    // More than ten texels each of pure ink and pure outline.
    EXPECT_GT(ink, 10);
    EXPECT_GT(ring, 10);
  }
}

TEST(JfnFont, RefusesBadDescriptions) {
  struct Case {
    const char* what;
    const char* text;
    const char* says;
  };
  // Each fragment must appear in the reason; "none.ttf" comes from the face reader's own reason,
  // and "pages" from a layout that needs at least two 64 by 64 pages.
  const Case cases[] = {
      {"no face", "pixels 16\n", "no face"},
      {"a path for a face", "face ../DejaVuSans.ttf\n", "file name"},
      {"a face that is not there", "face none.ttf\n", "none.ttf"},
      {"too large", "face DejaVuSans.ttf\npixels 300\n", "pixels"},
      {"too wide an outline", "face DejaVuSans.ttf\noutline 5\n", "outline"},
      {"units of another kind", "face DejaVuSans.ttf\nunits inches\n", "units"},
      {"ink not hex", "face DejaVuSans.ttf\nink E0302G\n", "ink"},
      {"page count not met", "face DejaVuSans.ttf\npixels 16\npage 64 64\npages 1\n", "pages"},
      {"glyphs taller than a page", "face DejaVuSans.ttf\npixels 64\npage 32 32\n", "taller"},
      {"unknown statement", "face DejaVuSans.ttf\nkerning 3\n", "kerning"},
      {"a code outside the printable ones", "face DejaVuSans.ttf\ndraw 127 B0\n", "draw's code"},
      {"a character not in hex", "face DejaVuSans.ttf\ndraw 96 deg\n", "draw's character"},
  };
  for (const Case& c : cases) {
    JfnFont font;
    std::string why;
    EXPECT_FALSE(BuildJfnFont(c.text, kFaces, &font, &why)) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
  }
}

}  // namespace
