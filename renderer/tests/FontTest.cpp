// Built-in bitmap fonts and JFN fonts on the record device: layout,
// measuring, the flush into a pass, the font family's table and corrupt
// font files.
#include <gtest/gtest.h>

#include "platform/tests/ScratchDir.h"
#include "renderer/fonts/DX8Font_Def01.h"
#include "renderer/fonts/DX8Font_JFN.h"
#include "renderer/formats/tests/Bytes.h"
#include "renderer/formats/tests/ImageFiles.h"
#include "renderer/tests/ImageTestUtil.h"
#include "renderer/tests/RendererTestUtil.h"

namespace {

// Bounds filled by Measure: lo takes the three minimum coordinates and hi the three maximum, in
// the order Measure's six out-pointers are passed.
struct Box {
  float lo[3], hi[3];
};

// Gathers Measure's six out-parameters into one Box; the value-initialised Box leaves any
// coordinate Measure does not write at 0.
Box MeasureOf(C3DFont* font, const std::string& text) {
  Box b{};
  font->Measure(text, &b.lo[0], &b.lo[1], &b.lo[2], &b.hi[0], &b.hi[1], &b.hi[2]);
  return b;
}

// One glyph record in the order JfnBytes writes it: code and page as 32-bit words, then seven
// floats in field order, 36 bytes in all.
struct GlyphRecord {
  uint32_t code, page;
  float ascent, descent, advance, uLeft, uRight, vTop, vBottom;
};

// Builds a JFN file in memory: magic, version 1.0, a skip count followed by skipped + 32 zero
// bytes, then the glyph count, the page count and a zero word, then one record per glyph. With the
// default skip of 5 the glyph count starts at 4 + 4 + 4 + 5 + 32 = 49, the countAt that
// JfnFilesOddAndCorrupt patches; its byte patches depend on these words being little-endian.
std::vector<uint8_t> JfnBytes(const std::vector<GlyphRecord>& glyphs, uint32_t pages, uint32_t skipped = 5) {
  Bytes b;
  b.raw("JFNT").f32(1.0f).u32(skipped).zeros(skipped + 32).u32(uint32_t(glyphs.size())).u32(pages).u32(0);
  for (const GlyphRecord& g : glyphs)
    b.u32(g.code).u32(g.page).f32(g.ascent).f32(g.descent).f32(g.advance).f32(g.uLeft).f32(g.uRight).f32(g.vTop).f32(
        g.vBottom);
  return b.b;
}

// Glyphs A (page 0), B (page 1) and a line feed.
const std::vector<GlyphRecord> kTwoPageGlyphs = {
    {'A', 0, 3, 1, 2, 0, 0.5f, 0, 1}, {'B', 1, 3, 1, 4, 0.5f, 1, 0, 1}, {'\n', 0, 4, 2, 0, 0, 0, 0, 0}};

// Record renderer plus a scratch directory for font files and the viewed pass that flushes write
// their draw items into.
class Fonts : public rtest::RecordRenderer {
 protected:
  // Writes the font under fonts/ and, if asked, its page pictures named after the file minus its
  // four-character extension: "two.jfn" gives "two", then two_0.tga (2x2, every pixel 0xFFFFFFFF)
  // and two_1.bmp. Returns the font file's path.
  std::string WriteFont(const std::string& file, const std::vector<uint8_t>& bytes, bool page0, bool page1Bmp) {
    const std::string path = dir.Write("fonts/" + file, bytes);
    const std::string base = file.substr(0, file.size() - 4);
    if (page0) dir.Write("fonts/" + base + "_0.tga", rtest::TgaTopDown(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu)));
    if (page1Bmp) dir.Write("fonts/" + base + "_1.bmp", MakeBmp(BmpLayout{}));
    return path;
  }
  C3DPassDX8* pass = nullptr;
  ScratchDir dir;
  void SetUp() override {
    RecordRenderer::SetUp();
    // Runs only after the base SetUp, because the pass comes from the renderer that SetUp made.
    pass = ViewedPass();
  }
};

