/*
 * Keeps the player's fruits, draws one by weight, adds it to the saved record, and shows both its
 * flight over the screen and the fruits page. Counting, drawing and adding all go through Items,
 * which builds the list on first use. GetId only picks an id; the caller has to pass it to
 * AddFruits for the fruit to be owned. The icon and the page load asynchronously, so their
 * callbacks check again that their parent still exists.
 */
#include "minigames/fruits/FruitsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/core/Vanta.h"
#include "helpers/assets/PlonqTools.h"
#include "minigames/fruits/UIFrite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Asset.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player_state/records/FriteData.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
}  // namespace

FruitsManager* FruitsManager::ins = nullptr;
bool FruitsManager::IsShowSp = false;

void FruitsManager::Awake() {
  ins = this;
  FriteData = Corlane::Vanta::LoadData<Data::FriteData>();
}

std::shared_ptr<std::vector<FriteItemData>> FruitsManager::Items() const {
  if (!FriteData) return nullptr;
  // Built on first use, not at wake: the scene's first random draws stay the board's.
  FriteData->GetFriteItemList();
  // The record's own list is shared here, not a copy: AddFruits changes a count through it and
  // then saves the record.
  return FriteData->FriteItemList.Value();
}

void FruitsManager::OnDestroy() {
  if (ins == this) ins = nullptr;
}

int FruitsManager::Count() const {
  const auto list = Items();
  return list ? static_cast<int>(list->size()) : 0;
}

// Counts the different fruits owned, not the pieces: counts of 3, 0 and 1 give 2.
int FruitsManager::MinNum() const {
  const auto list = Items();
  if (!list) return 0;
  return static_cast<int>(
      std::count_if(list->begin(), list->end(), [](const FriteItemData& f) { return f.Num > 0; }));
}

int FruitsManager::maxTotal() {
  // 0 means not summed yet, so a list without weights is summed again on each call. Once positive,
  // the sum is kept and later weight changes do not reach it.
  if (_maxTotal != 0) return _maxTotal;
  const auto list = Items();
  if (!list) return 0;
  // Negative weights from a damaged save count as 0; the sum is taken wide and capped.
  int64_t sum = 0;
  for (const FriteItemData& f : *list) sum += std::max(f.Probability, 0);
  _maxTotal = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
  return _maxTotal;
}

int FruitsManager::GetId() {
  const int total = maxTotal();
  const auto list = Items();
  // The range below needs a total of at least 1; the id 0 tells the caller that nothing was drawn.
  if (total <= 0 || !list) {
    Log::Warning("FruitsManager: no fruit has a weight; nothing is drawn");
    return 0;
  }
  // The upper end is excluded, so adding 1 makes the draw run from 1 to the total, both included.
  const int id = PickId(*list, platform::Random::Range(1, total + 1));
  // Only a list changed after the sum was cached can fall short; draw nothing then.
  if (id == 0) Log::Warning("FruitsManager: the draw fell beyond the weights; nothing is drawn");
  return id;
}

// Walks the list with a running sum and takes the first fruit whose sum reaches r. With weights
// 10, 0 and 30, a draw of 1 to 10 takes the first, 11 to 40 the third, and the second is never
// taken.
int FruitsManager::PickId(const std::vector<FriteItemData>& list, int r) {
  // A draw below 1 would otherwise fall to the first fruit with a weight.
  if (r < 1) return 0;
  int64_t running = 0;
  for (const FriteItemData& f : list) {
    running += std::max(f.Probability, 0);
    if (f.Probability > 0 && running >= r) return f.Id;
  }
  return 0;
}

void FruitsManager::AddFruits(int id) {
  const auto list = Items();
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [id](const FriteItemData& f) { return f.Id == id; });
  if (it == list->end()) {
    Log::Warning("FruitsManager: no fruit has the id " + std::to_string(id) + "; nothing is added");
    return;
  }
  // The count stops at the largest int, since one more would overflow.
  if (it->Num < std::numeric_limits<int>::max()) ++it->Num;
  FriteData->Save();
}

