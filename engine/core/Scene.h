#pragma once
// One loaded scene: its root objects, name and build index.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex)
      : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  World& world() const { return world_; }
  // The input script a run of a fixed number of frames feeds while this scene is active (the scene
  // file's "inputScript"); empty for scenes a person plays.
  const std::string& inputScript() const { return inputScript_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  std::vector<SceneObject*> GetRootGameObjects() const;
  size_t rootCount() const { return roots_.size(); }

  void AdoptRoot(std::unique_ptr<SceneObject> obj, int index = -1);
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* obj);
  int IndexOfRoot(const SceneObject* obj) const;

 private:
  friend class World;
  friend class SceneObject;
  World& world_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::string inputScript_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
