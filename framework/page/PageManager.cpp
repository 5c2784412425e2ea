/*
 * Opens pages, registers them by object name and takes them down again. An open, async or sync,
 * first asks the cache; failing that, it makes an instance under the Hidden canvas and lets Place
 * check and move it. Both ways end in OnPageCreate, which registers the page and runs its create
 * step. ClosePage reverses this and either caches or destroys the page. The registry, cache and
 * pop-up stack hold Refs that turn null when a page is destroyed elsewhere, so readers skip or
 * prune them. Initialize has to come first, since it loads the settings, builds the canvases and
 * subscribes to scene events.
 */
#include "framework/page/PageManager.h"

#include <algorithm>

#include "framework/core/SceneEvents.h"
#include "framework/core/Vanta.h"
#include "framework/page/PageUtility.h"
#include "framework/res/AsyncResult.h"
#include "framework/utils/PDebug.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Asset.h"
#include "platform/tasks/Tasks.h"

namespace Corlane::Page {
namespace {

platform::Scene* CurrentScene() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->scene() : nullptr;
}

template <class List>
void Prune(List& list) {
  std::erase_if(list, [](const platform::Ref<PageBase>& p) { return !p; });
}

bool IsStacked(const PageBase* page) { return page->isPopup() && page->isStackPopup(); }

platform::Task<void> JoinOnNextFrame() {
  co_await platform::Tasks::NextFrame();
  // The manager is looked up again after the wait, because it may have gone during that frame.
  if (auto* mgr = PageManager::Instance()) mgr->OnSceneLoadFrameLater();
}

}  // namespace

PageManager::PageManager() = default;

PageManager::~PageManager() {
  SceneEvents::Remove(loadedSubscription_);
  SceneEvents::Remove(unloadedSubscription_);
  // The canvases, the UI camera and the pages placed on those canvases are descendants of the root
  // and go with it.
  if (platform::GameObject* root = _uiRoot.get()) root->scene().Destroy(root);
}

void PageManager::Initialize() {
  _settings = SettingsBase::GetSettings<PageSettings>();
  if (_settings) _settings->Sanitize();
  platform::Scene* scene = CurrentScene();
  if (!scene) {
    PDebug::LogError("PageManager: no engine is running, so there is no UIRoot; pages are off");
    return;
  }
  // CreateCanvases. The scene is never replaced, so the root lives for the whole run.
  _uiRoot = scene->CreateObject("UIRoot");
  for (int i = 0; i < kPageLayerCount; ++i) {
    const auto layer = static_cast<E_PageLayer>(i);
    platform::Canvas* canvas = GetCanvas(layer);
    if (!canvas) return;  // "Not Init" was logged: no canvas, camera or scene subscription
    canvas->transform().SetParent(&_uiRoot->transform(), true);
    // Pages parented here stay inactive whatever their own active flag says; both staging and the
    // cache rely on that.
    if (layer == E_PageLayer::Hidden) canvas->gameObject().SetActive(false);
    if (_settings->isUICameraTargetLayerMask) canvas->gameObject().setLayer(_settings->uiLayer);
  }
  // CreateCamera.
  platform::GameObject* cameraObject = scene->CreateObject("UICamera", &_uiRoot->transform());
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->depth = _settings->cameraDepth;
  _uiCamera = camera;
  cameraClearFlags_ = _settings->cameraClearFlags;
  cameraOrthographic_ = _settings->orthographic;
  // Without the layer mask option the mask keeps its initial -1, which has all bits set.
  if (_settings->isUICameraTargetLayerMask) cameraCullingMask_ = _settings->cameraCullingMask;

  // The callbacks look the manager up on each event instead of capturing this, so a late event
  // finds null rather than a dead object.
  loadedSubscription_ = SceneEvents::OnLoaded([](platform::Scene& s) {
    if (auto* mgr = Instance()) mgr->OnSceneLoad(s);
  });
  unloadedSubscription_ = SceneEvents::OnUnloaded([](platform::Scene& s) {
    if (auto* mgr = Instance()) mgr->OnSceneUnloaded(s);
  });
}

