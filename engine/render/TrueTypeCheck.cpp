/*
 * Walks a TrueType file and reports whether the tables and glyph data that a rasteriser reads fit
 * inside it, without drawing anything. The steps run in a fixed order because later ones use what
 * earlier ones stored: the directory locates the tables, the metrics give the glyph count and
 * location format, the locations bound each glyph, and the glyph pass collects the component lists
 * walked last. The first failure ends the chain and leaves its reason for the result.
 */
#include "engine/render/TrueTypeCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxComponentDepth = 8;  // composites of composites; deeper nesting is refused, cycles too

// The list stays empty for simple and empty glyphs, which makes them the leaves of the walk in
// Depth.
struct Glyph {
  std::vector<int> components;  ///< glyphs a composite is made of
};

// Serves one file and one Run, since tables, offsets and the reason gather in its members. It
// views the bytes without owning them, so they must stay alive during the run.
class Checker {
 public:
  explicit Checker(std::span<const uint8_t> file) : d_(file) {}

  TrueTypeCheck::Result Run() {
    TrueTypeCheck::Result r;
    r.ok = CheckAll();
    r.reason = reason_;
    r.fontOffset = static_cast<int>(font_);
    // numGlyphs_ may already be set when a later check fails, so a failed result reports 0
    // instead.
    r.glyphCount = r.ok ? numGlyphs_ : 0;
    return r;
  }

 private:
  // Offsets count from the start of the file, not of the font. `found` tells a table that was
  // listed from one that was not, and makes the first entry of a tag win.
  struct Table {
    uint64_t offset = 0, length = 0;
    bool found = false;
  };

  // Subtracting instead of adding offset and length keeps a huge value from wrapping round. In a
  // 100 byte file, offset 90 with length 20 fails because 20 is more than 10.
  bool Has(uint64_t offset, uint64_t length) const { return offset <= d_.size() && length <= d_.size() - offset; }
  // Font numbers are big-endian. The readers check no bounds themselves, so Has or a table length
  // test must have covered the bytes first.
  uint16_t U16(uint64_t o) const { return static_cast<uint16_t>(d_[o] << 8 | d_[o + 1]); }
  int16_t S16(uint64_t o) const { return static_cast<int16_t>(U16(o)); }
  uint32_t U32(uint64_t o) const {
    // The casts come before the shifts because a byte promotes to int, where a top byte of 128 or
    // more shifted by 24 would not fit.
    return static_cast<uint32_t>(d_[o]) << 24 | static_cast<uint32_t>(d_[o + 1]) << 16 |
           static_cast<uint32_t>(d_[o + 2]) << 8 | d_[o + 3];
  }
  // Returning false lets a check record its reason and stop in one return statement.
  bool Fail(std::string why) {
    reason_ = std::move(why);
    return false;
  }

  bool CheckAll() { return Directory() && Metrics() && CharacterMap() && Locations() && Glyphs() && Composites(); }

  // The tables the rasteriser reads, by tag.
  std::array<std::pair<const char*, Table*>, 7> NeededTables() {
    // The pointers lead to this object's own members, so writing through them in Directory fills
    // the tables the later steps read.
    return {{{"cmap", &cmap_},
             {"head", &head_},
             {"hhea", &hhea_},
             {"hmtx", &hmtx_},
             {"loca", &loca_},
             {"glyf", &glyf_},
             {"maxp", &maxp_}}};
  }

