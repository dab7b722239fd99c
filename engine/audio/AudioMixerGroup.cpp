/*
 * Builds mixer groups in code or from JSON files, and supplies the gain that sources multiply in
 * during the mix.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {
// The comma expression registers the loader during static initialization; its true only gives the
// constant a value.
const bool kLoaderRegistered = (Assets::RegisterLoader<AudioMixerGroup>(&AudioMixerGroup::LoadAsset), true);
}  // namespace

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name, float volume) {
  auto g = std::make_shared<AudioMixerGroup>();
  g->SetName(std::move(name));
  g->volume = volume;
  return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::LoadAsset(std::string_view name) {
  std::string path = Assets::PathOf("audio/mixers/" + std::string(name) + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;  // the asset cache reports it
  Json j;
  if (!Assets::ReadJsonFile(path, j)) return nullptr;
  auto g = Create(std::string(name));
  SerialContext ctx;
  ctx.file = path;
  ctx.path.push_back(std::string(name));
  if (!j.is_object()) {
    ctx.Error("a mixer group file must hold a JSON object");
    return nullptr;
  }
  FieldVisitor v(FieldVisitor::Mode::Read, j, ctx);
  g->VisitFields(v);
  return g;
}

// The stored volume stays as set and is limited on each read: 1.5 mixes as 1, -0.2 as 0.
float AudioMixerGroup::effectiveVolume() const {
  // NaN must be caught first: fmin(1, NaN) yields 1, which would play at full volume.
  if (std::isnan(volume)) return 0.0f;
  return std::fmax(0.0f, std::fmin(1.0f, volume));
}

}  // namespace engine