// Looks in the map, then in the scene, then creates. The map matters most for Hidden: that canvas
// is inactive, and the scene search finds active objects, so without the stored Ref another one
// would be made.
platform::Canvas* PageManager::GetCanvas(E_PageLayer uiLayer) {
  auto it = _canvas.find(uiLayer);
  if (it != _canvas.end() && it->second) return it->second.get();
  platform::Canvas* canvas = nullptr;
  if (platform::Scene* scene = CurrentScene())
    if (platform::GameObject* found = scene->Find(PageUtility::GetCanvasName(uiLayer)))
      canvas = found->GetComponent<platform::Canvas>();
  if (!canvas) canvas = PageUtility::CreateCanvas(uiLayer);
  if (canvas) _canvas[uiLayer] = canvas;
  return canvas;
}

platform::Transform* PageManager::StagingParent() {
  // New instances wait under the inactive Hidden canvas until they are placed, so a template that is
  // not a page never shows and a page wakes only where it belongs.
  auto it = _canvas.find(E_PageLayer::Hidden);
  return it != _canvas.end() && it->second ? &it->second->transform() : nullptr;
}

void PageManager::PutOnUiLayer(platform::GameObject& go) {
  go.setLayer(_settings->uiLayer);
  for (platform::Transform* child : go.transform().children()) PutOnUiLayer(child->gameObject());
}

// Gives null for an asset that is neither a template nor a JSON object with a string under
// "template"; the callers turn that null into a logged failure.
platform::GameObject* PageManager::Instantiate(const platform::Asset& asset, platform::Transform* parent) {
  platform::Scene* scene = CurrentScene();
  if (!scene) return nullptr;
  if (asset.type == platform::Asset::Type::Template) return asset.Instantiate(*scene, parent);
  // A built-in resource names its template: {"template": "Name"}.
  if (asset.json.is_object()) {
    auto it = asset.json.find("template");
    if (it != asset.json.end() && it->is_string()) return scene->Instantiate(it->get<std::string>(), parent);
  }
  return nullptr;
}

void PageManager::OpeChildPageAsyncForget(std::string pagePath, platform::Transform* pageParent,
                                          Objects objects) {
  platform::Tasks::Run(nullptr,
                       OpenChildPageAsync<PageBase>(std::move(pagePath), pageParent, std::move(objects)));
}

void PageManager::OpenPageAsyncForget(std::string pagePath, Objects objects) {
  platform::Tasks::Run(nullptr, OpenPageAsync<PageBase>(std::move(pagePath), std::move(objects)));
}

platform::Task<PageBase*> PageManager::OpenAsyncCore(std::string pagePath, platform::Transform* pageParent,
                                                     Objects objects, TypeCheck isT) {
  // GetPageName returns the path unchanged, so a page opened by path is registered, cached and
  // found under that full path.
  const std::string uiName = GetPageName(pagePath);
  const bool hasParent = pageParent != nullptr;
  // The raw parent pointer may dangle after the load, so a Ref is taken now. hasParent remembers
  // that a parent was asked for; otherwise a parent destroyed meanwhile would look like no parent,
  // and the page would land on a layer canvas.
  platform::Ref<platform::GameObject> parentRef(hasParent ? &pageParent->gameObject() : nullptr);
  if (PageBase* cached = GetCachePage(uiName, isT)) {
    CreateFromCache(pageParent, uiName, cached);
    OnPageCreate(cached, pageParent, std::move(objects));
    co_return cached;
  }
  auto loading = Vanta::LoadAsync(pagePath);
  ResManagerBase::AssetPtr asset = co_await Res::AsyncResult<ResManagerBase::AssetPtr>::Await(loading);
  // The manager may have been destroyed during the wait, so from here on members are reached
  // through the fresh pointer and not through this.
  PageManager* self = Instance();
  if (!self) co_return nullptr;  // the manager went while the template loaded
  if (hasParent && !parentRef) {
    PDebug::LogError("PageManager: the parent of page " + pagePath + " went while it loaded");
    co_return nullptr;
  }
  if (!asset) {
    PDebug::LogError("PageManager: no page template loads from " + pagePath);
    co_return nullptr;
  }
  platform::GameObject* instance = self->Instantiate(*asset, self->StagingParent());
  co_return self->Place(uiName, instance, hasParent ? &parentRef->transform() : nullptr, std::move(objects),
                        isT);
}

