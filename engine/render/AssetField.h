#pragma once
// Designer fields that hold render assets (meshes, materials, textures, sprites, fonts) by asset name.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Serialization.h"

namespace engine {

class Mesh;
class Material;
class Texture2D;
class Sprite;
class Font;

template <>
struct FieldIO<std::shared_ptr<Mesh>> : AssetNameFieldIO<Mesh> {};
template <>
struct FieldIO<std::shared_ptr<Material>> : AssetNameFieldIO<Material> {};
template <>
struct FieldIO<std::shared_ptr<Texture2D>> : AssetNameFieldIO<Texture2D> {};
template <>
struct FieldIO<std::shared_ptr<Sprite>> : AssetNameFieldIO<Sprite> {};
template <>
struct FieldIO<std::shared_ptr<Font>> : AssetNameFieldIO<Font> {};

}  // namespace engine
