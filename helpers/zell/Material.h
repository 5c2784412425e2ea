#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Zell {

// A named set of colour properties. The renderer draws flat looks without
// shaders, so a material only carries colours: its main colour "_Color"
// tints the UI images it is set on. Held by shared pointer, so tweens can
// target it and end when it goes away.
class Material : public platform::Object {
 public:
  static constexpr std::string_view kMainColor = "_Color";

  static std::shared_ptr<Material> Create(std::string name = "");
  explicit Material(std::string name = "") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // The main colour (white until set).
  platform::Color color() const { return GetColor(kMainColor); }
  void setColor(platform::Color c) { SetColor(kMainColor, c); }
  bool HasProperty(std::string_view property) const { return colors_.find(property) != colors_.end(); }
  // White for a property never set.
  platform::Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, platform::Color c);

 private:
  std::string name_;
  std::map<std::string, platform::Color, std::less<>> colors_;
};

}  // namespace Zell
