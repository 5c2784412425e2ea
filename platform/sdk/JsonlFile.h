#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// A file of one JSON object per line. Each Append opens, writes one whole line
// and flushes, so a crash loses at most the line being written and never the
// ones before it.
class JsonlFile {
 public:
  explicit JsonlFile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  // False (logged once until a write succeeds again) when it cannot be written.
  bool Append(const nlohmann::json& line);
  // The same, keeping the keys in their insertion order.
  bool Append(const nlohmann::ordered_json& line);

 private:
  bool AppendText(const std::string& text);
  std::string path_;
  bool failing_ = false;
};

}  // namespace platform
