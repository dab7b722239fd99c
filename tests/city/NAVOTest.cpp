/*
 * Checks the static profile calls against the save file, the values in memory, the log and the
 * raised events. Many tests change a value, drop the loaded profile with ForgetMemory and read
 * again, so that the answer has to come from disk. Loops that write several save files by hand
 * call NewRun first, since a profile already loaded would hide the next file. The later tests turn
 * to scene loading, pausing, resetting and traffic.
 */
#include <climits>
#include <filesystem>

#include "CityTest.h"
#include "city/Base/NAVO_Events.h"
#include "engine/audio/AudioListener.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Vehicle/ZELM_CarController.h"

class NAVOTest : public city_test::CityTest {};
using city_test::Subscription;

namespace {

// Matches on the start of the name because the rest of it varies. Directory order is unspecified,
// so an index into the result is meaningful only when there is a single file.
std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& save) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(save.parent_path()))
    if (e.path().filename().string().rfind("NAVO_SaveData.json.damaged-", 0) == 0) out.push_back(e.path());
  return out;
}

}  // namespace

TEST_F(NAVOTest, FreshInstallAnswersSettingsDefaultsAndGetVehicleWritesTheFile) {
  EXPECT_EQ(NAVO::GetMoney(), 10000);
  EXPECT_EQ(NAVO::GetPlayerName(), "New Player");
  EXPECT_FALSE(std::filesystem::exists(SavePath()));

  // Unlike the two reads above, which leave the disk alone, this one creates the save file.
  EXPECT_EQ(NAVO::GetVehicle(), 0);
  engine::Json j = SaveJson();
  ASSERT_TRUE(j.is_object());
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The expected keys are not in alphabetical order, so this also relies on engine::Json keeping
  // them in the order they were written.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"playerName", "playerMoney", "playerDiamond", "selectedVehicle", "selectedScene",
                                      "ownedVehicles", "audioVolume", "musicVolume", "firstGameplay"}));
  EXPECT_EQ(j["ownedVehicles"], engine::Json::array({0}));
  EXPECT_EQ(j["firstGameplay"], true);
}

TEST_F(NAVOTest, FirstMoneyChangeStartsFromTheDefaultAndIsOnDiskBeforeTheEvent) {
  int seenInFile = 0;
  // The handler reads the file itself, so it sees 10000 - 300 = 9700 only if the save is written
  // before the event is raised.
  Subscription sub(NAVO_Events::OnMoneyChanged, [&] { seenInFile = SaveJson()["playerMoney"].get<int>(); });
  NAVO::ChangeMoney(-300);
  EXPECT_EQ(seenInFile, 9700);
  EXPECT_EQ(SaveJson()["firstGameplay"], false);
  ForgetMemory();
  EXPECT_EQ(NAVO::GetMoney(), 9700);
  NAVO::ChangeMoney(-20000);
  EXPECT_EQ(NAVO::GetMoney(), -10300);  // fines may take the balance below zero
}

TEST_F(NAVOTest, BalancesSaturateInsteadOfWrapping) {
  NAVO::ChangeMoney(INT_MAX);
  NAVO::ChangeMoney(INT_MAX);
  EXPECT_EQ(NAVO::GetMoney(), INT_MAX);
  // From INT_MAX the first INT_MIN lands on -1, which is still in range. The second would pass the
  // lower end and is held there, and the third must leave the balance where it is.
  NAVO::ChangeMoney(INT_MIN);
  NAVO::ChangeMoney(INT_MIN);
  NAVO::ChangeMoney(INT_MIN);
  EXPECT_EQ(NAVO::GetMoney(), INT_MIN);
  NAVO::ChangeDiamond(INT_MAX);
  // Taken after the first diamond change, because whether that sum was held depends on the
  // starting balance. The final check then measures the + 5 alone.
  const int held = log.Count("out of range; held at");
  EXPECT_GE(held, 3);  // the money held at both ends
  NAVO::ChangeDiamond(5);
  EXPECT_EQ(NAVO::GetDiamond(), INT_MAX);
  // Each held sum says so in the log.
  EXPECT_EQ(log.Count("diamonds " + std::to_string(INT_MAX) + " + 5 is out of range; held at"), 1);
  EXPECT_EQ(log.Count("out of range; held at"), held + 1);
}

