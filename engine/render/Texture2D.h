#pragma once
// An RGBA8 image in memory, filled in code or decoded from PNG/JPEG/TGA/BMP bytes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture2D : public Texture {
 public:
  CD_TYPE(Texture2D, Texture)
  // Largest side accepted from files; bigger images are refused rather than allocated.
  static constexpr int kMaxSide = 8192;
  // Most decoded bytes one byte of image file may stand for.
  static constexpr size_t kMaxExpansion = 4096;

  Texture2D() = default;
  Texture2D(int width, int height, Color fill = Color::white());

  // Rows bottom to top, 4 bytes per pixel.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::span<uint8_t> MutablePixels() { return pixels_; }
  void Resize(int width, int height, Color fill = Color::clear());
  Color GetPixel(int x, int y) const;    // clamped to the edges; clear for an empty texture
  void SetPixel(int x, int y, Color c);  // outside the image: ignored
  void Fill(Color c);
  // Marks the pixels changed after writes through MutablePixels/SetPixel.
  void Apply() { Touch(); }

  // Decodes an image file held in memory; a malformed or oversized image is refused with a log line
  // and leaves the texture as it was.
  bool LoadImage(std::span<const uint8_t> bytes);
  // nullptr with a log line when the file is missing or malformed.
  static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);
  // A shared 1x1 white texture.
  static const std::shared_ptr<Texture2D>& whiteTexture();

 private:
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
