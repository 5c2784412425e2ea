/*
 * Feeds pointer events through the event system and checks which object hears what, and in which
 * order. Push queues events and Step routes them; Tap is the short form for a press and release at
 * one point. Recorder components append each call to the fixture's log, and Calls filters that log
 * by kind. UI graphics are asked first and world objects after them, through the WorldPicker a
 * test installs. Presses, drags and clicks are followed per pointer, from the down event to the
 * release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerHandlers.h"
#include "tests/support/LogCapture.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;
using Type = PointerEvent::Type;

// Writes "<object>:<call>" for every pointer call it gets.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The list belongs to the test and must outlive the component, which keeps a bare pointer to it.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData& e) override {
    Add("click");
    // Kept aside because the log holds names only; the repeated-click test reads it.
    lastClickCount = e.clickCount;
  }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
  void OnDrag(PointerEventData& e) override {
    Add("drag");
    // Holds the movement since the previous event, from the latest drag call.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
  int lastClickCount = 0;
  Vec2 lastDelta;

 private:
  void Add(const char* what) { log_->push_back(gameObject().name() + ":" + what); }
  std::vector<std::string>* log_;
};

// Only takes clicks (no down, no drag).
class ClickOnly : public Behaviour, public IPointerClickHandler {
 public:
  // Having no down or drag handler matters: it shows that a click finds its receiver without them.
  explicit ClickOnly(std::vector<std::string>* log) : log_(log) {}
  void OnPointerClick(PointerEventData&) override { log_->push_back(gameObject().name() + ":click"); }

 private:
  std::vector<std::string>* log_;
};

// Members are public because the case builders reach them through an EventSystemTest reference,
// and protected access from the generated test class does not extend to that.
class EventSystemTest : public UiTest {
 public:
  // The picker is global and its lambda holds a test's locals by reference, so it must be gone
  // before the next test.
  void TearDown() override { WorldPicker::Set(nullptr); }

  // Creates a graphic that also records. Graphics made by MakeImage alone can be hit but write
  // nothing to the log.
  Image* Target(Transform& parent, const std::string& name, Vec2 pos = {}, Vec2 size = {200, 200}) {
    Image* img = MakeImage(parent, name, pos, size);
    img->gameObject().AddComponent<Recorder>(&log);
    return img;
  }
  // Calls of one kind, in order.
  std::vector<std::string> Calls(const std::string& kind) const {
    std::vector<std::string> out;
    // Compares the end of each entry, so the colon matters: "drag" also finds begindrag and
    // enddrag, while ":click" matches that one call. The size test comes first because the
    // subtraction would wrap around on a shorter entry.
    for (auto& l : log)
      if (l.size() > kind.size() && l.compare(l.size() - kind.size(), kind.size(), kind) == 0)
        out.push_back(l);
    return out;
  }

  std::vector<std::string> log;
  // An object placed at position zero on a canvas has its middle here.
  const Vec2 centre{270, 480};
};

TEST_F(EventSystemTest, TheTopmostGraphicTakesThePress) {
  struct Case {
    const char* name;
    // Builds two overlapping targets; the second name is expected to win.
    std::function<void(EventSystemTest&)> build;
    std::string winner;
  };
  // Each builder puts two targets over the same point, so the draw order alone decides. The one
  // drawn last, and so seen on top, should win.
  const std::vector<Case> cases = {
      {"later sibling",
       [](EventSystemTest& t) {
         t.Target(t.root(), "first");
         t.Target(t.root(), "second");
       },
       "second"},
      {"child over parent",
       [](EventSystemTest& t) {
         Image* parent = t.Target(t.root(), "parent");
         t.Target(parent->transform(), "child");
       },
       "child"},
      {"lower canvas made later",
       [](EventSystemTest& t) {
         t.Target(t.root(), "high");
         // Order -5 puts this canvas under the root canvas, although it was made later. Its name
         // lets the clean-up below find it.
         Canvas* low = t.MakeCanvas("top", -5);
         t.Target(low->transform(), "low");
       },
       "high"},
      {"sibling moved to the front",
       [](EventSystemTest& t) {
         Image* a = t.Target(t.root(), "moved");
         t.Target(t.root(), "other");
         a->transform().SetAsLastSibling();
       },
       "moved"},
  };
  for (const Case& c : cases) {
    log.clear();
    c.build(*this);
    Tap(centre);
    // Compares the whole list, so a second click on the covered object would fail too.
    EXPECT_EQ(Calls(":click"), std::vector<std::string>{c.winner + ":click"}) << c.name;
    // Walks a copy of the child list, because destroying a child takes it out of the list being
    // walked. The extra canvas is not under the root and goes separately.
    for (Transform* t : std::vector<Transform*>(root().children()))
      scene().DestroyImmediate(&t->gameObject());
    if (GameObject* top = scene().Find("top")) scene().DestroyImmediate(top);
  }
}

TEST_F(EventSystemTest, PressesPassThroughNonTargetsAndNonBlockingGroups) {
  Target(root(), "below");
  Image* cover = Target(root(), "cover");
  // The cover is still drawn; it just no longer counts as a hit.
  cover->raycastTarget = false;
  Tap(centre);
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"below:click"});

  log.clear();
  cover->raycastTarget = true;
  auto* group = cover->gameObject().AddComponent<CanvasGroup>();
  // Here the graphic is a target again, and it is the group on the same object that lets the press
  // through.
  group->blocksRaycasts = false;
  Tap(centre);
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"below:click"})
      << "a group that does not block lets it through";

  log.clear();
  group->blocksRaycasts = true;
  // Alpha 0 takes the graphic out of the draw commands but not out of hit testing.
  group->setAlpha(0);
  Tap(centre);
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"cover:click"}) << "an invisible group still blocks";

  log.clear();
  // An inactive object neither draws nor blocks, so the press reaches the one below again.
  cover->gameObject().SetActive(false);
  Tap(centre);
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"below:click"});
}

TEST_F(EventSystemTest, ClippedPartsOfAMaskedChildDoNotTakePresses) {
  Image* view = MakeImage(root(), "view", {}, {200, 200});  // 100x100 px at the centre
  view->gameObject().AddComponent<Mask>();
  Target(view->transform(), "item", {0, 0}, {800, 200});  // sticks out left and right
  // The item spans x 70 to 470 and the view x 220 to 320. 310 lies in both; 420 lies on the item
  // but is clipped away.
  Tap({270 + 40, 480});
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"item:click"});
  log.clear();
  Tap({270 + 150, 480});  // on the item, outside the view
  EXPECT_TRUE(Calls(":click").empty());
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable) {
  Target(root(), "behind", {}, {10, 10});  // drawn first: the button covers it
  RectTransform* panel = MakeRect(root(), "panel", {}, {400, 400});
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  Image* img = MakeImage(panel->transform(), "button", {}, {200, 200});
  auto* button = img->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  struct Case {
    bool buttonOn, groupOn, enabled;
    int clicks;
  };
  // One switch is off in each middle row. The last row repeats the first to show that the button
  // works again afterwards.
  const Case cases[] = {{true, true, true, 1},
                        {false, true, true, 0},
                        {true, false, true, 0},
                        {true, true, false, 0},
                        {true, true, true, 1}};
  for (const Case& c : cases) {
    // The listener was added once and counts across rounds, so the counter starts again each time.
    clicks = 0;
    button->setInteractable(c.buttonOn);
    group->interactable = c.groupOn;
    button->setEnabled(c.enabled);
    Tap(centre);
    EXPECT_EQ(clicks, c.clicks) << c.buttonOn << c.groupOn << c.enabled;
    EXPECT_EQ(button->IsInteractable(), c.buttonOn && c.groupOn && c.enabled);
  }
  EXPECT_TRUE(Calls(":click").empty()) << "an idle button still blocks what is below";

  // A group that ignores its parents decides on its own.
  auto* own = img->gameObject().AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  group->interactable = false;
  EXPECT_TRUE(button->IsInteractable());
}

TEST_F(EventSystemTest, UpGoesToThePressedObjectAndClickNeedsTheSameObject) {
  Target(root(), "a", {-300, 0});  // screen x 120..220
  Target(root(), "b", {300, 0});   // screen x 320..420
  // The targets are 100 pixels wide and centred on x 120 and x 420. The points 170 and 370
  // therefore lie on the edges that face each other, and an edge counts as inside.
  Vec2 onA{170, 480}, onB{370, 480};

  Push(Type::Down, onA);
  Step();
  // Both events are routed within one step, in the order they were pushed.
  Push(Type::Move, onB);
  Push(Type::Up, onB);
  Step();
  EXPECT_EQ(Calls(":down"), std::vector<std::string>{"a:down"});
  EXPECT_EQ(Calls(":up"), std::vector<std::string>{"a:up"}) << "up goes to the pressed object";
  EXPECT_TRUE(Calls(":click").empty()) << "released elsewhere: no click";

  log.clear();
  // The pointer leaves and comes back before the release. What counts for the click is the object
  // under the pointer at the release, not the way there.
  Push(Type::Down, onA);
  Push(Type::Move, onB);
  Push(Type::Move, onA);
  Push(Type::Up, onA);
  Step();
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"a:click"}) << "back over it before release";
}

TEST_F(EventSystemTest, ClickGoesToTheHandlerUpTheParents) {
  Image* card = MakeImage(root(), "card", {}, {400, 400});
  card->gameObject().AddComponent<ClickOnly>(&log);
  // The icon is on top and takes the hit but has no handler, so the search goes up to the card.
  MakeImage(card->transform(), "icon", {}, {100, 100});
  Tap(centre);
  EXPECT_EQ(log, std::vector<std::string>{"card:click"});
}

TEST_F(EventSystemTest, QuickRepeatedClicksCountUp) {
  Image* img = Target(root(), "t");
  // The recorder keeps the count of its latest click, which the log does not show.
  auto* rec = img->GetComponent<Recorder>();
  Tap(centre);
  EXPECT_EQ(rec->lastClickCount, 1);
  Tap(centre);
  EXPECT_EQ(rec->lastClickCount, 2);
  // 30 steps of a sixtieth are longer than the window for repeated clicks, so the count starts
  // again at 1.
  for (int i = 0; i < 30; ++i) Step();  // half a second later
  Tap(centre);
  EXPECT_EQ(rec->lastClickCount, 1);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsAtRelease) {
  auto* rec = Target(root(), "d", {}, {800, 800})->GetComponent<Recorder>();
  // The threshold lies between the 3 pixels that stay a press and the 12 that start a drag.
  Push(Type::Down, centre);
  Push(Type::Move, centre + Vec2{3, 0});
  Step();
  EXPECT_TRUE(Calls("drag").empty()) << "3 px is still a press";
  Push(Type::Move, centre + Vec2{12, 0});
  Push(Type::Move, centre + Vec2{20, 4});
  Step();
  // The move that crosses the threshold brings both the begin call and a first drag call; the
  // second move adds one more.
  EXPECT_EQ(Calls("drag"), (std::vector<std::string>{"d:begindrag", "d:drag", "d:drag"}));
  // Measured from the previous move, not from the press: (20, 4) minus (12, 0).
  EXPECT_EQ(rec->lastDelta, Vec2(8, 4));
  Push(Type::Up, centre + Vec2{20, 4});
  Step();
  EXPECT_EQ(Calls("drag").back(), "d:enddrag");
  // Press and release hit the same object and the drag was its own, so the click is not cancelled.
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"d:click"}) << "the dragged object itself still clicks";
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsTheChildsClick) {
  Target(root(), "list", {}, {800, 800});  // takes drags
  // The button has no use for drags, so a drag that starts on it goes up to the list.
  Image* item = MakeImage(root().Find("list")->gameObject().transform(), "item", {}, {200, 200});
  auto* button = item->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Push(Type::Down, centre);
  Step();
  EXPECT_TRUE(button->isPointerDown());
  // 30 pixels is past the threshold, which gives the drag to the list and takes the press from the
  // button.
  Push(Type::Move, centre + Vec2{0, 30});
  Step();
  EXPECT_FALSE(button->isPointerDown()) << "the button is released when the drag begins";
  // Brings the pointer back over the button before the release, so the missing click is due to the
  // drag and not to the place.
  Push(Type::Move, centre);
  Push(Type::Up, centre);
  Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Calls("drag").front(), "list:begindrag");
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointer) {
  Image* outer = Target(root(), "outer", {}, {600, 600});
  Target(outer->transform(), "inner", {}, {100, 100});
  // At scale 0.5 outer reaches 150 pixels from the centre each way and inner 25, so a point 100 to
  // the right is on outer alone.
  Push(Type::Move, {10, 10});
  Push(Type::Move, centre + Vec2{100, 0});  // outer only
  Push(Type::Move, centre);                 // inner (and still outer)
  Push(Type::Move, {10, 10});               // off both
  Step();
  // Moving onto the child does not leave the parent. When both are left at once, the child hears
  // it first.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:enter", "inner:enter", "inner:exit", "outer:exit"}));
}

TEST_F(EventSystemTest, PressesOffTheUiGoToTheWorldObjectUnderThePointer) {
  GameObject* camGo = scene().CreateObject("Main Camera");
  // The picker is asked in world units, and the pixels are turned into them through this camera.
  camGo->setTag("MainCamera");
  camGo->AddComponent<Camera>();
  GameObject* plain = scene().CreateObject("plain");  // no handler: skipped
  GameObject* ball = scene().CreateObject("ball");
  ball->AddComponent<Recorder>(&log);
  GameObject* part = scene().CreateObject("part", &ball->transform());  // handler on its parent
  std::vector<Vec2> asked;
  // Returns plain first for every point, so the routing has to pass over an object without a
  // handler. Right of x 0.5 it adds part, whose click handler sits on its parent, ball.
  WorldPicker::Set([&](Vec2 world) {
    asked.push_back(world);
    if (world.x > 0.5f) return std::vector<GameObject*>{plain, part};
    return std::vector<GameObject*>{plain};
  });
  Vec2 right = centre + Vec2{96, 0};  // one world unit right of the camera (96 px per unit)

  Push(Type::Down, right);
  Step();
  ASSERT_FALSE(asked.empty());
  EXPECT_NEAR(asked.back().x, 1, 1e-4);
  EXPECT_NEAR(asked.back().y, 0, 1e-4);
  Push(Type::Up, right);
  Step();
  EXPECT_EQ(Calls(":down"), std::vector<std::string>{"ball:down"});
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"ball:click"});

  // Up goes to the world object that got the down even when released elsewhere.
  log.clear();
  Push(Type::Down, right);
  // The centre is world x 0, where the picker offers plain alone. The up still goes to ball, but
  // without a click.
  Push(Type::Up, centre);
  Step();
  EXPECT_EQ(Calls(":up"), std::vector<std::string>{"ball:up"});
  EXPECT_TRUE(Calls(":click").empty());

  // UI in the way keeps the press from the world.
  log.clear();
  // 192 units are 96 pixels, which puts the panel's middle exactly on the point used for the ball.
  Target(root(), "panel", {192, 0}, {200, 200});
  Tap(right);
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"panel:click"});
  EXPECT_TRUE(events->IsPointerOverGameObject());

  // Nothing under the pointer: not consumed, so later routers get it.
  EXPECT_FALSE(events->Route({Type::Down, {5, 5}, 3}));
  EXPECT_FALSE(events->IsPointerOverGameObject(3));
}

TEST_F(EventSystemTest, EachPointerKeepsItsOwnPress) {
  Target(root(), "a", {-300, 0});
  Target(root(), "b", {300, 0});
  Push(Type::Down, {170, 480}, 1);
  Push(Type::Down, {370, 480}, 2);
  // Both releases happen at the same point over b, so the pointer id is what tells the two presses
  // apart. Pointer 1 owes its up to a and gets no click; pointer 2 pressed b and clicks it.
  Push(Type::Up, {370, 480}, 1);  // pointer 1 released over b
  Push(Type::Up, {370, 480}, 2);
  Step();
  EXPECT_EQ(Calls(":up"), (std::vector<std::string>{"a:up", "b:up"}));
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"b:click"});
}

// Sits next to a Recorder on one object, to show that an exception in one handler does not keep
// another from its call.
class Thrower : public Behaviour, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST_F(EventSystemTest, FailingHandlersAndVanishedTargetsAreSurvived) {
  // Collects from error level up, so the one message expected below is the report of the
  // exception.
  plonq::test::LogCapture log{Log::Level::Error};
  const std::vector<std::string>& errors = log.texts();
  Image* img = Target(root(), "t");
  img->gameObject().AddComponent<Thrower>();
  Tap(centre);
  EXPECT_EQ(Calls(":click"), std::vector<std::string>{"t:click"}) << "the other handler still ran";
  EXPECT_EQ(errors.size(), 1u);

  // The pressed object goes away before the release.
  Push(Type::Down, centre);
  Step();
  // The object is gone after the next step, so img must not be used from here on. The release then
  // has to find that its pressed object no longer exists.
  scene().Destroy(&img->gameObject());
  Step();
  Push(Type::Up, centre);
  Step();
  log.Stop();
  EXPECT_EQ(Calls(":up").size(), 1u) << "only the first press had an up";

  // A click that switches the event system off in the middle of routing.
  Image* quit = MakeImage(root(), "quit", {}, {200, 200});
  auto* button = quit->gameObject().AddComponent<Button>();
  // Turns the router off from within its own click call, so the routing in progress must get
  // through to its end without an active event system.
  button->onClick.AddListener([this] { events->gameObject().SetActive(false); });
  Tap(centre);
  // Deactivating the object also clears the current event system, which is why the next tap has no
  // one to route it.
  EXPECT_EQ(EventSystem::current(), nullptr);
  Tap(centre);  // nobody routes it now
}

}  // namespace
