// Every file the game ships under assets/ loads through the loader the game uses for it, and says
// nothing while doing so: a warning or an error here is a broken asset or a loader that disagrees with it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputActionAsset.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/Harness.h"
#include "support/ReadySocial.h"
#include "tools/citygen/LaneNetwork.h"

namespace fs = std::filesystem;

namespace {

// An asset file by its path inside assets/: "scenes/Loading.json" has folder "scenes", name "Loading".
struct AssetFile {
  std::string relative;
  std::string folder;  // first path segment
  std::string name;    // path below the folder without the extension, as data names it
  std::string ext;
};

std::vector<AssetFile> ShippedFiles(const std::string& root) {
  std::vector<AssetFile> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), root);
    AssetFile f;
    f.relative = rel.generic_string();
    f.folder = rel.begin()->string();
    f.ext = rel.extension().string();
    f.name = fs::relative(rel, f.folder).replace_extension().generic_string();
    out.push_back(f);
  }
  std::sort(out.begin(), out.end(), [](const AssetFile& a, const AssetFile& b) { return a.relative < b.relative; });
  return out;
}

// The record chain from a scene's root record down to the record that places template `name`, each
// ancestor keeping only the child on the way; empty when this record does not lead to one.
engine::Json PlacementIn(const engine::Json& record, const std::string& name) {
  if (!record.is_object()) return {};
  if (auto t = record.find("template"); t != record.end() && t->is_string() && *t == name) return record;
  auto children = record.find("children");
  if (children == record.end() || !children->is_array()) return {};
  for (const engine::Json& child : *children) {
    engine::Json inner = PlacementIn(child, name);
    if (inner.is_null()) continue;
    engine::Json chain = record;
    chain["children"] = engine::Json::array({inner});
    return chain;
  }
  return {};
}

// Whether a record on the chain (not the placed template itself) holds a reference ("Path:Component").
bool RefersOffChain(const engine::Json& record) {
  if (!record.is_object() || record.contains("template")) return false;
  if (auto cs = record.find("components"); cs != record.end() && cs->is_array())
    for (const engine::Json& c : *cs)
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it->is_string() && it->get<std::string>().find(':') != std::string::npos) return true;
  if (auto ch = record.find("children"); ch != record.end() && ch->is_array())
    for (const engine::Json& child : *ch)
      if (RefersOffChain(child)) return true;
  return false;
}

// How the shipped scenes place template `name` (a scene of just that chain), or null when none does.
engine::Json ScenePlacing(const std::string& name) {
  for (const auto& e : fs::directory_iterator(engine::Assets::PathOf("scenes"))) {
    engine::Json scene;
    if (!engine::Assets::ReadJsonFile(e.path().string(), scene) || !scene.is_object()) continue;
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) continue;
    for (const engine::Json& root : *objects) {
      engine::Json chain = PlacementIn(root, name);
      if (chain.is_null()) continue;
      // Records on the way that refer to objects off the chain (a mission to its marker's pose) need the
      // whole scene to resolve; the chain alone would report those references as broken.
      if (RefersOffChain(chain)) return scene;
      return engine::Json{{"objects", engine::Json::array({chain})}};
    }
  }
  return {};
}

