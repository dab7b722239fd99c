// One round through the offer, the mission and the new-car panel on a fresh profile, with the task list of
// the first scene counting along.
#include <string>

#include "city/CityTest.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Free.h"
#include "city/UI/NewItemPanel.h"
#include "city/UI/TaskInfoPanel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDriver.h"
#include "game/Scripts/TaskManager.h"
#include "support/ScreenRect.h"

namespace {

// Records the total handed to it when the new-car panel closes. The type is local to these tests,
// so the panel can reach SetData only through the registered class and method names. The starting
// -1 keeps "never called" apart from a reward of 0.
class RoundWinPanel : public engine::Component {
 public:
  CD_COMPONENT(RoundWinPanel, engine::Component)
  int reward = -1;
  void SetData(int total) { reward = total; }
  CD_METHODS(SetData)
};

}  // namespace

CD_REGISTER(RoundWinPanel)

class MissionRoundTest : public city_test::CityTest {
 protected:
  ~MissionRoundTest() override {
    // The manager survives scene loads and its instance pointer is static, so it has to be removed
    // by hand or the next test would find it. This destructor runs before the inherited world goes
    // away, so Destroy still has a world to work on.
    if (TaskManager* t = TaskManager::instance.get()) world.Destroy(&t->sceneObject());
    TaskManager::instance.Reset();
  }
  engine::SceneObject& Layout(const char* name) {
    // The test must set canvas first, because the copy is parented to it; the click path further
    // down starts at that canvas.
    engine::SceneObject* o = world.Instantiate(*engine::Assets::Template(std::string("ui/") + name), canvas);
    return *o;
  }
  engine::SceneObject* canvas = nullptr;
};

TEST_F(MissionRoundTest, AnOfferAcceptedOnItsOwnAndWonFillsHalfTheBarAndCountsTheTasks) {
  world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), "Loading", 0);
  world.CreateObject("TaskManager").AddComponent<TaskManager>();
  // The second load swaps the scene while the task manager made under "Loading" stays, which is
  // the situation the round has to work in.
  world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), TaskManager::kExploreScene, 2);
  engine::Screen::SetSize(1280, 720);
  NAVO_GameplayManager& gm = MakeGameplay();
  world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  canvas = &testing_support::ScreenCanvas(world);
  hud->TaskPanel.Reset(&Layout("TaskPanel"));
  engine::SceneObject& offer = Layout("TaskInfoPanel");
  hud->TaskInfoPanel.Reset(&offer);
  auto* newItem = Layout("NewItemPanel").GetComponent<NewItemPanel>();
  hud->NewItemPanel.Reset(newItem);
  engine::SceneObject& winObject = world.CreateObject("WinPanel");
  // Starts hidden, so finding it active at the end proves that closing the new-car panel opened
  // it.
  winObject.SetActive(false);
  auto& win = winObject.AddComponent<RoundWinPanel>();
  newItem->winPanel.Reset(&winObject);

  auto& mission = world.CreateObject("Mission").AddComponent<NAVO_MissionObjective_Free>();
  mission.sceneObject().SetActive(false);
  mission.reward = 1500;
  auto& markers = world.CreateObject("Markers").AddComponent<NAVO_MarkerManager>();
  engine::SceneObject& m = markers.sceneObject().CreateChild("Marker");
  m.transform().SetPosition({20, 1, 0});  // where the player car spawns
  auto& trigger = m.AddComponent<engine::BoxCollider>();
  trigger.size = {6, 3, 8};
  trigger.isTrigger = true;
  m.AddComponent<NAVO_Marker>().connectedMission.Reset(&mission);
  markers.GetAllMarkers();

  Seconds(0.3f);  // the car spawns inside the marker, which offers its mission
  ASSERT_TRUE(offer.activeSelf());
  // 32 s is 1600 frames of 0.02 s; at a time scale of 0.1 they amount to 3.2 s of game time, just
  // past three one-second steps.
  Seconds(32);  // three steps at a tenth of the speed: the offer accepts on its own
  ASSERT_TRUE(gm.OnMission());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

  gm.MissionCompleted(true);
  ASSERT_TRUE(newItem->sceneObject().activeSelf());
  Seconds(1.6f);
  EXPECT_EQ(newItem->ItemProgress->text, "50%");
  ASSERT_TRUE(engine::UIDriver::Click(world, "Canvas/NewItemPanel/Box/BtnClose"));
  EXPECT_TRUE(winObject.activeSelf());
  EXPECT_EQ(win.reward, 1500);

  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  EXPECT_EQ(store.GetInt("TaskEntryCount"), 1);
  EXPECT_EQ(store.GetInt("TaskCompletionCount"), 1);
  EXPECT_EQ(store.GetInt("Entered the TASK 1 times"), 1);
  EXPECT_EQ(store.GetInt("TASK completed 1 times"), 1);
  // The bar is stored as a percentage, 50 and not 0.5.
  EXPECT_FLOAT_EQ(store.GetFloat("NewItemProgress"), 50);
}
