/*
 * Turns a string into positioned glyph quads and maps them to the screen. CurrentLayout picks the
 * wrap width and font size, LayoutAt answers from a small cache, and LayoutUncached breaks lines
 * and places glyphs. SameInputs records the font and atlas that Build then draws with, so it has
 * to run before Build. The const methods write the mutable caches, so calls on one object must not
 * overlap between threads.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct Char {
  char32_t cp;
  int run;
};
constexpr float kItalicShear = 0.2f;
}  // namespace

// The label's own font counts only once baked. The fallback is shared by all labels and is
// requested again on each call while it is still null. A null result gives an empty layout.
const Font* Text::resolvedFont() const {
  if (font && font->baked()) return font.get();
  static std::shared_ptr<Font> fallback;
  if (!fallback) fallback = Font::Default();
  return fallback && fallback->baked() ? fallback.get() : nullptr;
}

std::string Text::shownText() const { return supportRichText ? RichText::Strip(text) : text; }

const Text::Layout& Text::LayoutAt(float baseSize, float wrapWidth) const {
  const Font* f = resolvedFont();
  Rect r = rectTransform().rect();
  // Alignment (0 to 8) takes bits 0 to 3, style bits 4 and 5, vertical overflow bit 6 and rich
  // text bit 7. MiddleCenter, Bold, Overflow and rich text give 4 + 16 + 64 + 128 = 212. An unused
  // entry holds -1, which no combination produces. Horizontal overflow needs no bit, since it acts
  // through wrapWidth.
  int flags = static_cast<int>(alignment) | static_cast<int>(fontStyle) << 4 | static_cast<int>(verticalOverflow) << 6 |
              (supportRichText ? 1 << 7 : 0);
  for (CacheEntry& e : cache_)
    if (e.flags == flags && e.font == f && e.size == baseSize && e.wrap == wrapWidth && e.rect == r &&
        e.lineSpacing == lineSpacing && e.color == color && e.text == text)
      return e.layout;
  // Entries are replaced in turn, so a returned reference may later show another layout once its
  // slot is reused.
  CacheEntry& e = cache_[cacheNext_];
  cacheNext_ = (cacheNext_ + 1) % 3;
  e.layout = LayoutUncached(baseSize, wrapWidth);
  e.text = text;
  e.font = f;
  e.size = baseSize;
  e.wrap = wrapWidth;
  e.rect = r;
  e.lineSpacing = lineSpacing;
  e.color = color;
  e.flags = flags;
  return e.layout;
}

Text::Layout Text::LayoutUncached(float baseSize, float wrapWidth) const {
  Layout out;
  out.usedSize = baseSize;
  const Font* f = resolvedFont();
  if (!f || text.empty() || baseSize <= 0) return out;

  std::vector<RichText::Run> runs;
  if (supportRichText) runs = RichText::Parse(text);
  else
    runs.push_back(RichText::Run{text, color, false, 0, false, false});
  bool styleBold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  bool styleItalic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;

  std::vector<Char> chars;
  // Each character keeps the index of its run, so size, colour and style can be looked up after
  // lines have been cut across runs.
  for (size_t r = 0; r < runs.size(); ++r)
    for (char32_t cp : Font::DecodeUtf8(runs[r].text)) chars.push_back({cp, static_cast<int>(r)});
  auto sizeOf = [&](const Char& c) {
    return runs[static_cast<size_t>(c.run)].size > 0 ? runs[static_cast<size_t>(c.run)].size : baseSize;
  };
  // Scales from the baked size: an advance of 16 baked at 32 becomes 12 at size 24. A missing
  // glyph takes no width.
  auto advance = [&](const Char& c) {
    const Font::Glyph* g = f->GetGlyph(c.cp);
    return g ? g->advance * sizeOf(c) / f->bakedSize() : 0.0f;
  };

  // Greedy line breaking at spaces; a word wider than the line breaks between letters.
  struct Line {
    size_t begin, end;
  };
  std::vector<Line> lines;
  size_t lineStart = 0;
  float x = 0;
  long lastSpace = -1;
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t cp = chars[i].cp;
    if (cp == U'\n') {
      lines.push_back({lineStart, i});
      lineStart = i + 1;
      x = 0;
      lastSpace = -1;
      continue;
    }
    float adv = advance(chars[i]);
    // Spaces may hang past the edge without causing a break. Requiring i > lineStart leaves at
    // least one character on a line, so even a zero-width rectangle makes progress. The small
    // tolerance absorbs float rounding.
    if (cp != U' ' && x + adv > wrapWidth + 0.01f && i > lineStart) {
      // The space at the break belongs to neither line. With "ab cd", advances of 10 and a wrap of
      // 40, the 'd' overflows: the first line is "ab" and the next starts at 'c'.
      if (lastSpace >= static_cast<long>(lineStart)) {
        lines.push_back({lineStart, static_cast<size_t>(lastSpace)});
        lineStart = static_cast<size_t>(lastSpace) + 1;
      } else {
        lines.push_back({lineStart, i});
        lineStart = i;
      }
      x = 0;
      // Characters already passed since the new start are measured again; in that example x
      // becomes 10 for the 'c' before the 'd' is added.
      for (size_t k = lineStart; k < i; ++k) x += advance(chars[k]);
      lastSpace = -1;
    }
    if (cp == U' ') lastSpace = static_cast<long>(i);
    x += adv;
  }
  // Added unconditionally, so text ending in a newline has an empty last line.
  lines.push_back({lineStart, chars.size()});

  Rect r = rectTransform().rect();
  struct Placed {
    float width, height, ascent;
  };
  std::vector<Placed> metrics;
  float totalHeight = 0, widest = 0;
  for (const Line& ln : lines) {
    // Trailing spaces are left out of the width so they don't shift centred or right-aligned
    // lines, yet they still count towards the line's font size.
    size_t end = ln.end;
    while (end > ln.begin && chars[end - 1].cp == U' ') --end;
    float w = 0, size = 0;
    for (size_t i = ln.begin; i < end; ++i) w += advance(chars[i]);
    for (size_t i = ln.begin; i < ln.end; ++i) size = std::max(size, sizeOf(chars[i]));
    // A blank line has no characters to take a size from, and would otherwise collapse to no
    // height.
    if (size <= 0) size = baseSize;
    float h = f->lineHeight(size) * lineSpacing;
    metrics.push_back({w, h, f->ascent(size)});
    totalHeight += h;
    widest = std::max(widest, w);
  }
  // Measured before truncation, so best fit sees the height of all lines and not just of those
  // that are kept.
  out.extent = {widest, totalHeight};
  out.lineCount = static_cast<int>(lines.size());

  int a = static_cast<int>(alignment);
  // The enum runs row by row, three to a row: LowerCenter is 7, giving column 1 (0.5) and row 2
  // (1.0).
  float hAlign = static_cast<float>(a % 3) * 0.5f;
  float vAlign = static_cast<float>(a / 3) * 0.5f;
  // Y grows upwards. A height of 100 with 40 of text, centred, starts 30 below the top; text
  // taller than the rectangle overhangs both ends.
  float top = r.yMax() - (r.height - totalHeight) * vAlign;
  float y = top;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Placed& m = metrics[li];
    // Whole lines are dropped, but the first one stays even if it doesn't fit.
    if (verticalOverflow == VerticalWrapMode::Truncate && y - m.height < r.yMin() - 0.01f && li > 0) {
      out.lineCount = static_cast<int>(li);
      break;
    }
    float baseline = y - m.ascent;
    float pen = r.xMin() + (r.width - m.width) * hAlign;
    for (size_t i = lines[li].begin; i < lines[li].end; ++i) {
      const Char& c = chars[i];
      const Font::Glyph* g = f->GetGlyph(c.cp);
      if (!g) continue;
      const RichText::Run& run = runs[static_cast<size_t>(c.run)];
      float k = sizeOf(c) / f->bakedSize();
      // Spaces and glyphs without area add no quad but still move the pen.
      if (g->size.x > 0 && g->size.y > 0 && c.cp != U' ') {
        GlyphQuad q;
        q.local = Rect(pen + g->offset.x * k, baseline + g->offset.y * k, g->size.x * k, g->size.y * k);
        q.uv = g->uv;
        q.color = run.hasColor ? run.color : color;
        q.bold = run.bold || styleBold;
        q.italic = run.italic || styleItalic;
        out.glyphs.push_back(q);
      }
      pen += g->advance * k;
    }
    y -= m.height;
  }
  return out;
}

// Returns a copy, which stays valid after later layout calls.
Text::Layout Text::ComputeLayout() const { return CurrentLayout(); }

const Text::Layout& Text::CurrentLayout() const {
  Rect r = rectTransform().rect();
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : std::numeric_limits<float>::infinity();
  if (!resizeTextForBestFit) return LayoutAt(static_cast<float>(fontSize), wrap);
  // The largest size whose lines all fit, searched between the limits.
  int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
  auto fits = [&](int s) {
    const Layout& l = LayoutAt(static_cast<float>(s), wrap);
    bool wide = horizontalOverflow == HorizontalWrapMode::Overflow && l.extent.x > r.width + 0.01f;
    return l.extent.y <= r.height + 0.01f && !wide;
  };
  // Starting at lo means the smallest size is used when nothing fits. The binary search relies on
  // larger sizes not fitting once one fails: for 10 to 40 it tries 25, then 33 or 17.
  int best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) best = mid, lo = mid + 1;
    else
      hi = mid - 1;
  }
  // The last size tried need not be the best one, so the chosen size is asked for again.
  return LayoutAt(static_cast<float>(best), wrap);
}

// Uses fontSize even with best fit on. Newlines in the text still split lines.
float Text::preferredWidth() const {
  return LayoutAt(static_cast<float>(fontSize), std::numeric_limits<float>::infinity()).extent.x;
}

float Text::preferredHeight() const {
  Rect r = rectTransform().rect();
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : std::numeric_limits<float>::infinity();
  return LayoutAt(static_cast<float>(fontSize), wrap).extent.y;
}

LayoutSizes Text::GetLayoutSizes(int axis) const {
  LayoutSizes s;
  s.flexible = -1;
  s.preferred = axis == 0 ? preferredWidth() : preferredHeight();
  return s;
}

// Compares and records in one step: after a change it returns false once, then true for the same
// inputs, so a caller that gets false has to rebuild. Horizontal overflow and best fit have bits
// here because this key holds neither the wrap width nor the fitted size.
bool Text::SameInputs() const {
  const Font* f = resolvedFont();
  const Texture* atlas = f ? f->atlas().get() : nullptr;
  const int flags = static_cast<int>(alignment) | static_cast<int>(fontStyle) << 4 |
                    static_cast<int>(verticalOverflow) << 6 | (supportRichText ? 1 << 7 : 0) |
                    static_cast<int>(horizontalOverflow) << 8 | (resizeTextForBestFit ? 1 << 9 : 0);
  DrawnKey& k = drawnKey_;
  // lineSpacing is compared by its bytes, so a NaN matches itself and doesn't force a rebuild on
  // each call.
  const bool same = k.flags == flags && k.font == f && k.fontAsset == font && k.atlas == atlas &&
                    k.fontSize == fontSize && k.minSize == resizeTextMinSize && k.maxSize == resizeTextMaxSize &&
                    std::memcmp(&k.lineSpacing, &lineSpacing, sizeof(float)) == 0 && k.text == text;
  if (same) return true;
  k.text = text;
  if (k.fontAsset != font) k.fontAsset = font;
  k.font = f;
  k.atlas = atlas;
  k.fontSize = fontSize;
  k.minSize = resizeTextMinSize;
  k.maxSize = resizeTextMaxSize;
  k.flags = flags;
  k.lineSpacing = lineSpacing;
  return false;
}

void Text::Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const {
  const Font* f = drawnKey_.font;
  if (!f) return;
  const Texture* atlas = drawnKey_.atlas;
  const Matrix4x4& m = drawMatrix();
  const Layout& l = CurrentLayout();
  for (const GlyphQuad& g : l.glyphs) {
    // Only the top corners shift: a glyph 20 high leans by 4.
    float shear = g.italic ? g.local.height * kItalicShear : 0;
    int passes = g.bold ? 2 : 1;
    for (int p = 0; p < passes; ++p) {
      // Bold is a second copy moved right by a sixteenth of the height, at least 1: 2 for a height
      // of 32, 1 for a height of 10.
      float dx = p == 0 ? 0 : std::max(1.0f, g.local.height / 16);
      CanvasDrawList::Quad q;
      q.corners = {ToScreen(m, {g.local.xMin() + dx, g.local.yMin()}),
                   ToScreen(m, {g.local.xMin() + dx + shear, g.local.yMax()}),
                   ToScreen(m, {g.local.xMax() + dx + shear, g.local.yMax()}),
                   ToScreen(m, {g.local.xMax() + dx, g.local.yMin()})};
      // Same corner order as above: bottom left, top left, top right, bottom right.
      q.uvs = {Vector2{g.uv.xMin(), g.uv.yMin()}, Vector2{g.uv.xMin(), g.uv.yMax()}, Vector2{g.uv.xMax(), g.uv.yMax()},
               Vector2{g.uv.xMax(), g.uv.yMin()}};
      q.color = g.color * tint;
      q.texture = atlas;
      out.push_back(q);
    }
  }
}

}  // namespace engine

CD_REGISTER(engine::Text)
