#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "helpers/event/HandlerSlots.h"
#include "helpers/event/M_Event.h"
#include "helpers/event/M_EventID.h"
#include "helpers/event/M_EventParams.h"
#include "helpers/singleton/M_Singleton.h"
#include "platform/engine/Object.h"

namespace Zorvy::Helper::Event {

// The game's event bus: one ordered list of handlers per event id, called
// synchronously. Reached as M_Singleton<M_EventManager>::Instance().
class M_EventManager : public M_Singleton<M_EventManager>,
                       public std::enable_shared_from_this<M_EventManager> {
 public:
  // A handler bound to a target and an operation of it. Two handlers made
  // for the same target and operation are equal, however often they are
  // made. A handler whose target is a scene object stops being called once
  // that object is destroyed.
  class OnEventHandler {
   public:
    using Fn = std::function<void(M_Event&)>;

    // Does nothing.
    OnEventHandler() = default;

    template <class C>
    OnEventHandler(C* target, void (C::*method)(M_Event&)) {
      Bind(target, method, typeid(C), [target, method](M_Event& e) { (target->*method)(e); });
    }
    template <class C>
    OnEventHandler(const C* target, void (C::*method)(M_Event&) const) {
      Bind(target, method, typeid(C), [target, method](M_Event& e) { (target->*method)(e); });
    }
    // A free function; the function is its identity.
    explicit OnEventHandler(void (*fn)(M_Event&));
    // Any callable under an explicit identity: equal when target and key are.
    OnEventHandler(const void* target, std::string key, Fn fn);

    void operator()(M_Event& e) const {
      if (fn_) fn_(e);
    }
    // False once a scene-object target has been destroyed.
    bool alive() const { return !guarded_ || static_cast<bool>(life_); }
    bool operator==(const OnEventHandler& o) const;

   private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class C, class M>
    void Bind(C* target, M method, const std::type_info& type, Fn fn) {
      static_assert(sizeof(M) <= sizeof(MethodBytes), "member pointer too large");
      target_ = target;
      type_ = &type;
      std::memcpy(method_.data(), &method, sizeof(M));
      fn_ = std::move(fn);
      if constexpr (std::is_base_of_v<platform::Object, C>) {
        life_ = platform::Ref<platform::Object>(const_cast<std::remove_const_t<C>*>(target));
        guarded_ = static_cast<bool>(life_);
      }
    }

    const void* target_ = nullptr;
    const std::type_info* type_ = nullptr;
    MethodBytes method_{};
    void (*free_)(M_Event&) = nullptr;
    std::string key_;
    Fn fn_;
    platform::Ref<platform::Object> life_;
    bool guarded_ = false;
  };

  static constexpr int kSlotCount = static_cast<int>(M_EventID::MAX_Tag);

  // Puts the handler at the end of the id's list; an equal handler already
  // there is taken out first, so each runs once, at the place of its last add.
  void AddEventListener(M_EventID eventID, const OnEventHandler& onUIEventHandler);
  void RemoveEventListener(M_EventID eventID, const OnEventHandler& onUIEventHandler);
  // True once any handler was ever added for the id (even if all were removed).
  bool HasUIEventListener(M_EventID eventID) const;

  void DispatchEvent(M_EventID eventID);
  void DispatchEvent(M_EventID eventID, std::shared_ptr<M_EventParams> par);
  // Shares a copy of `par` with the handlers.
  void DispatchEvent(M_EventID eventID, const M_EventParams& par);
  // Calls the handlers of the event's id in order. Each runs on its own: one
  // that throws is logged and the rest still run. The list called is the one
  // the slot held when the dispatch began.
  void DispatchEvent(M_Event& Event);

  // The first free object of the pool, or a new one added to it.
  M_Event& GetEvent();

  size_t eventPoolSize() const { return m_Events.size(); }
  size_t freeEventCount() const { return m_Events.freeCount(); }
  // Handlers in the id's slot, the empty first handler included; 0 when unset.
  size_t handlerCount(M_EventID eventID) const;

 private:
  friend class M_Singleton<M_EventManager>;
  M_EventManager() = default;

  // The slot of a valid id; logs and answers nullopt for ids without one.
  static std::optional<int> SlotOf(M_EventID id, const char* what);

  HandlerSlots<OnEventHandler, kSlotCount> m_EventHandlerMap;
  EventPool<M_Event> m_Events;
};

}  // namespace Zorvy::Helper::Event

namespace Plonq {
using Zorvy::Helper::Event::M_EventManager;
}  // namespace Plonq
