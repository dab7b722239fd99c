/*
 * Compares the watched labels with their last seen contents in LateUpdate. A change refills a
 * short timer and starts Pop, which swells the panel and brings it in; once the timer is spent,
 * LateUpdate fades the panel out.
 */
#include "city/UI/Animations/NAVO_UI_PanelEnablerOnTextChange.h"

#include "city/UI/Animations/NAVO_UI_Ease.h"
#include "engine/core/SceneObject.h"

CD_REGISTER(NAVO_UI_PanelEnablerOnTextChange)

void NAVO_UI_PanelEnablerOnTextChange::OnDisable() {
  StopAllRoutines();
  // oldText is kept, so a label that changed while this was disabled counts as changed at the next
  // look.
  timer = 0;
  interacting = false;
}

void NAVO_UI_PanelEnablerOnTextChange::LateUpdate() {
  if (text.empty())
    for (engine::Text* t : sceneObject().GetComponentsInChildren<engine::Text>(false)) text.emplace_back(t);
  if (text.empty()) return;
  // An entry of nullopt differs from any string, so the first look counts as a change even for an
  // empty label.
  if (oldText.size() != text.size()) oldText.assign(text.size(), std::nullopt);
  engine::CanvasGroup* panel = targetPanel.get();
  if (!panel) return;
  engine::Transform& pt = panel->sceneObject().transform();
  // Must be taken before the first Pop enlarges the panel, since Pop eases back to it.
  if (navo_ui::IsZero(defaultScale)) defaultScale = pt.localScale();

  for (size_t j = 0; j < text.size(); ++j) {
    const engine::Text* label = text[j].get();
    if (!label) continue;  // a label removed since
    if (oldText[j] != label->text) timer = 1;
    oldText[j] = label->text;
  }
  if (timer <= 0) {
    timer = 0;
    interacting = false;
    panel->alpha = navo_ui::Ease(panel->alpha, 0, 5);
    return;
  }
  timer -= engine::Time::unscaledDeltaTime() * 3;
  // The flag holds until the timer runs out, so changes less than a third of a second apart share
  // one pop.
  if (!interacting) StartRoutine(Pop());
}

engine::Routine NAVO_UI_PanelEnablerOnTextChange::Pop() {
  interacting = true;
  engine::Ref<engine::CanvasGroup> panel = targetPanel;
  if (!panel) co_return;
  engine::Transform& pt = panel->sceneObject().transform();
  pt.SetLocalScale(pt.localScale() * 1.2f);
  panel->alpha = 0;
  float t = 1;
  while (t > 0) {
    t -= engine::Time::deltaTime();
    if (!panel) co_return;
    engine::Transform& tr = panel->sceneObject().transform();
    tr.SetLocalScale(navo_ui::Ease(tr.localScale(), defaultScale, 5));
    panel->alpha = navo_ui::Ease(panel->alpha, 1, 5);
    co_await engine::NextFrame();
  }
  if (!panel) co_return;
  panel->sceneObject().transform().SetLocalScale(defaultScale);
  panel->alpha = 1;
}
