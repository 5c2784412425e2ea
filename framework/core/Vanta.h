#pragma once
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/AudioManager.h"
#include "framework/cfg/CfgManager.h"
#include "framework/core/IManager.h"
#include "framework/core/PlayerLoopTiming.h"
#include "framework/core/SettingsBase.h"
#include "framework/core/VantaSettings.h"
#include "framework/data/DataBase.h"
#include "framework/event/EventManager.h"
#include "framework/page/PageManager.h"
#include "framework/res/NetResManager.h"
#include "framework/res/ResManagerBase.h"
#include "framework/sdk/SdkBridgeManager.h"
#include "framework/timers/TimerManager.h"
#include "platform/engine/Log.h"
#include "platform/tasks/Task.h"

namespace Corlane {

// The framework's facade. Initialize() runs once before the scene is composed: it reads the
// VantaSettings asset, creates every manager it names (the other managers in list order, then the
// resource manager) and then starts each of them in that same order. Every service is reached here;
// an operation whose manager was not created logs that and gives a neutral value.
class Vanta {
 public:
  static constexpr const char* VantaAssetsDir = "VantaAssets";

  // --- start-up ---
  static void Initialize();
  static bool IsInitilized();
  // Ends the run: every manager goes, the flag and the cached settings are cleared. For tests and the
  // end of the process; a later Initialize starts afresh.
  static void Shutdown();

  // The cached main settings, read again when missing or unloaded; null when there is no asset.
  static std::shared_ptr<VantaSettings> Settings();
  template <class T>
  static std::shared_ptr<T> GetSettings() {
    return SettingsBase::GetSettings<T>();
  }

  // The managers made at start-up, in creation order; null where a name could not be created.
  static std::vector<IManager*> Managers();

  static Cfg::CfgManager* CfgMgr() { return Cfg::CfgManager::Instance(); }
  static Timers::TimerManager* TimerMgr() { return Timers::TimerManager::Instance(); }
  static ResManagerBase* ResMgr() { return ManagerBase<ResManagerBase>::Instance(); }
  static Res::NetResManager* NetResMgr() { return Res::NetResManager::Instance(); }

  // --- tables ---
  template <class T>
  static std::shared_ptr<T> GetCfg() {
    auto* mgr = CfgMgr();
    if (!mgr) {
      Missing("CfgManager", "GetCfg");
      return nullptr;
    }
    return mgr->template GetCfg<T>();
  }
  // The language of the tables; null (and a log) without the table manager.
  static platform::ReactiveProperty<Cfg::SystemLanguage>* Language();
  static void ClearAll();

  // --- saved data ---
  // A new record of class T filled from its file (its defaults when there is none). Every call reads
  // the file again; the caller keeps the record.
  template <class T>
  static std::shared_ptr<T> LoadData() {
    auto record = std::make_shared<T>();
    record->LoadData();
    return record;
  }

