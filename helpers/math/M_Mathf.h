#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Zorvy::Helper {

// A weight table: choices with their weights, walked in the order given.
template <class T>
using WeightTable = std::vector<std::pair<T, double>>;

// Weighted draws, the in-place shuffle and a number formatter.
class M_Mathf {
 public:
  // One choice with probability proportional to its weight; the last choice
  // when no weight is above 0. The draw comes from the process's generator
  // (or the hook set below).
  template <class T>
  static T GetRandNum(const WeightTable<T>& setting) {
    return Pick(setting, NextUnit(), nullptr);
  }
  // The same; `probability` receives the weight of the choice returned.
  template <class T>
  static T GetRandNum(const WeightTable<T>& setting, double& probability) {
    return Pick(setting, NextUnit(), &probability);
  }

  // The draw itself, for a given r in [0, 1): the first choice whose running
  // total is strictly above sum * r, else the last choice. An empty table
  // logs and answers T{}.
  template <class T>
  static T Pick(const WeightTable<T>& setting, double r, double* probability = nullptr) {
    if (setting.empty()) {
      platform::Log::Warning("M_Mathf.GetRandNum: empty weight table");
      if (probability) *probability = 0;
      return T{};
    }
    double sum = 0;
    for (const auto& [choice, weight] : setting) sum += weight;
    const double target = sum * r;
    double running = 0;
    for (const auto& [choice, weight] : setting) {
      running += weight;
      if (target < running) {
        if (probability) *probability = weight;
        return choice;
      }
    }
    if (probability) *probability = setting.back().second;
    return setting.back().first;
  }

  // Shuffles in place and returns the same list. The partner of place i is
  // drawn from 0 to Count - 2: a list of two always comes back reversed, and
  // the item that was last never stays last.
  template <class T>
  static std::vector<T>& ListRandom(std::vector<T>& myList) {
    const int count = static_cast<int>(myList.size());
    for (int i = 0; i < count; ++i) {
      const int j = platform::Random::Range(0, count - 1);
      if (i != j) std::swap(myList[i], myList[j]);
    }
    return myList;
  }

  // Divides by 1000 while the number is at least 1000, rounds half to even
  // and appends the unit of the division count (the last unit when past it).
  static std::string FormatNum(double num, const std::vector<std::string>& units);

  // Replaces the source of GetRandNum's draws (values in [0, 1)); an empty
  // function restores the process's generator.
  static void SetUnitDraw(std::function<double()> draw);
  // The next draw in [0, 1).
  static double NextUnit();
};

}  // namespace Zorvy::Helper

namespace Plonq {
using Zorvy::Helper::M_Mathf;
using Zorvy::Helper::WeightTable;
}  // namespace Plonq
