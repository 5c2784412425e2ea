#include "helpers/zell/Node.h"

#include "helpers/zell/Pool.h"
#include "platform/engine/GameObject.h"

namespace Zell {

Node* Node::Create(bool action) {
  if (states.create) return this;
  states.create = true;
  gameObject().SetActive(true);
  if (action) OnCreate();
  return this;
}

void Node::Destroy(bool action) {
  if (!states.create && action) return;
  const bool wasCreated = states.create;
  states.create = false;
  gameObject().SetActive(false);
  // A node that was not handed out is not in the pool's handed-out part;
  // giving it back would swap a live node out of it.
  if (states.pool && wasCreated) {
    if (Pool* p = pool.get()) p->Destroy(poolIndex);
  }
  if (action) {
    StopTweens(true);
    OnRemove();
  }
}

void Node::Awake() {
  CacheComponents();
  OnStart();
}

void Node::Start() { NodeStart(); }

void Node::NodeStart() {
  if (states.create || autocreate)
    Create(true);
  else
    Destroy(false);
}

void Node::OnDisable() { StopTweens(false); }

}  // namespace Zell
