/*
 * Holds the text of an entry field and keeps its display and focus in step. Text set, typed or
 * appended passes through Filter, then Assign stores it, refreshes the display and notifies
 * listeners; Backspace goes straight to Assign. Activation ends any other field's edit, records
 * this one as the shared focused field and opens a TextInput session whose callbacks lead back to
 * AppendText, Backspace and DeactivateInputField.
 */
#include "platform/ui/InputField.h"

#include <cstring>

#include "platform/engine/Object.h"
#include "platform/render/TextInput.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
Ref<InputField>& Focused() {
  static Ref<InputField> f;
  return f;
}

// Splits UTF-8 into code points; a broken byte stands alone.
size_t CodePointLength(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: 0xC3 starts a two-byte sequence. A truncated
  // sequence or a bad continuation byte gives 1, so loops that step by this length always move
  // forward.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr const char* kEmailSpecials = "!#$%&'*+-/=?^_`{|}~";
}  // namespace

int InputField::CodePointCount(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); i += CodePointLength(s, i)) ++n;
  return n;
}

// Appends the accepted characters of typed to base, which is itself not checked again. Rejected
// characters are skipped rather than ending the run, so a DecimalNumber field turns "1.2.3" into
// "1.23".
std::string InputField::Filter(const std::string& base, const std::string& typed) const {
  std::string out = base;
  int count = CodePointCount(out);
  for (size_t i = 0; i < typed.size();) {
    size_t len = CodePointLength(typed, i);
    std::string cp = typed.substr(i, len);
    i += len;
    // Counted in code points, so a multi-byte character uses up one place; base counts towards the
    // limit too.
    if (characterLimit > 0 && count >= characterLimit) break;
    char c = cp[0];
    bool ascii = len == 1 && static_cast<unsigned char>(c) < 0x80;
    bool ok = false;
    switch (contentType) {
      case ContentType::Standard:
      case ContentType::Password:
        // A single line: no control characters.
        ok = !ascii || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        if (len == 1 && !ascii) ok = false;  // a broken UTF-8 byte
        break;
      case ContentType::IntegerNumber:
        // A minus is accepted only as the very first character, so out must still be empty.
        ok = ascii && (IsDigit(c) || (c == '-' && out.empty()));
        break;
      case ContentType::DecimalNumber:
        ok = ascii &&
             (IsDigit(c) || (c == '-' && out.empty()) || (c == '.' && out.find('.') == std::string::npos));
        break;
      case ContentType::Alphanumeric:
        ok = ascii && (IsDigit(c) || IsAsciiLetter(c));
        break;
      case ContentType::EmailAddress:
        if (!ascii) break;
        // The zero check is needed because strchr also matches the string's terminator.
        if (IsDigit(c) || IsAsciiLetter(c) || (c != 0 && std::strchr(kEmailSpecials, c)))
          ok = true;
        else if (c == '@')
          ok = out.find('@') == std::string::npos;
        else if (c == '.')
          ok = out.empty() || out.back() != '.';
        break;
    }
    if (!ok) continue;
    out += cp;
    ++count;
  }
  return out;
}

// Unchanged text returns early, so input that was filtered away entirely raises no event. The
// display is updated before listeners run.
void InputField::Assign(std::string t, bool notify) {
  if (t == text_) return;
  text_ = std::move(t);
  UpdateDisplay();
  if (notify) onValueChanged.Invoke(text_);
}

// Unlike the input paths below, these setters also work on a read-only field.
void InputField::setText(const std::string& t) { Assign(Filter("", t), true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Assign(Filter("", t), false); }

void InputField::SetTextFromInput(const std::string& t) {
  if (readOnly) return;
  Assign(Filter("", t), true);
}

void InputField::AppendText(const std::string& typed) {
  if (readOnly) return;
  Assign(Filter(text_, typed), true);
}

// For "aé", which is three bytes, the scan steps back from the continuation byte to the lead byte
// at index 1 and leaves "a".
void InputField::Backspace() {
  if (readOnly || text_.empty()) return;
  // Step back over one whole code point.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  Assign(text_.substr(0, i), true);
}

Text* InputField::textComponent() const { return textComponent_.get(); }
Graphic* InputField::placeholder() const { return placeholder_.get(); }

void InputField::setTextComponent(Text* t) {
  textComponent_ = Ref<Text>(t);
  UpdateDisplay();
}

void InputField::setPlaceholder(Graphic* g) {
  placeholder_ = Ref<Graphic>(g);
  UpdateDisplay();
}

void InputField::UpdateDisplay() {
  if (Text* t = textComponent_.get()) {
    // One star for each code point, so an accented letter does not show as two.
    if (contentType == ContentType::Password)
      t->setText(std::string(static_cast<size_t>(CodePointCount(text_)), '*'));
    else
      t->setText(text_);
  }
  if (Graphic* p = placeholder_.get()) p->setEnabled(text_.empty());
}

InputField* InputField::focused() { return Focused().get(); }

void InputField::ActivateInputField() {
  // Both a click and a selection lead here; the focused check keeps the second from opening
  // another input session.
  if (!IsInteractable() || focused_) return;
  // The other field finishes first, so its onEndEdit runs before this field takes the focus.
  if (InputField* other = focused(); other && other != this) other->DeactivateInputField();
  focused_ = true;
  Focused() = Ref<InputField>(this);
  // The receiver holds a weak handle: a destroyed field just stops typing.
  Ref<InputField> self(this);
  TextInput::Receiver r;
  r.onText = [self](const std::string& typed) {
    if (InputField* f = self.get()) f->AppendText(typed);
  };
  r.onBackspace = [self] {
    if (InputField* f = self.get()) f->Backspace();
  };
  r.onSubmit = [self] {
    if (InputField* f = self.get()) f->DeactivateInputField();
  };
  inputToken_ = TextInput::Begin(std::move(r));
}

// Ends the edit however it was closed: submit, deselection, disabling or another field taking
// over. The flag is cleared before onEndEdit runs, so a listener that calls this again returns at
// once and the event fires once per edit.
void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (Focused().get() == this) Focused().reset();
  TextInput::End(inputToken_);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnEnable() { UpdateDisplay(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // contentType is a public field with no setter, so refreshing every frame is what makes a direct
  // change to it show.
  UpdateDisplay();
}

}  // namespace platform
