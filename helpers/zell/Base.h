#pragma once
#include "helpers/zell/Components.h"
#include "platform/engine/Component.h"

namespace Zell {

// A behaviour that looks up the components of its object once, when the
// object wakes, so that animations never search the object again. Add it
// after the components it should see (or build the object inside a
// Scene::BuildScope, which wakes it once everything is attached).
class Base : public platform::Behaviour {
 public:
  void Awake() override;
  virtual const Components& GetComponents() const { return components; }

 protected:
  void CacheComponents();

  Components components;
};

}  // namespace Zell
