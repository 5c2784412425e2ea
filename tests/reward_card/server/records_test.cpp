/*
 * Pins the JSON text of the reward records and what reading that text accepts. The tests build
 * records, compare the output of ToJson character for character, and feed text to FromJson, which
 * gives back an optional that is empty when the text cannot be used. Field order, map order,
 * absent fields, trailing zero bytes and values of the wrong kind are covered. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "reward_card/sdk/DrawPostData.h"
#include "reward_card/sdk/GiftCard.h"
#include "reward_card/sdk/PostData.h"
#include "reward_card/sdk/RankingListData.h"
#include "reward_card/sdk/RetPostData.h"
#include "reward_card/sdk/ViceModel.h"

namespace {

using namespace Quenbrook::Sdk::Gift;

TEST(WireRecordsTest, WriteCompactJsonWithTheFieldsInWireOrder) {
  PostData post;
  post.money = 120;
  post.reward_count = 3;
  post.interstitial_count = 4;
  post.video_count = 5;
  post.ad_count = 9;
  post.duration = 61;
  post.day_count = 2;
  // This number needs more than 32 bits, so the field has to be wider than the plain counters;
  // 2147483648 in the outer duration is refused further down.
  post.day.client_response_duration = 1234567890123;
  post.day.client_request_times = 1;
  post.day.ad_count = 2;
  post.day.duration = 7;
  // The money, reward_count, interstitial_count and video_count of day are left unset above and
  // still appear as 0, so the writer does not drop fields that hold their default.
  EXPECT_EQ(
      PostData::ToJson(post),
      R"({"money":120,"reward_count":3,"interstitial_count":4,"video_count":5,"ad_count":9,"duration":61,)"
      R"("day_count":2,"day":{"client_response_duration":1234567890123,"client_request_times":1,"money":0,)"
      R"("reward_count":0,"interstitial_count":0,"video_count":0,"ad_count":2,"duration":7}})");

  // The braces fill the two texts by position. Swapping the members in the record would still
  // compile and would send the account as the email, which this comparison catches.
  EXPECT_EQ(DrawPostData::ToJson({"a@b.c", "pp-1"}), R"({"email":"a@b.c","pay_account":"pp-1"})");
  EXPECT_EQ(RetPostData::ToJson({200, "INV", "2027-01-01T00:00:00Z"}),
            R"({"code":200,"invite":"INV","Date":"2027-01-01T00:00:00Z"})");

  // The dollar keys go in as "2" then "1", the reverse of sorted order. A map sorted by key would
  // write {"1":10,"2":20} and fail the comparison.
  ViceModel side{"lucky", 4, {{"2", 20}, {"1", 10}}, {{"1", 50}}, true};
  EXPECT_EQ(
      ViceModel::ToJson(side),
      R"({"name":"lucky","type_id":4,"dollar":{"2":20,"1":10},"probability":{"1":50},"limit_cap":true})");

  GiftCard card;
  card.code = 200;
  card.email = "help@x";
  card.dollar = {{"1", 50}, {"10", 5}, {"2", 30}};  // kept in this order, not sorted
  card.limit = {{"1,3", 5}};
  card.probability = {{"1,10", 100}};
  card.vice_model = {{"4", side}};
  // The nested module must come out exactly as ViceModel::ToJson writes it alone, so that call
  // supplies the middle of the expected text and the last two braces close vice_model and the
  // card.
  EXPECT_EQ(GiftCard::ToJson(card),
            R"({"code":200,"email":"help@x","dollar":{"1":50,"10":5,"2":30},"limit":{"1,3":5},)"
            R"("probability":{"1,10":100},"vice_model":{"4":)" +
                ViceModel::ToJson(side) + "}}");

  RankingListData list{200, {{1, "Ann", 12, 25, "10:30", "5.00", "4.50"}}};
  EXPECT_EQ(RankingListData::ToJson(list),
            R"({"code":200,"winning":[{"id":1,"name":"Ann","month":12,"day":25,"hour":"10:30",)"
            R"("sun_money":"5.00","withdraw_sun_money":"4.50"}]})");
}

TEST(WireRecordsTest, ReadBackWhatTheyWrite) {
  PostData post;
  post.money = -5;
  post.day_count = 8;
  post.day.video_count = 3;
  // An empty optional never equals a record, so this one comparison fails both when the read is
  // refused and when a field changes on the way.
  EXPECT_EQ(PostData::FromJson(PostData::ToJson(post)), post);

  GiftCard card{200, "e", {{"1", 50}, {"2", 30}}, {{"1,3", 5}, {"4,999", 3}}, {{"1,10", 100}}, {}};
  // The second module has empty maps and the first has a false flag; both must survive the trip
  // just as filled values do.
  card.vice_model = {{"7", {"side", 7, {{"1", 20}}, {{"1", 40}}, false}}, {"3", {"b", 3, {}, {}, true}}};
  EXPECT_EQ(GiftCard::FromJson(GiftCard::ToJson(card)), card);
  EXPECT_EQ(GiftCard::CreateFromJSON(GiftCard::ToJson(card)), card);

  RankingListData list{200, {{1, "Ann", 1, 2, "h", "s", "w"}, {2, "Bo", 3, 4, "h2", "s2", "w2"}}};
  EXPECT_EQ(RankingListData::FromJson(RankingListData::ToJson(list)), list);
  EXPECT_EQ(DrawPostData::FromJson(DrawPostData::ToJson({"m@x", "acc"})), (DrawPostData{"m@x", "acc"}));
  EXPECT_EQ(RetPostData::FromJson(RetPostData::ToJson({403, "i", "d"})), (RetPostData{403, "i", "d"}));
}

TEST(WireRecordsTest, ReadingIgnoresTheCipherFillAndSurroundingSpace) {
  // This text is 25 bytes long. Seven zero bytes bring it to 32, a multiple of 16, and 15 is the
  // most that rounding up to a multiple of 16 can ever add.
  const std::string json = R"({"code":200,"invite":"X"})";
  for (const std::string& text : {json + std::string(7, '\0'), json + std::string(15, '\0'),
                                  "  " + json + "\r\n", json + " \n" + std::string(3, '\0')}) {
    auto ret = RetPostData::FromJson(text);
    // Zero bytes do not print usefully, so a failure shows the length instead, which tells the
    // four variants apart: 32, 40, 29 and 30.
    ASSERT_TRUE(ret) << text.size();
    EXPECT_EQ(ret->code, 200);
    EXPECT_EQ(ret->invite, "X");
  }
  // A zero byte inside the text is not fill.
  EXPECT_FALSE(RetPostData::FromJson(std::string("{\"code\":2\0\0}", 13)));
}

TEST(WireRecordsTest, MissingFieldsAreNeutral) {
  auto post = PostData::FromJson(R"({"money":7,"day":{"video_count":2}})");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->money, 7);
  EXPECT_EQ(post->ad_count, 0);
  EXPECT_EQ(post->day.video_count, 2);
  EXPECT_EQ(post->day.client_response_duration, 0);

  auto card = GiftCard::FromJson(R"({"code":200})");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->code, 200);
  EXPECT_TRUE(card->email.empty());
  EXPECT_TRUE(card->dollar.empty());
  EXPECT_TRUE(card->vice_model.empty());

  // A null list reads as no winners, while an object in its place is refused in the wrong-kinds
  // test below.
  auto list = RankingListData::FromJson(R"({"code":200,"winning":null})");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->winning.empty());
  auto empty = RetPostData::FromJson("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, RetPostData{});
  // The usage report's reply date is never read, so its kind does not matter.
  auto dated = RetPostData::FromJson(R"({"code":200,"Date":1700000000})");
  ASSERT_TRUE(dated);
  EXPECT_EQ(dated->code, 200);
}

TEST(WireRecordsTest, WrongKindsAndBadTextFailTheReadWithoutThrowing) {
  struct Case {
    const char* label;
    // The lambdas below reduce the different record types to one yes-or-no signature, which lets a
    // single table cover them.
    std::function<bool(const std::string&)> reads;
    std::string text;
  };
  auto post = [](const std::string& t) { return PostData::FromJson(t).has_value(); };
  auto card = [](const std::string& t) { return GiftCard::FromJson(t).has_value(); };
  auto list = [](const std::string& t) { return RankingListData::FromJson(t).has_value(); };
  auto ret = [](const std::string& t) { return RetPostData::FromJson(t).has_value(); };
  auto draw = [](const std::string& t) { return DrawPostData::FromJson(t).has_value(); };
  auto vice = [](const std::string& t) { return ViceModel::FromJson(t).has_value(); };
  // A fault at any depth tested here refuses the whole record: a numeric hour in one winner loses
  // the list, not just that winner. The two range cases lie one step outside int32, whose limits
  // are -2147483648 and 2147483647.
  const Case cases[] = {
      {"empty text", post, ""},
      {"not JSON", ret, "<html>500</html>"},
      {"an array", card, "[1,2]"},
      {"a bare number", ret, "200"},
      {"cut short", card, R"({"code":200,"dollar":{"1":)"},
      {"text for a number", post, R"({"money":"12"})"},
      {"fraction for a whole number", post, R"({"money":1.5})"},
      {"beyond int32", post, R"({"duration":2147483648})"},
      {"below int32", list, R"({"code":-2147483649})"},
      {"day not an object", post, R"({"day":[0]})"},
      {"day field of the wrong kind", post, R"({"day":{"ad_count":true}})"},
      {"number for text", draw, R"({"email":5})"},
      {"code as text", ret, R"({"code":"200"})"},
      {"map value as text", card, R"({"dollar":{"1":"50"}})"},
      {"map not an object", card, R"({"limit":[5]})"},
      {"side module not an object", card, R"({"vice_model":{"1":3}})"},
      {"side module field of the wrong kind", card, R"({"vice_model":{"1":{"limit_cap":"yes"}}})"},
      {"flag as a number", vice, R"({"limit_cap":1})"},
      {"winners not an array", list, R"({"winning":{}})"},
      {"winner not an object", list, R"({"winning":[1]})"},
      {"winner field of the wrong kind", list, R"({"winning":[{"hour":10}]})"},
      {"invalid UTF-8", draw, "{\"email\":\"\xff\xfe\"}"},
  };
  for (const auto& c : cases) EXPECT_FALSE(c.reads(c.text)) << c.label;
}

TEST(WireRecordsTest, MapsKeepTheirJsonOrderAndWritingNeverThrows) {
  auto card =
      GiftCard::FromJson(R"({"dollar":{"3":10,"1":50,"2":30},"probability":{"11,500":30,"1,10":100}})");
  ASSERT_TRUE(card);
  // The keys arrive as 3, 1, 2, which is neither ascending nor descending. The check covers order
  // only as long as TextIntMap compares its entries in sequence.
  EXPECT_EQ(card->dollar, (TextIntMap{{"3", 10}, {"1", 50}, {"2", 30}}));
  EXPECT_EQ(card->probability, (TextIntMap{{"11,500", 30}, {"1,10", 100}}));
  // Text that is not UTF-8 is written with replacement characters rather than failing.
  std::string written = DrawPostData::ToJson({"bad\xff", "ok"});
  // Only the untouched field is searched for, so the exact form of the replaced email stays open.
  // Reading the result back then shows it is valid UTF-8, since raw invalid bytes are refused
  // above.
  EXPECT_NE(written.find("\"pay_account\":\"ok\""), std::string::npos);
  EXPECT_TRUE(DrawPostData::FromJson(written));
}

}  // namespace
