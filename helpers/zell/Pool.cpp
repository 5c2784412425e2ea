/*
 * Lends out copies of a template node and reuses them once they are hidden. Create moves the
 * boundary index forward and shows the node there, going through CreateElement and MakeCopy when
 * none is waiting. The way back starts at the node: Node::Destroy hides it and then calls Destroy
 * here, which swaps it behind the boundary. RecycleAll and Clear switch states.pool off around
 * each hide, which keeps that callback from reordering the list.
 */
#include "helpers/zell/Pool.h"

#include <string>
#include <utility>

#include "helpers/zell/Node.h"
#include "helpers/zell/nodes/Node_Pause.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Zell {

Node* Pool::MakeCopy(int32_t position) {
  platform::Scene& scene = gameObject().scene();
  platform::GameObject* copy = scene.Instantiate(reference, nullptr);
  if (!copy) {
    platform::Log::Error("zell pool " + gameObject().name() + ": the template \"" + reference +
                         "\" cannot be built");
    return nullptr;
  }
  Node* node = copy->GetComponent<Node>();
  if (!node) {
    platform::Log::Error("zell pool " + gameObject().name() + ": the template \"" + reference +
                         "\" carries no node");
    // The copy is already in the scene at this point, so it is removed before giving up.
    scene.Destroy(copy);
    return nullptr;
  }
  // Node::Destroy reads these three fields to find its way back, so they are set before the node
  // is handed out.
  node->states.pool = true;
  node->pool = platform::Ref<Pool>(this);
  node->poolIndex = position;
  return node;
}

Node* Pool::CreateElement() {
  // Capacity equals the list's length, so it is also the position the new node takes.
  Node* node = MakeCopy(parameters_.capacity);
  if (!node) return nullptr;
  elements_.emplace_back(node);
  ++parameters_.capacity;
  return node;
}

Node* Pool::Create() {
  // With three nodes made and two handed out, index goes from 1 to 2 and the waiting node at 2 is
  // reused; with all three out it reaches 3, which equals capacity, and a fourth is made. Each
  // failure path takes both increments back.
  ++parameters_.index;
  ++parameters_.count;
  if (parameters_.index >= parameters_.capacity && !CreateElement()) {
    --parameters_.index;
    --parameters_.count;
    return nullptr;
  }
  Node* node = elements_[static_cast<size_t>(parameters_.index)].get();
  if (!node) {
    // Someone destroyed a pooled object behind the pool's back: a new copy takes its place.
    platform::Log::Warning("zell pool " + gameObject().name() +
                           ": a pooled node was destroyed; it is rebuilt");
    node = MakeCopy(parameters_.index);
    if (!node) {
      --parameters_.index;
      --parameters_.count;
      return nullptr;
    }
    elements_[static_cast<size_t>(parameters_.index)] = platform::Ref<Node>(node);
  }
  return node->Create(true);
}

void Pool::Destroy(int32_t index) {
  // Nothing is handed out, as after RecycleAll, so the call ends without a log.
  if (parameters_.index < 0) return;
  if (!InList(index) || index > parameters_.index) {
    platform::Log::Error("zell pool " + gameObject().name() + ": position " + std::to_string(index) +
                         " is not handed out; nothing is taken back");
    return;
  }
  // The last handed-out node fills the gap. With index 3, taking back position 1 puts the node
  // from 3 at 1 and the returned one at 3; index drops to 2, so the returned node is the next one
  // reused. Both poolIndex values must follow the swap, or a later hand-back would name the wrong
  // position.
  const auto last = static_cast<size_t>(parameters_.index);
  const auto at = static_cast<size_t>(index);
  std::swap(elements_[at], elements_[last]);
  if (Node* n = elements_[at].get()) n->poolIndex = index;
  if (Node* n = elements_[last].get()) n->poolIndex = parameters_.index;
  --parameters_.count;
  --parameters_.index;
}

Node* Pool::Element() const { return Element(parameters_.index); }

Node* Pool::Element(int32_t index) const {
  if (!InList(index)) {
    platform::Log::Error("zell pool " + gameObject().name() + ": no element at position " +
                         std::to_string(index));
    return nullptr;
  }
  return elements_[static_cast<size_t>(index)].get();
}

void Pool::Swap(int32_t index1, int32_t index2) {
  if (!InList(index1) || !InList(index2)) {
    platform::Log::Error("zell pool " + gameObject().name() + ": cannot swap positions " +
                         std::to_string(index1) + " and " + std::to_string(index2));
    return;
  }
  std::swap(elements_[static_cast<size_t>(index1)], elements_[static_cast<size_t>(index2)]);
}

void Pool::RecycleAll() {
  auto list = elements_;  // hiding runs game code
  for (auto& ref : list) {
    Node* node = ref.get();
    if (!node || !node->states.create) continue;
    // Not a hand-back: the whole prefix empties at once, in place.
    node->states.pool = false;
    node->Destroy(false);
    node->states.pool = true;
  }
  // With the boundary before position 0, the next Create reuses the node at 0.
  parameters_.index = -1;
  parameters_.count = 0;
}

void Pool::Clear() {
  auto list = elements_;
  platform::Scene& scene = gameObject().scene();
  for (auto& ref : list) {
    Node* node = ref.get();
    if (!node) continue;
    if (node->states.create) {
      node->states.pool = false;
      node->Destroy(false);
      node->states.pool = true;
    }
    scene.Destroy(&node->gameObject());
  }
  // The counters are reset along with the list, because CreateElement takes its next position from
  // capacity.
  parameters_ = Parameters{};
  elements_.clear();
}

void Pool::Pause() {
  for (auto& ref : elements_)
    if (Node* node = ref.get(); node && node->states.create) Node_Pause::Pause(node);
}

void Pool::Resume() {
  for (auto& ref : elements_)
    if (Node* node = ref.get(); node && node->states.create) Node_Pause::Resume(node);
}

}  // namespace Zell
