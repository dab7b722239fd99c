/*
 * Keeps one loader alive across scene changes and shows its panels to match the scene. Awake
 * settles which instance stays, Start hooks the scene-loaded event, and LoadScene raises the
 * loading panel that this event hides again.
 */
#include "vehicle/Demo/VEKO_DemoAIO.h"

#include "engine/core/World.h"
#include "vehicle/Settings/VEKO_DemoScenes.h"

CD_REGISTER(VEKO_DemoAIO)

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get(); s && s->activeSelf() != on) s->SetActive(on);
}
}  // namespace

engine::Ref<VEKO_DemoAIO>& VEKO_DemoAIO::instance() {
  static engine::Ref<VEKO_DemoAIO> cache;
  return cache;
}

VEKO_DemoAIO* VEKO_DemoAIO::Instance() { return instance().get(); }

void VEKO_DemoAIO::Awake() {
  // A second loader destroys its own object and leaves the first one registered.
  if (instance() && instance().get() != this) {
    engine::World::Current().Destroy(&sceneObject());
    return;
  }
  instance().Reset(this);
  engine::World::Current().DontDestroyOnLoad(*sceneObject().root());
}

void VEKO_DemoAIO::Start() {
  // The handler holds a reference it checks on each call, not a bare this.
  engine::Ref<VEKO_DemoAIO> self(this);
  sceneLoaded_ = engine::World::Current().sceneLoaded.Add([self](engine::Scene&) {
    if (auto* d = self.get()) Show(d->loading, false);
  });
  subscribed_ = true;
  for (const auto& b : onlineButtons)
    if (b) b->SetInteractable(false);
  for (const auto& b : extrasButtons)
    if (b) b->SetInteractable(false);
  Show(onlineInfo, true);
  Show(extrasInfo, true);
  for (const auto& b : cityTrafficButtons)
    if (b) b->SetInteractable(true);
  Show(cityTrafficInfo, false);
}

void VEKO_DemoAIO::OnDestroy() {
  // Without Start there is no handler to remove.
  if (subscribed_)
    if (engine::World* w = engine::World::CurrentOrNull()) w->sceneLoaded.Remove(sceneLoaded_);
}

void VEKO_DemoAIO::LoadScene(const std::string& sceneIndex) {
  Show(loading, true);
  async = engine::World::Current().LoadSceneAsync(sceneIndex);
  VEKO_DemoScenes* scenes = VEKO_DemoScenes::Instance();
  // Without the scene list this is false, so the back button shows.
  const bool aio = scenes && sceneIndex == scenes->path_city_AIO;
  Show(content, aio);
  Show(credits, aio);
  Show(back, !aio);
}
