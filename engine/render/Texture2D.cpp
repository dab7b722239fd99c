/*
 * Stores RGBA8 pixels and fills them from code or from encoded image bytes. LoadFromFile hands the
 * whole file to LoadImage, which checks the declared size before decoding and replaces the old
 * pixels only once decoding has worked. Resize, Fill and LoadImage raise the version themselves.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

CD_REGISTER(engine::Texture)
CD_REGISTER(engine::Texture2D)

namespace {
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Clamping first keeps the cast within
// 0..255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill) { Resize(width, height, fill); }

// Old pixels are discarded, not rescaled. A negative side becomes 0, which leaves an empty
// texture.
void Texture2D::Resize(int width, int height, Color fill) {
  width_ = std::clamp(width, 0, kMaxSide);
  height_ = std::clamp(height, 0, kMaxSide);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  Fill(fill);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (width_ <= 0 || height_ <= 0) return Color::clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Rows come first, then columns, at four bytes a pixel: (2, 1) in an image 10 wide starts at
  // byte (1 * 10 + 2) * 4 = 48.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Does not raise the version, so a run of writes needs one Apply at the end to be noticed.
void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture2D::Fill(Color c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
  Touch();
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    Log::Error("Texture '{}': image data is empty or too large; not loaded", name());
    return false;
  }
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  // The header is checked first so a forged size never reaches the allocator.
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) {
    Log::Error("Texture '{}': image data is not a readable image ({}); not loaded", name(), stbi_failure_reason());
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    Log::Error("Texture '{}': image of {}x{} is outside 1..{} pixels per side; not loaded", name(), w, h, kMaxSide);
    return false;
  }
  // No format packs more than ~1000 pixels' bytes into one byte of file, but a run-length or truncated
  // file can declare a huge picture that the decoder then fills from nothing.
  const size_t decoded = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  // An 8192x8192 image decodes to 268435456 bytes, so its file needs at least 65536. The division
  // rounds down, so images under 4096 decoded bytes pass.
  if (decoded / kMaxExpansion > bytes.size()) {
    Log::Error("Texture '{}': image declares {}x{} pixels from only {} bytes; not loaded", name(), w, h, bytes.size());
    return false;
  }
  stbi_set_flip_vertically_on_load(1);  // rows bottom to top, as GL and pixel coordinates expect
  // The final 4 asks for four channels whatever the file holds; `comp` receives the file's own
  // count.
  unsigned char* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
  if (!data) {
    Log::Error("Texture '{}': image data is malformed ({}); not loaded", name(), stbi_failure_reason());
    return false;
  }
  width_ = w;
  height_ = h;
  pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  Touch();
  return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Texture file \"{}\" not found", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tex = std::make_shared<Texture2D>();
  // Named before decoding so that LoadImage's log lines show the path.
  tex->SetName(path);
  if (!tex->LoadImage(bytes)) return nullptr;
  return tex;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1, Color::white());
    t->SetName("white");
    return t;
  }();
  return white;
}

}  // namespace engine