TEST_F(Fonts, BuiltinLayoutAndMeasure) {
  auto* dos = dynamic_cast<DX8Font_Def01*>(renderer.CreateFont(RF_BUILTIN, "dos font"));
  ASSERT_NE(dos, nullptr);
  dos->AddText(nullptr, "AB\nE", nullptr);
  const DX8Font::QuadBuffer& b = *dos->PageBuffer(0);
  // Three quads for "AB\nE": the line feed moves the pen but adds no quad, and 3 quads at 6
  // indices each give 18.
  ASSERT_EQ(b.used, 3u);
  EXPECT_EQ(b.geometry.indexCount, 18u);
  // Each cell sits above the pen: A over x 0..1, B over 1..2, E one line
  // lower.
  const RenderVertex* v = b.vertices.data();
  // Four vertices per quad, so v[0..3] are A, v[4..7] are B and v[8..11] are E; v[0] and v[2] are
  // opposite corners of a cell.
  EXPECT_EQ(v[0].x, 0.0f);
  EXPECT_EQ(v[0].y, 1.0f);
  EXPECT_EQ(v[2].x, 1.0f);
  EXPECT_EQ(v[2].y, 0.0f);
  EXPECT_EQ(v[4].x, 1.0f);
  EXPECT_EQ(v[6].x, 2.0f);
  EXPECT_EQ(v[8].y, 0.0f);
  EXPECT_EQ(v[10].y, -1.0f);
  // Glyph 65 lies in cell (9, 4).
  EXPECT_FLOAT_EQ(v[0].u, 81.0f / 128.0f);
  // Cells sit 9 texels apart on a 128-texel page, so cell (9, 4) starts at texel 81, 36 and spans
  // 8 texels.
  EXPECT_FLOAT_EQ(v[0].v, 36.0f / 128.0f);
  EXPECT_FLOAT_EQ(v[2].u - v[0].u, 8.0f / 128.0f);
  // Two cells on the first line give x 0..2; the top of line one is y 1 and the bottom of line two
  // is y -1.
  const Box m = MeasureOf(dos, "AB\nE");
  EXPECT_EQ(m.lo[0], 0.0f);
  EXPECT_EQ(m.lo[1], -1.0f);
  EXPECT_EQ(m.hi[0], 2.0f);
  EXPECT_EQ(m.hi[1], 1.0f);
  // A transform moves every corner.
  JMatrix shift = JMatrix::Identity();
  // Row 3 carries the translation, so every corner shifts 10 in x; the quads were not flushed, so
  // this fourth quad starts at vertex 12.
  shift.m[3][0] = 10.0f;
  dos->AddText(nullptr, "A", &shift);
  EXPECT_EQ(b.vertices[12].x, 10.0f);
  renderer.ReleaseResource(dos);
}

TEST_F(Fonts, BuiltinTables) {
  struct Case {
    const char* name;
    float advance;
    uint32_t glyphs;
    uint32_t code200Glyph;
  };
  // Fonts with 128 glyphs draw code 200 with glyph 0, while the 256-glyph font draws it with glyph
  // 200; pelvon also advances only half a unit.
  const Case cases[] = {{"metric font", 1.0f, 128, 0}, {"future font", 1.0f, 128, 0}, {"block font", 1.0f, 128, 0},
                        {"pelvon font", 0.5f, 256, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* font = dynamic_cast<DX8Font_Def01*>(renderer.CreateFont(RF_BUILTIN, c.name));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), c.name);
    EXPECT_EQ(font->Advance(), c.advance);
    EXPECT_EQ(font->GlyphCount(), c.glyphs);
    // The character table starts with char(255), holds 'A' at 66 and ends with a 0 terminator.
    EXPECT_EQ(font->GetCharacters()[0], char(255));
    EXPECT_EQ(font->GetCharacters()[66], 'A');
    EXPECT_EQ(font->GetCharacters()[c.glyphs - 1], 0);
    ASSERT_NE(font->GetPageShader(0), nullptr);
    EXPECT_EQ(font->GetPageShader(0)->GetLayerCount(), 1);
    font->AddText(nullptr, std::string(1, char(200)), nullptr);
    const RenderVertex& v = font->PageBuffer(0)->vertices[0];
    // The first vertex of the code-200 quad must sit at the corner of the glyph that code maps to.
    EXPECT_FLOAT_EQ(v.u, font->CornerU(c.code200Glyph));
    EXPECT_FLOAT_EQ(v.v, font->CornerV(c.code200Glyph));
    // Shared by equal requests.
    C3DFont* again = renderer.CreateFont(RF_BUILTIN, c.name);
    EXPECT_EQ(again, font);
    // CreateFont handed out a reference twice, so it is released twice.
    renderer.ReleaseResource(again);
    renderer.ReleaseResource(font);
  }
}

