/*
 * Keeps one process-wide ordered list of named callbacks and joins their results into a line,
 * calling them when the line is built, so the values are current.
 */
#include "common/Summary.h"

#include <algorithm>

namespace plonq {
namespace {
std::vector<std::pair<std::string, Summary::Field>>& Fields() {
  static std::vector<std::pair<std::string, Summary::Field>> fields;
  return fields;
}
}  // namespace

// Setting a known key swaps its callback in place, so the field keeps its position in the line.
void Summary::Set(const std::string& key, Field field) {
  auto& f = Fields();
  auto it = std::find_if(f.begin(), f.end(), [&](auto& p) { return p.first == key; });
  if (it != f.end()) it->second = std::move(field);
  else f.emplace_back(key, std::move(field));
}

void Summary::Clear() { Fields().clear(); }

std::string Summary::Line(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::string line;
  auto add = [&](const std::string& k, const std::string& v) {
    if (!line.empty()) line += ' ';
    line += k + "=" + v;
  };
  // A field with an empty callback still appears, as "key=".
  for (auto& [k, f] : Fields()) add(k, f ? f() : std::string());
  for (auto& [k, v] : extra) add(k, v);
  return line;
}

}  // namespace plonq
