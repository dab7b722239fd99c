#pragma once
// What the menu fills and highlights on each car button of its two car lists. The buttons' own classes
// live in the game layer; the menu reaches them through this base.
#include <memory>
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NAVO_UI_CarButton : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_CarButton, ANAVO_Component)

  engine::Ref<engine::Image> Bg;
  engine::Ref<engine::Image> CarImg;
  engine::Ref<engine::Text> CarName;
  engine::Ref<engine::Image> LV;
  std::vector<std::shared_ptr<engine::Sprite>> Bgs;  ///< [0] selected, [1] normal
  std::vector<std::shared_ptr<engine::Sprite>> Lvs;  ///< level pictures by the catalogue's level
  engine::Ref<engine::SceneObject> SelectBg;
  int Index = 0;  ///< catalogue index

  CD_FIELDS(Bg, CarImg, CarName, LV, Bgs, Lvs, SelectBg, Index)

  // The shop's buttons have a lock mark and a new-car badge; the refit list's have neither.
  virtual engine::SceneObject* LockMark() { return nullptr; }
  virtual engine::SceneObject* NewBadge() { return nullptr; }

  // Background sprite k when the list has one; the picture stays as it is otherwise.
  void SetBackground(size_t k);
  // The level picture for a catalogue level, when that level has one.
  void SetLevel(int level);
  void SetSelected(bool selected);
};
