#pragma once
// Designer fields that hold render assets (meshes, materials, textures, render textures, sprites, fonts) by
// asset name.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Serialization.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class Texture2D;
class RenderTexture;
class Sprite;
class Font;

template <>
struct FieldIO<std::shared_ptr<Mesh>> : AssetNameFieldIO<Mesh> {};
template <>
struct FieldIO<std::shared_ptr<Material>> : AssetNameFieldIO<Material> {};
template <>
struct FieldIO<std::shared_ptr<Texture2D>> : AssetNameFieldIO<Texture2D> {};
template <>
struct FieldIO<std::shared_ptr<RenderTexture>> : AssetNameFieldIO<RenderTexture> {};
template <>
struct FieldIO<std::shared_ptr<Sprite>> : AssetNameFieldIO<Sprite> {};
// Either kind of texture: a name with a render-texture file (rendertextures/<name>.json) is that render
// texture, any other name an image.
template <>
struct FieldIO<std::shared_ptr<Texture>> {
  static bool Read(const Json& j, std::shared_ptr<Texture>& v, SerialContext& c);
  static Json Write(const std::shared_ptr<Texture>& v, SerialContext&);
};
template <>
struct FieldIO<std::shared_ptr<Font>> : AssetNameFieldIO<Font> {};

}  // namespace engine
