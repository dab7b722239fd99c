/*
 * Stores surface properties in maps keyed by name and answers lookups with a neutral value when a
 * name is absent. Textures have two sources: an asset name, resolved on first request, and a
 * pointer cache that is consulted first. Copies get their own maps but share the texture objects
 * behind the pointers.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

CD_REGISTER(engine::Material)

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->CopyPropertiesFrom(*this);
  m->SetName(name() + " (Instance)");
  return m;
}

// Leaves the asset name alone; Clone sets that itself. Copying textures_ too carries over textures
// set by pointer, which have no entry in textureNames.
void Material::CopyPropertiesFrom(const Material& o) {
  shader = o.shader;
  renderQueue = o.renderQueue;
  colors = o.colors;
  floats = o.floats;
  vectors = o.vectors;
  textureNames = o.textureNames;
  keywords = o.keywords;
  textures_ = o.textures_;
}

bool Material::HasProperty(std::string_view n) const {
  const std::string k(n);
  return colors.count(k) || floats.count(k) || vectors.count(k) || textureNames.count(k) ||
         textures_.find(n) != textures_.end();
}

Color Material::GetColor(std::string_view n) const {
  auto it = colors.find(std::string(n));
  return it != colors.end() ? it->second : Color::clear();
}

float Material::GetFloat(std::string_view n) const {
  auto it = floats.find(std::string(n));
  return it != floats.end() ? it->second : 0.0f;
}

// Falls back to a colour of the same name, so a property stored with SetColor reads here as (r, g,
// b, a).
Vector4 Material::GetVector(std::string_view n) const {
  auto it = vectors.find(std::string(n));
  if (it != vectors.end()) return it->second;
  auto c = colors.find(std::string(n));
  return c != colors.end() ? Vector4{c->second.r, c->second.g, c->second.b, c->second.a} : Vector4{};
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
  if (auto it = textures_.find(n); it != textures_.end()) return it->second;
  auto named = textureNames.find(std::string(n));
  if (named == textureNames.end() || named->second.empty()) return nullptr;
  // Loaded once; a missing texture logs its line in the loader and stays null from then on.
  std::shared_ptr<Texture> t = Assets::Load<Texture2D>(named->second);
  // A failed load is cached as null as well, and because the cache is checked first, later calls
  // do not reach the loader. The method is const, which is why textures_ is mutable.
  textures_.emplace(std::string(n), t);
  return t;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> tex) {
  textures_[std::string(n)] = std::move(tex);
  // Drops the old asset name so that it no longer describes this property. Setting a null texture
  // still leaves an entry, so HasProperty stays true.
  textureNames.erase(std::string(n));
}

void Material::EnableKeyword(std::string_view k) {
  if (!IsKeywordEnabled(k)) keywords.emplace_back(k);
}

void Material::DisableKeyword(std::string_view k) {
  keywords.erase(std::remove(keywords.begin(), keywords.end(), k), keywords.end());
}

bool Material::IsKeywordEnabled(std::string_view k) const {
  return std::find(keywords.begin(), keywords.end(), k) != keywords.end();
}

Color Material::baseColor() const {
  // The first name present wins, even if its colour is black or clear.
  for (const char* n : {"_Color", "_BaseColor", "_DiffuseColor"})
    if (auto it = colors.find(n); it != colors.end()) return it->second;
  return Color::white();
}

Color Material::emission() const {
  if (!IsKeywordEnabled("_EMISSION")) return Color::black();
  auto it = colors.find("_EmissionColor");
  return it != colors.end() ? it->second : Color::black();
}

}  // namespace engine
