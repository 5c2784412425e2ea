#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Zell {

class Node;

// Hands out copies of one node template and takes them back without
// destroying them. The nodes at list positions 0..parameters.index are the
// ones handed out; the ones after it wait, hidden, to be reused, so handing
// one out never searches and taking one back is one swap.
class Pool : public platform::Behaviour {
 public:
  struct Parameters {
    int32_t count = 0;     // nodes handed out
    int32_t index = -1;    // list position of the last node handed out
    int32_t capacity = 0;  // nodes made so far
  };

  // Scene data: the name of the registered scene template whose root
  // carries a node component.
  std::string reference;

  // The next waiting node, created; a new copy when every node is handed
  // out. Null only when the template cannot be built.
  Node* Create();
  // Takes back the node at `index`; called by the node's own Destroy.
  void Destroy(int32_t index);
  virtual Node* CreateElement();
  void DestroyElement() {}
  // The last node handed out; null (with a log) when none is.
  Node* Element() const;
  // The node at a list position; null (with a log) outside the list.
  Node* Element(int32_t index) const;
  int32_t Count() const { return parameters_.count; }
  const std::vector<platform::Ref<Node>>& GetElements() const { return elements_; }
  const std::string& GetReference() const { return reference; }
  const Parameters& parameters() const { return parameters_; }
  void Swap(int32_t index1, int32_t index2);
  // Hides every handed-out node without its end hook; the list order stays.
  void RecycleAll();
  // Hides every node and destroys all of them.
  void Clear();
  virtual void Pause();
  virtual void Resume();

 private:
  // A fresh copy of the template with its pool fields set; null on failure.
  Node* MakeCopy(int32_t position);
  bool InList(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(elements_.size()); }

  Parameters parameters_;
  std::vector<platform::Ref<Node>> elements_;
};

}  // namespace Zell