PageBase* PageManager::OpenSyncCore(const std::string& pagePath, const PageTemplate* pageTemplate,
                                    platform::Transform* pageParent, Objects objects, TypeCheck isT) {
  // A given template takes precedence over the path: its name becomes the page name, and it is
  // instantiated straight from the scene without loading an asset.
  const std::string uiName = pageTemplate ? pageTemplate->name : GetPageName(pagePath);
  if (PageBase* cached = GetCachePage(uiName, isT)) {
    CreateFromCache(pageParent, uiName, cached);
    OnPageCreate(cached, pageParent, std::move(objects));
    return cached;
  }
  platform::GameObject* instance = nullptr;
  if (pageTemplate) {
    if (platform::Scene* scene = CurrentScene())
      instance = scene->Instantiate(pageTemplate->name, StagingParent());
  } else if (auto asset = Vanta::LoadSync(pagePath)) {
    instance = Instantiate(*asset, StagingParent());
  }
  if (!instance) {
    PDebug::LogError("PageManager: no page template loads from " + uiName);
    return nullptr;
  }
  return Place(uiName, instance, pageParent, std::move(objects), isT);
}

PageBase* PageManager::Place(const std::string& uiName, platform::GameObject* instance,
                             platform::Transform* pageParent, Objects objects, TypeCheck isT) {
  if (!instance) {
    PDebug::LogError("PageManager: the template of " + uiName + " made nothing");
    return nullptr;
  }
  auto* page = instance->GetComponent<PageBase>();
  // Checked before CheckIsSinglePage, so a template of the wrong type cannot close the copy that
  // is already open.
  if (!page || !isT(page)) {
    if (page) PDebug::LogError("PageManager: the page of " + uiName + " is not of the type asked for");
    instance->scene().DestroyImmediate(instance);
    return nullptr;
  }
  // With overlapping async opens of one singleton, each gets here after its own load, so the one
  // that finishes last closes the earlier one.
  CheckIsSinglePage(pageParent, uiName, page);
  platform::Transform* parent = pageParent;
  if (!parent)
    if (platform::Canvas* canvas = GetCanvas(page->UILayer())) parent = &canvas->transform();
  instance->transform().SetParent(parent, false);
  if (_settings && _settings->isUICameraTargetLayerMask) PutOnUiLayer(*instance);
  // Must precede OnPageCreate, because AddToPages uses the object's name as the registry key.
  instance->setName(uiName);
  OnPageCreate(page, pageParent, std::move(objects));
  return page;
}

PageBase* PageManager::GetCachePage(const std::string& uiName, TypeCheck isT) {
  auto it = _cache.find(uiName);
  if (it == _cache.end()) return nullptr;
  auto& list = it->second;
  Prune(list);  // a cached page destroyed elsewhere must not block the name
  // Only the page cached longest is tested. If its type does not fit, it stays cached and the
  // caller builds a new instance.
  if (list.empty() || !isT(list.front().get())) return nullptr;
  PageBase* page = list.front().get();
  // Taken out before it is reopened, so one cached page cannot be handed to two opens.
  list.erase(list.begin());
  return page;
}

void PageManager::CreateFromCache(platform::Transform* pageParent, const std::string& uiName,
                                  PageBase* page) {
  // The reused page has already left the cache, so closing the open copy of the same name can put
  // that copy in its place.
  CheckIsSinglePage(pageParent, uiName, page);
  platform::Transform* parent = pageParent;
  if (!parent)
    if (platform::Canvas* canvas = GetCanvas(page->UILayer())) parent = &canvas->transform();
  page->transform().SetParent(parent, true);
}

