#pragma once
// The game framework's static interface: the player's profile, pause and resume, scene changes, traffic.
#include <string>

class NAVO {
 public:
  // Time scale restored on resume; -1 until the first pause or resume of the run.
  static float savedTimeScale;

  static void Load();
  static bool Save();

  static int GetMoney();
  // Saturates at the limits of a 32-bit balance instead of wrapping.
  static void ChangeMoney(int amount);
  static int GetDiamond();
  static void ChangeDiamond(int amount);

  static bool IsOwnedVehicle(int vehicleIndex);
  static void UnlockVehicle(int vehicleIndex);
  static void LockVehicle(int vehicleIndex);
  static void UnlockAllVehicles();
  static void LockAllVehicles();
  // Makes sure the default car is owned, then answers the selected car, falling back to the default car
  // when the stored index names no catalogue car.
  static int GetVehicle();
  static void SetVehicle(int vehicleIndex);
  static int GetScene();
  static void SetScene(int sceneIndex);
  static std::string GetPlayerName();
  static void SetPlayerName(const std::string& playerName);
  static float GetAudioVolume();
  static void SetAudioVolume(float volume);
  static float GetMusicVolume();
  static void SetMusicVolume(float volume);
  static bool IsFirstGameplay();
  static void SetFirstGameplay();

  static void PauseGame();
  static void ResumeGame();
  static void MainMenu();
  // Loads the selected gameplay scene; a stored index that names no gameplay scene starts the first one.
  static void StartGameplayScene();
  static void RestartGame();
  static void ResetGame();
  static void DisableTrafficForAWhile();

  static constexpr int kMainMenuBuildIndex = 1;
  static constexpr int kFirstGameplayBuildIndex = 2;  ///< 0 is the loading scene, 1 the main menu
};