void FruitsManager::FruitMove(platform::Vec3 pos, int id, float posY, float posY2, platform::Vec3 endPos) {
  UIManager* hub = UIManager::ins;
  if (!hub) {
    Log::Error("FruitsManager: no screen to fly the fruit on");
    return;
  }
  // The hub may be gone when the icon has loaded, so it is held weakly and checked in the
  // callback.
  platform::Ref<platform::GameObject> root(&hub->gameObject());
  Corlane::Vanta::LoadAsync(IconPre, [root, pos, id, posY, posY2, endPos](Corlane::Vanta::AssetPtr asset) {
    platform::GameObject* parent = root.get();
    if (!asset || !parent) {
      Log::Error(std::string("FruitsManager: the fruit icon ") + IconPre + " could not be loaded");
      return;
    }
    platform::GameObject* go = asset->Instantiate(parent->scene(), &parent->transform());
    if (!go) return;
    platform::Transform& t = go->transform();
    // The world position is set first, because the anchored position read below is where the
    // flight starts and what posY is added to.
    t.setPosition(pos);
    t.setLocalScale({0.5f, 0.5f, 1});
    PlonqTools::LoadSprite(go->GetComponent<platform::Image>(), Atlas, std::to_string(id));
    auto* rt = go->GetComponent<platform::RectTransform>();
    if (!rt) {
      // Without a rect the icon cannot be flown, so it is removed instead of staying on the
      // screen.
      parent->scene().Destroy(go);
      return;
    }
    const platform::Vec2 start = rt->anchoredPosition();
    const platform::Vec2 up{start.x, start.y + posY};
    const platform::Vec2 bob{up.x, up.y + posY2};
    platform::Ref<platform::GameObject> icon(go);
    // The flight takes 1.8 s: 0.5 s rising and growing, 0.4 s further by posY2, 0.4 s back, and
    // 0.5 s shrinking on the way to endPos. With posY 100 and posY2 20, the height goes from 0 to
    // 100, 120 and 100 before that last move.
    auto seq = platform::Tweens::Sequence();
    seq.Append(platform::DOAnchorPos(rt, up, 0.5f));
    seq.Join(platform::DOScale(t, 1.0f, 0.5f));
    seq.Append(platform::DOAnchorPos(rt, bob, 0.4f));
    seq.Append(platform::DOAnchorPos(rt, up, 0.4f));
    seq.Append(platform::DOScale(t, 0.5f, 0.5f));
    seq.Join(platform::DOMove(t, endPos, 0.5f));
    // The icon exists only for this flight, so the last step destroys it.
    seq.AppendCallback([icon] {
      if (platform::GameObject* g = icon.get()) g->scene().Destroy(g);
    });
    seq.SetTarget(go);
  });
}

void FruitsManager::OpenUI() {
  // A page that was loaded before is shown again instead of being built a second time.
  if (UIFrite* page = uIFrite.get()) {
    page->Show();
    return;
  }
  // A second press while the page loads would otherwise create two pages.
  if (loading_) return;
  UIManager* hub = UIManager::ins;
  if (!hub) {
    Log::Error("FruitsManager: no screen to put the fruits page on");
    return;
  }
  loading_ = true;
  platform::Ref<FruitsManager> self(this);
  platform::Ref<platform::GameObject> root(&hub->gameObject());
  Corlane::Vanta::LoadAsync(UIname, [self, root](Corlane::Vanta::AssetPtr asset) {
    FruitsManager* mgr = self.get();
    if (!mgr) return;
    // The mark is cleared before the checks below, so a failed load can be tried again with the
    // next press.
    mgr->loading_ = false;
    platform::GameObject* parent = root.get();
    if (!asset || !parent) {
      Log::Error(std::string("FruitsManager: the fruits page ") + UIname + " could not be loaded");
      return;
    }
    platform::GameObject* go = asset->Instantiate(parent->scene(), &parent->transform());
    UIFrite* page = go ? go->GetComponent<UIFrite>() : nullptr;
    if (!page) {
      Log::Error("FruitsManager: the fruits page carries no page component");
      // An object without the page component could never be shown through uIFrite, so it is not
      // left under the hub.
      if (go) parent->scene().Destroy(go);
      return;
    }
    go->transform().setLocalPosition({0, 0, 0});
    mgr->uIFrite = page;
    page->Show();
  });
}

}  // namespace Plonq
