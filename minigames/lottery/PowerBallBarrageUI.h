#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

namespace Plonq {

// The lottery's ticker: made-up winner lines, each stamped with a time from a saved list of fifteen
// that it invents on the first read and ages by one entry a refresh (at most three a day).
class PowerBallBarrageUI : public platform::Behaviour {
 public:
  static constexpr const char* timeListKey = "timeList";
  static constexpr int timeListCount = 15;
  static inline PowerBallBarrageUI* ins = nullptr;

  // The strip that holds the lines, the line template (a text, inactive) and the ticker's group.
  platform::Ref<platform::RectTransform> barragePanel;
  platform::Ref<platform::Text> barrageText;
  platform::Ref<platform::CanvasGroup> cg;

  // The saved times (milliseconds of the local clock, newest first); made and saved on the first
  // read when none are saved or the saved text is unreadable.
  static std::vector<int64_t> PowerBallBarrageTimeList();
  static void PowerBallBarrageTimeList(const std::vector<int64_t>& list);

  // Drops the newest time and adds one 3 to 10 minutes older than the oldest.
  static void UpdateTimeList();
  // Saves the oldest time as the next refresh time and says whether the server's time has reached it.
  static bool isArriveRefreshTime();
  // "ID: {100-999}***{ddd} Win iPhone12 at HH:mm:ss" for the time at `index`.
  static void UpdateBarrageContent(platform::Text* text, const std::vector<int64_t>& timeList, int index);
  static std::string BarrageLine(const std::vector<int64_t>& timeList, int index);

  // The scrolling, started at most once per run.
  void ShowBarrage();
  bool scrolling() const { return scrolling_; }
  // Lines on the strip now.
  int lineCount() const;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  platform::Routine BarrageScroll();
  static bool Ready();
  bool firstEnable_ = true;
  bool scrolling_ = false;
};

}  // namespace Plonq
