#pragma once
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Graphic;
class Text;

// A single-line text entry. Pressing it focuses it; while focused it receives
// the window's typed text through TextInput (enter ends the edit), and code
// can type into it with AppendText and SetTextFromInput. Every character is checked against the content type
// and the character limit (counted in code points, 0 = none).
class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password };

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  bool readOnly = false;

  const std::string& text() const { return text_; }
  // Replaces the text (checked and limited); notifies when it changed.
  void setText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  // As if the player typed the whole text anew (read-only fields ignore it).
  void SetTextFromInput(const std::string& t);
  // As if the player typed these characters at the end.
  void AppendText(const std::string& typed);
  void Backspace();

  Text* textComponent() const;
  void setTextComponent(Text* t);
  Graphic* placeholder() const;
  void setPlaceholder(Graphic* g);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends editing (onEndEdit) and drops the focus.
  void DeactivateInputField();

  // The focused field, if any.
  static InputField* focused();

  // Counts UTF-8 code points.
  static int CodePointCount(const std::string& s);

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::string Filter(const std::string& base, const std::string& typed) const;
  void Assign(std::string t, bool notify);
  void UpdateDisplay();

  std::string text_;
  bool focused_ = false;
  int inputToken_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace platform
