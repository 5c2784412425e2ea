#pragma once
#include <string>
#include <vector>

#include "board/RandomConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace Plonq {

// The board's winner ticker: made-up lines of other players' cash-outs, in batches of one to seven,
// one line every 3.5 s, with a pause between batches. It starts once the loading screen is gone, the
// rewards gate is open and the server time has come, and then runs as long as the scene.
class ZivuvurBarrageUI : public platform::Behaviour {
 public:
  static inline ZivuvurBarrageUI* ins = nullptr;

  // --- scene values ---
  // The panel that holds the lines; it opens and closes by its y scale.
  platform::Ref<platform::RectTransform> barragePanel;
  // The scene template of one line (an object with a text).
  std::string lineTemplate;

  // The batch types, filled on creation.
  std::vector<RandomConfig> randomConfigs;

  ZivuvurBarrageUI();

  // Writes one line into `barrageText`, its time `timeList[index]` (seconds after today's midnight).
  void UpdateBarrageContent(platform::Text* barrageText, const std::vector<double>& timeList, int index);
  // The line's text for a time, with the random parts drawn now.
  static std::string MakeLine(double secondsOfDay);
  // `count` times from 1 to 10 s before the server's time of day ("HH:mm:ss"), ascending, as seconds
  // after midnight; the device's time of day when the text does not read.
  static std::vector<double> MakeTimes(const std::string& serverTimeOfDay, int count);
  // "HH:mm:ss" of seconds after midnight (a time before midnight reads as the day before's).
  static std::string TimeOfDayText(double secondsOfDay);
  // Seconds of the pause after a batch: min/1000 up to, not including, max/1000, plus one.
  static int DrawPauseSeconds(const RandomConfig& config);
  // The loading screen is gone, the rewards gate is open and the server time has come.
  static bool CanStart();

  bool started() const { return started_; }
  int batchesRun() const { return batches_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine Run();
  platform::Routine Batch();

  bool started_ = false;
  int batches_ = 0;
};

}  // namespace Plonq
