// Fonts: damaged files are refused with a line naming them before the rasteriser reads them.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/Font.h"
#include "engine/render/TrueTypeCheck.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, not an error. SetUp depends on that to tell
// that the font is not installed.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font tables store numbers with the high byte first, so each step shifts the value up and adds
// the next byte: 0x01 0x02 reads as 258. The caller keeps at + size inside the data.
uint32_t Get(const Bytes& b, size_t at, int size) {
  uint32_t v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}
// The inverse of Get, filled from the last byte back to the first. Bits that do not fit in size
// bytes are dropped.
void Put(Bytes& b, size_t at, int size, uint32_t v) {
  for (int i = size - 1; i >= 0; --i, v >>= 8) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v & 0xFF);
}

// Where a table's directory entry sits, and the table itself.
struct TableAt {
  // The entry position is kept because some cases damage the directory and not the table: entry +
  // 8 holds the offset and entry + 12 the length.
  size_t entry = 0, offset = 0, length = 0;
};
// Entries are 16 bytes each after a 12-byte header, so the third one starts at 44. A missing tag
// fails the test but still returns zeros, and the caller runs on with them.
TableAt Find(const Bytes& font, const char* tag) {
  const size_t count = Get(font, 4, 2);
  for (size_t i = 0; i < count; ++i) {
    const size_t e = 12 + i * 16;
    if (std::equal(tag, tag + 4, font.begin() + static_cast<long>(e)))
      return {e, Get(font, e + 8, 4), Get(font, e + 12, 4)};
  }
  ADD_FAILURE() << "no table " << tag;
  return {};
}

// Holds the undamaged font and the places in it that the cases patch. Each case damages its own
// copy, so offsets worked out from `font` hold for the copy too.
class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    font = ReadAll(Font::kDefaultPath);
    // A skip raised in SetUp also keeps the test body from running, so no test indexes into an
    // empty font.
    if (font.empty()) GTEST_SKIP() << "the DejaVu font is not installed";
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
    glyphA = stbtt_FindGlyphIndex(&info, 'A');
    composite = stbtt_FindGlyphIndex(&info, 0xC0);  // À: A and a grave accent
    // Byte 50 of 'head' gives the width of the location entries: 1 for four bytes, 0 for two. It
    // has to be read before Glyph() is called below, because Loca() depends on it.
    longLoca = Get(font, Find(font, "head").offset + 50, 2) == 1;
    // A negative contour count marks a composite glyph. The composite cases overwrite the first
    // component's glyph number at byte 12, which means something else in a simple glyph.
    ASSERT_LT(static_cast<int16_t>(Get(font, Glyph(font, composite), 2)), 0) << "À is a composite glyph";
  }
  // Offset in the file of glyph `g`'s location entry.
  size_t LocaEntry(int g) const { return Find(font, "loca").offset + static_cast<size_t>(g) * (longLoca ? 4 : 2); }
  // Two-byte entries store half the real offset, so a stored 0x0123 means byte 0x0246.
  uint32_t Loca(int g) const { return Get(font, LocaEntry(g), longLoca ? 4 : 2) * (longLoca ? 1 : 2); }
  // Halving drops an odd offset's last bit, which is why the cases move offsets by 2: a step of 1
  // could vanish in a font with two-byte entries.
  void SetLoca(Bytes& b, int g, uint32_t offset) const {
    Put(b, LocaEntry(g), longLoca ? 4 : 2, longLoca ? offset : offset / 2);
  }
  // The location always comes from the undamaged font, even when b's own entry has been changed.
  size_t Glyph(const Bytes& b, int g) const { return Find(b, "glyf").offset + Loca(g); }
  size_t GlyphA() const { return Glyph(font, glyphA); }

  Bytes font;
  int glyphA = 0, composite = 0;
  bool longLoca = false;
};

// With the error_code overload a missing directory gives an empty range instead of an exception,
// so the count stays 0 and the test is skipped.
TEST(FontCheck, EveryShippedDejaVuFontPasses) {
  int checked = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/fonts/truetype/dejavu", ec)) {
    const TrueTypeCheck::Result r = TrueTypeCheck::Check(ReadAll(e.path().string()));
    EXPECT_TRUE(r.ok) << e.path() << ": " << r.reason;
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "the DejaVu fonts are not installed";
}

