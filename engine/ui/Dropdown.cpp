/*
 * Keeps a chosen index into a list of options, mirrors it in a caption, and opens a pop-up list to
 * change it. Show copies the template under the root canvas, above a full-screen blocker, and
 * clones the template's item once per option. A row's toggle goes through SetValue and then Hide,
 * while a click on the blocker only hides. The handles list_ and blocker_ hold what is open, and
 * Hide destroys both.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
// The path of `obj` below `root` as names ("" for the root itself); false when it is not below.
bool PathBelow(const SceneObject& root, const SceneObject* obj, std::string& out) {
  // Names are gathered from the object upwards and joined in reverse: Label inside Item below the
  // root gives "Item/Label".
  std::vector<std::string> names;
  for (const SceneObject* o = obj; o; o = o->parent()) {
    if (o == &root) {
      out.clear();
      for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
      return true;
    }
    names.push_back(o->name());
  }
  return false;
}
SceneObject* FindBelow(SceneObject& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

// Places `rt` (a child of the root canvas) over the screen rectangle `screen`.
void PlaceOnScreen(RectTransform& rt, Canvas& canvas, const Rect& screen) {
  // Screen pixels become UI units: a width of 300 pixels at scale 2 is a size of 150.
  float s = canvas.effectiveScaleFactor();
  Rect cr = canvas.rectTransform().rect();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({screen.width / s, screen.height / s});
  Vector3 local = canvas.transform().InverseTransformPoint({screen.x, screen.y, 0});
  // The anchor is the canvas's lower left corner, but local is measured from its pivot. With cr.x
  // at -400, a local x of -100 becomes 300.
  rt.SetAnchoredPosition({local.x - cr.x, local.y - cr.y});
}
}  // namespace

void Dropdown::Set(int v, bool notify) {
  if (options.empty()) return;
  // With three options, 7 becomes 2 and -1 becomes 0. If the result is the current value, neither
  // the caption nor the listeners are touched.
  int nv = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (nv == value_) return;
  value_ = nv;
  // The caption is updated first, so listeners already see the new text.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::RefreshShownValue() {
  const OptionData* data =
      value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
  if (Text* t = captionText.get()) t->text = data ? data->text : "";
  if (Image* i = captionImage.get()) {
    i->sprite = data ? data->image : nullptr;
    // An image without a sprite is switched off rather than drawn as a plain rectangle.
    i->SetEnabled(i->sprite != nullptr);
  }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<OptionData>& data) {
  options.insert(options.end(), data.begin(), data.end());
  RefreshShownValue();
}
void Dropdown::ClearOptions() {
  options.clear();
  // Written directly, so listeners are not told; the caption goes blank until options are added,
  // then shows the first.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Start() {
  // The template is only a pattern to copy; Show activates the copy, not the template.
  if (RectTransform* t = templateRect.get()) t->sceneObject().SetActive(false);
  RefreshShownValue();
}

void Dropdown::Show() {
  if (!isActiveAndEnabled() || !IsInteractable() || list_) return;
  RectTransform* templ = templateRect.get();
  Canvas* canvas = GetComponentInParent<Canvas>(true);
  if (canvas) canvas = canvas->rootCanvas();
  if (!templ || !canvas) {
    Log::Error("{}: the dropdown has no template or no canvas to show its list in", sceneObject().name());
    return;
  }
  SceneObject& tobj = templ->sceneObject();
  Toggle* itemToggle = tobj.GetComponentInChildren<Toggle>(true);
  if (!itemToggle) {
    Log::Error("{}: the dropdown template has no item with a Toggle", sceneObject().name());
    return;
  }
  // itemText and itemImage point into the template, so their places are kept as paths and looked
  // up again in each copy.
  std::string itemPath, textPath, imagePath;
  PathBelow(tobj, &itemToggle->sceneObject(), itemPath);
  bool hasText = itemText && PathBelow(itemToggle->sceneObject(), &itemText->sceneObject(), textPath);
  bool hasImage = itemImage && PathBelow(itemToggle->sceneObject(), &itemImage->sceneObject(), imagePath);
  // Taken from the template in its own place, so the copy can be put there under a different
  // parent.
  Rect screen = templ->screenRect();
  SceneObject& canvasObj = canvas->sceneObject();

  // A full-screen blocker under the list closes it when the player clicks elsewhere.
  SceneObject& blocker = canvasObj.CreateChild("Blocker");
  RectTransform& brt = RectTransform::Of(blocker);
  // Anchors at opposite corners with no extra size stretch the blocker over the whole canvas.
  brt.SetAnchors({0, 0}, {1, 1});
  brt.SetSizeDelta({0, 0});
  brt.SetAnchoredPosition({0, 0});
  Image& bimg = blocker.AddComponent<Image>();
  bimg.color = Color::clear();
  Button& bb = blocker.AddComponent<Button>();
  bb.transition = Selectable::Transition::None;
  bb.onClick.AddListener([this] { Hide(); });
  blocker_.Reset(&blocker);

  // Made after the blocker, so it comes later in the hierarchy and draws over it.
  SceneObject* list = world().Instantiate(tobj, &canvasObj);
  if (!list) return;
  list->SetName("Dropdown List");
  list->SetActive(true);
  PlaceOnScreen(RectTransform::Of(*list), *canvas, screen);
  list_.Reset(list);

  SceneObject* item = FindBelow(*list, itemPath);
  if (!item) return;
  RectTransform& irt = RectTransform::Of(*item);
  float h = irt.rect().height;
  Vector2 first = irt.anchoredPosition();
  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject* copy = world().Instantiate(*item, item->parent());
    if (!copy) continue;
    copy->SetName("Item " + std::to_string(i) + ": " + options[i].text);
    copy->SetActive(true);
    // Rows run downwards: with a height of 20 and the first at -10, the next are at -30 and -50.
    RectTransform::Of(*copy).SetAnchoredPosition({first.x, first.y - h * static_cast<float>(i)});
    if (SceneObject* t = hasText ? FindBelow(*copy, textPath) : nullptr)
      if (Text* txt = t->GetComponent<Text>()) txt->text = options[i].text;
    if (SceneObject* im = hasImage ? FindBelow(*copy, imagePath) : nullptr)
      if (Image* img = im->GetComponent<Image>()) {
        img->sprite = options[i].image;
        img->SetEnabled(img->sprite != nullptr);
      }
    if (Toggle* tg = copy->GetComponent<Toggle>()) {
      // Marks the current row without raising the toggle's event.
      tg->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      int index = static_cast<int>(i);
      // The toggle's new state is ignored: clicking the current row switches it off, yet SetValue
      // finds no change and the list still closes.
      tg->onValueChanged.AddListener([this, index](bool) {
        SetValue(index);
        Hide();
      });
    }
  }
  // The copied item has served as the pattern for the rows and must not show beside them.
  item->SetActive(false);
  if (RectTransform* content = item->parent() ? item->parent()->GetComponent<RectTransform>() : nullptr) {
    Vector2 sd = content->sizeDelta();
    // Five options of height 20 give a height of 100.
    content->SetSizeDelta({sd.x, h * static_cast<float>(options.size())});
  }
}

void Dropdown::Hide() {
  // Each handle is checked by itself, so calling this with nothing open does nothing.
  if (SceneObject* l = list_.get()) world().Destroy(l);
  if (SceneObject* b = blocker_.get()) world().Destroy(b);
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Show();
}

void Dropdown::OnDisable() {
  // The list and blocker are children of the root canvas, not of the dropdown, so they would stay
  // on screen without this.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v("template", templateRect);
  v("captionText", captionText);
  v("captionImage", captionImage);
  v("itemText", itemText);
  v("itemImage", itemImage);
  v("options", options);
  // Visited as the raw field, not through Set, so it is neither clamped nor announced here; an
  // index out of range shows a blank caption.
  v("value", value_);
  v("onValueChanged", onValueChanged);
}

}  // namespace engine

CD_REGISTER(engine::Dropdown)
