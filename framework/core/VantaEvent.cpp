/*
 * Forwards event registration and publishing to the manager returned by EventMgr(), and turns a
 * single publish into a task that can be awaited. A wait takes a delegater from the pool or makes
 * one, and the delegater registers a one-shot handler under the key. The handler stores the
 * arguments and sets a flag, which WaitFor tests again whenever YieldAt resumes it. Take then
 * hands the arguments out and returns the delegater to the pool. The pool has no lock, so waits
 * must start and finish on one thread.
 */
#include <deque>

#include "framework/core/Vanta.h"

namespace Corlane {
namespace {

// Finished delegaters, handed out again by Create; no more are kept than waits ran at one time.
std::deque<std::shared_ptr<Vanta::SingleEventDelegater>>& Pool() {
  static std::deque<std::shared_ptr<Vanta::SingleEventDelegater>> pool;
  return pool;
}

// A null payload becomes an empty array, so the publish calls below never hand the manager a null
// pointer.
std::shared_ptr<Arguments::Array> OrEmpty(Vanta::EventValues values) {
  return values ? std::move(values) : std::make_shared<Arguments::Array>();
}

}  // namespace

// Declares mgr in the calling function, so it fits once per scope and must come before mgr is
// used. The extra argument is the value to return without a manager; a void function leaves it out
// and gets a plain return.
#define PLONQ_EVENT_MGR(op, ...) \
  auto* mgr = EventMgr();        \
  if (!mgr) {                    \
    Missing("EventManager", op); \
    return __VA_ARGS__;          \
  }

void Vanta::RegisterEvent(const std::string& key, Event::SyncCallback callback, const void* target,
                          const std::string& dispatcherName) {
  PLONQ_EVENT_MGR("RegisterEvent")
  mgr->RegisterEvent(key, std::move(callback), target, dispatcherName);
}
void Vanta::RegisterEvent(const std::vector<std::string>& keys, Event::SyncCallback callback,
                          const void* target, const std::string& dispatcherName) {
  PLONQ_EVENT_MGR("RegisterEvent")
  mgr->RegisterEvent(keys, std::move(callback), target, dispatcherName);
}
void Vanta::UnregisterEvent(const std::string& key, const Event::SyncCallback& callback,
                            const std::string& dispatcherName) {
  PLONQ_EVENT_MGR("UnregisterEvent")
  mgr->UnregisterEvent(key, callback, dispatcherName);
}
void Vanta::UnregisterAllEvents(const void* target) {
  PLONQ_EVENT_MGR("UnregisterAllEvents")
  mgr->UnregisterAllEvents(target);
}
void Vanta::RegisterAsyncEvent(const std::string& key, Event::AsyncCallback callback, const void* target,
                               const std::string& dispatcherName) {
  PLONQ_EVENT_MGR("RegisterAsyncEvent")
  mgr->RegisterAsyncEvent(key, std::move(callback), target, dispatcherName);
}
void Vanta::RegisterAsyncEvent(const std::vector<std::string>& keys, Event::AsyncCallback callback,
                               const void* target, const std::string& dispatcherName) {
  PLONQ_EVENT_MGR("RegisterAsyncEvent")
  mgr->RegisterAsyncEvent(keys, std::move(callback), target, dispatcherName);
}
void Vanta::UnregisterAsyncEvent(const std::string& key, const Event::AsyncCallback& callback,
                                 const std::string& dispatcherName) {
  PLONQ_EVENT_MGR("UnregisterAsyncEvent")
  mgr->UnregisterAsyncEvent(key, callback, dispatcherName);
}
void Vanta::UnregisterAllAsyncEvents(const void* target) {
  PLONQ_EVENT_MGR("UnregisterAllAsyncEvents")
  mgr->UnregisterAllAsyncEvents(target);
}
void Vanta::UnregisterAll(const void* target) {
  PLONQ_EVENT_MGR("UnregisterAll")
  mgr->UnregisterAll(target);
}
void Vanta::PublishEvent(const std::string& key, EventValues objects) {
  PLONQ_EVENT_MGR("PublishEvent")
  mgr->PublishEvent(key, OrEmpty(std::move(objects)));
}
platform::Task<void> Vanta::PublishAsyncEvent(const std::string& key, EventValues objects) {
  // Without a manager the caller still gets a task it can await: WhenAll over no tasks is already
  // complete.
  PLONQ_EVENT_MGR("PublishAsyncEvent", platform::Tasks::WhenAll(std::vector<platform::Task<void>>{}))
  return mgr->PublishAsyncEvent(key, OrEmpty(std::move(objects)));
}
void Vanta::PublishEventOn(const std::string& dispatcherName, const std::string& key, EventValues objects) {
  PLONQ_EVENT_MGR("PublishEventOn")
  mgr->PublishEventOn(dispatcherName, key, OrEmpty(std::move(objects)));
}
platform::Task<void> Vanta::PublishAsyncEventOn(const std::string& dispatcherName, const std::string& key,
                                                EventValues objects) {
  PLONQ_EVENT_MGR("PublishAsyncEventOn", platform::Tasks::WhenAll(std::vector<platform::Task<void>>{}))
  return mgr->PublishAsyncEventOn(dispatcherName, key, OrEmpty(std::move(objects)));
}
#undef PLONQ_EVENT_MGR

platform::Task<Event::EventArguments> Vanta::WaitForEventPublish(std::string eventKey,
                                                                 PlayerLoopTiming timing,
                                                                 std::string dispatcherName) {
  return WaitFor(std::move(eventKey), false, timing, std::move(dispatcherName));
}
platform::Task<Event::EventArguments> Vanta::WaitForAsyncEventPublish(std::string eventKey,
                                                                      PlayerLoopTiming timing,
                                                                      std::string dispatcherName) {
  return WaitFor(std::move(eventKey), true, timing, std::move(dispatcherName));
}

namespace {
// Takes the registration away with the waiting frame, however that frame ends.
struct AbandonOnExit {
  std::shared_ptr<Vanta::SingleEventDelegater> delegater;
  ~AbandonOnExit() {
    if (delegater) delegater->Abandon();
  }
};
}  // namespace

// The strings come by value because the coroutine frame can outlive the caller's arguments. After
// a publish the waiter goes on at its next timing point, not inside the publisher's call. There is
// no timeout: while the key is not published, the wait keeps polling until its frame ends.
platform::Task<Event::EventArguments> Vanta::WaitFor(std::string eventKey, bool isAsync,
                                                     PlayerLoopTiming timing, std::string dispatcherName) {
  // Checked first, since without a manager nothing would be registered to set the flag and the
  // loop below would not finish.
  if (!EventMgr()) {
    Missing("EventManager", "WaitForEventPublish");
    co_return Event::EventArguments{};
  }
  AbandonOnExit guard{SingleEventDelegater::Create(eventKey, isAsync, dispatcherName)};
  while (!guard.delegater->IsPublished()) co_await YieldAt(timing);
  // Moving the pointer out empties the guard, so its destructor does not call Abandon on a
  // delegater that Take has already put back in the pool.
  auto delegater = std::move(guard.delegater);
  co_return delegater->Take();
}

// Starting from an empty pool, three waits running together make three delegaters, and PoolSize is
// 3 once all have been taken; the next wait lowers it to 2 until it finishes.
std::shared_ptr<Vanta::SingleEventDelegater> Vanta::SingleEventDelegater::Create(
    const std::string& eventKey, bool isAsync, const std::string& dispatcherName) {
  std::shared_ptr<SingleEventDelegater> d;
  if (!Pool().empty()) {
    d = std::move(Pool().front());
    Pool().pop_front();
  } else {
    d = std::make_shared<SingleEventDelegater>();
  }
  d->Register(eventKey, isAsync, dispatcherName);
  return d;
}

void Vanta::SingleEventDelegater::Register(const std::string& eventKey, bool isAsync,
                                           const std::string& dispatcherName) {
  // The key and dispatcher name are stored before registering, because Unregister passes the same
  // values to remove the handler.
  _eventKey = eventKey;
  dispatcherName_ = dispatcherName;
  isAsync_ = isAsync;
  _isPublished = false;
  // The handler holds a weak pointer, as a shared one would form a cycle with the delegater that
  // stores it. weak_from_this needs an object owned by a shared_ptr, which Create provides.
  std::weak_ptr<SingleEventDelegater> weak = weak_from_this();
  if (isAsync) {
    asyncHandler_ =
        Event::MakeAsyncListener([weak](const Event::EventArguments& args) -> platform::Task<void> {
          if (auto self = weak.lock()) {
            if (!self->_isPublished) {
              self->_eventArgs = args;
              self->_isPublished = true;
              self->Unregister();
            }
          }
          // Already complete: the publisher is never held up.
          return platform::Tasks::WhenAll(std::vector<platform::Task<void>>{});
        });
    Vanta::RegisterAsyncEvent(eventKey, asyncHandler_, this, dispatcherName);
  } else {
    syncHandler_ = Event::MakeListener([weak](const Event::EventArguments& args) {
      auto self = weak.lock();
      // A second publish before the waiter resumes is ignored, so the first arguments are kept.
      if (!self || self->_isPublished) return;
      self->_eventArgs = args;
      self->_isPublished = true;
      self->Unregister();
    });
    Vanta::RegisterEvent(eventKey, syncHandler_, this, dispatcherName);
  }
}

// Can run more than once: each handler is reset after removal, so later calls find nothing to do.
// Without a manager the handlers are still dropped, and nothing is reported.
void Vanta::SingleEventDelegater::Unregister() {
  auto* mgr = EventMgr();
  if (syncHandler_) {
    if (mgr) mgr->UnregisterEvent(_eventKey, syncHandler_, dispatcherName_);
    syncHandler_.reset();
  }
  if (asyncHandler_) {
    if (mgr) mgr->UnregisterAsyncEvent(_eventKey, asyncHandler_, dispatcherName_);
    asyncHandler_.reset();
  }
}

Event::EventArguments Vanta::SingleEventDelegater::Take() {
  Event::EventArguments args = std::move(_eventArgs);
  _eventArgs = {};
  _isPublished = false;
  Unregister();
  // Goes in last, after the state is reset and the handler is gone, since the next Create may hand
  // it out.
  Pool().push_back(shared_from_this());
  return args;
}

// Used when a wait ends without a result. The delegater is not put back in the pool; it goes when
// its last shared_ptr does.
void Vanta::SingleEventDelegater::Abandon() {
  Unregister();
  _isPublished = false;
  _eventArgs = {};
}

size_t Vanta::SingleEventDelegater::PoolSize() { return Pool().size(); }

}  // namespace Corlane