void PageManager::CheckIsSinglePage(platform::Transform* pageParent, const std::string& uiName,
                                    PageBase* page) {
  // Child pages are exempt, as they are never put in the registry that ClosePages reads. Passing
  // false closes the old copy even if it is marked to survive scene unloads.
  if (!pageParent && page->isSingleton()) ClosePages(uiName, false);
}

void PageManager::OnPageCreate(PageBase* page, platform::Transform* pageParent, Objects objects) {
  // Registration comes before the page's own create step, so FindPage already finds the page from
  // inside its OnPageCreate hook. The pop-up it covers is paused before that hook too.
  if (!pageParent) AddToPages(page);
  if (IsStacked(page)) ResortStackPopups();
  page->OnCreate(std::move(objects));
  if (onPageCreate) onPageCreate(page);
}

void PageManager::AddToPages(PageBase* page) {
  auto& list = _pages[page->gameObject().name()];
  if (std::find(list.begin(), list.end(), page) == list.end()) list.emplace_back(page);
  if (IsStacked(page) && std::find(_popupStack.begin(), _popupStack.end(), page) == _popupStack.end())
    _popupStack.emplace_back(page);
}

void PageManager::ResortStackPopups() {
  Prune(_popupStack);
  // Pausing the one just under the top is enough, as deeper ones were paused when they were
  // covered. With A, B and a new C, the size is 3 and index 1, B, is paused; A was paused when B
  // opened.
  if (_popupStack.size() > 1) _popupStack[_popupStack.size() - 2]->OnPause();
}

PageBase* PageManager::FindPage(const std::string& pagePath) const {
  auto it = _pages.find(pagePath);
  if (it == _pages.end()) return nullptr;
  for (const auto& p : it->second)
    if (p) return p.get();
  return nullptr;
}

size_t PageManager::cachedCount(const std::string& name) const {
  auto it = _cache.find(name);
  if (it == _cache.end()) return 0;
  return std::count_if(it->second.begin(), it->second.end(),
                       [](const auto& p) { return static_cast<bool>(p); });
}

void PageManager::ClosePage(PageBase* page) {
  if (!page) return;
  // The hooks called below may destroy the page; this Ref shows whether it still exists
  // afterwards.
  platform::Ref<PageBase> keep(page);
  const std::string name = page->gameObject().name();
  if (auto it = _pages.find(name); it != _pages.end()) {
    auto& list = it->second;
    if (auto pos = std::find(list.begin(), list.end(), page); pos != list.end()) list.erase(pos);
  }
  if (IsStacked(page)) {
    auto pos = std::find(_popupStack.begin(), _popupStack.end(), page);
    if (pos != _popupStack.end()) {
      // Worked out before the erase, which invalidates pos. Only closing the top uncovers a
      // pop-up: closing B in A, B, C resumes nothing, and closing C after that resumes A.
      const bool wasTop = pos + 1 == _popupStack.end();
      _popupStack.erase(pos);
      Prune(_popupStack);
      if (wasTop && !_popupStack.empty()) _popupStack.back()->OnResume();
    }
  }
  // The page itself always hears its close, even while it is paused (inactive); the pages below it
  // when they are active.
  std::vector<platform::Ref<PageBase>> closing{keep};
  for (PageBase* below : page->gameObject().GetComponentsInChildren<PageBase>(false))
    if (below != page) closing.emplace_back(below);
  // The list was gathered beforehand as Refs, so a hook that destroys a nested page leaves a null
  // to skip. The second test of p covers a page destroyed in its own OnClose.
  for (auto& p : closing) {
    if (!p) continue;
    p->OnClose();
    if (onPageClose && p) onPageClose(p.get());
  }
  if (!keep) return;
  if (page->isCached()) {
    auto& list = _cache[name];
    // Closing a page that is already cached must not list it twice, or two opens could receive the
    // same object.
    if (std::find(list.begin(), list.end(), page) == list.end()) list.emplace_back(page);
    if (platform::Canvas* hidden = GetCanvas(E_PageLayer::Hidden))
      page->transform().SetParent(&hidden->transform(), true);
    // A pop-up closed while paused is still inactive and would stay invisible when reused. Under
    // the inactive Hidden canvas, switching it on does not show it yet.
    page->gameObject().SetActive(true);
    return;
  }
  // Reached only by pages that are not cached, since those returned above. For a page opened by
  // path, the name is the path its template was loaded from.
  if (page->IsAutoRelease()) Vanta::Release(std::string(name));
  page->gameObject().scene().Destroy(&page->gameObject());
}

