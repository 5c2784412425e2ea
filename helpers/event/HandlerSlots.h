#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Zorvy::Helper::Event {

// The handler lists of an event bus, one slot per event id. Lists are replaced, never changed in
// place, so a dispatch can hold on to the list it started with, without a copy, while its handlers
// add or remove handlers. Slot indexes are checked by the bus, which knows how to report a bad id.
template <class Handler, std::size_t N>
class HandlerSlots {
 public:
  using List = std::vector<Handler>;

  // Puts `handler` at the end of the slot's list, taking out an equal one first and every one for
  // which `keep` is false. A slot's first add puts a default (empty) handler in front, which stays.
  template <class Keep>
  void Add(std::size_t slot, const Handler& handler, Keep keep) {
    auto& list = slots_[slot];
    auto next = std::make_shared<List>();
    if (list) {
      next->reserve(list->size() + 1);
      for (const Handler& h : *list)
        if (!(h == handler) && keep(h)) next->push_back(h);
    } else {
      next->push_back(Handler());
    }
    next->push_back(handler);
    list = std::move(next);
  }
  void Add(std::size_t slot, const Handler& handler) {
    Add(slot, handler, [](const Handler&) { return true; });
  }

  // Takes out the first handler equal to `handler`, if there is one.
  void Remove(std::size_t slot, const Handler& handler) {
    auto& list = slots_[slot];
    if (!list) return;
    auto next = std::make_shared<List>();
    next->reserve(list->size());
    bool found = false;
    for (const Handler& h : *list) {
      if (!found && h == handler) {
        found = true;
        continue;
      }
      next->push_back(h);
    }
    if (found) list = std::move(next);
  }

  // Whether a handler was ever added to the slot (the empty first one stays when all others go).
  bool Has(std::size_t slot) const { return slots_[slot] != nullptr; }
  std::size_t Count(std::size_t slot) const { return slots_[slot] ? slots_[slot]->size() : 0; }
  // The list a dispatch walks; null before the first add.
  std::shared_ptr<const List> Get(std::size_t slot) const { return slots_[slot]; }

 private:
  std::array<std::shared_ptr<const List>, N> slots_{};
};

// The reusable event objects of a bus. They live at stable addresses, since a handler may dispatch
// again while its own event is in use; the pool grows when none is free and never shrinks.
template <class Event>
class EventPool {
 public:
  Event& Take() {
    for (auto& e : events_)
      if (!e->m_inUse) return *e;
    events_.push_back(std::make_unique<Event>());
    return *events_.back();
  }
  std::size_t size() const { return events_.size(); }
  std::size_t freeCount() const {
    std::size_t n = 0;
    for (const auto& e : events_)
      if (!e->m_inUse) ++n;
    return n;
  }

 private:
  std::vector<std::unique_ptr<Event>> events_;
};

}  // namespace Zorvy::Helper::Event
