/*
 * Tests the scene components that adapt to the current area: the prefab switcher, the dollar-only
 * mark, the localized images and buttons, and the item icon lookup. Components take the area in
 * effect when they start and follow later changes through the language broadcast. Steps() is
 * needed after creating them so that their start runs, and after changes that are picked up frame
 * by frame. A saved language overrides later requests, which matters wherever a test switches
 * twice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/resources/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/EffectControl.h"
#include "shell/I18NManager.h"
#include "shell/LocalizationButton.h"
#include "shell/LocalizationChildProfab.h"
#include "shell/LocalizationImage.h"
#include "shell/LocalizationRes.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

// Tells the area copies apart by object name. Alive() looks only at the direct children of holder,
// so a test must create holder before calling it.
class LocalizationComponentsTest : public test::ShellTest {
 public:
  // Counts the copies of each area's template alive in the scene.
  void RegisterCopies() {
    for (const char* name : {"coinEn", "coinPh", "coinId"}) {
      // The name is captured by value because the template runs later, long after the loop
      // variable has gone.
      scene().RegisterTemplate(name, [name](platform::Scene& s, platform::Transform* parent) {
        return s.CreateObject(std::string("copy_") + name, parent);
      });
    }
  }
  int Alive(const std::string& name) {
    int n = 0;
    for (auto* t : holder->transform().children()) n += t->gameObject().name() == name ? 1 : 0;
    return n;
  }
  platform::GameObject* holder = nullptr;
};

TEST_F(LocalizationComponentsTest, ChildCopyFollowsTheAreaAndIsMadeOnlyOncePerArea) {
  RegisterCopies();
  I18NManager::SetLanguage(0);
  holder = scene().CreateObject("holder");
  platform::GameObject* placeholder = scene().CreateObject("target", &holder->transform());
  placeholder->transform().setLocalPosition({3, 4, 0});
  LocalizationChildProfab* child = nullptr;
  {
    // Target and template names are filled in before the component starts, since its start already
    // makes a copy from them.
    platform::Scene::BuildScope build(scene());
    child = scene().CreateObject("switcher")->AddComponent<LocalizationChildProfab>();
    child->target = &placeholder->transform();
    child->profabEn = "coinEn";
    child->profabPH = "coinPh";
    child->profabID = "coinId";
  }
  Steps(1);  // its start makes the English copy
  ASSERT_EQ(Alive("copy_coinEn"), 1);
  // The copy takes over the placeholder's local position, (3, 4), under the same parent.
  EXPECT_EQ(child->oldProfab->transform().localPosition().x, 3);
  EXPECT_EQ(child->oldProfab->transform().localPosition().y, 4);

  // The area has not changed since the copy was made, so calling the handler again must not add a
  // second one.
  child->OnLanguageUpdate();
  EXPECT_EQ(Alive("copy_coinEn"), 1);

  I18NManager::SetLanguage(1);  // the broadcast reaches it
  Steps(1);
  // Changing the area replaces the copy: the English one is gone after the step and a single
  // Philippine one stands in its place. The placeholder itself is kept active.
  EXPECT_EQ(Alive("copy_coinEn"), 0);
  EXPECT_EQ(Alive("copy_coinPh"), 1);
  EXPECT_EQ(child->oldArea, Area::PHP);
  EXPECT_TRUE(placeholder->activeSelf());
}

TEST_F(LocalizationComponentsTest, ThePaypalMarkShowsOnlyInTheDollarArea) {
  for (int language : {0, 1, 2}) {
    // The language state is static and carries over from one pass to the next, so each pass resets
    // it before choosing its own language.
    I18NManager::Reset();
    I18NManager::SetLanguage(language);
    platform::GameObject* go = scene().CreateObject("effect");
    platform::GameObject* paypal = scene().CreateObject("paypal", &go->transform());
    go->AddComponent<EffectControl>();
    Steps(1);
    EXPECT_EQ(paypal->activeSelf(), language == 0) << "language " << language;
  }
}

TEST_F(LocalizationComponentsTest, ImagesAndButtonsPickTheAreaPicture) {
  I18NManager::SetLanguage(2);
  platform::GameObject* go = scene().CreateObject("img");
  auto* img = go->AddComponent<platform::Image>();
  auto* loc = go->AddComponent<LocalizationImage>();
  loc->spEn = "flag_en";
  loc->spPh = "flag_ph";
  loc->spID = "flag_id";
  platform::GameObject* b = scene().CreateObject("btn");
  auto* bimg = b->AddComponent<platform::Image>();
  auto* button = b->AddComponent<platform::Button>();
  // Shares the object with an Image and a Button: it reads the button's interactable state and
  // writes the picture to the image.
  auto* locButton = b->AddComponent<LocalizationButton>();
  locButton->spEn = "go_en";
  locButton->spDisableEn = "go_en_off";
  locButton->spPh = "go_ph";
  locButton->spDisablePh = "go_ph_off";
  locButton->spID = "go_id";
  locButton->spDisableID = "go_id_off";
  Steps(1);
  EXPECT_EQ(img->sprite(), "flag_id");
  EXPECT_EQ(bimg->sprite(), "go_id");

  // No broadcast follows a change of the interactable state; the component notices it on the next
  // step and swaps in the disabled picture.
  button->setInteractable(false);
  Steps(1);
  EXPECT_EQ(bimg->sprite(), "go_id_off");
  I18NManager::SetLanguage(1);  // saved Indonesian wins: nothing changes
  EXPECT_EQ(img->sprite(), "flag_id");

  // Indonesian was saved by the first call and would win again, as it just did, so the entry is
  // deleted to let the Philippine request through.
  platform::Context::Get<platform::PrefsStore>()->DeleteKey(I18NManager::SAVE_KEY);
  I18NManager::SetLanguage(1);
  Steps(1);
  EXPECT_EQ(img->sprite(), "flag_ph");
  // The button is still disabled, so the new area must bring its own disabled picture, not the
  // normal one.
  EXPECT_EQ(bimg->sprite(), "go_ph_off");
  button->setInteractable(true);
  Steps(1);
  EXPECT_EQ(bimg->sprite(), "go_ph");
}

// The lookup appends "_EN" whatever the name already ends in: "coin" finds "coin_EN", and
// "coin_EN" finds "coin_EN_EN". GetItemIcon uses the name unchanged.
TEST_F(LocalizationComponentsTest, ItemIconsAlwaysTakeTheEnglishPicture) {
  auto atlas = std::make_shared<platform::Asset>();
  atlas->type = platform::Asset::Type::Atlas;
  atlas->json = {
      {"sprites", {{"coin_EN", "icon_coin"}, {"coin_EN_EN", "icon_coin_twice"}, {"coin", "plain"}}}};
  LocalizationRes::itemSpriteAtlas = atlas;
  EXPECT_EQ(LocalizationRes::GetLocIcon("coin"), "icon_coin");
  EXPECT_EQ(LocalizationRes::GetLocIcon("coin_EN"), "icon_coin_twice");
  // A name the atlas does not hold gives an empty string, the same result as having no atlas at
  // all.
  EXPECT_EQ(LocalizationRes::GetLocIcon("money"), "");
  EXPECT_EQ(LocalizationRes::GetItemIcon("coin"), "plain");

  // The atlas is a static reference; dropping it tests the unloaded case and also leaves nothing
  // behind for later tests.
  LocalizationRes::itemSpriteAtlas.reset();
  EXPECT_EQ(LocalizationRes::GetLocIcon("coin"), "");
  EXPECT_TRUE(log.Contains("the item atlas is not loaded"));
}

}  // namespace
}  // namespace Plonq