  bool Directory() {
    if (!Has(0, 12)) return Fail("the file is too short to hold a font");
    if (U32(0) == 0x74746366) {  // "ttcf": a collection; the first font is used
      if (!Has(0, 16) || (U32(4) != 0x00010000 && U32(4) != 0x00020000) || U32(8) < 1)
        return Fail("the font collection header is damaged");
      font_ = U32(12);
      if (!Has(font_, 12)) return Fail("the collection's first font lies past the end of the file");
    }
    const uint32_t version = U32(font_);
    if (version == 0x4F54544F) return Fail("its outlines are not TrueType outlines (CFF), which are not supported");
    if (version != 0x00010000 && version != 0x74727565 && version != 0x31000000)
      return Fail("it is not a TrueType font");
    const uint64_t count = U16(font_ + 4);
    // The header takes 12 bytes and each entry 16, so 10 tables need 160 bytes after the header.
    // The product is 64-bit and cannot wrap.
    if (!Has(font_ + 12, count * 16)) return Fail(fmt::format("the table directory of {} tables is cut off", count));
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t e = font_ + 12 + i * 16;
      const std::string tag(reinterpret_cast<const char*>(d_.data() + e), 4);
      const uint64_t offset = U32(e + 8), length = U32(e + 12);
      // Applies to tables the rasteriser does not need as well, so one entry out of range refuses
      // the whole font.
      if (!Has(offset, length))
        return Fail(fmt::format("table '{}' ({} bytes at {}) lies past the end of the file", tag, length, offset));
      // The rasteriser takes the first entry of a tag.
      for (auto& [name, t] : NeededTables())
        if (tag == name && !t->found) *t = {offset, length, true};
    }
    // Waits until the whole directory is read, since the tables may be listed in any order.
    for (auto& [name, t] : NeededTables())
      if (!t->found) return Fail(fmt::format("it has no '{}' table", name));
    return true;
  }

  bool Metrics() {
    // The later steps read fields at fixed places in a table, so its length is tested before them;
    // Directory has shown only that the stated length fits the file.
    if (head_.length < 54) return Fail("the 'head' table is too short");
    locFormat_ = S16(head_.offset + 50);
    if (locFormat_ != 0 && locFormat_ != 1)
      return Fail(fmt::format("the glyph location format {} is unknown", locFormat_));
    if (maxp_.length < 6) return Fail("the 'maxp' table is too short");
    numGlyphs_ = U16(maxp_.offset + 4);
    if (numGlyphs_ < 1) return Fail("it has no glyphs");
    if (hhea_.length < 36) return Fail("the 'hhea' table is too short");
    // Pixel sizes divide by the font's height.
    if (S16(hhea_.offset + 4) - S16(hhea_.offset + 6) <= 0) return Fail("its ascent is not above its descent");
    const uint64_t longMetrics = U16(hhea_.offset + 34);
    if (longMetrics < 1) return Fail("the 'hhea' table lists no horizontal metrics");
    const uint64_t glyphs = static_cast<uint64_t>(numGlyphs_);
    // The first longMetrics glyphs take four bytes each and the rest two: 100 glyphs with 40 long
    // metrics need 4 * 40 + 2 * 60 = 280. The min covers a table that lists more metrics than
    // there are glyphs.
    const uint64_t need = 4 * std::min(longMetrics, glyphs) + 2 * (glyphs > longMetrics ? glyphs - longMetrics : 0);
    if (hmtx_.length < need) return Fail(fmt::format("the 'hmtx' table holds {} of {} bytes", hmtx_.length, need));
    return true;
  }

  // The subtable the rasteriser picks: the last Unicode one of the list.
  bool CharacterMap() {
    const uint64_t c = cmap_.offset;
    if (cmap_.length < 4) return Fail("the 'cmap' table is too short");
    const uint64_t count = U16(c + 2);
    if (cmap_.length < 4 + 8 * count) return Fail("the 'cmap' table's list of subtables is cut off");
    uint64_t sub = 0;
    bool found = false;
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t rec = c + 4 + 8 * i;
      const uint16_t platform = U16(rec), encoding = U16(rec + 2);
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        // Subtable offsets count from the start of 'cmap'. There is no break, so a later match
        // replaces an earlier one.
        sub = c + U32(rec + 4);
        found = true;
      }
    }
    if (!found) return Fail("it has no Unicode character map");
    if (!Has(sub, 4)) return Fail("the character map lies past the end of the file");
    const uint16_t format = U16(sub);
    switch (format) {
      case 0:
        if (U16(sub + 2) < 6 || !Has(sub, U16(sub + 2))) return Fail("the character map (format 0) is cut off");
        return true;
      case 6:
        if (!Has(sub, 10) || !Has(sub + 10, 2ull * U16(sub + 8)))
          return Fail("the character map (format 6) is cut off");
        return true;
      case 12:
      case 13:
        // The 64-bit factor matters: a 32-bit count times 12 could wrap to a small number and pass
        // the test.
        if (!Has(sub, 16) || !Has(sub + 16, 12ull * U32(sub + 12)))
          return Fail(fmt::format("the character map (format {}) is cut off", format));
        return true;
      case 4: return Format4(sub);
      default: return Fail(fmt::format("the character map format {} is not supported", format));
    }
  }

  bool Format4(uint64_t sub) {
    if (!Has(sub, 14)) return Fail("the character map (format 4) is cut off");
    // The file stores twice the segment count, which is also the byte length of each of the
    // segment arrays.
    const uint64_t segX2 = U16(sub + 6), segs = segX2 / 2;
    if (segs == 0 || segX2 % 2 != 0) return Fail("the character map (format 4) has no segments");
    // The lookup trusts the search fields to match the segment count.
    uint64_t pow2 = 1, log2 = 0;
    while (pow2 * 2 <= segs) pow2 *= 2, ++log2;
    // With 39 segments segX2 is 78, pow2 is 32 and log2 is 5, so the fields must read 64, 5 and 78
    // - 64 = 14.
    if (U16(sub + 8) != 2 * pow2 || U16(sub + 10) != log2 || U16(sub + 12) != segX2 - 2 * pow2)
      return Fail("the character map (format 4) has search fields that do not match its segments");
    // Four arrays of segX2 bytes follow the header, with two padding bytes after the first. That
    // is why the end codes begin at 14 and the start codes at 16 + segX2.
    if (!Has(sub + 14, 4 * segX2 + 2)) return Fail("the character map (format 4) segments are cut off");
    for (uint64_t i = 0; i < segs; ++i) {
      const uint64_t end = U16(sub + 14 + 2 * i), start = U16(sub + 16 + segX2 + 2 * i);
      const uint64_t rangeAt = sub + 16 + 3 * segX2 + 2 * i, range = U16(rangeAt);
      // A nonzero range counts from its own position in the file. The segment's last code reads
      // furthest, so testing it covers the others: range 4 with codes 65..90 reaches 4 + 25 * 2 =
      // 54 bytes on. Range 0 reads no glyph array.
      if (range != 0 && start <= end && !Has(rangeAt + range + (end - start) * 2, 2))
        return Fail(fmt::format("the character map (format 4) segment {} points past the end of the file", i + 1));
    }
    return true;
  }

  bool Locations() {
    // There is one location more than there are glyphs, so that the last glyph has an end too.
    const uint64_t entries = static_cast<uint64_t>(numGlyphs_) + 1, size = locFormat_ == 0 ? 2 : 4;
    if (loca_.length < entries * size)
      return Fail(fmt::format("the 'loca' table holds {} of the {} glyph locations", loca_.length / size, entries));
    starts_.resize(entries);
    for (uint64_t i = 0; i < entries; ++i) {
      const uint64_t at = loca_.offset + i * size;
      // The short format stores half the offset, so a stored 50 means byte 100.
      starts_[i] = locFormat_ == 0 ? 2ull * U16(at) : U32(at);
      if (starts_[i] > glyf_.length)
        return Fail(
            fmt::format("glyph {}'s location {} lies past the 'glyf' table ({} bytes)", i, starts_[i], glyf_.length));
      // Together with the limit above, this keeps each glyph's range inside 'glyf' and its
      // unsigned length from wrapping in Glyphs. Equal neighbours are allowed and mean an empty
      // glyph.
      if (i > 0 && starts_[i] < starts_[i - 1])
        return Fail(fmt::format("glyph {} starts before the glyph ahead of it", i));
    }
    return true;
  }

  bool Glyphs() {
    glyphs_.resize(static_cast<size_t>(numGlyphs_));
    for (int i = 0; i < numGlyphs_; ++i) {
      const uint64_t g = glyf_.offset + starts_[static_cast<size_t>(i)];
      const uint64_t end = glyf_.offset + starts_[static_cast<size_t>(i) + 1];
      if (end == g) continue;  // an empty glyph (a space)
      Glyph& out = glyphs_[static_cast<size_t>(i)];
      if (end - g < 10) return Fail(fmt::format("glyph {} is shorter than its header", i));
      // Bitmap sizes come from the box; an inverted one would make a negative size.
      if (S16(g + 2) > S16(g + 6) || S16(g + 4) > S16(g + 8))
        return Fail(fmt::format("glyph {} has an inverted box", i));
      // The sign picks the layout: positive for outlines, negative for a composite. A glyph with 0
      // contours has only its header checked.
      const int contours = S16(g);
      if (contours > 0 && !Simple(i, g, end, contours)) return false;
      if (contours < 0 && !Composite(i, g, end, out)) return false;
    }
    return true;
  }

  // `p` never passes `end`, so `end - p` is the number of bytes left. Each part is measured
  // against it before `p` moves on; a step without that test could make the unsigned difference
  // wrap.
  bool Simple(int index, uint64_t g, uint64_t end, int contours) {
    auto bad = [&](const char* what) { return Fail(fmt::format("glyph {}: {}", index, what)); };
    uint64_t p = g + 10;
    // The extra 2 bytes are the instruction count read right after the contour ends.
    if (end - p < 2ull * static_cast<uint64_t>(contours) + 2) return bad("its contour ends are cut off");
    for (int k = 1; k < contours; ++k)
      if (U16(p + 2ull * static_cast<uint64_t>(k)) <= U16(p + 2ull * static_cast<uint64_t>(k - 1)))
        return bad("its contour ends do not increase");
    // Contour ends are point indices and were just shown to increase, so the last one is the
    // highest: ends 3 and 7 mean 8 points.
    const uint64_t points = 1ull + U16(p + 2ull * static_cast<uint64_t>(contours - 1));
    p += 2ull * static_cast<uint64_t>(contours);
    const uint64_t instructions = U16(p);
    p += 2;
    if (end - p < instructions) return bad("its instructions are cut off");
    p += instructions;
    // Flags, each possibly repeated, then the x and the y deltas: read the way the rasteriser reads them.
    flags_.resize(points);
    uint8_t flag = 0;
    unsigned repeat = 0;
    for (uint64_t k = 0; k < points; ++k) {
      if (repeat == 0) {
        if (p >= end) return bad("its point flags are cut off");
        flag = d_[p++];
        // Bit 8 says that the next byte counts further points with the same flag: a count of 3
        // covers four points in all. A count running past the last point is cut short by the loop.
        if (flag & 8) {
          if (p >= end) return bad("its point flags are cut off");
          repeat = d_[p++];
        }
      } else {
        --repeat;
      }
      flags_[k] = flag;
    }
    // Points outside the glyph's box are clipped by the rasteriser, so only the bytes are counted.
    uint64_t coordinates = 0;
    for (uint64_t k = 0; k < points; ++k) {
      const uint8_t f = flags_[k];
      // Bit 2 marks a one-byte x and has to be tested first, because bit 16 means "same as
      // before", and no bytes, only without it. Otherwise x takes two. Bits 4 and 32 do the same
      // for y, so flag 2 + 32 adds 1 + 0 bytes.
      coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
      coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
    }
    if (end - p < coordinates) return bad("its coordinates are cut off");
    return true;
  }

  // Reads component records until one lacks the "more" bit. Each takes at least 6 bytes, so the
  // loop ends at the glyph's end at the latest.
  bool Composite(int index, uint64_t g, uint64_t end, Glyph& out) {
    auto bad = [&](const std::string& what) { return Fail(fmt::format("glyph {}: {}", index, what)); };
    uint64_t p = g + 10;
    for (bool more = true; more;) {
      if (end - p < 4) return bad("its components are cut off");
      const uint16_t flags = U16(p);
      const int component = U16(p + 2);
      p += 4;
      // Depth uses these numbers as indices without testing them again.
      if (component >= numGlyphs_) return bad(fmt::format("a component names glyph {} of {}", component, numGlyphs_));
      // The rasteriser cannot place a component by matching points, and would read the rest misaligned.
      if (!(flags & 2)) return bad("a component is placed by matching points, which is not supported");
      const uint64_t args = (flags & 1) ? 4 : 2;
      // The record may carry one scale (2 bytes), separate x and y scales (4) or a 2x2 matrix (8).
      // With word arguments and one scale, 4 + 2 = 6 bytes follow the flags and glyph number.
      const uint64_t transform = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      if (end - p < args + transform) return bad("its components are cut off");
      p += args + transform;
      out.components.push_back(component);
      more = (flags & 32) != 0;
    }
    return true;
  }

  // Components must end in outlines within a few levels; the rasteriser follows them recursively.
  bool Composites() {
    // A value of 0 or more is a finished glyph's count of levels below it. Sharing the array
    // between walks means a component used by many glyphs is worked out once.
    std::vector<int> depth(glyphs_.size(), -1);  // -1 not seen, -2 being walked
    for (size_t i = 0; i < glyphs_.size(); ++i)
      if (!Depth(static_cast<int>(i), 0, depth)) return false;
    return true;
  }

  // `level` bounds the walk itself, so a long chain of composites cannot exhaust the stack here either.
  bool Depth(int index, int level, std::vector<int>& depth) {
    if (depth[static_cast<size_t>(index)] >= 0) return true;
    if (depth[static_cast<size_t>(index)] == -2) return Fail(fmt::format("glyph {} is made of itself", index));
    if (level > kMaxComponentDepth) return Fail(fmt::format("glyph {} nests components too deeply", index));
    // Set before the components are visited, so that meeting -2 again means the path has come back
    // to this glyph.
    depth[static_cast<size_t>(index)] = -2;
    int deepest = 0;
    for (int c : glyphs_[static_cast<size_t>(index)].components) {
      if (!Depth(c, level + 1, depth)) return false;
      deepest = std::max(deepest, depth[static_cast<size_t>(c)] + 1);
    }
    // A finished component returns early without looking at its level, so its depth is counted
    // here: one with 8 levels below it makes `deepest` 9, too deep even at level 0.
    if (level + deepest > kMaxComponentDepth) return Fail(fmt::format("glyph {} nests components too deeply", index));
    depth[static_cast<size_t>(index)] = deepest;
    return true;
  }

  std::span<const uint8_t> d_;
  std::string reason_;
  // Start of the font's table directory; stays 0 unless the file is a collection.
  uint64_t font_ = 0;
  Table cmap_, head_, hhea_, hmtx_, loca_, glyf_, maxp_;
  int locFormat_ = 0;
  int numGlyphs_ = 0;
  // Offsets from the start of 'glyf'; glyph i runs from starts_[i] to starts_[i + 1].
  std::vector<uint64_t> starts_;
  std::vector<Glyph> glyphs_;
  // Scratch for Simple, kept between glyphs so its memory is reused.
  std::vector<uint8_t> flags_;
};

}  // namespace

TrueTypeCheck::Result TrueTypeCheck::Check(std::span<const uint8_t> file) { return Checker(file).Run(); }

}  // namespace engine
