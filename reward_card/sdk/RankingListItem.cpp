/*
 * Fills one row's text fields from a winner record, skipping fields that are not set, and shortens
 * long names without splitting a UTF-8 character.
 */
#include "reward_card/sdk/RankingListItem.h"

#include "platform/ui/Text.h"

namespace Plonq {
namespace {

// Byte offsets of the UTF-8 characters of `s`.
std::size_t CharCount(const std::string& s) {
  // Continuation bytes look like 10xxxxxx, so counting the other bytes counts code points, not
  // bytes.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string FirstChars(const std::string& s, std::size_t keep) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cuts just before the lead byte of the first unwanted character: "aéb" with keep 2 is cut
      // at byte 3, giving "aé".
      if (n == keep) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

}  // namespace

std::string RankingListItem::Cut(const std::string& text, std::size_t limit, std::size_t keep) {
  return CharCount(text) > limit ? FirstChars(text, keep) + "..." : text;
}

void RankingListItem::Init(const Quenbrook::Sdk::Gift::RankingListItemData& data) {
  if (ranking) ranking->setText(std::to_string(data.id));
  if (name) name->setText(Cut(data.name, kNameLimit, kNameLimit - 1));
  // Day before month: day 5 of month 3 shows as "5/3".
  if (date) date->setText(std::to_string(data.day) + "/" + std::to_string(data.month));
  if (time) time->setText(data.hour);
  if (price) price->setText(data.withdraw_sun_money);
}

}  // namespace Plonq
