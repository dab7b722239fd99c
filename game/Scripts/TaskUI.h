#pragma once
// The HUD's task rows: the first two tasks of the task list with progress or time left, reward and claim button.
#include <memory>
#include <string>
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"

class TaskUI : public ANAVO_Component {
 public:
  CD_COMPONENT(TaskUI, ANAVO_Component)

  static constexpr int kRows = 2;

  engine::Ref<engine::SceneObject> taskPanel;  ///< parent of the rows
  std::string taskPrefab = "ui/TaskRow";       ///< template name of one row: background, child 0 and 1 texts, a button
  std::vector<std::shared_ptr<engine::Sprite>> Bgs;         ///< row background by row position
  std::vector<std::shared_ptr<engine::Sprite>> GetSprites;  ///< claim button: [0] not claimable, [1] claimable

  CD_FIELDS(taskPanel, taskPrefab, Bgs, GetSprites)

  std::vector<engine::Ref<engine::SceneObject>> taskRows;

  void InitializeUI();
  void UpdateUI();
  static std::string FormatTime(float timeInSeconds);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::SceneObject* MakeRow();
  engine::HandlerId subscription_ = 0;
  bool subscribed_ = false;
};
