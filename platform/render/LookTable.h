#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Look.h"

namespace platform {

// Sprite name -> look, from assets/looks/sprites.json: a JSON object of
// name -> {shape, color "#RRGGBB[AA]", outline, outlineWidth, radius, label,
// labelColor, ...}. Keys starting with '_' are notes and are skipped.
class LookTable {
 public:
  // The process's table; loads <assets>/looks/sprites.json on first use
  // unless something was loaded before.
  static LookTable& Instance();
  static std::string DefaultPath();

  // Replaces the table. False, with a log, when the file is missing or not a
  // JSON object (the table is then left as it was). A bad field of one look
  // logs a warning and keeps its default.
  bool LoadFile(const std::string& path);
  bool LoadJson(std::string_view json, const std::string& origin = "looks");

  const Look* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // The look's native size, or 100x100 for an unknown name.
  Vec2 NativeSize(std::string_view name) const;
  std::vector<std::string> names() const;
  size_t size() const { return looks_.size(); }
  // Bumped on every load, so cached rasterisations are dropped.
  uint64_t version() const { return version_; }

  // Logs the first time a name is missing; true when it logged.
  bool ReportMissing(std::string_view name);

 private:
  std::map<std::string, Look, std::less<>> looks_;
  std::set<std::string, std::less<>> reported_;
  uint64_t version_ = 0;
  bool loaded_ = false;
};

}  // namespace platform
