#pragma once
// The gameplay scene's HUD hub: copies the game state into the HUD every frame, sways the side panels with
// the car's sideways speed, shows the wrecked and busted states, carries the driving view's buttons, the
// advert-funded rewards, the nitro burst, the timed interstitial and the rotation of offers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/UI/NewItemPanel.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/anim/Animator.h"
#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class NAVO_Player;

class NAVO_UI_Manager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_UI_Manager, ANAVO_Manager)

  static constexpr float kAdWaitSeconds = 30;
  static constexpr int kTimedAdReward = 500;
  static constexpr int kDefaultAdCoin = 600;
  static constexpr float kFirstOfferDelay = 10;
  static constexpr float kNosBurstSeconds = 3;
  static constexpr float kSwayPerMetrePerSecond = 3;
  static constexpr float kSwayStep = 0.25f;  // canvas units the panels sway by at least
  static constexpr double kMoneyRereadSeconds = 0.5;  // of unscaled time: how late an outside edit of the save shows

  using ObjectRef = engine::Ref<engine::SceneObject>;
  using TextRef = engine::Ref<engine::Text>;
  using ImageRef = engine::Ref<engine::Image>;
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  ObjectRef optionsPanel;
  ObjectRef loadingPanel;
  ObjectRef damageLabel;
  ObjectRef timeLabel;
  ObjectRef percentageLabel;
  ObjectRef bustedLabel;
  ObjectRef wreckedLabel;
  std::vector<engine::Ref<engine::RectTransform>> movablePanels;
  TextRef moneyText, money2Text;
  TextRef timeText;
  TextRef percentageText;
  ImageRef damageFillImage, felonyFillImage, percentageFillImage;
  ObjectRef sirenLightsImage;
  TextRef ingamePointsDriftText, ingamePointsStuntText, ingamePointsSpeedText;
  TextRef policeFineText;
  engine::Ref<engine::Animator> fade;
  float countDownTimer = 0;
  float timeLimitPeak = 0;
  std::vector<engine::Vector2> defaultPanelPositions;
  ObjectRef MarkerRewardCarPanel, FailPanel, WinPanel, AskAcceptInfo, TaskInfoPanel;
  ObjectRef NosGasBtn;
  ObjectRef NosBgObj;  ///< nitro gauge; its first child carries the fill image
  float NoSTime = kNosBurstSeconds;
  ObjectRef promptPanel;
  TextRef promptText;
  float promptDuration = 5;
  float adInterval = kAdWaitSeconds;
  TextRef ADCoinText;
  ObjectRef TutorialsPanel;
  ObjectRef Btn_RestePoint;
  ObjectRef MissisonTip;  ///< its first text child shows the objective
  ObjectRef TaskPanel;
  int timedAdCount = 0;
  bool showRewardCarNext = true;
  bool taskRunning = false;
  float togglePanelsInterval = 60;
  TextRef DamagText;
  ImageRef DamageImage;
  Sprites DamageSprites;
  ImageRef LightImage;
  Sprites LightSprites;
  TextRef GearTxt;
  ImageRef DriftImage;
  Sprites DriftSprites;
  engine::Ref<::NewItemPanel> NewItemPanel;
  engine::Ref<NAVO_Marker> newbieMarker;
  engine::Ref<NAVO_Player> wreckedPlayer;
  bool nosActive = false;
  std::string fineText;  ///< the fine shown while busted, without decimals

  CD_FIELDS(optionsPanel, loadingPanel, damageLabel, timeLabel, percentageLabel, bustedLabel, wreckedLabel,
            movablePanels, moneyText, money2Text, timeText, percentageText, damageFillImage, felonyFillImage,
            percentageFillImage, sirenLightsImage, ingamePointsDriftText, ingamePointsStuntText,
            ingamePointsSpeedText, policeFineText, fade, MarkerRewardCarPanel, FailPanel, WinPanel, AskAcceptInfo,
            TaskInfoPanel, NosGasBtn, NosBgObj, NoSTime, promptPanel, promptText, promptDuration, ADCoinText,
            TutorialsPanel, Btn_RestePoint, MissisonTip, TaskPanel, togglePanelsInterval, DamagText, DamageImage,
            DamageSprites, LightImage, LightSprites, GearTxt, DriftImage, DriftSprites, NewItemPanel, newbieMarker)

  // Raised by EndGuid: the first-run tutorial starts its task-guide tips.
  static engine::Event<>& OnEndGuide();

  // The cached HUD, else the first in the scene; nullptr when the scene has none (the menu).
  static NAVO_UI_Manager* Instance();

  // Framework calls.
  void PlayerWrecked(NAVO_Player* player);
  void PlayerBusted(NAVO_Player* player);
  void PlayerReleased(NAVO_Player* player);
  void StartTask();
  void EndTask();
  void NewRevive();
  void PayFine();
  void EndGuid();
  // Opens the win panel with the mission reward it pays (what the new-car panel does when it closes).
  void ShowWinPanel(int reward);

  // Buttons of the driving view.
  void PauseGameButton();
  void ResumeGameButton();
  void RestartGameButton();
  void MainMenuButton();
  void Garage();
  void ReviveButton();
  void OnClickLightBtn();
  void OnClickDriftBtn();
  void OnClickSpawnTransport();
  void OnClickLastPointTransport();
  void SetCountDownTimer(float seconds) { countDownTimer = seconds; }
  void StartTaskInvoke() { taskRunning = true; }
  void EndTaskInvoke() { taskRunning = false; }

  // Advert-funded buttons, nitro, the timed interstitial and the offers.
  void ResetAdInterval();
  void OnClickADNewRevive();
  void OnClickAddCoin();
  void OnClickAdFree();
  void OnClickNosGas();
  void RefreshNos();
  int GetWatchAdCountAddCoin() const;
  void SetHasWatchADAddCoin(int num);
  void ShowMarkerRewardCarPanel();
  void ShowAskAcceptInfo();
  void TogglePanels();
  // count += 1, stored under key; events prefix_1, _2, _3, _5, _10 at those counts.
  static void TimeADAnalysis(int& count, const std::string& key, const std::string& eventPrefix);

  // First-use flags.
  static bool HasEventBeenLogged(const std::string& key);
  static void MarkEventAsLogged(const std::string& key);
  void RecordFirstReturnToOrigin();
  void RecordFirstCarPositionReset();
  void RecordFirstClearCrime();

  CD_METHODS(PauseGameButton, ResumeGameButton, RestartGameButton, MainMenuButton, Garage, ReviveButton,
             OnClickLightBtn, OnClickDriftBtn, OnClickSpawnTransport, OnClickLastPointTransport, StartTaskInvoke,
             EndTaskInvoke, OnClickADNewRevive, OnClickAddCoin, OnClickAdFree, OnClickNosGas, NewRevive, PayFine,
             ResetAdInterval, EndGuid)

  // True while one of the panels that stop the offers is shown.
  bool AnyBlockingPanelShown() const;
  // The timed interstitial's state, for tests and the prompt.
  bool adPrompting() const { return adPrompting_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Routine ShowAdRoutine();
  engine::Routine TogglePanelsRoutine();
  void RestartAdRoutine();
  void OnTimedAdClosed();
  void UpdateMissionTip();
  void UpdateHudValues();
  void RestPanels();
  void OnCountdownStarted();
  void OnPaused();
  void OnResumed();
  void OnFocusChanged(bool focused);

  engine::RoutineHandle adRoutine;
  bool adPrompting_ = false;
  uint64_t subs_[3] = {0, 0, 0};  // countdown, paused, resumed
  engine::HandlerId focusSub_ = 0;
  // The balance shown, read again after a write or delete of the save, or after kMoneyRereadSeconds.
  int shownMoney_ = 0;
  uint64_t moneyChanges_ = 0;
  double moneyReadAt_ = -1;

 public:
  // What the save file looked like when the balance was last read from it.
  struct SaveStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t time = 0;
    bool operator==(const SaveStamp&) const = default;
  };

 private:
  SaveStamp moneyStamp_;
  // A HUD figure and its text as last formatted: most figures stand still most frames.
  template <class T>
  struct Formatted {
    T value{};
    bool known = false;
    std::string text;
  };
  Formatted<int> moneyShown_, healthShown_;
  Formatted<int64_t> timeShown_;
  Formatted<float> driftShown_, stuntShown_, speedShown_;
};
