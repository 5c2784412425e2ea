/*
 * Builds clips from a JSON table and hands them out by name as shared pointers, so a clip replaced
 * by a later load lives on for whoever still holds it.
 */
#include "platform/audio/AudioLibrary.h"

#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace platform {

int AudioLibrary::Load(const std::string& assetPath) {
  auto j = Resources::LoadJson(assetPath);
  if (!j) {
    Log::Error("audio: no clip table at " + assetPath);
    return 0;
  }
  return LoadFromJson(*j);
}

int AudioLibrary::LoadFromJson(const nlohmann::json& table) {
  if (!table.is_object()) {
    Log::Error("audio: the clip table is not a JSON object");
    return 0;
  }
  int made = 0;
  for (const auto& [name, desc] : table.items()) {
    auto recipe = AudioClip::ParseRecipe(desc, name);
    // A bad entry neither counts nor disturbs a clip already stored under that name.
    if (!recipe) continue;
    clips_[name] = AudioClip::Synthesize(name, *recipe);
    missingLogged_.erase(name);
    ++made;
  }
  return made;
}

std::shared_ptr<const AudioClip> AudioLibrary::Get(const std::string& name) const {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  // The insert reports true just the first time a name is missed, so a lookup repeated every frame
  // logs once.
  if (missingLogged_.insert(name).second) Log::Warning("audio: no clip named " + name);
  return nullptr;
}

std::vector<std::string> AudioLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace platform
