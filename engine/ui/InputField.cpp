/*
 * Keeps one line of UTF-8 text, filtered on the way in, and mirrors it into a Text component and a
 * placeholder. Typing, calls from code and Backspace meet in Set, which filters, stores, shows
 * and, if asked, notifies. A left click gives focus, and while it lasts Update feeds the bridge's
 * characters, backspace and submit through the same methods. Submit, deselection, disabling or
 * losing interactability ends the focus and raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/input/UiInputBridge.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

// The limit and the leading-minus test count kept code points, not bytes or rejected input. With
// DecimalNumber, "1.2.3" gives "1.23" and "-1-2" gives "-12".
std::string InputField::Filter(std::string_view v) const {
  std::string out;
  int count = 0;
  bool dot = false;
  for (char32_t cp : Font::DecodeUtf8(v)) {
    if (cp == U'\n' || cp == U'\r' || cp < 0x20) continue;  // one line; no control characters
    if (characterLimit > 0 && count >= characterLimit) break;
    bool digit = cp >= U'0' && cp <= U'9';
    switch (contentType) {
      case ContentType::Standard: break;
      case ContentType::IntegerNumber:
        if (!digit && !(cp == U'-' && count == 0)) continue;
        break;
      case ContentType::DecimalNumber:
        if (cp == U'.' && !dot) {
          dot = true;
          break;
        }
        if (!digit && !(cp == U'-' && count == 0)) continue;
        break;
      case ContentType::Alphanumeric:
        // The ASCII test comes first because std::isalnum is undefined for values outside unsigned
        // char.
        if (!(cp < 0x80 && std::isalnum(static_cast<int>(cp)))) continue;
        break;
    }
    AppendUtf8(out, cp);
    ++count;
  }
  return out;
}

void InputField::Set(std::string_view v, bool notify) {
  std::string s = Filter(v);
  // Equal text raises no event but is still shown, as the components may be out of step.
  if (s == text_) {
    Show();
    return;
  }
  text_ = std::move(s);
  Show();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view v) { Set(v, true); }
void InputField::SetTextWithoutNotify(std::string_view v) { Set(v, false); }

void InputField::Show() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  Select();
}

// The flag drops before the event, so a listener that deactivates again returns at once.
void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

// The joined text is filtered as a whole: with a limit of 5, "abcd" plus "ef" becomes "abcde".
void InputField::AppendText(std::string_view utf8) {
  if (readOnly || utf8.empty()) return;
  Set(text_ + std::string(utf8), true);
}

// Works on code points, so a multi-byte character goes as a unit.
void InputField::Backspace() {
  if (readOnly || text_.empty()) return;
  std::u32string cps = Font::DecodeUtf8(text_);
  cps.pop_back();
  std::string out;
  for (char32_t cp : cps) AppendUtf8(out, cp);
  Set(out, true);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  UiInputBridge::Snapshot in;
  if (!UiInputBridge::Read(in)) return;
  // Submit is handled last, so onEndEdit carries this frame's typing.
  AppendText(in.text);
  if (in.backspace) Backspace();
  if (in.submit) DeactivateInputField();
}

void InputField::LateUpdate() {
  // Restores the text if something else wrote to the component.
  if (Text* t = textComponent.get(); t && t->text != text_) Show();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v("textComponent", textComponent);
  v("placeholder", placeholder);
  v("text", text_);
  v("characterLimit", characterLimit);
  v("contentType", contentType);
  v("readOnly", readOnly);
  v("onValueChanged", onValueChanged);
  v("onEndEdit", onEndEdit);
  // Loading bypasses Set, so the text is filtered here, after the limit and content type were
  // read, without an event.
  if (v.reading()) text_ = Filter(text_);
}

}  // namespace engine

CD_REGISTER(engine::InputField)