TEST_F(NAVOTest, OwnedCarsAreUnlockedAndLockedByValueWithoutDuplicates) {
  // Car 0 is owned from the start, so this is already a duplicate. The list then grows to 0, 5 and
  // 0, 5, 2, and the second 5 changes nothing.
  NAVO::UnlockVehicle(0);
  NAVO::UnlockVehicle(5);
  NAVO::UnlockVehicle(2);
  NAVO::UnlockVehicle(5);
  EXPECT_EQ(SaveJson()["ownedVehicles"], engine::Json::array({0, 5, 2}));
  NAVO::LockVehicle(5);
  // Car 7 was never unlocked, so locking it must leave the list alone.
  NAVO::LockVehicle(7);
  EXPECT_EQ(SaveJson()["ownedVehicles"], engine::Json::array({0, 2}));
  EXPECT_TRUE(NAVO::IsOwnedVehicle(2));
  EXPECT_FALSE(NAVO::IsOwnedVehicle(5));

  NAVO::UnlockAllVehicles();
  // Cars already owned keep their places and the others are appended in index order: 0, 2 becomes
  // 0, 2, 1, 3 and so on to the end of the catalogue.
  engine::Json all = engine::Json::array({0, 2, 1});
  for (int n = 3; n < static_cast<int>(Catalogue().playerVehicles.size()); ++n) all.push_back(n);
  EXPECT_EQ(SaveJson()["ownedVehicles"], all);
  NAVO::LockAllVehicles();
  EXPECT_EQ(SaveJson()["ownedVehicles"], engine::Json::array());
}

TEST_F(NAVOTest, VolumeChosenDuringFirstPlaySurvivesTheNextLoad) {
  NAVO::SetAudioVolume(0.2f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.2f);
  EXPECT_FLOAT_EQ(NAVO::GetAudioVolume(), 0.2f);
  // Setting a volume does not end the first-play state, so the load below happens with the flag
  // still true and must not put the default back over 0.2.
  EXPECT_TRUE(NAVO::IsFirstGameplay());
  ForgetMemory();
  EXPECT_FLOAT_EQ(NAVO::GetAudioVolume(), 0.2f);
  EXPECT_FLOAT_EQ(NAVO::GetMusicVolume(), 0.65f);
  // The first flag-clearing change keeps it too.
  NAVO::SetPlayerName("Ada");
  ForgetMemory();
  EXPECT_FLOAT_EQ(NAVO::GetAudioVolume(), 0.2f);
  EXPECT_EQ(NAVO::GetPlayerName(), "Ada");
}

TEST_F(NAVOTest, DamagedSaveFileIsSetAsideAndNeverOverwritten) {
  // The text begins with a readable balance of 5 but does not parse as a whole, so the default of
  // 10000 must answer and not the 5.
  const std::string damaged = "{\"playerMoney\": 5, oops";
  WriteSave(damaged);
  EXPECT_EQ(NAVO::GetMoney(), 10000);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is damaged"));
  auto aside = DamagedFiles(SavePath());
  ASSERT_EQ(aside.size(), 1u);

  // This write creates a new save from the defaults, 10000 + 5. It must neither touch the copy set
  // aside nor produce a second one.
  NAVO::ChangeMoney(5);
  std::string kept;
  engine::FileUtil::ReadText(aside[0], kept);
  EXPECT_EQ(kept, damaged);
  EXPECT_EQ(SaveJson()["playerMoney"], 10005);
  EXPECT_EQ(DamagedFiles(SavePath()).size(), 1u);
}

TEST_F(NAVOTest, SaveFileOfTheWrongShapeIsSetAsideToo) {
  // All three texts are valid JSON, but none is an object, so successful parsing alone is not
  // enough to accept a file.
  for (const char* text : {"[1, 2, 3]", "42", "\"text\""}) {
    NewRun();
    WriteSave(text);
    EXPECT_EQ(NAVO::GetMoney(), 10000) << text;
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << text;
  }
  // Each file needs a name of its own when set aside; a shared name would leave fewer than three.
  EXPECT_EQ(DamagedFiles(SavePath()).size(), 3u);
}

TEST_F(NAVOTest, FailedWriteLogsAndKeepsTheProfileInMemory) {
  // A folder where the file should be makes every write fail.
  std::filesystem::create_directories(SavePath());
  NAVO::ChangeMoney(100);
  // The second change builds on the first although neither reached the disk: 10000 + 100 + 100.
  NAVO::ChangeMoney(100);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not write the save file"));
  EXPECT_EQ(NAVO::GetMoney(), 10200);

  // Removes the still empty folder so that writing works again. The next save must also carry the
  // two earlier changes, which gives 10300 after a reload.
  std::filesystem::remove(SavePath());
  NAVO::ChangeMoney(100);
  ForgetMemory();
  EXPECT_EQ(NAVO::GetMoney(), 10300);
}

