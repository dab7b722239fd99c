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

namespace detail {
// null or "" -> no asset; a name -> Assets::Load (a missing asset logs its own line and reads as none).
template <class T>
struct RenderAssetFieldIO {
  static bool Read(const Json& j, std::shared_ptr<T>& v, SerialContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v.reset();
      return true;
    }
    if (!j.is_string()) {
      c.Error(std::string("expected an asset name, found ") + j.type_name());
      return false;
    }
    v = Assets::Load<T>(j.get<std::string>());
    return true;
  }
  static Json Write(const std::shared_ptr<T>& v, SerialContext&) { return v ? Json(v->name()) : Json(nullptr); }
};
}  // namespace detail

template <> struct FieldIO<std::shared_ptr<Mesh>> : detail::RenderAssetFieldIO<Mesh> {};
template <> struct FieldIO<std::shared_ptr<Material>> : detail::RenderAssetFieldIO<Material> {};
template <> struct FieldIO<std::shared_ptr<Texture2D>> : detail::RenderAssetFieldIO<Texture2D> {};
template <> struct FieldIO<std::shared_ptr<Sprite>> : detail::RenderAssetFieldIO<Sprite> {};
template <> struct FieldIO<std::shared_ptr<Font>> : detail::RenderAssetFieldIO<Font> {};

}  // namespace engine