TEST_F(FontFiles, DamagedFontsAreRefusedNamingTheFile) {
  // `reason` is a piece of the expected log line, so a font refused for some other cause fails its
  // case.
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* reason;
  } cases[] = {
      {"cut inside the header", [](Bytes& b) { b.resize(11); }, "too short"},
      {"cut inside the table directory", [](Bytes& b) { b.resize(40); }, "table directory"},
      {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, "past the end of the file"},
      {"last byte missing", [](Bytes& b) { b.pop_back(); }, "past the end of the file"},
      {"table count past the directory", [](Bytes& b) { Put(b, 4, 2, 0xFFFF); }, "table directory"},
      {"glyf offset past the end",
       [](Bytes& b) { Put(b, Find(b, "glyf").entry + 8, 4, static_cast<uint32_t>(b.size()) + 64); }, "table 'glyf'"},
      {"cmap length past the end", [](Bytes& b) { Put(b, Find(b, "cmap").entry + 12, 4, 0x7FFFFFFF); }, "table 'cmap'"},
      {"character map offset past the end",
       [](Bytes& b) {
         // The 8-byte records start 4 bytes into 'cmap' and end with the offset of their map. All
         // of them are patched, so it does not matter which one the loader picks.
         const size_t cmap = Find(b, "cmap").offset;
         for (size_t i = 0; i < Get(b, cmap + 2, 2); ++i) Put(b, cmap + 4 + 8 * i + 4, 4, 0x7FFFFFF0);
       },
       "character map"},
      {"no horizontal metrics", [](Bytes& b) { Put(b, Find(b, "hhea").offset + 34, 2, 0); }, "horizontal metrics"},
      {"flat font height",
       [](Bytes& b) { Put(b, Find(b, "hhea").offset + 6, 2, Get(b, Find(b, "hhea").offset + 4, 2)); }, "ascent"},
      {"glyph count past the tables", [](Bytes& b) { Put(b, Find(b, "maxp").offset + 4, 2, 0xFFFF); }, "table holds"},
  };
  auto loca = [this](const char* name, std::function<void(Bytes&)> damage, const char* reason) {
    return Case{name, std::move(damage), reason};
  };
  // These cases damage single glyphs or the numbers that point at them and leave the table
  // directory intact, so a check of table bounds alone would let them through. Setting the glyph
  // count to glyphA, for instance, makes glyphA - 1 the last valid number.
  const Case locaCases[] = {
      loca(
          "glyph A ends past glyf",
          [this](Bytes& b) { SetLoca(b, glyphA + 1, static_cast<uint32_t>(Find(b, "glyf").length) + 2); },
          "lies past the 'glyf' table"),
      loca(
          "glyph A starts after its end", [this](Bytes& b) { SetLoca(b, glyphA, Loca(glyphA + 1) + 2); },
          "starts before the glyph ahead of it"),
      loca(
          "glyph A with 30000 contours", [this](Bytes& b) { Put(b, GlyphA(), 2, 30000); }, "contour ends"),
      loca(
          "glyph A with 65000 points",
          [this](Bytes& b) {
            // The list of contour ends follows the 10-byte glyph header, two bytes per contour.
            // With 2 contours the last end is at byte 12, and it decides how many points the glyph
            // claims to have.
            const size_t g = GlyphA();
            const size_t contours = Get(b, g, 2);
            Put(b, g + 10 + 2 * (contours - 1), 2, 65000);
          },
          "cut off"),
      loca(
          "glyph A with an inverted box", [this](Bytes& b) { Put(b, GlyphA() + 6, 2, Get(b, GlyphA() + 2, 2) - 1); },
          "inverted box"),
      loca(
          "A mapped past the glyph count",
          [this](Bytes& b) { Put(b, Find(b, "maxp").offset + 4, 2, static_cast<uint32_t>(glyphA)); },
          "U+0041 maps to glyph"),
      loca(
          "composite made of itself",
          [this](Bytes& b) { Put(b, Glyph(b, composite) + 12, 2, static_cast<uint32_t>(composite)); },
          "made of itself"),
      loca(
          "composite naming a glyph past the count", [this](Bytes& b) { Put(b, Glyph(b, composite) + 12, 2, 0xFFFE); },
          "names glyph 65534"),
  };
  testing_support::TempDir dir;
  int n = 0;
  auto run = [&](const Case& c) {
    SCOPED_TRACE(c.name);
    Bytes bad = font;
    c.damage(bad);
    const std::string file = dir.File("bad" + std::to_string(n++) + ".ttf");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), static_cast<long>(bad.size()));
    LogCapture log;
    EXPECT_FALSE(Font::LoadFromFile(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file));
    EXPECT_TRUE(log.Contains(c.reason));
  };
  for (const Case& c : cases) run(c);
  for (const Case& c : locaCases) run(c);
}

// The control for the damage cases: the same bytes take the same way through a temporary file, so
// a refusal there comes from the damage and not from the copying.
TEST_F(FontFiles, PristineFontStillBakes) {
  testing_support::TempDir dir;
  const std::string file = dir.File("good.ttf");
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(font.data()), static_cast<long>(font.size()));
  auto f = Font::LoadFromFile(file);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->baked());
  EXPECT_GT(f->MeasureText("CITY DRIVE", 20).x, 50.0f);
}

}  // namespace
