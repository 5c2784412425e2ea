#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "helpers/zell/Node.h"

namespace Zell::Entities {

// A text node with numbered placeholders ^1, ^2, ... in its template.
class Text : public Zell::Node {
 public:
  std::string parameter;

  void SetValue(const std::string& value);
  void SetText(const std::string& parameter);
  void SetData(const std::vector<int32_t>& parameters);
  void SetData(const std::vector<std::string>& parameters);

  // The template with ^n replaced by parameters[n - 1]. One pass from the
  // left, each placeholder taking the longest number that names a parameter,
  // so ^10 is the tenth and not the first followed by a 0.
  static std::string Fill(const std::string& pattern, const std::vector<std::string>& parameters);
};

}  // namespace Zell::Entities
