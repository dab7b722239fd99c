#include "tools/citygen/CityTextures.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/citygen/CityLayout.h"

namespace citygen {
namespace {

struct Image {
  int w, h;
  std::vector<uint8_t> px;  ///< RGBA rows, top first
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 4), 255) {}
  void Set(int x, int y, double r, double g, double b) {
    uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
    auto c = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
    p[0] = c(r);
    p[1] = c(g);
    p[2] = c(b);
  }
  std::string Png() const {
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, px.data(), w * 4);
    return out;
  }
};

// Grey grain around `base`: per-texel noise plus a coarser blotch layer, so tiling is not obvious.
Image Grain(Rng& rng, int size, double base, double fine, double coarse, double tintR, double tintG, double tintB) {
  Image img(size, size);
  constexpr int kBlotch = 16;
  std::vector<double> blotch(static_cast<size_t>((size / kBlotch + 1) * (size / kBlotch + 1)));
  for (double& b : blotch) b = rng.Uniform(-coarse, coarse);
  const int bw = size / kBlotch + 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Bilinear blotches that wrap at the edge, so the texture repeats without a seam.
      const double fx = static_cast<double>(x) / kBlotch, fy = static_cast<double>(y) / kBlotch;
      const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
      const int x1 = (x0 + 1) % (bw - 1), y1 = (y0 + 1) % (bw - 1);
      const double tx = fx - x0, ty = fy - y0;
      auto B = [&](int bx, int by) { return blotch[static_cast<size_t>(by * bw + bx)]; };
      const double c =
          (B(x0, y0) * (1 - tx) + B(x1, y0) * tx) * (1 - ty) + (B(x0, y1) * (1 - tx) + B(x1, y1) * tx) * ty;
      const double v = base + c + rng.Uniform(-fine, fine);
      img.Set(x, y, v * tintR, v * tintG, v * tintB);
    }
  return img;
}

}  // namespace

CityTextures CityTextures::Paint(uint64_t seed) {
  Rng rng(seed * 7919 + 17);
  CityTextures t;
  t.asphalt = Grain(rng, 256, 0.34, 0.07, 0.04, 1, 1, 1.04).Png();
  {
    // Paving slabs of 1 m with darker joints: 32 texels a metre over the 8 m tile.
    Image img = Grain(rng, 256, 0.55, 0.05, 0.03, 1, 0.98, 0.94);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if (x % 32 == 0 || y % 32 == 0) img.Set(x, y, 0.3, 0.29, 0.28);
    t.sidewalk = img.Png();
  }
  {
    // Kerb stones of 1 m, light with a dark joint, so the road edge reads at night.
    Image img = Grain(rng, 64, 0.75, 0.05, 0.02, 1, 1, 0.97);
    for (int y = 0; y < 64; ++y)
      for (int x : {0, 1, 32, 33}) img.Set(x, y, 0.3, 0.3, 0.3);
    t.kerb = img.Png();
  }
  t.grass = Grain(rng, 256, 0.5, 0.12, 0.1, 0.45, 0.8, 0.3).Png();
  {
    // 8 x 8 windows of 3 m bays (32 texels): a wall band, then the glass; about a third lit, in warm or
    // cool light, a few with blinds half down.
    constexpr int kBay = 32, kSize = 8 * kBay;
    Image colour = Grain(rng, kSize, 0.62, 0.04, 0.03, 1, 0.97, 0.92), lit(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) lit.Set(x, y, 0, 0, 0);
    for (int wy = 0; wy < 8; ++wy)
      for (int wx = 0; wx < 8; ++wx) {
        const bool on = rng.Uniform(0, 1) < 0.35;
        const double warm = rng.Uniform(0, 1), level = rng.Uniform(0.6, 1.0);
        const int blind = rng.Uniform(0, 1) < 0.25 ? rng.Range(4, 14) : 0;
        const double lr = level * (warm < 0.75 ? 1.0 : 0.75), lg = level * (warm < 0.75 ? 0.78 : 0.85),
                     lb = level * (warm < 0.75 ? 0.45 : 1.0);
        for (int y = 8; y < kBay - 4; ++y)
          for (int x = 5; x < kBay - 5; ++x) {
            const int px = wx * kBay + x, py = wy * kBay + y;
            const bool frame = x == 5 || x == kBay - 6 || y == 8 || y == kBay - 5 || x == kBay / 2;
            if (frame) {
              colour.Set(px, py, 0.25, 0.25, 0.26);
              continue;
            }
            colour.Set(px, py, 0.08, 0.1, 0.14);
            if (on && y - 8 >= blind) lit.Set(px, py, lr, lg, lb);
          }
      }
    t.facade = colour.Png();
    t.facadeLit = lit.Png();
  }
  return t;
}

}  // namespace citygen
