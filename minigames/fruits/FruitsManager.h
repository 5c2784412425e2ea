#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "player_state/records/FriteItemData.h"

namespace Plonq::Data {
class FriteData;
}

namespace Plonq {

class UIFrite;

// The fruit collection: draws a fruit by weight, adds it to the saved collection, flies its icon to
// the board's fruit button and shows the fruits page.
class FruitsManager : public platform::Behaviour {
 public:
  static FruitsManager* ins;
  static FruitsManager* Ins() { return ins; }
  static constexpr const char* UIname = "Fruits/UIFrite";
  static constexpr const char* IconPre = "Fruits/IconPre";
  static constexpr const char* Atlas = "Fruits/Atlas";
  // The redeem page is to highlight its fruit row.
  static bool IsShowSp;

  platform::Ref<UIFrite> uIFrite;
  std::shared_ptr<Data::FriteData> FriteData;

  // A fruit id drawn over the cumulative weights; 0 (logged, nothing drawn) when every weight is 0.
  int GetId();
  // The id of the first fruit whose running sum of weights reaches `r` (1..sum); 0 when none does.
  static int PickId(const std::vector<FriteItemData>& list, int r);
  // One more of the fruit, saved; an id no entry has changes nothing (logged).
  void AddFruits(int id);
  // The flight of one fruit icon from the screen point `pos` up by `posY`, bobbing by `posY2`, to
  // `endPos`.
  void FruitMove(platform::Vec3 pos, int id, float posY, float posY2, platform::Vec3 endPos);
  void OpenUI();
  // Fruits owned at least once.
  int MinNum() const;
  // The collection, built from the fruit table on first use; null without a record.
  std::shared_ptr<std::vector<FriteItemData>> Items() const;
  // Fruits in the collection.
  int Count() const;
  // The sum of the weights, cached while not 0.
  int maxTotal();

  void Awake() override;
  void OnDestroy() override;

 private:
  int _maxTotal = 0;
  bool loading_ = false;
};

}  // namespace Plonq