TEST_F(NAVOTest, StoredValuesOutOfRangeFallBackWithAWarning) {
  struct Case {
    const char* file;
    int vehicle;
    float audio;
  };
  // Indices 42 and -1 and the text "two" fall back to car 0, while the valid 2 is kept. Volumes
  // are clamped to the range 0 to 1, so 7 becomes 1 and -3 becomes 0; a file without a volume
  // answers 1.
  for (const Case& c : {Case{R"({"selectedVehicle": 42, "firstGameplay": false})", 0, 1.0f},
                        Case{R"({"selectedVehicle": -1, "firstGameplay": false, "audioVolume": 7})", 0, 1.0f},
                        Case{R"({"selectedVehicle": 2, "firstGameplay": false, "audioVolume": -3})", 2, 0.0f},
                        Case{R"({"selectedVehicle": "two", "firstGameplay": false})", 0, 1.0f}}) {
    NewRun();
    log.Clear();
    WriteSave(c.file);
    EXPECT_EQ(NAVO::GetVehicle(), c.vehicle) << c.file;
    EXPECT_FLOAT_EQ(NAVO::GetAudioVolume(), c.audio) << c.file;
  }
  NewRun();
  WriteSave(R"({"selectedVehicle": 42, "firstGameplay": false})");
  log.Clear();
  NAVO::GetVehicle();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored vehicle index 42"));
}

TEST_F(NAVOTest, StartGameplaySceneStartsTheFirstGameplaySceneForAStoredMenuIndex) {
  world.SetBuildList({"Loading", "MainMenu", "Empty", "DemoBlank"});
  struct Case {
    int stored;
    int loaded;
  };
  // Index 2 is the first scene after the loading scene and the menu. Of the stored values only 3
  // names a scene beyond those two; 0 and 1 lie before it, and 9 and -4 are outside the list of
  // four, so these load 2.
  for (Case c : {Case{1, 2}, Case{0, 2}, Case{9, 2}, Case{-4, 2}, Case{3, 3}}) {
    NAVO::SetScene(c.stored);
    NAVO::StartGameplayScene();
    // The new scene becomes active with a frame, not within the call.
    Frames(1);
    EXPECT_EQ(world.activeScene().buildIndex(), c.loaded) << c.stored;
  }
}

TEST_F(NAVOTest, ResumeRestoresTheTimeScaleOfTheFirstPauseOfTheRun) {
  int paused = 0, resumed = 0;
  Subscription a(NAVO_Events::OnPaused, [&] { ++paused; });
  Subscription b(NAVO_Events::OnResumed, [&] { ++resumed; });
  NAVO::PauseGame();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(engine::AudioListener::pause());
  NAVO::ResumeGame();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
  // The first pause remembered a scale of 1. Pausing again at 0.5 does not replace it, so the
  // second resume gives 1 and not 0.5.
  engine::Time::SetTimeScale(0.5f);
  NAVO::PauseGame();
  NAVO::ResumeGame();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(paused, 2);
  EXPECT_EQ(resumed, 2);
}

TEST_F(NAVOTest, MainMenuReportsTheFirstReturnHomeOnceAndLoadsTheMenu) {
  world.SetBuildList({"Loading", "MainMenu", "Empty"});
  int raised = 0;
  Subscription sub(NAVO_Events::OnMainMenu, [&] { ++raised; });
  NAVO::MainMenu();
  Frames(1);
  // The second return raises the event again but must not repeat the first-return report, whose
  // key is already in the store.
  NAVO::MainMenu();
  Frames(1);
  EXPECT_EQ(attribution->Count("Game_First_ReturnHome"), 2);  // once, to both services
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Game_First_ReturnHome"), 1);
}

TEST_F(NAVOTest, ResetGameWipesTheStoreAndTheSaveFile) {
  engine::KeyValueStore::Shared().SetInt("TaskEntryCount", 4);
  NAVO::ChangeMoney(50);
  NAVO::ResetGame();
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("TaskEntryCount"));
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_TRUE(NAVO::IsFirstGameplay());
  EXPECT_EQ(NAVO::GetMoney(), 10000);
}

TEST_F(NAVOTest, DisableTrafficSwitchesEveryTrafficCarOff) {
  ZELM_SceneManager* traffic = ZELM_SceneManager::Instance();
  ASSERT_NE(traffic, nullptr);
  auto& a = world.CreateObject("TrafficA").AddComponent<ZELM_CarController>();
  auto& b = world.CreateObject("TrafficB").AddComponent<ZELM_CarController>();
  // The empty slot sits between the cars, so the loop has to go past it to reach the second one.
  traffic->allVehicles = {&a, nullptr, &b};
  NAVO::DisableTrafficForAWhile();
  EXPECT_FALSE(a.sceneObject().activeSelf());
  EXPECT_FALSE(b.sceneObject().activeSelf());
}
