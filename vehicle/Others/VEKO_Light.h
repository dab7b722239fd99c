#pragma once
// One lamp of a car: fades its light source towards what the light manager's switches ask for, makes emissive
// materials glow with it, drives a lens flare, and breaks under collision damage until repaired.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class Camera;
class LensFlareComponent;
class Material;
}  // namespace engine

class VEKO_Lights;

class VEKO_Light : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Light, VEKO_Component)

  enum class LightType {
    Headlight_LowBeam,
    Headlight_HighBeam,
    Brakelight,
    Taillight,
    Reverselight,
    IndicatorLeftLight,
    IndicatorRightLight
  };

  // A further renderer that glows with this light.
  struct VEKO_EmissiveRenderer {
    engine::Ref<engine::MeshRenderer> emissiveRenderer;
    int emissiveMaterialIndex = 0;
    std::shared_ptr<engine::Material> emissiveMaterial;  ///< the renderer's own instance, fetched at first use
    engine::Color emissiveColor = engine::Color::white();
    std::string shaderKeywordEmissionEnable = "_EMISSION";
    std::string shaderKeywordEmissionColor = "_EmissionColor";
    CD_PLAIN_FIELDS(emissiveRenderer, emissiveMaterialIndex, emissiveColor, shaderKeywordEmissionEnable,
                    shaderKeywordEmissionColor)
    engine::Material* writtenTo = nullptr;  ///< the material the last glow went to
    engine::Color written;                  ///< and the colour it got
  };

  // Declared first, beside the hub handle: a lamp at rest reads only these each frame (see Update).
  LightType lightType = LightType::Headlight_LowBeam;
  float intensity = 1;  ///< light-source intensity when lit
  engine::Light::RenderMode lightRendererMode = engine::Light::RenderMode::Auto;
  bool broken = false;

 private:
  bool quick_ = false;  ///< at rest as last checked in full; the fields below say for what

 public:
  engine::Color emissiveColor = engine::Color::white();

 private:
  uint64_t quickStamp_ = 0;  ///< the car's structure stamp
  float quickTarget_ = 0;
  engine::Light::RenderMode quickMode_{};
  engine::Color quickColor_;

 public:
  engine::Ref<engine::Light> lightSource;
  bool overrideRenderMode = false;
  float smoothness = 0.5f;  ///< fade speed factor
  engine::Ref<engine::MeshRenderer> emissiveRenderer;
  int emissiveMaterialIndex = 0;
  std::shared_ptr<engine::Material> cachedEmissiveMaterial;
  std::string shaderKeywordEmissionEnable = "_EMISSION";
  std::string shaderKeywordEmissionColor = "_EmissionColor";
  std::vector<VEKO_EmissiveRenderer> additionalEmissiveRenderers;
  bool useLensFlares = true;
  engine::Ref<engine::LensFlareComponent> lensFlare;
  float flareBrightness = 1.5f;
  float finalFlareBrightness = 0;
  float strength = 100;
  int breakPoint = 35;
  float originalStrength = 100;
  engine::Ref<engine::Camera> mainCamera;

  CD_FIELDS(lightType, lightRendererMode, overrideRenderMode, intensity, smoothness, emissiveRenderer,
            emissiveMaterialIndex, emissiveColor, shaderKeywordEmissionEnable, shaderKeywordEmissionColor,
            additionalEmissiveRenderers, useLensFlares, flareBrightness, strength, breakPoint)

  engine::Light* LightSource() {
    if (engine::Light* l = lightSource.get()) return l;
    return FindLightSource();
  }
  void Lighting(float target);
  void LensFlare_SRP();
  void OnCollision(float impulse);
  void OnRepair();
  void SetLightColor(engine::Color color);
  engine::Color GetLightColor();
  void Reload();
  void FindMainCamera();

  void StartComponent() override;
  void Update() override;

  // The intensity this light aims for under the manager's switches (broken or not).
  float TargetIntensity(const class VEKO_Lights& lights) const;

 private:
  // The renderer's own material at `index`; null (with one log line) when the index is outside its list.
  std::shared_ptr<engine::Material> EmissiveMaterial(engine::MeshRenderer& renderer, int index);
  bool warnedIndex_ = false;
  // The glow last written, so a lamp that holds its brightness writes nothing.
  engine::Material* glowWrittenTo_ = nullptr;
  engine::Color glowWritten_;
  float glowFor_ = -1;  ///< the brightness and colour that glow was made from
  engine::Color glowColor_;
  engine::Light* FindLightSource();
  // The lamp as a frame left it when it had nothing more to do: the same aim, brightness and colour next
  // frame would write nothing, so that frame only compares.
  struct Rest {
    engine::Light* source = nullptr;  ///< null: not at rest
    float target = 0;
    float current = 0;
    engine::Light::RenderMode mode{};
    engine::Color color;
    const void* renderer = nullptr;
    const engine::Material* material = nullptr;
    const engine::LensFlareComponent* flare = nullptr;
  } rest_;
  bool AtRest(const engine::Light* source, float target) const;
  float Target(const VEKO_Lights& lights) const;
  // The frame's work of a lamp not at rest: fade, glow, mode and flare, written where they change.
  [[gnu::noinline]] void Step(engine::Light* source, float target);
  void NoteRest(engine::Light* source, float target);
};

CD_ENUM_NAMES(VEKO_Light::LightType, "Headlight_LowBeam", "Headlight_HighBeam", "Brakelight", "Taillight",
              "Reverselight", "IndicatorLeftLight", "IndicatorRightLight")
