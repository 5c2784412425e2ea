/*
 * Fills one row of the fruits page from a fruit's record, using the id to find its pictures in the
 * atlas.
 */
#include "minigames/fruits/FirstItem.h"

#include <string>

#include "helpers/assets/PlonqTools.h"
#include "minigames/fruits/FruitsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Plonq {

void FirstItem::SetInfo(const FriteItemData& data) {
  friteItemData = data;
  const std::string id = std::to_string(data.Id);
  // Fruit 3 takes "3_1" as its background and "3" as its icon.
  PlonqTools::LoadSprite(Bg_Img.get(), FruitsManager::Atlas, id + "_1");
  PlonqTools::LoadSprite(Icon_img.get(), FruitsManager::Atlas, id);
  // A count of 0 shows no icon, 1 the icon alone, and 2 the badge as well.
  if (platform::Image* icon = Icon_img.get()) icon->gameObject().SetActive(data.Num > 0);
  if (platform::GameObject* badge = Tip_tr.get()) badge->SetActive(data.Num > 1);
  if (platform::Text* num = Num_txt.get()) num->setText(std::to_string(data.Num));
}

}  // namespace Plonq
