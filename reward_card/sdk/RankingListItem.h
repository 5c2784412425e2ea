#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "reward_card/sdk/RankingListData.h"

namespace platform {
class Text;
}

namespace Plonq {

// One row of the winners list.
class RankingListItem : public platform::Behaviour {
 public:
  static constexpr std::size_t kNameLimit = 11;  // longer names are cut to 10 and "..."
  platform::Ref<platform::Text> ranking, name, date, time, price;

  void Init(const Quenbrook::Sdk::Gift::RankingListItemData& data);
  // `text` cut to `keep` characters and "..." when it has more than `limit`; counted in characters.
  static std::string Cut(const std::string& text, std::size_t limit, std::size_t keep);
};

}  // namespace Plonq
