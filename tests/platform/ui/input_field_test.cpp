/*
 * Checks a single-line text field: how typed text is cut and filtered, when it notifies, and how
 * it gains and loses focus. The fixture puts a label and a placeholder under one box and records
 * the change and end-of-edit callbacks in two lists, in firing order. Some tests call the field's
 * methods directly, while the focus tests tap the box and send text through TextInput. What the
 * label shows is read after a Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextInput.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;
using Type = PointerEvent::Type;

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Image* box = MakeImage(root(), "field", {}, {400, 100});
    field = box->gameObject().AddComponent<InputField>();
    label = MakeRect(box->transform(), "text", {}, {400, 100})->gameObject().AddComponent<Text>();
    // The label and the hint cover the same 400x100 area as the box, so they are taken out of
    // raycasts to let a tap reach the field behind them.
    label->raycastTarget = false;
    hint = MakeRect(box->transform(), "hint", {}, {400, 100})->gameObject().AddComponent<Text>();
    hint->raycastTarget = false;
    hint->setText("Name");
    field->setTextComponent(label);
    field->setPlaceholder(hint);
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
  }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, CharacterLimitCutsTypedAndSetText) {
  struct Case {
    int limit;
    std::vector<std::string> typed;
    std::string expected;
  };
  // A limit of 0 means no limit. With limit 5, "abc" leaves room for two more characters, so "def"
  // adds just "de".
  const std::vector<Case> cases = {
      {0, {"hello world"}, "hello world"},
      {5, {"abcdefgh"}, "abcde"},
      {5, {"abc", "def"}, "abcde"},
      {3, {"äöüß"}, "äöü"},  // counted in characters, not bytes
      {1, {"😀x"}, "😀"},
  };
  for (const Case& c : cases) {
    // AppendText adds to what is already there, so the text of the previous case has to go first.
    field->setText("");
    field->characterLimit = c.limit;
    for (auto& t : c.typed) field->AppendText(t);
    EXPECT_EQ(field->text(), c.expected) << c.limit;
  }
  field->characterLimit = 4;
  field->setText("abcdefg");
  EXPECT_EQ(field->text(), "abcd");
  // Input text replaces the old "abcd" instead of extending it, and the limit of 4 still cuts it.
  field->SetTextFromInput("xyzzy!");
  EXPECT_EQ(field->text(), "xyzz");
}

TEST_F(InputFieldTest, ContentTypesFilterCharacters) {
  struct Case {
    InputField::ContentType type;
    std::string typed, expected;
  };
  using CT = InputField::ContentType;
  // Rejected characters are dropped one by one and the rest is kept. In "-12a-3.5" the leading
  // minus stays, while the letter, the later minus and the dot go, giving "-1235". A decimal keeps
  // its first dot, and an email address loses a doubled dot and a second @.
  const std::vector<Case> cases = {
      {CT::Standard, "a b\tc\n", "a bc"},     {CT::IntegerNumber, "-12a-3.5", "-1235"},
      {CT::IntegerNumber, "4-2", "42"},       {CT::DecimalNumber, "-1.2.3x", "-1.23"},
      {CT::Alphanumeric, "ab_12 é!", "ab12"}, {CT::EmailAddress, "me..you@@x.org ", "me.you@x.org"},
      {CT::EmailAddress, "a+b@c", "a+b@c"},   {CT::Password, "s3cret", "s3cret"},
  };
  for (const Case& c : cases) {
    field->contentType = c.type;
    field->setText("");
    field->AppendText(c.typed);
    EXPECT_EQ(field->text(), c.expected) << c.typed;
  }
  field->contentType = CT::Password;
  // The euro sign takes three bytes in UTF-8, so counting bytes would give five stars.
  field->setText("ab€");
  Step();
  EXPECT_EQ(label->text(), "***") << "one star per character";
}

TEST_F(InputFieldTest, ValueChangesNotifyOnlyWhenTheTextChanges) {
  field->AppendText("ab");
  field->AppendText("");
  field->setText("ab");
  field->Backspace();
  // Of the five calls so far, the empty append, the setText with equal text and this one add
  // nothing to the list.
  field->SetTextWithoutNotify("zz");
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a"}));
  field->readOnly = true;
  field->AppendText("q");
  EXPECT_EQ(field->text(), "zz");
}

TEST_F(InputFieldTest, BackspaceRemovesAWholeCharacter) {
  field->setText("aé");
  field->Backspace();
  EXPECT_EQ(field->text(), "a");
  field->Backspace();
  // The text is already empty here, so this call must do nothing.
  field->Backspace();
  EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, PressingFocusesAndWindowTextArrivesUntilEnter) {
  EXPECT_FALSE(field->isFocused());
  TextInput::DeliverText("ignored");
  EXPECT_EQ(field->text(), "");

  Tap({270, 480});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(InputField::focused(), field);
  EXPECT_TRUE(TextInput::active());
  TextInput::DeliverText("Bo");
  TextInput::DeliverText("b");
  // "Bo" and "b" make "Bob", the backspace leaves "Bo", and the next text completes "Box".
  TextInput::DeliverBackspace();
  TextInput::DeliverText("x");
  EXPECT_EQ(field->text(), "Box");
  Step();
  EXPECT_EQ(label->text(), "Box");
  EXPECT_FALSE(hint->enabled()) << "the placeholder hides once there is text";

  TextInput::DeliverSubmit();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::active());
  EXPECT_EQ(ends, std::vector<std::string>{"Box"});
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  Tap({270, 480});
  ASSERT_TRUE(field->isFocused());
  Tap({20, 20});  // on nothing
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

  // A field that is destroyed while focused stops taking text without harm.
  Tap({270, 480});
  ASSERT_TRUE(field->isFocused());
  // After the Step the field pointer dangles, so what follows goes through static functions alone.
  scene().Destroy(&field->gameObject());
  Step();
  TextInput::DeliverText("late");
  EXPECT_EQ(InputField::focused(), nullptr);
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotFocus) {
  field->setInteractable(false);
  Tap({270, 480});
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