TEST_F(Fonts, FamilyTable) {
  struct Case {
    const char* what;
    uint32_t flags;
    const char* name;
    const char* gives;
  };
  // Every failing request falls back to "dos font" unless RF_NOFALLBACK is set; nullptr in gives
  // means no font is returned.
  const Case cases[] = {
      {"missing font file", 0, "Fonts\\missing.jfn", "dos font"},
      {"missing font file without fallback", RF_NOFALLBACK, "Fonts\\missing.jfn", nullptr},
      {"find-only", RF_BUILTIN | RF_FINDONLY, "dos font", "dos font"},
      {"unknown built-in", RF_BUILTIN, "comic font", "dos font"},
      {"other extension", 0, "Fonts\\x.ttf", "dos font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C3DFont* font = renderer.CreateFont(c.flags, c.name);
    if (!c.gives) {
      EXPECT_EQ(font, nullptr);
      continue;
    }
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), c.gives);
    renderer.ReleaseResource(font);
  }
}

TEST_F(Fonts, FlushQueuesOneItemPerPageAndChunksHugeText) {
  C3DFont* dos = renderer.CreateFont(RF_BUILTIN, "dos font");
  dos->AddText(nullptr, "hello", nullptr);
  dos->Flush(pass);
  ASSERT_EQ(pass->DrawList().size(), 1u);
  // "hello" is five quads, 5 * 6 = 30 indices, all on the built-in font's single page.
  EXPECT_EQ(pass->DrawList()[0]->geometry->indexCount, 30u);
  EXPECT_NE(pass->DrawList()[0]->geometry->vertexBuffer, nullptr);
  // Flushed quads are gone: a second flush queues nothing.
  dos->Flush(pass);
  EXPECT_EQ(pass->DrawList().size(), 1u);
  // More quads than 16-bit vertex numbers reach go out in several draws,
  // none of them past 65535 vertices.
  pass->ResetForFrame();
  // Two full draws plus one of 10 quads, so the flush must queue exactly three items.
  const uint32_t quads = 2 * DX8Font::kMaxQuadsPerDraw + 10;
  dos->AddText(nullptr, std::string(quads, 'x'), nullptr);
  dos->Flush(pass);
  ASSERT_EQ(pass->DrawList().size(), 3u);
  uint32_t total = 0;
  for (DrawItem* item : pass->DrawList()) {
    EXPECT_LE(uint32_t(item->geometry->vertexCount), 0xFFFFu);
    EXPECT_EQ(item->geometry->indexCount, uint32_t(item->geometry->vertexCount) / 4 * 6);
    for (uint32_t i = 0; i < item->geometry->indexCount; ++i)
      ASSERT_LT(item->geometry->indices[i], item->geometry->vertexCount);
    total += item->geometry->indexCount / 6;
  }
  EXPECT_EQ(total, quads);
  // The frame must draw the chunked items without error.
  EXPECT_EQ(renderer.RenderFrame(), 0);
  renderer.ReleaseResource(dos);
}

// The GUI flushes once per window: each flush of a frame draws its own
// text, in the order flushed, though the font's buffers take the next text.
TEST_F(Fonts, EveryFlushOfAFrameDrawsItsOwnQuads) {
  C3DFont* dos = renderer.CreateFont(RF_BUILTIN, "dos font");
  JMatrix far = JMatrix::Identity();
  // Row 3 carries the translation, so "front" lies at x 1000 and beyond, apart from the other
  // texts.
  far.m[3][0] = 1000.0f;
  dos->AddText(nullptr, "behind", nullptr);
  dos->Flush(pass);
  dos->AddText(nullptr, "front", &far);
  dos->Flush(pass);
  dos->AddText(nullptr, "x", nullptr);
  dos->Flush(pass);
  ASSERT_EQ(pass->DrawList().size(), 3u);
  const MeshGeometry* first = pass->DrawList()[0]->geometry;
  const MeshGeometry* second = pass->DrawList()[1]->geometry;
  const MeshGeometry* third = pass->DrawList()[2]->geometry;
  // Each flush needs geometry of its own, because the font's buffers are refilled by the next
  // AddText.
  EXPECT_TRUE(first != second && second != third && first != third);
  EXPECT_EQ(first->indexCount, 6u * 6);
  EXPECT_NE(first->vertexBuffer, nullptr) << "the frame's first flush goes to the device buffers";
  ASSERT_EQ(second->indexCount, 5u * 6);
  ASSERT_EQ(third->indexCount, 6u);
  // The second text's quads, still whole after the third was laid out at
  // the origin.
  for (uint32_t v = 0; v < second->vertexCount; ++v) EXPECT_GE(second->vertices[v].x, 1000.0f) << v;
  EXPECT_LT(third->vertices[0].x, 1000.0f);
  renderer.ReleaseResource(dos);
}

