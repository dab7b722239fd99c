/*
 * Checks which playlist the soundtrack manager plays from, that one manager lives on across scene
 * loads, and how volume and pause reach its audio source. The clips are silent, and tests tell
 * them apart by comparing pointers. Since a second manager destroys itself, loops that need a new
 * one destroy the last one first.
 */
#include "CityTest.h"
#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_SoundtrackManager.h"
#include "city/Player/NAVO_Player.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace {

// 8000 zero samples on one channel at 8000 a second make one second of silence.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  return engine::AudioClip::Create(name, 1, 8000, std::vector<float>(8000, 0.0f));
}

}  // namespace

class SoundtrackTest : public city_test::CityTest {
 protected:
  // The lists are filled after the component is added, so tests run a frame before they look at
  // the clip.
  NAVO_SoundtrackManager& Manager() {
    auto& m = world.CreateObject("Soundtrack").AddComponent<NAVO_SoundtrackManager>();
    m.garageSountracks = {garage};
    m.casualSountracks = {casual, shared};
    m.pursuitSoundtracks = {chase, shared};
    return m;
  }
  std::shared_ptr<engine::AudioClip> Playing(NAVO_SoundtrackManager& m) { return m.SoundtrackSource()->clip; }

  // shared is in both the casual and the pursuit list, which lets a test see whether a track
  // survives the switch.
  std::shared_ptr<engine::AudioClip> garage = Clip("garage"), casual = Clip("casual"), chase = Clip("chase"),
                                     shared = Clip("shared");
};

TEST_F(SoundtrackTest, ChasesSwitchThePlaylistAndASharedTrackKeepsPlaying) {
  NAVO_SoundtrackManager& m = Manager();
  Frames(1);
  EXPECT_EQ(Playing(m), nullptr);  // silent while there is no gameplay manager with a player car
  NAVO_GameplayManager& gm = MakeGameplay();
  Seconds(0.3f);
  ASSERT_TRUE(gm.player);
  auto first = Playing(m);
  EXPECT_TRUE(first == casual || first == shared);
  EXPECT_TRUE(m.SoundtrackSource()->loop);
  // The choice within a list may vary, so the switch is repeated: even rounds start on shared,
  // which must stay, and odd rounds on casual, which must give way to a pursuit track.
  for (int i = 0; i < 20; ++i) {
    // Force each start track in turn; only a track outside the chase playlist changes.
    gm.player->inPursue = false;
    m.PlayClip(i % 2 ? casual : shared);
    gm.player->inPursue = true;
    Frames(1);
    if (i % 2) EXPECT_TRUE(Playing(m) == chase || Playing(m) == shared);
    else
      EXPECT_EQ(Playing(m), shared);
  }
  // chase is in the pursuit list alone, so leaving the pursuit has to replace it.
  m.PlayClip(chase);
  gm.player->inPursue = false;
  Frames(1);
  EXPECT_TRUE(Playing(m) == casual || Playing(m) == shared);
}

TEST_F(SoundtrackTest, OneManagerSurvivesLoadsAndTheMenuPlaysTheGarageList) {
  world.SetBuildList({"Loading", "MainMenu"});
  NAVO_SoundtrackManager& m = Manager();
  Frames(1);
  // A copy wakes, and destroys itself, when its object is switched on; outside a frame that is at once.
  engine::SceneObject& second = world.CreateObject("Soundtrack2");
  // Switched off, the object lets the test take a reference before the component wakes and removes
  // itself.
  second.SetActive(false);
  engine::Ref<NAVO_SoundtrackManager> copyRef(&second.AddComponent<NAVO_SoundtrackManager>());
  second.SetActive(true);
  Frames(1);
  EXPECT_FALSE(copyRef);
  ASSERT_NE(world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), "MainMenu", 1), nullptr);
  Frames(1);
  ASSERT_TRUE(NAVO_SoundtrackManager::Instance);
  // The loaded scene has no objects, so the surviving instance can only be the first manager,
  // carried over.
  EXPECT_EQ(NAVO_SoundtrackManager::Instance.get(), &m);
  EXPECT_EQ(Playing(m), garage);
}

TEST_F(SoundtrackTest, MusicVolumeIsCappedAndTheMasterVolumeFollowsTheSave) {
  struct Case {
    float saved, played;
  };
  // 0.65 is the ceiling: a saved 1.0 plays at 0.65, while 0.3 passes unchanged.
  for (Case c : {Case{1.0f, 0.65f}, Case{0.3f, 0.3f}}) {
    NAVO::SetMusicVolume(c.saved);
    NAVO::SetAudioVolume(0.4f);
    // Starting from 1 shows that the 0.4 below was written by the manager.
    engine::AudioListener::SetVolume(1);
    NAVO_SoundtrackManager& m = Manager();
    Frames(1);
    NAVO_Events::Event_OnAudioChanged();
    Frames(1);
    EXPECT_FLOAT_EQ(m.SoundtrackSource()->volume, c.played) << c.saved;
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
    world.DestroyImmediate(&m.sceneObject());
  }
}

TEST_F(SoundtrackTest, OnlyWithIgnorePauseDoesTheMusicPlayOnThroughAPause) {
  MakeGameplay();
  Seconds(0.3f);
  for (bool ignore : {false, true}) {
    engine::SceneObject& o = world.CreateObject("Soundtrack");
    // Kept off until ignorePause and the list are set, so the component wakes with both in place.
    o.SetActive(false);
    auto& m = o.AddComponent<NAVO_SoundtrackManager>();
    m.casualSountracks = {casual};
    m.ignorePause = ignore;
    o.SetActive(true);
    Frames(2);
    ASSERT_EQ(Playing(m), casual);
    engine::AudioListener::SetPause(true);
    float before = m.SoundtrackSource()->time();
    Frames(10);
    EXPECT_EQ(m.SoundtrackSource()->time() > before, ignore) << ignore;
    // The pause is global, so it is lifted before the next manager is tested.
    engine::AudioListener::SetPause(false);
    world.DestroyImmediate(&o);
  }
}