void PageManager::ClosePages(const std::string& uiName, bool onSceneUnload) {
  auto it = _pages.find(uiName);
  if (it == _pages.end()) return;
  // A copy, because ClosePage erases from the registered list during the loop. It runs newest
  // first, and a page destroyed by an earlier close reads as null.
  const auto list = it->second;
  for (auto p = list.rbegin(); p != list.rend(); ++p) {
    PageBase* page = p->get();
    if (!page) continue;
    if (onSceneUnload && !page->isCloseOnSceneUnload()) continue;
    ClosePage(page);
  }
}

void PageManager::CloseAllPagesOnSceneUnload() {
  // Names are collected first, so a page that a close hook opens under a new name is not caught by
  // this pass.
  std::vector<std::string> names;
  for (const auto& [name, list] : _pages) names.push_back(name);
  for (const auto& name : names) ClosePages(name, true);
}

void PageManager::OnSceneUnloaded(platform::Scene&) {
  // Two switches decide: this setting allows the sweep as a whole, then each page's own
  // isCloseOnSceneUnload flag lets it stay open.
  if (_settings && _settings->isClearUIOnSceneUnload) CloseAllPagesOnSceneUnload();
}

void PageManager::OnSceneLoad(platform::Scene&) {
  CreateEventSystem();
  platform::Tasks::Run(_uiRoot.get(), JoinOnNextFrame());
}

void PageManager::OnSceneLoadFrameLater() { JoinSceneUIToCache(); }

void PageManager::CreateEventSystem() {
  platform::GameObject* root = _uiRoot.get();
  if (!root) return;
  platform::EventSystem* current = platform::EventSystem::current();
  // With no current event system one is created under the root. A current one is adopted only
  // while the manager has none; otherwise both are left as they are.
  if (!current) {
    platform::GameObject* go = root->scene().CreateObject("EventSystem", &root->transform());
    _uiEventSystem = go->AddComponent<platform::EventSystem>();
  } else if (!_uiEventSystem) {
    current->transform().SetParent(&root->transform(), true);
    _uiEventSystem = current;
  }
}

void PageManager::JoinSceneUIToCache() {
  platform::Scene* scene = CurrentScene();
  if (!scene) return;
  for (PageBase* found : scene->FindObjectsOfType<PageBase>()) {
    platform::Ref<PageBase> page(found);
    // Hooks run for an earlier page in this loop may have destroyed this one.
    if (!page) continue;
    platform::Transform* parent = page->transform().parent();
    // Accepts only pages directly under a canvas that has no parent itself. The manager's canvases
    // sit under UIRoot, so pages it has already placed are passed over on later scene loads.
    if (!parent || parent->parent() || !parent->gameObject().GetComponent<platform::Canvas>()) continue;
    platform::Canvas* canvas = GetCanvas(page->UILayer());
    if (!canvas) continue;
    page->transform().SetParent(&canvas->transform(), false);
    AddToPages(page.get());
    page->OnCreate({});
    if (onPageCreate && page) onPageCreate(page.get());
    if (!page) continue;
    // Nested pages get their create step but are not registered, just like child pages opened with
    // a parent.
    for (PageBase* nested : page->gameObject().GetComponentsInChildren<PageBase>(false)) {
      if (nested == page.get()) continue;
      nested->OnCreate({});
      if (onPageCreate) onPageCreate(nested);
    }
  }
}

// The paths are taken by value, because the loop goes on reading them after the caller has moved
// on.
platform::Task<void> PageManager::PreloadUI(std::vector<std::string> pagePaths) {
  for (const auto& path : pagePaths) {
    auto loading = Vanta::LoadAsync(path);
    co_await Res::AsyncResult<ResManagerBase::AssetPtr>::Await(loading);
  }
}

}  // namespace Corlane::Page
