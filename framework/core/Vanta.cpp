/*
 * Creates the managers named in the settings asset, keeps them until shutdown and forwards calls
 * to them. Start-up has two passes: the managers are first constructed and then started, so one
 * that is starting can already reach the others through the facade. When the manager behind a call
 * is missing, the call is logged and gives null, an empty list or an already completed result, so
 * that waiting code does not hang. One shared state holds the managers and the cached settings,
 * and shutdown empties it for a later start.
 */
#include "framework/core/Vanta.h"

#include "framework/core/ManagerRegistry.h"
#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/PDebug.h"
#include "framework/utils/TypeName.h"
#include "platform/tasks/Tasks.h"

namespace Corlane {
namespace {

// `list` borrows the objects that `owned` holds, so the two must be emptied together.
struct State {
  bool initialized = false;
  std::shared_ptr<VantaSettings> settings;
  std::vector<std::unique_ptr<IManager>> owned;  // every manager made, kept to the end of the run
  std::vector<IManager*> list;                   // creation order, with nulls for names that failed
};

State& S() {
  static State state;
  return state;
}

// IManager is polymorphic, so typeid on the reference gives the object's real class and not the
// interface.
std::string NameOf(const IManager& manager) { return TypeName::FullOf(typeid(manager)); }

}  // namespace

bool Vanta::IsInitilized() { return S().initialized; }

std::shared_ptr<VantaSettings> Vanta::Settings() {
  auto& cached = S().settings;
  // A null result is not remembered as an answer: while the asset is missing, each call looks for
  // it again. Callers holding a destroyed copy keep it; only the cache moves on.
  if (!cached || cached->destroyed()) cached = SettingsBase::GetSettings<VantaSettings>();
  return cached;
}

// Returns a copy of the list, but the pointers in it stay valid only until Shutdown.
std::vector<IManager*> Vanta::Managers() { return S().list; }

void Vanta::Initialize() {
  if (S().initialized) return;
  auto settings = Settings();
  if (!settings) {
    PDebug::LogError(
        "Vanta: the settings asset Vanta/Settings/VantaSettings is missing; no manager was created");
    // The flag stays false, so a later Initialize tries again.
    return;
  }
  InitializeManagers(*settings);
  // Set after the start pass, so a manager that asks during its own Initialize still reads false.
  S().initialized = true;
}

void Vanta::InitializeManagers(const VantaSettings& settings) {
  std::vector<IManager*> managers;
  for (const auto& name : settings.otherManagers) managers.push_back(CreateManager(name));
  // The resource manager comes last.
  managers.push_back(CreateManager(settings.resManager));
  // Stored before the start pass, so Managers() is already complete when the first manager starts.
  S().list = managers;

  CollectionExtensions::ForEach<std::vector<IManager*>>(
      &managers,
      [](IManager* const& manager) {
        // This check also covers the error function below, which dereferences the manager: a null
        // entry returns before anything can throw.
        if (!manager) return;
        manager->Initialize();
        PDebug::Log("Vanta: started " + NameOf(*manager));
      },
      [](IManager* const& manager, std::exception_ptr error) {
        PDebug::LogError(NameOf(*manager) +
                         " Initialize error : " + CollectionExtensions::ExceptionText(error));
      });
}

// Null has two meanings here: a known type that is not a manager is skipped silently, while a
// failed creation is logged with its reason.
IManager* Vanta::CreateManager(const std::string& typeName) {
  auto made = ManagerRegistry::Create(typeName);
  switch (made.outcome) {
    case ManagerRegistry::Outcome::NotAManager:
      return nullptr;
    case ManagerRegistry::Outcome::Failed:
      PDebug::LogError("Add Manager " + typeName + " Failed! Detaile : " + made.failure);
      return nullptr;
    case ManagerRegistry::Outcome::Created:
      break;
  }
  // Taken before the move, which leaves made.manager empty.
  IManager* raw = made.manager.get();
  S().owned.push_back(std::move(made.manager));
  PDebug::Log("Vanta: created " + NameOf(*raw));
  return raw;
}

void Vanta::Shutdown() {
  auto& s = S();
  // Last made goes first, so a manager never outlives one made before it.
  while (!s.owned.empty()) s.owned.pop_back();
  // The loop above has destroyed what these pointers refer to, so a manager's destructor must not
  // go through Managers().
  s.list.clear();
  s.settings.reset();
  s.initialized = false;
  Data::DataBase::ResetSettings();
}

// Gives, for example, "Vanta.LoadSync: the resource manager was not created".
void Vanta::Missing(const char* manager, const char* operation) {
  PDebug::LogError(std::string("Vanta.") + operation + ": the " + manager + " was not created");
}

// --- tables -----------------------------------------------------------------------------------------

platform::ReactiveProperty<Cfg::SystemLanguage>* Vanta::Language() {
  auto* mgr = CfgMgr();
  if (!mgr) {
    Missing("CfgManager", "Language");
    return nullptr;
  }
  // The property is a member of the manager, so the pointer must not be kept past Shutdown.
  return &mgr->Language;
}

void Vanta::ClearAll() {
  if (auto* mgr = CfgMgr()) {
    mgr->ClearAll();
  } else {
    Missing("CfgManager", "ClearAll");
  }
}

// --- timers -----------------------------------------------------------------------------------------

Timers::Timer* Vanta::GetTimer(const std::string& timerName) {
  // The timer calls below get their timer here, so without the manager the log names GetTimer
  // whichever of them was made.
  auto* mgr = TimerMgr();
  if (!mgr) {
    Missing("TimerManager", "GetTimer");
    return nullptr;
  }
  return mgr->GetTimer(timerName);
}

// This and the overloads below give null when there is no timer, so callers must check the entry
// before using it.
Vanta::TimerEntry Vanta::Interval(float seconds, float delay, std::function<void(int)> onInterval, int count,
                                  const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->Interval(seconds, delay, std::move(onInterval), count) : nullptr;
}
Vanta::TimerEntry Vanta::Interval(float seconds, std::function<void(int)> onInterval, int count,
                                  const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->Interval(seconds, std::move(onInterval), count) : nullptr;
}
// Other chrono units convert to Seconds by themselves: 1500 ms arrives as 1.5.
Vanta::TimerEntry Vanta::Interval(Seconds interval, std::function<void(int)> onInterval, int count,
                                  const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->Interval(interval, std::move(onInterval), count) : nullptr;
}
Vanta::TimerEntry Vanta::Interval(Seconds interval, Seconds delay, std::function<void(int)> onInterval,
                                  int count, const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->Interval(interval, delay, std::move(onInterval), count) : nullptr;
}
Vanta::TimerEntry Vanta::IntervalFrame(float delay, std::function<void(float)> onInterval, int count,
                                       const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->IntervalFrame(delay, std::move(onInterval), count) : nullptr;
}
Vanta::TimerEntry Vanta::IntervalFrame(Seconds delay, std::function<void(float)> onInterval, int count,
                                       const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->IntervalFrame(delay, std::move(onInterval), count) : nullptr;
}
Vanta::TimerEntry Vanta::Delay(float seconds, std::function<void()> onDelay, const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->Delay(seconds, std::move(onDelay)) : nullptr;
}
Vanta::TimerEntry Vanta::Delay(Seconds delay, std::function<void()> onDelay, const std::string& timerName) {
  auto* t = GetTimer(timerName);
  return t ? t->Delay(delay, std::move(onDelay)) : nullptr;
}
Vanta::TimerEntry Vanta::Delay(platform::Object* owner, float seconds, std::function<void()> onDelay,
                               const std::string& timerName) {
  auto entry = Delay(seconds, std::move(onDelay), timerName);
  // No owner means an entry that is not bound to anything.
  if (entry && owner) entry->SetOwner(platform::Ref<platform::Object>(owner));
  return entry;
}

namespace {
// The entry is taken by value because DelayTask passes a temporary; a reference would dangle once
// the coroutine is suspended.
platform::Task<void> WaitForEntry(Vanta::TimerEntry entry) {
  if (!entry) co_return;
  // The frame keeps `entry` alive; the wait only looks at it.
  const Timers::TimerInfo* watched = entry.get();
  // Waits for disposal and not for a time, so the task also ends if the entry is disposed early.
  co_await platform::Tasks::WaitUntil([watched] { return watched->IsDisposed(); });
}
}  // namespace

platform::Task<void> Vanta::DelayTask(float seconds, const std::string& timerName) {
  auto* t = GetTimer(timerName);
  // This function is not a coroutine itself, so the entry is requested at the call, even if the
  // task is awaited later.
  return WaitForEntry(t ? t->DelayTask(seconds) : nullptr);
}
platform::Task<void> Vanta::DelayTask(Seconds delay, const std::string& timerName) {
  // Narrows to float, which is coarse for long waits: near 100000 s its steps are about 0.008 s.
  return DelayTask(static_cast<float>(delay.count()), timerName);
}

// --- assets -----------------------------------------------------------------------------------------

Vanta::AssetPtr Vanta::LoadSync(const std::string& path) {
  auto* mgr = ResMgr();
  if (!mgr) {
    Missing("resource manager", "LoadSync");
    return nullptr;
  }
  return mgr->LoadSync(path);
}

Vanta::AssetList Vanta::LoadAllSync(const std::string& paths) {
  auto* mgr = ResMgr();
  if (!mgr) {
    Missing("resource manager", "LoadAllSync");
    return {};
  }
  return mgr->LoadAllSync(paths);
}

ResManagerBase::LoadResult Vanta::LoadAsync(const std::string& path, std::function<void(AssetPtr)> callback) {
  auto* mgr = ResMgr();
  if (!mgr) {
    Missing("resource manager", "LoadAsync");
    // The callback runs inside this call, before the caller has received the result, so it must
    // not rely on the caller having stored it.
    auto none = std::make_shared<Res::AsyncResult<AssetPtr>>();
    none->Complete(nullptr);
    if (callback) callback(nullptr);
    return none;
  }
  return mgr->LoadAsync(path, std::move(callback));
}

ResManagerBase::LoadAllResult Vanta::LoadAllAsync(const std::vector<std::string>& paths,
                                                  std::function<void(const AssetList&)> callback) {
  auto* mgr = ResMgr();
  if (!mgr) {
    Missing("resource manager", "LoadAllAsync");
    auto none = std::make_shared<Res::AsyncResult<AssetList>>();
    // One empty entry for each path, so three paths give three nulls and an index still matches
    // its path. LoadAllSync differs: it gives an empty list.
    none->Complete(AssetList(paths.size()));
    if (callback) callback(none->Result());
    return none;
  }
  return mgr->LoadAllAsync(paths, std::move(callback));
}

ResManagerBase::SceneResult Vanta::LoadSceneAsync(const std::string& path, Res::LoadSceneMode loadSceneMode,
                                                  bool activateOnLoad, int priority) {
  auto* mgr = ResMgr();
  if (!mgr) {
    Missing("resource manager", "LoadSceneAsync");
    auto none = std::make_shared<Res::AsyncResult<Res::ScenePtr>>();
    // Completed at once with a null scene, so a caller must check the scene and not just that the
    // load has finished.
    none->Complete(nullptr);
    return none;
  }
  return mgr->LoadSceneAsync(path, loadSceneMode, activateOnLoad, priority);
}

void Vanta::Release(const std::any& obj) {
  auto* mgr = ResMgr();
  if (!mgr) {
    Missing("resource manager", "Release");
    return;
  }
  mgr->Release(obj);
}

}  // namespace Corlane
