/*
 * Turns TrueType bytes into a texture of glyphs plus the metrics to lay them out, and measures
 * UTF-8 text with them. LoadFromFile reads the bytes and passes them to Bake, which checks, packs
 * and stores them; Default does this once for a shared font. MeasureText decodes its text with
 * DecodeUtf8 and adds up the advances GetGlyph finds, so it depends on a successful Bake.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/TrueTypeCheck.h"

namespace engine {

CD_REGISTER(engine::Font)

namespace {
// A run of `count` consecutive code points: {0x20, 95} covers 0x20 to 0x7E.
struct Range {
  char32_t first;
  int count;
};
// ASCII, Latin-1, and the punctuation and symbols game texts use.
constexpr Range kRanges[] = {{0x20, 95}, {0xA0, 96}, {0x2010, 24}, {0x20AC, 1}, {0x2122, 1}, {0xFFFD, 1}};
// Side in pixels of the first atlas tried; Bake doubles it when the glyphs do not fit.
constexpr int kAtlasSize = 512;
}  // namespace

// Members are written only after packing has succeeded, so a failed call leaves an earlier bake
// usable.
bool Font::Bake(std::vector<uint8_t> ttf, float pixelHeight) {
  // The rasteriser trusts every offset in the file, so the tables are checked before it sees them.
  const TrueTypeCheck::Result check = TrueTypeCheck::Check(ttf);
  stbtt_fontinfo info;
  if (!check.ok) {
    Log::Error("Font '{}' is damaged and not loaded: {}", name(), check.reason);
    return false;
  }
  if (!stbtt_InitFont(&info, ttf.data(), check.fontOffset)) {
    Log::Error("Font '{}': data is not a TrueType font; not loaded", name());
    return false;
  }
  // The character map can name a glyph the font does not have, so each code point to be baked is
  // looked up before any is rasterised. A code point missing from the map yields glyph 0.
  for (const Range& r : kRanges)
    for (int k = 0; k < r.count; ++k) {
      const int cp = static_cast<int>(r.first) + k;
      if (const int glyph = stbtt_FindGlyphIndex(&info, cp); glyph >= check.glyphCount) {
        Log::Error("Font '{}' is damaged and not loaded: U+{:04X} maps to glyph {} of {}", name(), cp, glyph,
                   check.glyphCount);
        return false;
      }
    }
  pixelHeight = std::clamp(pixelHeight, 6.0f, 128.0f);
  int atlasSide = kAtlasSize;
  std::vector<uint8_t> alpha;
  std::vector<std::vector<stbtt_packedchar>> packed;
  bool ok = false;
  // Big sizes may not fit; grow the atlas once or twice before giving up.
  for (int attempt = 0; attempt < 3 && !ok; ++attempt, atlasSide *= 2) {
    // Refilled with zeros on each attempt, so no coverage from a smaller, failed layout remains.
    alpha.assign(static_cast<size_t>(atlasSide) * static_cast<size_t>(atlasSide), 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows, and padding 1 leaves a pixel between glyphs so that
    // filtering does not pick up a neighbour.
    if (!stbtt_PackBegin(&pc, alpha.data(), atlasSide, atlasSide, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&pc, 1, 1);
    packed.assign(std::size(kRanges), {});
    std::vector<stbtt_pack_range> ranges;
    for (size_t i = 0; i < std::size(kRanges); ++i) {
      // Sized before its address is stored in the range below; resizing it later would leave the
      // packer writing to freed memory.
      packed[i].resize(static_cast<size_t>(kRanges[i].count));
      // Zeroed so that the optional code point array stays null, which makes the packer use the
      // consecutive range instead.
      stbtt_pack_range r{};
      r.font_size = pixelHeight;
      r.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
      r.num_chars = kRanges[i].count;
      r.chardata_for_range = packed[i].data();
      ranges.push_back(r);
    }
    ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&pc);
  }
  if (!ok) {
    Log::Error("Font '{}': glyphs at {} px do not fit the atlas; not loaded", name(), pixelHeight);
    return false;
  }
  // The loop doubles the side after a successful attempt too: a fit at 512 leaves 1024 here, so
  // halving restores the size really used.
  atlasSide /= 2;

  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = static_cast<float>(asc) * scale;
  descent_ = static_cast<float>(desc) * scale;
  // desc is negative below the baseline, so subtracting it adds: 1900 - (-500) + 0 is 2400 font
  // units before scaling.
  lineGap_ = static_cast<float>(asc - desc + gap) * scale;
  bakedSize_ = pixelHeight;

  glyphs_.clear();
  const float side = static_cast<float>(atlasSide);
  for (size_t i = 0; i < std::size(kRanges); ++i)
    for (int k = 0; k < kRanges[i].count; ++k) {
      const stbtt_packedchar& pc = packed[i][static_cast<size_t>(k)];
      Glyph g;
      // The atlas is stored bottom-up, so atlas rows y map to 1 - y / side.
      g.uv = Rect(pc.x0 / side, 1.0f - pc.y1 / side, (pc.x1 - pc.x0) / side, (pc.y1 - pc.y0) / side);
      g.size = {pc.xoff2 - pc.xoff, pc.yoff2 - pc.yoff};
      // Packed offsets run downwards from the baseline. A descender ending 7 pixels below it has
      // yoff2 = 7 and gets a bottom edge of -7.
      g.offset = {pc.xoff, -pc.yoff2};
      g.advance = pc.xadvance;
      glyphs_[kRanges[i].first + static_cast<char32_t>(k)] = g;
    }

  // White with coverage in alpha lets the vertex or quad colour tint the text directly.
  auto tex = std::make_shared<Texture2D>(atlasSide, atlasSide, Color{1, 1, 1, 0});
  auto px = tex->MutablePixels();
  for (int y = 0; y < atlasSide; ++y)
    for (int x = 0; x < atlasSide; ++x) {
      const size_t src = static_cast<size_t>(y) * static_cast<size_t>(atlasSide) + static_cast<size_t>(x);
      // Flips the rows: the packer's row 0 is the top and lands in row atlasSide - 1. The factor 4
      // steps over RGBA bytes.
      const size_t dst =
          (static_cast<size_t>(atlasSide - 1 - y) * static_cast<size_t>(atlasSide) + static_cast<size_t>(x)) * 4;
      px[dst + 3] = alpha[src];
    }
  tex->Apply();
  tex->SetName(name() + " atlas");
  atlas_ = std::move(tex);
  // Moved last because `info` points into these bytes and the metric calls above read through it.
  ttf_ = std::move(ttf);
  return true;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path, float pixelHeight) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font file \"{}\" not found", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto f = std::make_shared<Font>();
  f->SetName(path);
  if (!f->Bake(std::move(bytes), pixelHeight)) return nullptr;
  return f;
}

std::shared_ptr<Font> Font::Default() {
  // A failed load is remembered as well: later calls return the same nullptr without trying the
  // file again.
  static const std::shared_ptr<Font> font = [] {
    auto f = LoadFromFile(kDefaultPath, 32);
    if (f) f->SetName("DejaVuSans");
    return f;
  }();
  return font;
}

const Font::Glyph* Font::GetGlyph(char32_t cp) const {
  if (glyphs_.empty()) return nullptr;
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find(U'?');
  return it != glyphs_.end() ? &it->second : nullptr;
}

Vector2 Font::MeasureText(std::string_view utf8, float fontSize) const {
  // An empty string in a baked font is still one line high with width 0, and a trailing newline
  // adds a line.
  if (!baked() || fontSize <= 0) return {};
  const float s = fontSize / bakedSize_;
  float widest = 0, line = 0;
  int lines = 1;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    if (const Glyph* g = GetGlyph(c)) line += g->advance * s;
  }
  widest = std::max(widest, line);
  return {widest, lineHeight(fontSize) * static_cast<float>(lines)};
}

std::u32string Font::DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The leading bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte gives 0.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the payload bits of the first byte. For C3 A9 that is 3, and the loop makes (3 << 6) |
    // 0x29 = 0xE9.
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool valid = true;
    for (int k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((b & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Steps over one byte only, so a good character after a broken lead survives: E2 41 42
      // decodes to U+FFFD, 'A', 'B'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace engine
