#pragma once
// A button that opens a list of options built from its template and shows the chosen one in a caption.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneEvent.h"
#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Image;
class Toggle;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  CD_COMPONENT(Dropdown, Selectable)
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    CD_PLAIN_FIELDS(text, image)
  };

  Ref<RectTransform> templateRect;  ///< hidden list template; holds one item with a Toggle
  Ref<Text> captionText;
  Ref<Image> captionImage;
  Ref<Text> itemText;  ///< inside the template's item
  Ref<Image> itemImage;
  std::vector<OptionData> options;
  SceneEvent<int> onValueChanged;

  Dropdown() = default;

  int value() const { return value_; }
  // Clamped to the options; raises onValueChanged when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  // Writes the chosen option into the caption.
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& data);
  void ClearOptions();

  // Builds the list from the template; a click on an item chooses it and closes the list.
  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  SceneObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& e) override;
  void Start() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Set(int v, bool notify);

  int value_ = 0;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
};

}  // namespace engine
