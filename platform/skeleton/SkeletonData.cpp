/*
 * Keeps one table for the whole process, from skeleton name to animation lengths and skins.
 * Register fills it and the queries read it, answering with a default length or an empty list for
 * names it does not hold.
 */
#include "platform/skeleton/SkeletonData.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace platform {
namespace {
struct Entry {
  std::unordered_map<std::string, float> durations;
  std::vector<std::string> skins;
};
std::unordered_map<std::string, Entry>& Table() {
  // Built on first use, so a Register call from another file's static initializer finds the table
  // ready.
  static std::unordered_map<std::string, Entry> t;
  return t;
}
}  // namespace

void SkeletonData::Register(const std::string& skeleton, std::unordered_map<std::string, float> durations,
                            std::vector<std::string> skins) {
  for (auto it = durations.begin(); it != durations.end();) {
    // isfinite is what catches NaN, which a plain "< 0" would let through; a length of 0 is kept.
    // A dropped animation then counts as unknown, and Duration gives kDefaultDuration for it.
    if (!std::isfinite(it->second) || it->second < 0) {
      Log::Warning("skeleton " + skeleton + ": animation " + it->first + " has no valid length");
      it = durations.erase(it);
    } else {
      ++it;
    }
  }
  // Replaces the whole entry without merging: registering only "idle" after "idle" and "run" loses
  // "run".
  Table()[skeleton] = {std::move(durations), std::move(skins)};
}

bool SkeletonData::Has(const std::string& skeleton) { return Table().count(skeleton) != 0; }

bool SkeletonData::HasAnimation(const std::string& skeleton, const std::string& animation) {
  // find and not operator[], which would insert an empty entry and make Has true for a skeleton
  // that was only asked about.
  auto it = Table().find(skeleton);
  return it != Table().end() && it->second.durations.count(animation) != 0;
}

float SkeletonData::Duration(const std::string& skeleton, const std::string& animation) {
  auto it = Table().find(skeleton);
  if (it == Table().end()) return kDefaultDuration;
  auto a = it->second.durations.find(animation);
  return a == it->second.durations.end() ? kDefaultDuration : a->second;
}

std::vector<std::string> SkeletonData::Skins(const std::string& skeleton) {
  auto it = Table().find(skeleton);
  return it == Table().end() ? std::vector<std::string>{} : it->second.skins;
}

void SkeletonData::Clear() { Table().clear(); }

}  // namespace platform
