/*
 * Loads scene templates by address, lists addresses by catalogue label and makes copies of
 * templates. A scene load goes through LoadAsync, so its handle is in the address tree, and the
 * instance is kept in the manager's list until a Single load replaces it. Instantiating goes
 * straight to the store instead and gives the template back once the copy is made. Results are
 * delivered through AsyncResult, with null or an empty value on failure.
 */
#include "framework/core/SceneEvents.h"
#include "framework/res/AAResManager.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Corlane::Res {

// Works once per instance, and does nothing if the root object is gone. The flag is set before
// SetActive, so a call made from code that the activation runs returns at once.
void SceneInstance::ActivateAsync() {
  platform::GameObject* go = root.get();
  if (!go || activated) return;
  activated = true;
  go->SetActive(true);
  SceneEvents::RaiseLoaded(go->scene());
}

AAResManager::SceneResult AAResManager::LoadSceneAsync(const std::string& path, LoadSceneMode loadSceneMode,
                                                       bool activateOnLoad,
                                                       int /*priority: one load at a time*/) {
  auto result = std::make_shared<AsyncResult<ScenePtr>>();
  // The continuation holds a plain `this`, so it compares it with the current instance before it
  // touches loadedScenes_. A missing asset or one of another type ends here too, before any loaded
  // scene is destroyed.
  LoadAsync(path, nullptr)->Then([this, result, path, loadSceneMode, activateOnLoad](const AssetPtr& asset) {
    platform::Engine* engine = platform::Engine::Current();
    if (!asset || asset->type != platform::Asset::Type::Template || !engine || Instance() != this) {
      if (asset) platform::Log::Error("assets: " + path + " is not a scene template");
      result->Complete(nullptr);
      return;
    }
    platform::Scene& scene = engine->scene();
    // Single mode destroys only the roots this manager loaded, skipping those already gone.
    // Listeners hear of the unloading after the list is cleared and before the new root exists.
    if (loadSceneMode == LoadSceneMode::Single) {
      for (auto& loaded : loadedScenes_)
        if (platform::GameObject* go = loaded->root.get()) scene.Destroy(go);
      loadedScenes_.clear();
      SceneEvents::RaiseUnloaded(scene);
    }
    platform::GameObject* root = asset->Instantiate(scene, nullptr);
    if (!root) {
      result->Complete(nullptr);
      return;
    }
    auto instance = std::make_shared<SceneInstance>();
    instance->address = path;
    instance->root = root;
    loadedScenes_.push_back(instance);
    // Activation raises the loaded event before the result completes, so scene listeners run ahead
    // of the code waiting for the instance. Otherwise the root stays inactive until the holder of
    // the instance calls ActivateAsync.
    if (activateOnLoad) {
      instance->ActivateAsync();
    } else {
      root->SetActive(false);
    }
    result->Complete(instance);
  });
  return result;
}

std::shared_ptr<AsyncResult<std::vector<std::string>>> AAResManager::AALoadLocationsAsync(
    const std::string& label) {
  auto result = std::make_shared<AsyncResult<std::vector<std::string>>>();
  std::vector<std::string> found;
  // The catalogue is read synchronously, so the result is complete on return. Entries without a
  // label array are passed over, and the break lists an address once even if it repeats the label.
  if (auto catalog = BuiltinAssets::Load("catalog.json"); catalog && catalog->json.is_object()) {
    for (const auto& [address, entry] : catalog->json.items()) {
      if (!entry.is_object()) continue;
      auto labels = entry.find("labels");
      if (labels == entry.end() || !labels->is_array()) continue;
      for (const auto& l : *labels)
        if (l.is_string() && l.get<std::string>() == label) {
          found.push_back(address);
          break;
        }
    }
  }
  result->Complete(std::move(found));
  return result;
}

std::shared_ptr<AsyncResult<platform::Ref<platform::GameObject>>> AAResManager::AAInstantiateAsync(
    const std::string& path, platform::Transform* parent) {
  auto result = std::make_shared<AsyncResult<platform::Ref<platform::GameObject>>>();
  platform::AssetStore* store = Store();
  if (!store) {
    result->Complete({});
    return result;
  }
  // Kept apart from the reference because an empty reference has two meanings: no parent was asked
  // for, or the parent went away during the load. Only the second must stop the copy.
  const bool hasParent = parent != nullptr;
  platform::Ref<platform::GameObject> parentRef(hasParent ? &parent->gameObject() : nullptr);
  store->LoadAsync(path, [result, hasParent, parentRef, path](platform::AssetStore::Handle asset) {
    platform::Engine* engine = platform::Engine::Current();
    platform::GameObject* made = nullptr;
    if (asset && asset->type == platform::Asset::Type::Template && engine && (!hasParent || parentRef)) {
      made = asset->Instantiate(engine->scene(), hasParent ? &parentRef->transform() : nullptr);
    } else {
      platform::Log::Error("assets: nothing to instantiate at " + path);
    }
    // The copy needs nothing of the template once built.
    if (asset && engine)
      if (auto* s = engine->FindSystem<platform::AssetStore>()) s->Release(asset);
    result->Complete(platform::Ref<platform::GameObject>(made));
  });
  return result;
}

}  // namespace Corlane::Res