class ShippedAssets : public testing_support::WorldTest {
 protected:
  testing_support::ReadySocial social;
  ShippedAssets() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::Assets::ClearCache();
    // The game reads the layer names before anything else, and scenes name layers.
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
  }
  ~ShippedAssets() override {
    engine::Assets::ClearCache();
    engine::Layers::ResetToDefaults();
  }

  // Loads one file the way the game does; false when the loader refused it or none is known for it.
  bool Load(const AssetFile& f) {
    using engine::Assets;
    const std::string path = Assets::PathOf(f.relative);
    if (f.folder == "scenes" && f.ext == ".json") {
      if (f.name == "build") return world.LoadBuildList(path);
      // Scenes of the build list load by index, as the game starts them; others straight from their file.
      if (world.buildList().empty()) world.LoadBuildList(Assets::PathOf("scenes/build.json"));
      if (int index = world.BuildIndexOf(f.name); index >= 0) return world.LoadSceneNow(index) != nullptr;
      engine::Json j;
      return Assets::ReadJsonFile(path, j) && world.LoadSceneFromJson(j, f.name, -1, path) != nullptr;
    }
    if ((f.folder == "templates" || f.folder == "ui") && f.ext == ".json") {
      // Layouts are placed as "ui/<name>" templates; object templates by their path below templates/.
      // A template goes where a shipped scene puts it (a car's own cameras under a car), else at the root.
      const std::string name = f.folder == "ui" ? "ui/" + f.name : f.name;
      auto t = Assets::Template(name);
      if (!t) return false;
      if (engine::Json scene = ScenePlacing(name); !scene.is_null())
        return world.LoadSceneFromJson(scene, "Placing " + name, -1, "scene placing " + name) != nullptr;
      return world.Instantiate(*t) != nullptr;
    }
    if (f.folder == "settings" && f.ext == ".json") {
      if (f.name == "TagsAndLayers") return engine::Layers::LoadTable(path);
      const engine::TypeInfo* t = engine::TypeRegistry::Get().Find(f.name);
      if (!t) {
        ADD_FAILURE() << f.relative << ": no record type of that name";
        return false;
      }
      return Assets::LoadSettings(t->type, f.name) != nullptr;
    }
    if (f.folder == "audio" && f.ext == ".wav") return Assets::Load<engine::AudioClip>(f.name) != nullptr;
    if (f.folder == "audio" && f.ext == ".json" && f.name.rfind("mixers/", 0) == 0)
      return Assets::Load<engine::AudioMixerGroup>(f.name.substr(7)) != nullptr;
    if (f.folder == "animations" && f.ext == ".json") {
      const std::string controller = ".controller";
      if (f.name.size() > controller.size() && f.name.ends_with(controller))
        return Assets::Load<engine::AnimatorController>(f.name.substr(0, f.name.size() - controller.size())) != nullptr;
      return Assets::Load<engine::AnimationClip>(f.name) != nullptr;
    }
    if (f.folder == "materials" && f.ext == ".json") return Assets::Load<engine::Material>(f.name) != nullptr;
    if (f.folder == "physics" && f.ext == ".json") return Assets::Load<engine::PhysicsMaterial>(f.name) != nullptr;
    if (f.folder == "terrains" && f.ext == ".json") return Assets::Load<engine::TerrainData>(f.name) != nullptr;
    if (f.folder == "input" && f.ext == ".json") return engine::InputActionAsset::Load(f.name) != nullptr;
    if (f.folder == "meshes" && f.ext == ".obj") return Assets::Load<engine::Mesh>(f.name) != nullptr;
    if (f.folder == "fonts" && f.ext == ".ttf") return Assets::Load<engine::Font>(f.name) != nullptr;
    if (f.folder == "textures") return Assets::Load<engine::Texture2D>(f.name) != nullptr;
    if (f.folder == "rendertextures" && f.ext == ".json") return Assets::Load<engine::RenderTexture>(f.name) != nullptr;
    if (f.folder == "sprites") {
      if (f.relative.ends_with(".sprite.json")) return true;  // read with its image
      return Assets::Load<engine::Sprite>(f.name) != nullptr;
    }
    if (f.folder == "traffic" && f.relative.ends_with(".lanes.json")) {
      engine::Json j;
      citygen::LaneNetwork net;
      std::string error;
      if (!Assets::ReadJsonFile(path, j) || !citygen::LaneNetwork::FromJson(j, net, error)) {
        ADD_FAILURE() << f.relative << ": " << error;
        return false;
      }
      for (const std::string& problem : citygen::Validate(net)) ADD_FAILURE() << f.relative << ": " << problem;
      return true;
    }
    if (f.folder == "traffic" && f.ext == ".navmesh") {
      std::ifstream in(path, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string error;
      if (!engine::NavMeshData::Deserialize(bytes, &error)) ADD_FAILURE() << f.relative << ": " << error;
      return error.empty();
    }
    ADD_FAILURE() << f.relative << ": no loader is known for this kind of file; add it to this test";
    return false;
  }

  // Fails with every warning and error written since the last call.
  void ExpectQuietSince(size_t& seen, const std::string& what) {
    const auto lines = log.lines();
    for (size_t i = seen; i < lines.size(); ++i)
      if (lines[i].level == engine::LogLevel::Warning || lines[i].level == engine::LogLevel::Error)
        ADD_FAILURE() << what << " logged: " << lines[i].text;
    seen = lines.size();
  }
};

TEST_F(ShippedAssets, EveryFileLoadsThroughItsLoaderWithoutWarnings) {
  const auto files = ShippedFiles(testing_support::SourceAssets());
  ASSERT_FALSE(files.empty());
  size_t seen = 0;
  for (const AssetFile& f : files) {
    EXPECT_TRUE(Load(f)) << f.relative << " was refused";
    ExpectQuietSince(seen, f.relative);
  }
}

TEST_F(ShippedAssets, TheDefaultFontLoads) {
  // Text falls back to the system's DejaVu Sans, which the set-up script installs.
  size_t seen = 0;
  EXPECT_NE(engine::Assets::Load<engine::Font>("Default"), nullptr);
  ExpectQuietSince(seen, "the default font");
}

}  // namespace
