#pragma once
// A one-line text entry: focus by click, typed characters from engine::Input, Enter or focus loss ends it.
#include <string>

#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  CD_COMPONENT(InputField, Selectable)
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

  Ref<Text> textComponent;   ///< shows the text
  Ref<Graphic> placeholder;  ///< shown while the text is empty
  int characterLimit = 0;    ///< code points; 0 = no limit
  ContentType contentType = ContentType::Standard;
  bool readOnly = false;
  SceneEvent<std::string> onValueChanged;
  SceneEvent<std::string> onEndEdit;

  InputField() = default;

  const std::string& text() const { return text_; }
  // Applies the limit and content type; raises onValueChanged when the text changes.
  void SetText(std::string_view v);
  void SetTextWithoutNotify(std::string_view v);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends editing: raises onEndEdit with the text.
  void DeactivateInputField();
  // Typing from code and tests: characters (UTF-8), then backspace and submit.
  void AppendText(std::string_view utf8);
  void Backspace();

  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Set(std::string_view v, bool notify);
  std::string Filter(std::string_view v) const;
  void Show();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine

CD_ENUM_NAMES(engine::InputField::ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric")
