#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "helpers/event/HandlerSlots.h"
#include "reward_card/sdk/MUIEvent.h"
#include "reward_card/sdk/MUIEventParams.h"
#include "reward_card/sdk/Singleton.h"
#include "reward_card/sdk/enMUIEventID.h"

namespace Quenbrook::Sdk::Event {

// The SDK's own event bus (the service tells its money widget that the reward status changed).
// One ordered handler slot per id, called at once on the dispatching thread.
class MUIEventManager : public Singleton<MUIEventManager> {
 public:
  // A handler with an identity: two handlers are the same when target and key are, so a listener
  // can remove what it added without keeping the object. A default handler does nothing.
  class OnUIEventHandler {
   public:
    using Fn = std::function<void(MUIEvent&)>;
    OnUIEventHandler() = default;
    OnUIEventHandler(const void* target, std::string key, Fn fn)
        : target_(target), key_(std::move(key)), fn_(std::move(fn)) {}
    void operator()(MUIEvent& e) const {
      if (fn_) fn_(e);
    }
    bool operator==(const OnUIEventHandler& o) const { return target_ == o.target_ && key_ == o.key_; }

   private:
    const void* target_ = nullptr;
    std::string key_;
    Fn fn_;
  };

  static MUIEventManager& Instance() { return Singleton<MUIEventManager>::Instance(); }

  // Adds the handler at the end of the slot, taking an equal one out first. A slot's first add
  // puts an empty handler in front, which stays there.
  void AddUIEventListener(enMUIEventID eventID, const OnUIEventHandler& onUIEventHandler);
  void RemoveUIEventListener(enMUIEventID eventID, const OnUIEventHandler& onUIEventHandler);
  // Whether the slot holds any handler, the empty first one included.
  bool HasUIEventListener(enMUIEventID eventID) const;

  void DispatchUIEvent(enMUIEventID eventID);
  void DispatchUIEvent(enMUIEventID eventID, const MUIEventParams& par);
  // Calls the slot's handlers in the order they were added, then clears the event. A handler that
  // throws ends this dispatch (the later ones are not called); the error is logged, not passed on.
  void DispatchUIEvent(MUIEvent& uiEvent);

  // The first pooled event not in use, else a new one added to the pool (which never shrinks).
  MUIEvent& GetUIEvent();

  std::size_t poolSize() const { return m_uiEvents.size(); }
  std::size_t freeEventCount() const { return m_uiEvents.freeCount(); }
  std::size_t handlerCount(enMUIEventID eventID) const;

 private:
  friend class Singleton<MUIEventManager>;
  MUIEventManager() = default;

  static constexpr int kSlots = static_cast<int>(enMUIEventID::MAX_Tag);
  static int SlotOf(enMUIEventID id);

  Zorvy::Helper::Event::HandlerSlots<OnUIEventHandler, kSlots> m_uiEventHandlerMap;
  Zorvy::Helper::Event::EventPool<MUIEvent> m_uiEvents;
};

}  // namespace Quenbrook::Sdk::Event
