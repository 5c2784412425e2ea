#pragma once
// Screen rectangles of what the main screen shows, for tests that check nothing covers what the
// player must see: the cells and the field between the walls, the entries' buttons, the counters and
// the hint bubbles. Rects are in the same screen space as the pointer (origin lower left).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "shell/UIManager.h"

namespace Plonq::test {

struct NamedRect {
  std::string name;
  platform::Rect rect;
};

inline bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  // Touching edges are not an overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline std::string Text(const platform::Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[x %.1f..%.1f, y %.1f..%.1f]", r.x, r.x + r.width, r.y, r.y + r.height);
  return buf;
}

// A world box centred at `centre` of `size` world units, on screen.
inline platform::Rect WorldBox(platform::Vec2 centre, platform::Vec2 size) {
  const platform::Camera* cam = platform::Camera::main();
  const platform::Vec2 lo = cam->WorldToScreenPoint({centre.x - size.x / 2, centre.y - size.y / 2});
  const platform::Vec2 hi = cam->WorldToScreenPoint({centre.x + size.x / 2, centre.y + size.y / 2});
  return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

// Every cell a ball can hit, as its drawn square.
inline std::vector<NamedRect> CellRects() {
  std::vector<NamedRect> out;
  for (ObstacleController* c : ObstacleManager::obstacleList) {
    if (!c || !c->gameObject().activeInHierarchy()) continue;
    const auto* sr = c->GetComponent<platform::SpriteRenderer>();
    const platform::Vec3 p = c->transform().position();
    const platform::Vec3 s = c->transform().lossyScale();
    const platform::Vec2 size = sr ? sr->size() : platform::Vec2{0.62f, 0.62f};
    out.push_back({c->transform().parent() ? c->transform().parent()->gameObject().name() : "cell",
                   WorldBox({p.x, p.y}, {size.x * s.x, size.y * s.y})});
  }
  return out;
}

// The field the balls fall through: between the walls' inner faces, from the top of the first row
// of cells to the bottom of the last.
inline platform::Rect FieldRect(float wallFace) {
  float top = -1e9f, bottom = 1e9f;
  for (ObstacleController* c : ObstacleManager::obstacleList) {
    if (!c) continue;
    const float y = c->transform().position().y;
    top = std::max(top, y + 0.31f);
    bottom = std::min(bottom, y - 0.31f);
  }
  return WorldBox({0, (top + bottom) / 2}, {2 * wallFace, top - bottom});
}

// Shown and pressable: no group above it is faded out or lets presses through (a hidden screen
// waiting in the hierarchy, say).
inline bool Shown(const platform::GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  for (const platform::Transform* t = &go.transform(); t; t = t->parent())
    if (const auto* g = t->gameObject().GetComponent<platform::CanvasGroup>())
      if (g->alpha() <= 0 || !g->blocksRaycasts) return false;
  return true;
}

// Every button the player can see and press on the main screen now.
inline std::vector<NamedRect> ButtonRects(platform::Scene& scene) {
  std::vector<NamedRect> out;
  for (platform::Button* b : scene.FindObjectsOfType<platform::Button>()) {
    if (!b || !Shown(b->gameObject())) continue;
    const auto* rt = b->GetComponent<platform::RectTransform>();
    if (!rt) continue;
    out.push_back({b->gameObject().name(), rt->screenRect()});
  }
  return out;
}

inline const platform::RectTransform* RectOf(const platform::Transform* t) {
  return t ? t->gameObject().GetComponent<platform::RectTransform>() : nullptr;
}

// The counters a hint bubble must leave in view: the ball counter with its plus and countdown, the
// bonus meter and the coin and money counters.
inline std::vector<NamedRect> CounterRects() {
  std::vector<NamedRect> out;
  auto add = [&](const char* name, const platform::Transform* t) {
    if (const platform::RectTransform* rt = RectOf(t)) out.push_back({name, rt->screenRect()});
  };
  MainGameUI* ui = MainGameUI::ins;
  if (ui && ui->ball) add("ball counter", ui->ball->transform().parent());
  if (ui && ui->btnBall) add("plus", &ui->btnBall->transform());
  if (ui && ui->ballCd) add("ball countdown", &ui->ballCd->transform());
  if (ui)
    if (platform::Transform* meter = ui->transform().Find("BonusMeter")) add("bonus meter", meter);
  if (UIManager* hub = UIManager::ins) {
    if (hub->btnCoin) add("coin counter", &hub->btnCoin->transform());
    if (hub->btnMoney) add("money counter", &hub->btnMoney->transform());
  }
  return out;
}

// The hint bubbles at their full size (as they stand once popped).
inline std::vector<NamedRect> TipRects() {
  std::vector<NamedRect> out;
  auto add = [&](const char* name, const platform::Transform* t) {
    if (const platform::RectTransform* rt = RectOf(t)) out.push_back({name, rt->screenRect()});
  };
  if (UIManager* hub = UIManager::ins) {
    add("coin hint", hub->coinTip);
    add("money hint", hub->moneyTip);
  }
  if (MainGameUI* ui = MainGameUI::ins) {
    if (ui->coinsTips) add("coin cash-out hint", &ui->coinsTips->transform());
    if (ui->moneyTips) add("money cash-out hint", &ui->moneyTips->transform());
  }
  return out;
}

// No button covers a cell, and no button whose height meets the field's stands inside it.
inline void ExpectButtonsClearOfTheBoard(platform::Scene& scene, float wallFace) {
  const std::vector<NamedRect> cells = CellRects();
  const std::vector<NamedRect> buttons = ButtonRects(scene);
  ASSERT_GE(cells.size(), 40u);
  ASSERT_GE(buttons.size(), 5u);
  const platform::Rect field = FieldRect(wallFace);
  for (const NamedRect& b : buttons) {
    EXPECT_FALSE(Overlap(b.rect, field))
        << b.name << " " << Text(b.rect) << " stands in the field " << Text(field);
    for (const NamedRect& c : cells)
      EXPECT_FALSE(Overlap(b.rect, c.rect))
          << b.name << " " << Text(b.rect) << " covers a cell of " << c.name << " " << Text(c.rect);
  }
}

inline void ExpectTipsClearOfTheCounters() {
  const std::vector<NamedRect> tips = TipRects();
  const std::vector<NamedRect> counters = CounterRects();
  ASSERT_EQ(tips.size(), 4u);
  ASSERT_GE(counters.size(), 5u);
  for (const NamedRect& t : tips)
    for (const NamedRect& c : counters)
      EXPECT_FALSE(Overlap(t.rect, c.rect))
          << t.name << " " << Text(t.rect) << " covers the " << c.name << " " << Text(c.rect);
}

}  // namespace Plonq::test
