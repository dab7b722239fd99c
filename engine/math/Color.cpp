#include "engine/math/Color.h"

#include <cstring>

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint32_t ToByte(float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

bool operator==(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.0f) return {v, v, v, 1.0f};
  const float h6 = (h - std::floor(h)) * 6.0f;  // hue wraps, so 1 is red again
  const float sector = std::floor(h6);
  const float f = h6 - sector;
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (static_cast<int>(sector) % 6) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
  }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  const float mx = std::max({c.r, c.g, c.b});
  const float mn = std::min({c.r, c.g, c.b});
  const float delta = mx - mn;
  v = mx;
  s = mx > 0.0f ? delta / mx : 0.0f;
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float hue;
  if (mx == c.r) {
    hue = (c.g - c.b) / delta;
  } else if (mx == c.g) {
    hue = (c.b - c.r) / delta + 2.0f;
  } else {
    hue = (c.r - c.g) / delta + 4.0f;
  }
  hue /= 6.0f;
  if (hue < 0.0f) hue += 1.0f;
  h = hue;
}

bool Color::TryParseHtml(const char* text, Color& out) {
  if (text == nullptr || text[0] != '#') return false;
  const size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]);
    const int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

uint32_t Color::ToRGBA8() const { return ToByte(r) << 24 | ToByte(g) << 16 | ToByte(b) << 8 | ToByte(a); }

}  // namespace engine
