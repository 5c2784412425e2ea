#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

// The game's clips by name, synthesised from assets/audio/clips.json
// ({ "Name": { clip description }, ... }) when loaded.
class AudioLibrary {
 public:
  // Adds (or replaces) the clips of the file; bad entries are skipped with a
  // log. Returns how many clips were made.
  int Load(const std::string& assetPath = "audio/clips.json");
  int LoadFromJson(const nlohmann::json& table);

  // Null (logged once per name) for an unknown clip.
  std::shared_ptr<const AudioClip> Get(const std::string& name) const;
  bool Has(const std::string& name) const { return clips_.count(name) != 0; }
  std::vector<std::string> names() const;
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
  mutable std::set<std::string> missingLogged_;
};

}  // namespace platform