TEST_F(Fonts, JfnLayoutAcrossPages) {
  WriteFont("two.jfn", JfnBytes(kTwoPageGlyphs, 2), true, true);
  auto* font = dynamic_cast<DX8Font_JFN*>(renderer.CreateFont(RF_NOFALLBACK, dir.File("fonts/two.jfn")));
  ASSERT_NE(font, nullptr);
  // Ascent 4 and descent 2 are the line-feed record's values, the largest in this table, and the
  // line height is their sum, 6.
  EXPECT_EQ(font->GetPageCount(), 2);
  EXPECT_EQ(font->GetAscent(), 4.0f);
  EXPECT_EQ(font->GetDescent(), 2.0f);
  EXPECT_EQ(font->GetLineHeight(), 6.0f);
  EXPECT_STREQ(font->GetCharacters(), "AB\n");
  // Page 1 has only its bitmap picture: a material over it.
  ASSERT_NE(font->GetPageShader(1), nullptr);
  // Page 1 has only two_1.bmp, yet it still gets a shader with an image in layer 0; there is no
  // page 2.
  EXPECT_NE(font->GetPageShader(1)->GetLayerImage(0), nullptr);
  EXPECT_EQ(font->GetPageShader(2), nullptr);

  // An empty string queues nothing.
  font->AddText(nullptr, "", nullptr);
  EXPECT_EQ(font->Pending(), 0u);
  font->AddText(nullptr, "A\nB", nullptr);
  EXPECT_EQ(font->Pending(), 1u);
  // B's pen is one line-feed glyph lower: ascent 4 + descent 2.
  const DX8Font::QuadBuffer& p1 = *font->PageBuffer(1);
  ASSERT_EQ(p1.used, 1u);
  EXPECT_EQ(p1.vertices[0].x, 0.0f);
  // The pen returns to x 0 and drops one line to y -6; B's ascent 3 puts its top at -3, and its
  // descent 1 puts the bottom at -7, with the right edge at its advance of 4.
  EXPECT_EQ(p1.vertices[0].y, -6.0f + 3.0f);
  EXPECT_EQ(p1.vertices[2].x, 4.0f);
  EXPECT_EQ(p1.vertices[2].y, -6.0f - 1.0f);
  EXPECT_EQ(p1.vertices[1].u, 1.0f);
  // Advances 2 + 4 give width 6; the tallest ascent is 3 and the deepest descent 1.
  const Box m = MeasureOf(font, "AB");
  EXPECT_EQ(m.lo[1], -1.0f);
  EXPECT_EQ(m.hi[0], 6.0f);
  EXPECT_EQ(m.hi[1], 3.0f);
  font->Flush(pass);
  // One draw item for each page that holds quads, A's on page 0 and B's on page 1.
  EXPECT_EQ(pass->DrawList().size(), 2u);
  EXPECT_EQ(font->Pending(), 0u);
  // Text on page 0 alone draws once.
  pass->ResetForFrame();
  font->AddText(nullptr, "AAA", nullptr);
  font->Flush(pass);
  EXPECT_EQ(pass->DrawList().size(), 1u);
  renderer.ReleaseResource(font);
}

