#pragma once
#include <cstdint>

#include "helpers/zell/Tweener.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Zell {

class Pool;

// A shown-or-hidden scene element that animates itself through chains. A
// node is "created" exactly while it is shown: its object is active and
// `states.create` is true. Pooled nodes go back to their pool when destroyed.
class Node : public Tweener {
 public:
  struct Pause {
    bool state = false;  // paused by Node_Pause
    platform::Vec3 velocity;
    platform::Vec3 angularVelocity;
  };
  struct States {
    bool create = false;
    bool pool = false;  // made by a pool
  };

  // Scene data: create the node when the scene starts it.
  bool autocreate = false;
  // Position in the pool's element list, while `states.pool` is true.
  int32_t poolIndex = 0;
  // The pool that made the node; empty for nodes placed in the scene.
  platform::Ref<Pool> pool;
  Pause pause;
  States states;
  int32_t uiColorIndex = 0;

  // Shows the node (activating its object) unless it is already created;
  // with `action`, runs OnCreate.
  Node* Create(bool action = true);
  // Hides the node and hands a pooled one back to its pool; with `action`,
  // also stops every chain and runs OnRemove. A full destroy of a node that
  // is not created does nothing.
  void Destroy(bool action = true);

  // Hooks for derived nodes: after the components are cached on wake, after
  // a full create, after a full destroy.
  virtual void OnStart() {}
  virtual void OnCreate() {}
  virtual void OnRemove() {}

  void Awake() override;
  void Start() override;
  void OnEnable() override {}
  // However the object goes inactive, its chains stop (button animations excepted).
  void OnDisable() override;

 protected:
  // The start step: settles the first state from `states.create` and `autocreate`.
  void NodeStart();
};

}  // namespace Zell
