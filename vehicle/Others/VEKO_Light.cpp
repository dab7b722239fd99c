/*
 * Turns the manager's switches into a target brightness each frame, fades the light source towards
 * it, and derives glow and flare from the brightness actually reached, so they fade along. Idle
 * lamps are skipped in two stages: Update compares a few cached values, then AtRest checks the
 * fuller record that NoteRest left after the last Step. Methods that write the brightness of
 * source or flare outside Step clear quick_, so the next Update looks again. Damage only lowers
 * strength and sets broken; the lamp goes dark through its target in a later Update.
 */
#include "vehicle/Others/VEKO_Light.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlareComponent.h"
#include "engine/render/Material.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Light)

namespace {

// Closer than this the camera sits in the lamp; the flare keeps the brightness it has at that distance.
constexpr float kMinFlareDistance = 0.1f;

float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

// Colour equality as the engine judges it (a squared distance under 1e-10), without the call.
bool SameColor(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// Compares bytes, not values: a NaN matches an identical NaN, while 0 and -0 count as different.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// LightSource() comes here only while its handle is empty, so a lamp without a light component
// repeats the lookup on each call and gets null.
engine::Light* VEKO_Light::FindLightSource() {
  lightSource.Reset(GetComponent<engine::Light>());
  return lightSource.get();
}

void VEKO_Light::StartComponent() {
  VEKO_Component::StartComponent();
  if (useLensFlares) lensFlare.Reset(GetComponent<engine::LensFlareComponent>());
  // Whatever strength the lamp starts with is what OnRepair gives back.
  originalStrength = strength;
  if (!overrideRenderMode) {
    if (VEKO_Settings* s = VEKOSettings()) {
      auto mode = [](bool vertex) {
        return vertex ? engine::Light::RenderMode::ForceVertex : engine::Light::RenderMode::ForcePixel;
      };
      switch (lightType) {
        case LightType::Headlight_LowBeam: lightRendererMode = mode(s->useHeadLightsAsVertexLights); break;
        case LightType::Brakelight:
        case LightType::Taillight: lightRendererMode = mode(s->useBrakeLightsAsVertexLights); break;
        case LightType::Reverselight: lightRendererMode = mode(s->useReverseLightsAsVertexLights); break;
        case LightType::IndicatorLeftLight:
        case LightType::IndicatorRightLight: lightRendererMode = mode(s->useIndicatorLightsAsVertexLights); break;
        // High beams take nothing from the settings and keep the mode set on the lamp itself.
        case LightType::Headlight_HighBeam: break;
      }
    }
  }
  // Repeating the lookup every second lets the flare follow a change of main camera, with a delay
  // of up to about that long.
  InvokeRepeating("FindMainCamera", 0, 1, [this] { FindMainCamera(); });
}

void VEKO_Light::FindMainCamera() { mainCamera.Reset(engine::Camera::main()); }

float VEKO_Light::TargetIntensity(const VEKO_Lights& l) const { return Target(l); }

inline float VEKO_Light::Target(const VEKO_Lights& l) const {
  bool blinkOn = l.indicatorTimer < 0.5f;
  switch (lightType) {
    case LightType::Headlight_LowBeam:
    case LightType::Taillight: return l.lowBeamHeadlights ? intensity : 0;
    case LightType::Headlight_HighBeam:
      if (!l.highBeamHeadlights) return 0;
      if (l.highBeamWithLowBeamOnly && !l.lowBeamHeadlights) return 0;
      return intensity;
    case LightType::Brakelight: {
      // Without a registered tail light, the brake lamp doubles as one at 0.3 while the low beams
      // are on. With intensity 1, braking then asks for 1.3, clamped to 1. The inner max keeps the
      // upper bound from going below zero, which std::clamp requires.
      float base = l.tailLightFound ? 0 : (l.lowBeamHeadlights ? 0.3f : 0);
      return l.brakeLights ? std::clamp(base + intensity, 0.0f, std::max(intensity, 0.0f)) : base;
    }
    case LightType::Reverselight: return l.reverseLights ? intensity : 0;
    case LightType::IndicatorLeftLight: return (l.indicatorsLeft || l.indicatorsAll) && blinkOn ? intensity : 0;
    case LightType::IndicatorRightLight: return (l.indicatorsRight || l.indicatorsAll) && blinkOn ? intensity : 0;
  }
  // Reached only by a value outside the enum. A negative target tells Update to skip the broken
  // rule and Step to leave the brightness alone.
  return -1;
}

// rest_.source is null unless NoteRest accepted the last Step, so an unsettled lamp fails early.
// Lamps with additional renderers never pass, because those glows are not recorded in rest_.
inline bool VEKO_Light::AtRest(const engine::Light* source, float target) const {
  // The source's brightness and mode are compared too: other code may write them.
  return source && source == rest_.source && SameBits(target, rest_.target) &&
         SameBits(source->intensity, rest_.current) && source->renderMode == rest_.mode &&
         lightRendererMode == rest_.mode && SameBits(emissiveColor, rest_.color) &&
         cachedEmissiveMaterial.get() == rest_.material && additionalEmissiveRenderers.empty() &&
         emissiveRenderer.get() == rest_.renderer && lensFlare.get() == rest_.flare &&
         (!rest_.flare || rest_.flare->intensity == 0);
}

void VEKO_Light::Update() {
  VEKO_CarController* car = CarController();
  VEKO_Lights* lights = car ? car->Lights() : nullptr;
  if (!lights) return;
  float target = Target(*lights);
  // Applied after Target, so TargetIntensity still reports what the lamp would aim for if it
  // worked.
  if (target >= 0 && broken) target = 0;
  // Seven lamps a car, every frame, most of them at rest. A lamp found at rest, asked for the same with the
  // same colour and mode while nothing in its car came or went, is still at rest: it reads nothing more.
  // Only the lamp writes its light source, flare and glow, so those need no second look.
  const uint64_t stamp = car->sceneObject().subtreeChangeCount();
  if (quick_ && SameBits(target, quickTarget_) && stamp == quickStamp_ && lightRendererMode == quickMode_ &&
      SameBits(emissiveColor, quickColor_))
    return;
  quick_ = false;
  engine::Light* source = LightSource();
  if (!AtRest(source, target)) Step(source, target);
  // A null source here means Step did not settle; quick_ then stays false and the next frame takes
  // the full path.
  if (!rest_.source) return;
  quick_ = true;
  quickStamp_ = stamp;
  quickTarget_ = target;
  quickMode_ = lightRendererMode;
  quickColor_ = emissiveColor;
}

// The order matters: the fade runs first because glow and flare read the new brightness, and
// NoteRest runs last because it checks what they wrote.
void VEKO_Light::Step(engine::Light* source, float target) {
  if (target >= 0 && source) {
    if (source->intensity != target) {
      // With smoothness 0.5 the share is deltaTime * 50: a 5 ms frame closes a quarter of the gap,
      // and 20 ms or longer closes all of it. The clamp stops long frames from overshooting.
      float k = Clamp01(engine::Time::deltaTime() * smoothness * 100);
      source->intensity += (target - source->intensity) * k;
    }
  }

  float current = source ? source->intensity : 0;
  // Glow and flare follow the light source: written when they change, not every frame.
  auto glow = [current](engine::Material& m, const std::string& keyword, const std::string& colorName,
                        engine::Color color, engine::Material*& writtenTo, engine::Color& written) {
    const engine::Color c = color * current;
    // The material's address is compared as well, so a replaced material gets the colour even if
    // the colour itself is unchanged.
    if (writtenTo == &m && SameColor(written, c)) return;
    if (!keyword.empty()) m.EnableKeyword(keyword);
    if (!colorName.empty()) m.SetColor(colorName, c);
    writtenTo = &m;
    written = c;
  };
  // Most frames a lamp holds its brightness: its one glow, written for this brightness and colour, stands.
  const bool glowStands = additionalEmissiveRenderers.empty() && current == glowFor_ && glowWrittenTo_ &&
                          cachedEmissiveMaterial.get() == glowWrittenTo_ && SameBits(emissiveColor, glowColor_) &&
                          emissiveRenderer.get();
  engine::MeshRenderer* glowing = glowStands ? nullptr : emissiveRenderer.get();
  // Fetched once and then kept, so a later change of emissiveMaterialIndex has no effect while the
  // cached instance is held.
  if (glowing && !cachedEmissiveMaterial) cachedEmissiveMaterial = EmissiveMaterial(*glowing, emissiveMaterialIndex);
  if (engine::Material* m = glowing ? cachedEmissiveMaterial.get() : nullptr) {
    glow(*m, shaderKeywordEmissionEnable, shaderKeywordEmissionColor, emissiveColor, glowWrittenTo_, glowWritten_);
    glowFor_ = current;
    glowColor_ = emissiveColor;
  }
  for (VEKO_EmissiveRenderer& extra : additionalEmissiveRenderers) {
    engine::MeshRenderer* r = extra.emissiveRenderer.get();
    // A negative index silently switches this extra off; one past the end goes on to
    // EmissiveMaterial and its warning.
    if (!r || extra.emissiveMaterialIndex < 0) continue;
    if (!extra.emissiveMaterial) extra.emissiveMaterial = EmissiveMaterial(*r, extra.emissiveMaterialIndex);
    if (engine::Material* m = extra.emissiveMaterial.get())
      glow(*m, extra.shaderKeywordEmissionEnable, extra.shaderKeywordEmissionColor, extra.emissiveColor,
           extra.writtenTo, extra.written);
  }
  if (source) source->renderMode = lightRendererMode;
  // A dark lamp's flare is nothing wherever the camera is: its angle and distance wait until it lights.
  if (engine::LensFlareComponent* flare = lensFlare.get(); flare && (current != 0 || flare->intensity != 0))
    LensFlare_SRP();
  NoteRest(source, target);
}

void VEKO_Light::NoteRest(engine::Light* source, float target) {
  // Cleared before the checks, so every early return below leaves the lamp marked as not at rest.
  rest_.source = nullptr;
  if (!source || !additionalEmissiveRenderers.empty()) return;
  const float current = source->intensity;
  // Still fading, or a glow or a lit flare that the next frame would write again: not at rest.
  if (target >= 0 && current != target) return;
  if (engine::MeshRenderer* r = emissiveRenderer.get()) {
    // A lamp whose renderer yields no material never rests, so Step tries to fetch it again each
    // frame.
    if (!cachedEmissiveMaterial || glowWrittenTo_ != cachedEmissiveMaterial.get() || !SameBits(current, glowFor_) ||
        !SameBits(emissiveColor, glowColor_))
      return;
    rest_.renderer = r;
  } else {
    rest_.renderer = nullptr;
  }
  engine::LensFlareComponent* flare = lensFlare.get();
  if (flare && (current != 0 || flare->intensity != 0)) return;
  rest_.source = source;
  rest_.target = target;
  rest_.current = current;
  rest_.mode = lightRendererMode;
  rest_.color = emissiveColor;
  rest_.material = cachedEmissiveMaterial.get();
  rest_.flare = flare;
}

std::shared_ptr<engine::Material> VEKO_Light::EmissiveMaterial(engine::MeshRenderer& renderer, int index) {
  if (index < 0 || index >= renderer.materialCount()) {
    // One flag serves the main renderer and the extras, so only the first bad index of a lamp is
    // logged.
    if (!warnedIndex_) {
      warnedIndex_ = true;
      engine::Log::Warning(
          "Emissive material index {} of {} is outside the {} material(s) of {}; the lamp does not "
          "glow. Set the index of the lamp's material.",
          index, DisplayName(), renderer.materialCount(), renderer.sceneObject().name());
    }
    return nullptr;
  }
  return renderer.MaterialInstance(index);
}

void VEKO_Light::Lighting(float target) {
  // The source changes outside Step here; with quick_ left set, the next Update could return early
  // and let this brightness stand.
  quick_ = false;
  engine::Light* source = LightSource();
  if (!source) return;
  if (broken) target = 0;
  float k = Clamp01(engine::Time::deltaTime() * smoothness * 100);
  source->intensity += (target - source->intensity) * k;
}

void VEKO_Light::LensFlare_SRP() {
  quick_ = false;
  if (!useLensFlares || !mainCamera) return;
  engine::LensFlareComponent* flare = lensFlare.get();
  if (!flare) return;
  engine::Vector3 toCamera = mainCamera->transform().position() - transform().position();
  // Example: with flareBrightness 1.5, a camera 4 units away and 10 degrees off axis gives 1.5 * 2
  // * 0.9 / 3 = 0.9. The angle factor reaches zero at 100 degrees and is negative beyond, which
  // the max below turns into no flare.
  float d = std::max(toCamera.magnitude(), kMinFlareDistance);
  float theta = toCamera.sqrMagnitude() > 0 ? engine::Vector3::Angle(transform().forward(), toCamera) : 0.0f;
  float brightness;
  // A practically zero angle takes flareBrightness as it is, without the distance. That includes a
  // camera exactly at the lamp, where theta was set to 0.
  if (std::fabs(theta) < std::max(1e-6f * std::fabs(theta), 8 * std::numeric_limits<float>::min()))
    brightness = flareBrightness;
  else
    brightness = flareBrightness * (8 / d) * ((300 - 3 * theta) / 300) / 3;
  finalFlareBrightness = std::max(brightness, 0.0f);
  flare->attenuationByLightShape = false;
  engine::Light* source = LightSource();
  flare->intensity = finalFlareBrightness * (source ? source->intensity : 0);
}

void VEKO_Light::OnCollision(float impulse) {
  if (!isActiveAndEnabled() || broken) return;
  // With strength 100 and breakPoint 35, an impulse of 2 leaves 60 and a second one leaves 20,
  // which breaks the lamp.
  strength = std::max(strength - 20 * impulse, 0.0f);
  if (strength <= static_cast<float>(breakPoint)) broken = true;
}

void VEKO_Light::OnRepair() {
  if (!isActiveAndEnabled()) return;
  // quick_ needs no reset: if the lamp should be lit, its target is no longer 0 and so differs
  // from quickTarget_.
  broken = false;
  strength = originalStrength;
}

void VEKO_Light::SetLightColor(engine::Color color) {
  if (engine::Light* s = LightSource()) s->color = color;
}

engine::Color VEKO_Light::GetLightColor() {
  engine::Light* s = LightSource();
  return s ? s->color : engine::Color::white();
}

void VEKO_Light::Reload() {
  quick_ = false;
  // Only the brightness is reset; strength and broken stay. The next Update that finds a manager
  // fades the lamp back towards its target.
  if (engine::Light* s = LightSource()) s->intensity = 0;
  finalFlareBrightness = 0;
}
