/*
 * Counts updates and their elapsed time, writes the rounded quotient to the UI text, then starts
 * both sums over.
 */
#include "helpers/zell/components/ComponentFrames.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace Zell {

void ComponentFrames::OnStart() { text = GetComponent<platform::Text>(); }

void ComponentFrames::Update() {
  const float before = count;
  time += platform::Time::deltaTime();
  count += 1;
  // Tests the count from before this update, so with 30 the text changes on update 32; 32 updates
  // in 0.5 s show 64.
  if (before > frames && time > 0) {
    if (platform::Text* t = text.get())
      t->setText(std::to_string(static_cast<long>(std::round(count / time))));
    count = 0;
    time = 0;
  }
}

void ComponentVersion::OnStart() {
  text = GetComponent<platform::Text>();
  if (platform::Text* t = text.get()) t->setText("1.0");
}

}  // namespace Zell
