#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plonq {

// The one-line `key=value` report printed at the end of a headless run. Each
// subsystem registers the fields it owns; scripts read the line.
class Summary {
 public:
  using Field = std::function<std::string()>;
  static void Set(const std::string& key, Field field);
  static void Clear();
  static std::string Line(const std::vector<std::pair<std::string, std::string>>& extra);
};

}  // namespace plonq
