#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "player_state/DateTime.h"
#include "player_state/records/GameData.h"

namespace Plonq {

class UITiXian;

// The game's own cash-out ladder: seven amounts, each row moving from collecting money to bonus-time
// rewards under a 7-day countdown and then to gold bars. It works on the device alone; nothing here
// talks to a server. It owns the saved record GameData, which other subsystems change through it,
// and the redeem page, loaded by address on first need.
class NewTiXianManager : public platform::Behaviour {
 public:
  // The ladder's amounts in row order, in thousandths of a dollar.
  static constexpr std::array<int32_t, 7> TIXIAN_MONEY_NUMS{200000,  300000,  500000,   1000000,
                                                            3000000, 5000000, 500000000};
  // The pay methods in the order of the page's tiles. No method has the id 4.
  static constexpr std::array<int32_t, 17> PayTypeEn{1, 6,  2,  10, 5,  18, 7,  17, 3,
                                                     9, 14, 13, 8,  16, 11, 12, 15};
  // The progress items' amounts and targets.
  static constexpr int32_t GoidTiXianMoney = 200000;
  static constexpr int32_t MoneyBarTixianMoney = 500000;
  static constexpr int32_t FruitTixianMoney = 500000;
  static constexpr int32_t MoneyBarMaxNum = 88;
  static constexpr int32_t SephoraMaxNum = 1000000;
  static constexpr int32_t AmazonMaxNum = 1000000;
  static constexpr int64_t kSevenDays = 7 * 24 * 3600;
  static constexpr const char* tixianUIName = "UItixian/UITiXian";
  static constexpr const char* atlasName = "UItixian/Atlas";

  static inline NewTiXianManager* ins = nullptr;
  static NewTiXianManager* Ins() { return ins; }
  // Set by the account panel's OK and cleared by the redeem that read it. Kept for its readers; the
  // redeem itself goes by the confirmation of its own request (see the account panel).
  static inline bool IsSuccer = false;

  // The pay method selected on the page; back to 1 each time the page opens.
  int32_t PayTypeId = 1;
  std::shared_ptr<Data::GameData> GameData;
  platform::Ref<Plonq::UITiXian> UITiXian;
  // The cash-out amount the money tips name: the highest redeemed row's, else the first row's.
  int32_t curTipTiXianCount = 0;

  // The seven stage-0 rows of a new record, saved.
  void InitData();
  // True when the balance covers row `lv`; false for an index outside the ladder.
  static bool CheckTiXianCond1(int32_t lv);
  // Stage 0 to 1: the amount leaves the balance and the countdown starts.
  void TixianStepOne(Data::TixianItem& item);
  // Stage 1 to 2: the gold-bar target is set and the gold-bar ceiling lowered to it.
  void TixianStepTwo(Data::TixianItem& item);
  void SetCurTipCount();

  // The countdown's instants are Unix seconds, so 7 days last 7 days in every zone. Rows saved by
  // earlier versions hold the same kind of number and keep the instant they counted down to.
  static int64_t Add7Day();
  // Whole Unix seconds of an instant (seconds since the Unix epoch), the half second to even.
  static int64_t GetTimeSpane(double unixSeconds);
  // The local date and time of a saved instant; the smallest date-time outside the calendar.
  static DateTime GetDateTime(int64_t time);
  // Seconds from now to the end of a row's countdown (negative once it has passed).
  static double RemainingSeconds(int64_t time);

  // Loads the page hidden unless it exists or is on its way.
  void DealyLoadUI();
  // Shows the page, loading it first when needed; a request during a load waits for that load.
  void UITixianShow();
  bool pageLoading() const { return loading_; }

  // The redeem of one row, as its Redeem button runs it: the money check, the account panel, and the
  // debit once the panel was confirmed for this very request.
  // Static: it outlives neither the manager nor the page, and finds both again after each wait.
  static platform::Routine Redeem(int32_t rowIndex);
  // The row of a ladder index in the record; null when the record has none.
  Data::TixianItem* Row(int32_t rowIndex);
  // Saves the record (the list's rows do not save themselves).
  void SaveData();

  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadPage(bool show);
  // A list read from an edited or damaged file is brought back to the seven rows of the ladder.
  bool RepairRows();
  void RefreshPage();

  bool loading_ = false;
  bool showWhenLoaded_ = false;
};

}  // namespace Plonq