  // --- named timers (real time; "default" unless a name is given) ---
  using TimerEntry = std::shared_ptr<Timers::TimerInfo>;
  using Seconds = std::chrono::duration<double>;
  static Timers::Timer* GetTimer(const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static TimerEntry Interval(float seconds, float delay, std::function<void(int)> onInterval, int count = -1,
                             const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static TimerEntry Interval(float seconds, std::function<void(int)> onInterval, int count = -1,
                             const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static TimerEntry Interval(Seconds interval, std::function<void(int)> onInterval, int count = -1,
                             const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static TimerEntry Interval(Seconds interval, Seconds delay, std::function<void(int)> onInterval,
                             int count = -1,
                             const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static TimerEntry IntervalFrame(float delay, std::function<void(float)> onInterval, int count = -1,
                                  const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static TimerEntry IntervalFrame(Seconds delay, std::function<void(float)> onInterval, int count = -1,
                                  const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  // Runs `onDelay` once, at the first frame at which strictly more than `seconds` of real time have
  // passed since the call.
  static TimerEntry Delay(float seconds, std::function<void()> onDelay,
                          const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static TimerEntry Delay(Seconds delay, std::function<void()> onDelay,
                          const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  // The same, dropped without a call once `owner` has been destroyed.
  static TimerEntry Delay(platform::Object* owner, float seconds, std::function<void()> onDelay,
                          const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  // A task that ends in the frame in which `seconds` of real time have strictly passed; it cannot be
  // cancelled through the timer. Without the timer manager it ends at once (logged).
  static platform::Task<void> DelayTask(
      float seconds, const std::string& timerName = Timers::TimerManager::DefaultTimerName);
  static platform::Task<void> DelayTask(
      Seconds delay, const std::string& timerName = Timers::TimerManager::DefaultTimerName);

  // --- assets ---
  using AssetPtr = ResManagerBase::AssetPtr;
  using AssetList = ResManagerBase::AssetList;
  static AssetPtr LoadSync(const std::string& path);
  static AssetList LoadAllSync(const std::string& paths);
  static ResManagerBase::LoadResult LoadAsync(const std::string& path,
                                              std::function<void(AssetPtr)> callback = nullptr);
  static ResManagerBase::LoadAllResult LoadAllAsync(const std::vector<std::string>& paths,
                                                    std::function<void(const AssetList&)> callback = nullptr);
  static void Release(const std::any& obj);
  template <class T>
  static AssetPtr LoadSync(const std::string& path) {
    auto* mgr = ResMgr();
    if (!mgr) {
      Missing("resource manager", "LoadSync");
      return nullptr;
    }
    return mgr->template LoadSync<T>(path);
  }
  template <class T>
  static AssetList LoadAllSync(const std::string& path) {
    auto* mgr = ResMgr();
    if (!mgr) {
      Missing("resource manager", "LoadAllSync");
      return {};
    }
    return mgr->template LoadAllSync<T>(path);
  }
  static ResManagerBase::SceneResult LoadSceneAsync(
      const std::string& path, Res::LoadSceneMode loadSceneMode = Res::LoadSceneMode::Single,
      bool activateOnLoad = true, int priority = 100);

  // --- events (an empty dispatcher name is "Default") ---
  using EventValues = Event::EventManager::Values;
  static Event::EventManager* EventMgr() { return Event::EventManager::Instance(); }
  static void RegisterEvent(const std::string& key, Event::SyncCallback callback,
                            const void* target = nullptr, const std::string& dispatcherName = "");
  static void RegisterEvent(const std::vector<std::string>& keys, Event::SyncCallback callback,
                            const void* target = nullptr, const std::string& dispatcherName = "");
  static void UnregisterEvent(const std::string& key, const Event::SyncCallback& callback,
                              const std::string& dispatcherName = "");
  static void UnregisterAllEvents(const void* target);
  static void RegisterAsyncEvent(const std::string& key, Event::AsyncCallback callback,
                                 const void* target = nullptr, const std::string& dispatcherName = "");
  static void RegisterAsyncEvent(const std::vector<std::string>& keys, Event::AsyncCallback callback,
                                 const void* target = nullptr, const std::string& dispatcherName = "");
  static void UnregisterAsyncEvent(const std::string& key, const Event::AsyncCallback& callback,
                                   const std::string& dispatcherName = "");
  static void UnregisterAllAsyncEvents(const void* target);
  static void UnregisterAll(const void* target);
  static void PublishEvent(const std::string& key, EventValues objects = nullptr);
  static platform::Task<void> PublishAsyncEvent(const std::string& key, EventValues objects = nullptr);
  static void PublishEventOn(const std::string& dispatcherName, const std::string& key,
                             EventValues objects = nullptr);
  static platform::Task<void> PublishAsyncEventOn(const std::string& dispatcherName, const std::string& key,
                                                  EventValues objects = nullptr);
  // Ends with the arguments of the first publish of the key after the wait began, looked for once a
  // frame at `timing`. Its registration goes when it ends, and also when the waiting task is dropped.
  static platform::Task<Event::EventArguments> WaitForEventPublish(
      std::string eventKey, PlayerLoopTiming timing = PlayerLoopTiming::Update,
      std::string dispatcherName = "");
  static platform::Task<Event::EventArguments> WaitForAsyncEventPublish(
      std::string eventKey, PlayerLoopTiming timing = PlayerLoopTiming::Update,
      std::string dispatcherName = "");

  // A one-shot listener of one key: its handler records the first publish and unregisters itself.
  class SingleEventDelegater : public std::enable_shared_from_this<SingleEventDelegater> {
   public:
    // A delegater registered for the key, taken from the pool of finished ones when there is one.
    static std::shared_ptr<SingleEventDelegater> Create(const std::string& eventKey, bool isAsync,
                                                        const std::string& dispatcherName);
    bool IsPublished() const { return _isPublished; }
    // The recorded arguments; the delegater is cleared and goes back to the pool.
    Event::EventArguments Take();
    // Drops the registration if it is still there (a wait that ends without a publish).
    void Abandon();
    static size_t PoolSize();

   private:
    void Register(const std::string& eventKey, bool isAsync, const std::string& dispatcherName);
    void Unregister();

    bool _isPublished = false;
    Event::EventArguments _eventArgs;
    std::string _eventKey;
    std::string dispatcherName_;
    bool isAsync_ = false;
    Event::SyncCallback syncHandler_;
    Event::AsyncCallback asyncHandler_;
  };

  // --- audio ---
  static Audio::AudioManager* AudioMgr() { return Audio::AudioManager::Instance(); }
  static void PlayMusic(const std::string& path, bool loop = true);
  static void StopMusic();
  static void PlayAmbience(const std::string& path);
  static void PlaySound(const std::string& path);

  // --- SDK bridges ---
  static SdkBridge::SdkBridgeManager* SdkMgr() { return SdkBridge::SdkBridgeManager::Instance(); }
  static void LoadAd(const std::string& placement, SdkBridge::BridgeAdType adType,
                     const SdkBridge::AdSettings* settings = nullptr);
  static bool IsAdReady(const std::string& placement, SdkBridge::BridgeAdType adType);
  static void ShowAd(const std::string& placement, SdkBridge::BridgeAdType adType,
                     const SdkBridge::AdSettings* settings = nullptr);
  static void CloseAd(const std::string& placement,
                      SdkBridge::BridgeAdType adType = SdkBridge::BridgeAdType::Banner);
  static SdkBridge::AdListenerTokenPtr RegisterAdState(const std::string& placement,
                                                       SdkBridge::BridgeAdType adType,
                                                       SdkBridge::AdMessageCallback onAdMessage);
  // A catch-all listener: every message of every placement and kind.
  static SdkBridge::AdListenerTokenPtr RegesterAdState(SdkBridge::AdMessageCallback onAdMessage);
  static void UnRegisterAdState(const SdkBridge::AdListenerTokenPtr& listenner);
  static void LogEvent(const std::string& key, const SdkBridge::EventParams& obj = std::nullopt,
                       SdkBridge::EventPlatform eventPlatform = SdkBridge::EventPlatform::All);
  static std::string GetCountryCode();
  static std::string GetChannel();
  static std::string GetSystemVersion();
  static std::string GetAppVersionName();
  static std::string GetDeviceId();
  static std::string GetKeychainValueWithKey(const std::string& key);
  static void SetKeychainValue(const std::string& key, const std::string& value);
  static void Rate();
  static platform::Task<std::string> GetRemoteConfigAsync(std::string key);
  static platform::Task<int32_t> GetIntRemoteConfigAsync(std::string key, int32_t defaultValue = 0);

  // --- pages ---
  using PageObjects = Page::PageManager::Objects;
  static Page::PageManager* PageMgr() { return Page::PageManager::Instance(); }
  static platform::Camera* UICamera();
  template <class T = Page::PageBase>
  static platform::Task<T*> OpenPageAsync(std::string pagePath, PageObjects objects = {}) {
    return OpenChildPageAsync<T>(std::move(pagePath), nullptr, std::move(objects));
  }
  template <class T = Page::PageBase>
  static platform::Task<T*> OpenChildPageAsync(std::string pagePath, platform::Transform* pageParent,
                                               PageObjects objects = {}) {
    if (auto* mgr = PageMgr())
      return mgr->template OpenChildPageAsync<T>(std::move(pagePath), pageParent, std::move(objects));
    Missing("PageManager", "OpenPageAsync");
    return NoPage<T>();
  }
  static void OpenPageAsyncForget(std::string pagePath, PageObjects objects = {});
  static void OpenChildPageAsyncForget(std::string pagePath, platform::Transform* pageParent,
                                       PageObjects objects = {});
  template <class T = Page::PageBase>
  static T* OpenPageSync(const std::string& pagePath, PageObjects objects = {}) {
    return OpenChildPageSync<T>(pagePath, nullptr, std::move(objects));
  }
  template <class T = Page::PageBase>
  static T* OpenPageSync(const Page::PageTemplate& pageTemplate, PageObjects objects = {}) {
    return OpenChildPageSync<T>(pageTemplate, nullptr, std::move(objects));
  }
  template <class T = Page::PageBase>
  static T* OpenChildPageSync(const std::string& pagePath, platform::Transform* pageParent = nullptr,
                              PageObjects objects = {}) {
    if (auto* mgr = PageMgr())
      return mgr->template OpenChildPageSync<T>(pagePath, pageParent, std::move(objects));
    Missing("PageManager", "OpenPageSync");
    return nullptr;
  }
  template <class T = Page::PageBase>
  static T* OpenChildPageSync(const Page::PageTemplate& pageTemplate,
                              platform::Transform* pageParent = nullptr, PageObjects objects = {}) {
    if (auto* mgr = PageMgr())
      return mgr->template OpenChildPageSync<T>(pageTemplate, pageParent, std::move(objects));
    Missing("PageManager", "OpenPageSync");
    return nullptr;
  }
  static Page::PageBase* FindPage(const std::string& name);
  static platform::Canvas* GetCanvas(Page::E_PageLayer uiLayer);

 private:
  template <class T>
  static platform::Task<T*> NoPage() {
    co_return nullptr;
  }
  static platform::Task<Event::EventArguments> WaitFor(std::string eventKey, bool isAsync,
                                                       PlayerLoopTiming timing, std::string dispatcherName);
  static void InitializeManagers(const VantaSettings& settings);
  static IManager* CreateManager(const std::string& typeName);
  static void Missing(const char* manager, const char* operation);
};

}  // namespace Corlane
