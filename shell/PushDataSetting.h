#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "player_state/DateTime.h"

namespace Plonq {

// One reminder to hand to the notification service.
struct PushDataTime {
  std::string tag;
  std::string text;
  DateTime time;
  bool everyday = false;
  bool appPusePush = true;

  PushDataTime() = default;
  PushDataTime(std::string tag_, std::string text_, DateTime time_, bool everyday_, bool appPusePush_ = true)
      : tag(std::move(tag_)),
        text(std::move(text_)),
        time(time_),
        everyday(everyday_),
        appPusePush(appPusePush_) {}
};

// The same with an hour of the day instead of a date.
struct PushData {
  std::string tag;
  std::string text;
  int time = 0;
  bool everyday = false;
  bool appPusePush = true;
};

// Schedules the reminders at scene start: the next 16 slots at 12:00 and 18:00 from now, replacing
// whatever this app had pending on its channel, so a launch never piles up duplicates and a player
// who stays away still has reminders queued.
class PushDataSetting : public platform::Behaviour {
 public:
  static constexpr const char* Channel = "ZivuvurPush";
  static constexpr const char* Tag = "11";
  static constexpr int NoonHour = 12;
  static constexpr int EveningHour = 18;

  // 16 texts: 2i is day i's noon text and 2i + 1 its evening text. Set by the scene builder.
  std::vector<std::string> PushTexts;
  std::vector<PushDataTime> pushDatas;

  void Start() override { AddPush(); }
  void AddPush();

  // The entries a registration at `now` schedules: slot s (day s / 2, noon or evening) takes text
  // s % count; slots that are not after `now` are skipped, and the first `count` later ones kept.
  static std::vector<PushDataTime> Plan(const std::vector<std::string>& texts, const DateTime& now);
};

}  // namespace Plonq