TEST_F(Fonts, JfnFilesOddAndCorrupt) {
  std::vector<uint8_t> good = JfnBytes(kTwoPageGlyphs, 1);
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> badVersion = good;
  badVersion[7] = 0x40;  // 2.0
  std::vector<uint8_t> hugeSkip = good;
  hugeSkip[8] = hugeSkip[9] = hugeSkip[10] = hugeSkip[11] = 0xFF;
  std::vector<uint8_t> hugeCount = good;
  // Magic, version and skip word take 12 bytes, then the 5 + 32 zero bytes, so the glyph count
  // starts at 49; setting its top byte to 0x40 asks for over a billion glyphs.
  const size_t countAt = 12 + 5 + 32;
  hugeCount[countAt + 3] = 0x40;
  std::vector<uint8_t> manyPages = good;
  manyPages[countAt + 4 + 2] = 0x01;  // 65536 pages
  // Drops the last 10 bytes, which ends the file inside the final record.
  std::vector<uint8_t> cut(good.begin(), good.end() - 10);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case refused[] = {{"wrong magic", badMagic}, {"version 2", badVersion}, {"skip past the end", hugeSkip},
                          {"more glyphs than bytes", hugeCount}, {"page count past the cap", manyPages},
                          {"cut inside a glyph", cut}, {"empty", {}}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // Built directly and loaded from memory, bypassing the renderer's lookup and fallback; each
    // refused load must leave the glyph table empty.
    DX8Font_JFN font(&renderer, 0, "x.jfn");
    EXPECT_EQ(font.LoadFromMemory(c.bytes.data(), c.bytes.size(), c.what), int32_t(status::Fail));
    EXPECT_EQ(font.Glyphs().size(), 0u);
  }

  // A code above 255 is skipped; a later record of the same code wins; a
  // glyph on a page the font lacks is measured but never drawn.
  const std::vector<GlyphRecord> odd = {{300, 0, 1, 1, 1, 0, 1, 0, 1},
                                        {'A', 0, 2, 0, 2, 0, 1, 0, 1},
                                        {'A', 0, 5, 0, 3, 0, 1, 0, 1},
                                        {'Z', 7, 1, 0, 9, 0, 1, 0, 1},
                                        {0xE9, 0, 1, 0, 4, 0, 1, 0, 1}};
  WriteFont("odd.jfn", JfnBytes(odd, 1), true, false);
  auto* font = dynamic_cast<DX8Font_JFN*>(renderer.CreateFont(RF_NOFALLBACK, dir.File("fonts/odd.jfn")));
  ASSERT_NE(font, nullptr);
  // Five records minus code 300 leave four: A, A, Z and 0xE9; GlyphFor('A') is 1, the second A
  // record.
  EXPECT_EQ(font->Glyphs().size(), 4u);
  EXPECT_EQ(font->GlyphFor('A'), 1);
  EXPECT_EQ(MeasureOf(font, "A").hi[0], 3.0f);
  // The second A advances 3 and Z advances 9, so "AZ" measures 3 + 9 = 12.
  EXPECT_EQ(MeasureOf(font, "AZ").hi[0], 12.0f);
  // Codes 128..255 use their own glyph.
  EXPECT_EQ(MeasureOf(font, "\xE9").hi[0], 4.0f);
  font->AddText(nullptr, "AZ\xE9", nullptr);
  // Z's page 7 does not exist, so only A and 0xE9 are drawn; the 0xE9 quad, vertices 4..7, still
  // starts after Z's advance, at x 12.
  EXPECT_EQ(font->PageBuffer(0)->used, 2u);
  EXPECT_EQ(font->PageBuffer(0)->vertices[4].x, 12.0f);
  renderer.ReleaseResource(font);
}

TEST_F(Fonts, JfnWithoutAPagePictureIsNotMade) {
  WriteFont("half.jfn", JfnBytes(kTwoPageGlyphs, 2), true, false);
  // Page 1's picture is missing, so no font is made, and without RF_NOFALLBACK the request gets
  // the built-in "dos font".
  EXPECT_EQ(renderer.CreateFont(RF_NOFALLBACK, dir.File("fonts/half.jfn")), nullptr);
  C3DFont* fallback = renderer.CreateFont(0, dir.File("fonts/half.jfn"));
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->GetName(), "dos font");
  renderer.ReleaseResource(fallback);
}

TEST_F(Fonts, InterfaceFontFromTheGameData) {
  // The font file's pages are looked up under the game data directory.
  renderer.SetResourcePath(GAME_DATA_DIR);
  C3DFont* font = renderer.CreateFont(RF_NOFALLBACK, std::string(GAME_DATA_DIR) + "Fonts\\interface.jfn");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetPageCount(), 2);
  // Proportional: an "i" is narrower than an "m".
  EXPECT_LT(MeasureOf(font, "i").hi[0], MeasureOf(font, "m").hi[0]);
  EXPECT_FLOAT_EQ(font->GetLineHeight(), 1.0f);  // a line one unit high
  // Capitals on the first page, small letters on the second.
  auto* jfn = dynamic_cast<DX8Font_JFN*>(font);
  ASSERT_NE(jfn, nullptr);
  EXPECT_EQ(jfn->Glyphs()[jfn->GlyphFor('A')].page, 0);
  EXPECT_EQ(jfn->Glyphs()[jfn->GlyphFor('a')].page, 1);
  renderer.ReleaseResource(font);
}

}  // namespace
