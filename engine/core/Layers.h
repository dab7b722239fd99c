#pragma once
// The 32 named layers, layer masks and the tag list.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t v) : value(v) {}
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? (1u << layer) : 0u}; }
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
// Names a user layer (3, 6..31); false when the index is reserved or out of range.
bool Define(int layer, std::string name);
// Reads "layers" (index -> name) and "tags" from a JSON file such as assets/settings/TagsAndLayers.json.
bool LoadTable(const std::string& path);
void ResetToDefaults();
bool IsTagDefined(std::string_view tag);
void DefineTag(std::string tag);
}  // namespace Layers

}  // namespace engine
