/*
 * Builds a full-screen panel in code and shows or hides it as the local advert client calls its
 * hook. Awake finds the client, builds the hidden panel and only then sets the hook, so OnPanel
 * has its widgets ready. Update refreshes the countdown while the panel is open. Close only asks
 * the client to end the advert; the panel is hidden when the hook reports it closed.
 */
#include "game/Scripts/Ads/LocalAdPanel.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/services/LocalAdMediationClient.h"
#include "engine/services/ServiceClients.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

CD_REGISTER(LocalAdPanel)

namespace {

constexpr int kSortingOrder = 1000;  // above every game canvas

// Anchors of {0, 0} and {1, 1} stretch the rectangle with its parent, and a size of zero then
// fills it exactly. With equal anchors the size is the full width and height.
engine::RectTransform& Place(engine::SceneObject& obj, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 size, engine::Vector2 position) {
  auto& rect = engine::RectTransform::Of(obj);
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::Text& Label(engine::SceneObject& obj, const std::string& text, int size) {
  auto& label = obj.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // Labels take no pointer input, so the "X" lying over the close button does not catch its
  // clicks.
  label.raycastTarget = false;
  return label;
}

}  // namespace

void LocalAdPanel::Awake() {
  // The cast gives null for any other kind of client; nothing is built then, and the other methods
  // check for it.
  client_ = std::dynamic_pointer_cast<engine::LocalAdMediationClient>(engine::ServiceClients::Ads());
  if (!client_) return;
  if (!sceneObject().parent()) world().DontDestroyOnLoad(sceneObject());
  Build();
  // The hook and the button listener hold a reference that is checked on each call, not a bare
  // pointer to the component.
  engine::Ref<LocalAdPanel> self(this);
  client_->SetPanelHook([self](bool open, const engine::AdInfo& advert) {
    if (LocalAdPanel* me = self.get()) me->OnPanel(open, advert);
  });
}

void LocalAdPanel::OnDestroy() {
  // The client is shared and can outlive this panel, so the hook is taken off it.
  if (client_) client_->SetPanelHook(nullptr);
}

void LocalAdPanel::Build() {
  engine::SceneObject& panel = sceneObject().CreateChild("AdPanel");
  panel.SetLayer(5);
  engine::RectTransform::Of(panel);
  auto& canvas = panel.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  canvas.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {1920, 1080};
  // Weighs width and height equally when the screen's shape differs from 1920 by 1080.
  canvas.matchWidthOrHeight = 0.5f;

  engine::SceneObject& cover = panel.CreateChild("Cover");
  Place(cover, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  cover.AddComponent<engine::Image>().color = engine::Color(0.05f, 0.05f, 0.08f, 1);  // blocks the game below

  engine::SceneObject& title = panel.CreateChild("Title");
  Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 120}, {0, 60});
  title_ = &Label(title, "Advert", 72);

  engine::SceneObject& countdown = panel.CreateChild("Countdown");
  Place(countdown, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60}, {0, -40});
  countdown_ = &Label(countdown, "", 36);

  engine::SceneObject& close = panel.CreateChild("Close");
  Place(close, {1, 1}, {1, 1}, {96, 96}, {-72, -72});
  close.AddComponent<engine::Image>().color = engine::Color(1, 1, 1, 0.85f);
  auto& button = close.AddComponent<engine::Button>();
  engine::Ref<LocalAdPanel> self(this);
  button.onClick.AddListener([self] {
    if (LocalAdPanel* me = self.get()) me->Close();
  });
  engine::SceneObject& cross = close.CreateChild("Label");
  Place(cross, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Label(cross, "X", 48).color = engine::Color(0, 0, 0, 1);

  // Stays hidden until the hook reports an advert. isOpen reads this same active flag, so there is
  // no second state to keep in step.
  panel.SetActive(false);
  panel_ = &panel;
}

bool LocalAdPanel::isOpen() const {
  engine::SceneObject* panel = panel_.get();
  return panel && panel->activeSelf();
}

void LocalAdPanel::Close() {
  if (client_) client_->CloseShowing();
}

void LocalAdPanel::OnPanel(bool open, const engine::AdInfo& advert) {
  if (engine::SceneObject* panel = panel_.get()) panel->SetActive(open);
  // The title is set on opening only; closing leaves the old text on the hidden panel.
  if (!open) return;
  if (engine::Text* title = title_.get())
    title->text = advert.format == engine::AdInfo::Format::Rewarded ? "Rewarded advert" : "Advert";
}

void LocalAdPanel::Update() {
  if (!client_ || !isOpen()) return;
  engine::Text* countdown = countdown_.get();
  if (!countdown) return;
  // Rounded up, so 4.2 s left shows "5 s" and "1 s" stays until the time is used up; from zero
  // down the text is blank.
  int left = static_cast<int>(std::ceil(client_->ShowingSecondsLeft()));
  countdown->text = left > 0 ? std::to_string(left) + " s" : "";
}
