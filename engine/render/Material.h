#pragma once
// Surface description a renderer draws with: a shader name, named colour/float/vector/texture properties
// and keywords. Renderers hand out per-renderer copies ("instances") so a change touches one object only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Asset {
 public:
  CD_TYPE(Material, Asset)
  // Queues: below kTransparentQueue draws opaque, front to back; from it on, blended, back to front.
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kAlphaTestQueue = 2450;
  static constexpr int kTransparentQueue = 2500;

  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  // Designer fields (material files under assets/materials/<name>.json).
  std::string shader = "Standard";  ///< "Standard" (lit), "Unlit", "Transparent", "Particles", "Decal"...
  int renderQueue = kGeometryQueue;
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  std::map<std::string, Vector4> vectors;
  std::map<std::string, std::string> textureNames;  ///< property -> texture asset name, loaded on first use
  std::vector<std::string> keywords;                ///< enabled keywords, no duplicates
  CD_FIELDS(shader, renderQueue, colors, floats, vectors, textureNames, keywords)

  // A copy of every property under the name "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;
  void CopyPropertiesFrom(const Material& other);

  bool HasProperty(std::string_view name) const;
  // Unknown properties read as (0,0,0,0) / 0 / null, as a shader without that property would.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color c) { colors[std::string(name)] = c; }
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v) { floats[std::string(name)] = v; }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 v) { vectors[std::string(name)] = v; }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> tex);

  // "_Color" and "_MainTex", the shortcuts most code uses.
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(std::string_view k);
  void DisableKeyword(std::string_view k);
  bool IsKeywordEnabled(std::string_view k) const;

  bool isTransparent() const { return renderQueue >= kTransparentQueue; }
  // The colour the back end tints with: "_Color", else "_BaseColor", else "_DiffuseColor", else white.
  Color baseColor() const;
  // The emission the back end adds: "_EmissionColor" while "_EMISSION" is on, else black.
  Color emission() const;

 private:
  mutable std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
