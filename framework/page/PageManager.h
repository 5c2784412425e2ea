#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ManagerBase.h"
#include "framework/page/E_PageLayer.h"
#include "framework/page/PageBase.h"
#include "framework/page/PageSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace platform {
struct Asset;
class Scene;
}  // namespace platform

namespace Corlane::Page {

// A page template already in memory: a registered scene template, by name. The page is named after it.
struct PageTemplate {
  std::string name;
};

// The framework's pages: a "UIRoot" object with one canvas per layer and a "UICamera", pages opened
// from templates by address (loaded through the resource manager, or from the built-in resources
// for the synchronous forms), a registry of open pages by name, a cache of closed pages for reuse and
// a stack of pop-ups of which only the top one shows. A failed open logs why and gives no page.
class PageManager : public ManagerBase<PageManager> {
 public:
  using Objects = Arguments::Array;

  ~PageManager() override;
  void Initialize() override;

  platform::Camera* UICamera() const { return _uiCamera.get(); }
  platform::GameObject* UIRoot() const { return _uiRoot.get(); }
  platform::EventSystem* UIEventSystem() const { return _uiEventSystem.get(); }

  template <class T = PageBase>
  platform::Task<T*> OpenChildPageAsync(std::string pagePath, platform::Transform* pageParent,
                                        Objects objects = {}) {
    PageBase* page = co_await OpenAsyncCore(std::move(pagePath), pageParent, std::move(objects), &IsA<T>);
    co_return dynamic_cast<T*>(page);
  }
  template <class T = PageBase>
  platform::Task<T*> OpenPageAsync(std::string pagePath, Objects objects = {}) {
    return OpenChildPageAsync<T>(std::move(pagePath), nullptr, std::move(objects));
  }
  void OpeChildPageAsyncForget(std::string pagePath, platform::Transform* pageParent, Objects objects = {});
  void OpenPageAsyncForget(std::string pagePath, Objects objects = {});

  template <class T = PageBase>
  T* OpenChildPageSync(const std::string& pagePath, platform::Transform* pageParent = nullptr,
                       Objects objects = {}) {
    return dynamic_cast<T*>(OpenSyncCore(pagePath, nullptr, pageParent, std::move(objects), &IsA<T>));
  }
  template <class T = PageBase>
  T* OpenChildPageSync(const PageTemplate& pageTemplate, platform::Transform* pageParent = nullptr,
                       Objects objects = {}) {
    return dynamic_cast<T*>(
        OpenSyncCore(pageTemplate.name, &pageTemplate, pageParent, std::move(objects), &IsA<T>));
  }
  template <class T = PageBase>
  T* OpenPageSync(const std::string& pagePath, Objects objects = {}) {
    return OpenChildPageSync<T>(pagePath, nullptr, std::move(objects));
  }
  template <class T = PageBase>
  T* OpenPageSync(const PageTemplate& pageTemplate, Objects objects = {}) {
    return OpenChildPageSync<T>(pageTemplate, nullptr, std::move(objects));
  }

  // The oldest open page registered under the name; null when none is.
  PageBase* FindPage(const std::string& pagePath) const;
  // The layer's canvas: the active scene object of the canvas name when there is one, else a new one.
  platform::Canvas* GetCanvas(E_PageLayer uiLayer);
  // Loads the templates one after another and keeps them loaded.
  platform::Task<void> PreloadUI(std::vector<std::string> pagePaths);
  void ClosePage(PageBase* page);

  void OnSceneLoad(platform::Scene& scene);
  void OnSceneUnloaded(platform::Scene& scene);
  // The second half of a scene load, a frame later: the scene's own pages join the manager.
  void OnSceneLoadFrameLater();

  std::function<void(PageBase*)> onPageCreate;
  std::function<void(PageBase*)> onPageClose;

  // For checks and tools.
  const std::vector<platform::Ref<PageBase>>& popupStack() const { return _popupStack; }
  size_t cachedCount(const std::string& name) const;
  const PageSettings* settings() const { return _settings.get(); }

  static std::string GetPageName(const std::string& pagePath) { return pagePath; }

 private:
  PageManager();
  template <class>
  friend struct Corlane::ManagerConstructor;
  using TypeCheck = bool (*)(PageBase*);
  template <class T>
  static bool IsA(PageBase* page) {
    return dynamic_cast<T*>(page) != nullptr;
  }

  platform::Task<PageBase*> OpenAsyncCore(std::string pagePath, platform::Transform* pageParent,
                                          Objects objects, TypeCheck isT);
  PageBase* OpenSyncCore(const std::string& pagePath, const PageTemplate* pageTemplate,
                         platform::Transform* pageParent, Objects objects, TypeCheck isT);
  // The open once the template (or none) is known.
  PageBase* Place(const std::string& uiName, platform::GameObject* instance, platform::Transform* pageParent,
                  Objects objects, TypeCheck isT);
  PageBase* GetCachePage(const std::string& uiName, TypeCheck isT);
  void CreateFromCache(platform::Transform* pageParent, const std::string& uiName, PageBase* page);
  void CheckIsSinglePage(platform::Transform* pageParent, const std::string& uiName, PageBase* page);
  void OnPageCreate(PageBase* page, platform::Transform* pageParent, Objects objects);
  void AddToPages(PageBase* page);
  void ResortStackPopups();
  void ClosePages(const std::string& uiName, bool onSceneUnload);
  void CloseAllPagesOnSceneUnload();
  void CreateEventSystem();
  void JoinSceneUIToCache();
  platform::GameObject* Instantiate(const platform::Asset& asset, platform::Transform* parent);
  platform::Transform* StagingParent();
  void PutOnUiLayer(platform::GameObject& go);

  std::vector<platform::Ref<PageBase>> _popupStack;
  std::map<E_PageLayer, platform::Ref<platform::Canvas>> _canvas;
  std::map<std::string, std::vector<platform::Ref<PageBase>>> _cache;
  std::map<std::string, std::vector<platform::Ref<PageBase>>> _pages;
  platform::Ref<platform::GameObject> _uiRoot;
  std::shared_ptr<PageSettings> _settings;
  platform::Ref<platform::EventSystem> _uiEventSystem;
  platform::Ref<platform::Camera> _uiCamera;
  // What the UI camera would clear and draw; our renderer draws canvases on their own, so these are
  // kept for whoever reads them.
  int cameraClearFlags_ = 0;
  bool cameraOrthographic_ = false;
  int cameraCullingMask_ = -1;
  int loadedSubscription_ = 0;
  int unloadedSubscription_ = 0;

 public:
  int cameraClearFlags() const { return cameraClearFlags_; }
  bool cameraOrthographic() const { return cameraOrthographic_; }
  int cameraCullingMask() const { return cameraCullingMask_; }
};

}  // namespace Corlane::Page
