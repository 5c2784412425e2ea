/*
 * Tests how pages are opened, stacked, cached, animated and closed, mostly through counters that
 * TestPage keeps of its own hooks. Template registers a builder with the scene and enters the page
 * in the catalogue; Start hands that catalogue to the store and initialises the framework, so
 * templates in the catalogue come before Start. Synchronous opens give the page at once, while
 * OpenAsync starts a task and steps frames for it. The tests then read the page's parent canvas,
 * the manager's registry and the popup stack to see where the page ended up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/core/SceneEvents.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/resources/AssetStore.h"
#include "platform/tasks/Tasks.h"
#include "platform/ui/Canvas.h"
#include "tests/support/LogCapture.h"

namespace fwpage {
using Corlane::Arguments;
using Corlane::Vanta;
using Corlane::Page::E_PageLayer;
using Corlane::Page::PageBase;
using Corlane::Page::PageClip;
using Corlane::Page::PageManager;
using Corlane::Page::PageTemplate;
using platform::GameObject;
using plonq::test::LogCapture;

// Counts each hook call, so a test can tell one call from two as well as from none.
class TestPage : public PageBase {
 public:
  int creates = 0, closes = 0, pauses = 0, resumes = 0, awakes = 0;
  std::string lastArg;
  // Runs on the page, as a page's own code does, and notes how its delay ended.
  platform::Task<void> DelayThenNote(float seconds, std::string* outcome) {
    // The outcome string stays empty while the delay runs, so it has three states: waiting, "done"
    // or the error text.
    try {
      co_await Delay(seconds);
      *outcome = "done";
    } catch (const std::exception& e) {
      *outcome = e.what();
    }
  }

 protected:
  void OnPageAwake() override { ++awakes; }
  void OnPageCreate(const Arguments& args) override {
    ++creates;
    // The first open argument. OpenSync and OpenInto both pass one, an empty string by default.
    lastArg = args.Get<std::string>(0);
  }
  void OnPageClose() override { ++closes; }
  void OnPopupPause() override { ++pauses; }
  void OnPopupResume() override { ++resumes; }
};
// Exists to be asked for where the template holds a TestPage, so that the types do not match.
class OtherPage : public PageBase {};

// Path and argument are taken by value because the coroutine outlives the caller's temporaries.
// The target of out must live until the open has finished.
platform::Task<void> OpenInto(TestPage** out, std::string path, std::string arg) {
  Corlane::Arguments::Array objects{std::any(arg)};
  *out = co_await Vanta::OpenPageAsync<TestPage>(path, objects);
}

// The defaults describe an ordinary page: single, not cached, not a popup and closed on scene
// unload. Tests change just the fields they are about.
struct Flags {
  bool popup = false, stack = true, single = true, cached = false, closeOnUnload = true, useAnimation = false;
  E_PageLayer layer = E_PageLayer::Default;
  float closeClip = 0;
};

class Pages : public ::testing::Test {
 protected:
  // An order space of 200 sets the distance between the layers' sorting orders. Initialising is
  // left to Start, so a test can still replace these settings.
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", "[\"Corlane.Page.PageManager\"]");
    world.WriteAsset("Vanta/Settings/PageSettings.json", "{\"orderSpace\": 200}");
    store = static_cast<platform::AssetStore*>(engine.AdoptSystem(std::make_unique<platform::AssetStore>()));
  }
  void Start() {
    // The store gets the catalogue as it stands now, so a page must be entered before this call to
    // be found by its address.
    store->SetCatalog(catalog);
    Vanta::Initialize();
    mgr = Vanta::PageMgr();
    ASSERT_NE(mgr, nullptr);
  }
  void TearDown() override {
    // The time scale is static; a test that ends with time stopped would freeze the next one.
    platform::Time::setTimeScale(1);
    Vanta::Shutdown();
  }
  // A page template under `name`, reachable by the address "Pages/<name>" (and the built-in resource of
  // the same path for the synchronous forms).
  void Template(const std::string& name, Flags f) {
    // Runs once for every copy built, long after Template has returned, so name and flags are
    // captured by value. The count in built shows whether an open made a new object or reused one.
    engine.scene().RegisterTemplate(name, [this, name, f](platform::Scene& s, platform::Transform* parent) {
      ++built[name];
      GameObject* go = s.CreateObject(name + "(template)", parent);
      auto* page = go->AddComponent<TestPage>();
      page->_isPopup = f.popup;
      page->_isStackPopup = f.stack;
      page->_isSingleton = f.single;
      page->_isCached = f.cached;
      page->_isCloseOnSceneUnload = f.closeOnUnload;
      page->_uiLayer = f.layer;
      page->_useAnimation = f.useAnimation;
      // Without a clip length the page has no close clip, even if animation is on.
      if (f.closeClip > 0) page->_closeAni = std::make_shared<PageClip>(PageClip{"close", f.closeClip});
      return go;
    });
    catalog["Pages/" + name] = {{"type", "template"}, {"template", name}};
    world.WriteAsset("Pages/" + name + ".json", "{\"template\": \"" + name + "\"}");
  }
  // Needs no frames: the built-in resource is read and the page built within the call.
  TestPage* OpenSync(const std::string& name, std::string arg = "") {
    return Vanta::OpenPageSync<TestPage>("Pages/" + name, {std::any(arg)});
  }
  TestPage* OpenAsync(const std::string& name, std::string arg = "") {
    TestPage* out = nullptr;
    // The task writes into the local variable while Frames steps the load; a failed open leaves it
    // null.
    platform::Tasks::Run(nullptr, OpenInto(&out, "Pages/" + name, arg));
    Frames(3);
    return out;
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  const platform::Transform* ParentOf(const PageBase* p) { return p->transform().parent(); }
  // A page at the top of the scene has no parent and gives an empty name.
  std::string ParentName(const PageBase* p) {
    auto* t = ParentOf(p);
    return t ? t->gameObject().name() : "";
  }

  fwtest::TempWorld world;
  platform::Engine engine;
  platform::AssetStore* store = nullptr;
  nlohmann::json catalog = nlohmann::json::object();
  PageManager* mgr = nullptr;
  std::map<std::string, int> built;
};

// The layer value is also the canvas index, so the sorting orders are 0, 200, 400, 600 and 800.
// Only the last canvas, Canvas_Hidden, starts inactive, which is what hides the pages parked
// there.
TEST_F(Pages, TheRootHoldsFiveLayerCanvasesInOrderAndTheCamera) {
  Start();
  const char* names[] = {"Canvas_Default", "Canvas_Window", "Canvas_Popup", "Canvas_Top", "Canvas_Hidden"};
  for (int i = 0; i < 5; ++i) {
    auto* canvas = mgr->GetCanvas(static_cast<E_PageLayer>(i));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->gameObject().name(), names[i]);
    EXPECT_EQ(canvas->sortingOrder, i * 200);
    EXPECT_EQ(canvas->gameObject().activeSelf(), i != 4) << names[i];
    EXPECT_EQ(canvas->transform().parent(), &mgr->UIRoot()->transform());
  }
  ASSERT_NE(Vanta::UICamera(), nullptr);
  EXPECT_EQ(Vanta::UICamera()->gameObject().name(), "UICamera");
  EXPECT_EQ(Vanta::UICamera()->depth, 1);
  EXPECT_EQ(mgr->cameraClearFlags(), 3);
}

// The canvas must exist before Start, since the manager looks for it by name while setting up.
TEST_F(Pages, AnExistingSceneCanvasOfTheLayerNameIsUsed) {
  GameObject* mine = engine.scene().CreateObject("Canvas_Top");
  auto* canvas = mine->AddComponent<platform::Canvas>();
  Start();
  EXPECT_EQ(mgr->GetCanvas(E_PageLayer::Top), canvas);
}

// Unreadable settings log an error and end the set-up early. The manager itself still exists, so
// Start passes; the root is there but the camera is not.
TEST_F(Pages, WithoutSettingsTheStartStopsAtTheFirstCanvas) {
  world.WriteAsset("Vanta/Settings/PageSettings.json", "not json at all");
  LogCapture log(LogCapture::Level::Error);
  Start();
  EXPECT_TRUE(log.Contains("Not Init"));
  EXPECT_NE(mgr->UIRoot(), nullptr);
  EXPECT_EQ(mgr->UICamera(), nullptr);
}

// Opening covers just the popup directly below, and closing wakes just the new top. The stack is
// A, then A B, then A B C, and ends as B alone.
TEST_F(Pages, StackedPopupsPauseTheOneBelowAndCloseResumesTheNewTop) {
  Flags popup;
  popup.popup = true;
  popup.layer = E_PageLayer::Top;  // a pop-up's own layer does not count
  Template("A", popup);
  Template("B", popup);
  Template("C", popup);
  Start();
  TestPage* a = OpenSync("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ParentName(a), "Canvas_Popup");
  TestPage* b = OpenSync("B");
  // Pausing deactivates the object as well as calling the hook.
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(a->pauses, 1);
  TestPage* c = OpenSync("C");
  EXPECT_EQ(b->pauses, 1);
  EXPECT_EQ(a->pauses, 1);  // already paused: not touched again

  c->Close();
  EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_EQ(b->resumes, 1);
  // Closing A below the top resumes nothing; A still hears its close although it is paused.
  a->Close();
  EXPECT_EQ(a->closes, 1);
  EXPECT_EQ(b->resumes, 1);
  // Closing C took the top and closing A took the bottom, so an entry can leave from any position.
  ASSERT_EQ(mgr->popupStack().size(), 1u);
  EXPECT_EQ(mgr->popupStack()[0].get(), b);
}

// A cached page is moved on close instead of destroyed, and the next open takes that same object.
TEST_F(Pages, ACachedPageComesBackAsTheSameInstanceWithoutALoad) {
  Flags cached;
  cached.cached = true;
  Template("Cached", cached);
  Start();
  TestPage* first = OpenAsync("Cached", "one");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "Pages/Cached");
  EXPECT_EQ(first->lastArg, "one");
  first->Close();
  // The page stays active itself; the inactive parent canvas is what hides it.
  EXPECT_EQ(ParentName(first), "Canvas_Hidden");
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_TRUE(first->IsClosed());
  // A parked page no longer counts as open, although its object still exists.
  EXPECT_EQ(Vanta::FindPage("Pages/Cached"), nullptr);

  // No frames are stepped after this, so the checks below hold only if the open finishes within
  // this call.
  platform::Tasks::Run(nullptr, OpenInto(&first, "Pages/Cached", "two"));
  // Taken from the cache at once: nothing to load, nothing built.
  EXPECT_EQ(built["Cached"], 1);
  EXPECT_EQ(store->pendingCount(), 0u);
  EXPECT_EQ(ParentName(first), "Canvas_Default");
  // Create runs on each open and receives the new argument, while awake ran once, when the object
  // was built.
  EXPECT_EQ(first->creates, 2);
  EXPECT_EQ(first->lastArg, "two");
  EXPECT_FALSE(first->IsClosed());
  EXPECT_EQ(first->awakes, 1);
}

// Opening a single page again closes the one already open. Pages opened under a given parent take
// no part in this, neither closing others nor being closed.
TEST_F(Pages, ASinglePageReplacesItselfAtTopLevelButNotUnderAParent) {
  Template("Single", Flags{});
  Start();
  TestPage* one = OpenSync("Single", "1");
  TestPage* two = OpenSync("Single", "2");
  EXPECT_EQ(one->closes, 1);
  EXPECT_EQ(Vanta::FindPage("Pages/Single"), two);

  GameObject* holder = engine.scene().CreateObject("holder");
  // The same address twice under one parent: both children stay open, and so does the top-level
  // page.
  auto* c1 = Vanta::OpenChildPageSync<TestPage>("Pages/Single", &holder->transform());
  auto* c2 = Vanta::OpenChildPageSync<TestPage>("Pages/Single", &holder->transform());
  EXPECT_EQ(c1->closes, 0);
  EXPECT_EQ(c2->closes, 0);
  EXPECT_EQ(two->closes, 0);
  EXPECT_EQ(ParentOf(c1), &holder->transform());
  // Children are not registered.
  EXPECT_EQ(Vanta::FindPage("Pages/Single"), two);
}

// Open pages of one address are kept in opening order; closing the front one moves the next up.
TEST_F(Pages, FindPageGivesTheOldestOpenOneAndNoneOnceAllAreClosed) {
  Flags multi;
  multi.single = false;
  Template("Multi", multi);
  Start();
  TestPage* a = OpenSync("Multi");
  TestPage* b = OpenSync("Multi");
  EXPECT_EQ(Vanta::FindPage("Pages/Multi"), a);
  a->Close();
  EXPECT_EQ(Vanta::FindPage("Pages/Multi"), b);
  b->Close();
  EXPECT_EQ(Vanta::FindPage("Pages/Multi"), nullptr);
  Frames(1);  // closed pages that are not cached are destroyed
  EXPECT_EQ(engine.scene().Find("Pages/Multi"), nullptr);
}

TEST_F(Pages, OpensThatFindNoPageGiveNoneAndLeaveTheSceneAlone) {
  // This template builds an object without a page component, so it loads well but offers no page
  // to open.
  engine.scene().RegisterTemplate("NotAPage", [](platform::Scene& s, platform::Transform* parent) {
    return s.CreateObject("plain", parent);
  });
  catalog["Pages/NotAPage"] = {{"type", "template"}, {"template", "NotAPage"}};
  Template("Other", Flags{});
  Start();
  // Counted after Start, so the manager's own objects are included and the difference must be
  // zero.
  const size_t before = engine.scene().objectCount();
  LogCapture log(LogCapture::Level::Error);
  EXPECT_EQ(OpenAsync("NotAPage"), nullptr);
  EXPECT_EQ(Vanta::OpenPageSync("Pages/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Pages/Missing"));
  // A page of another type than asked for is not made either.
  EXPECT_EQ(Vanta::OpenPageSync<OtherPage>("Pages/Other"), nullptr);
  EXPECT_EQ(Vanta::OpenPageSync<TestPage>(PageTemplate{"NoSuchTemplate"}), nullptr);
  // Destruction takes effect during a frame, so objects built for a refused open are counted as
  // gone only after this one.
  Frames(1);
  EXPECT_EQ(engine.scene().objectCount(), before);
  EXPECT_EQ(Vanta::FindPage("Pages/Other"), nullptr);
}

// The close lasts as long as its clip, 0.5 s, and the page counts as closing all that time.
TEST_F(Pages, AnimatedCloseRunsOnceAndAClipPlayerIsAddedWhenAsked) {
  Flags animated;
  animated.useAnimation = true;
  animated.closeClip = 0.5f;
  Template("Anim", animated);
  Template("Plain", Flags{});
  Start();
  int closed = 0;
  mgr->onPageClose = [&](PageBase*) { ++closed; };
  TestPage* page = OpenSync("Anim");
  // The template adds no player itself; the manager or page supplies one because animation is on.
  auto* player = page->GetComponent<platform::FrameAnimator>();
  ASSERT_NE(player, nullptr);
  int clipEnds = 0;
  // The comparison adds 1 for the close state and 0 for any other, so other clips do not disturb
  // the count.
  player->onComplete.AddListener([&](const std::string& state) { clipEnds += state == "close"; });
  page->CloseAsyncForget();
  // A second request during the clip is ignored; otherwise the close would be counted twice below.
  page->CloseAsyncForget();
  EXPECT_TRUE(page->isClosing());
  Frames(20);  // a third of a second: still playing
  EXPECT_EQ(closed, 0);
  // Now 50 frames, about 0.83 s, have passed, well beyond the clip.
  Frames(30);
  EXPECT_EQ(clipEnds, 1);
  EXPECT_EQ(closed, 1);

  // No player and no animation: the animated close closes in the same step.
  TestPage* plain = OpenSync("Plain");
  plain->CloseAsyncForget();
  EXPECT_EQ(plain->closes, 1);
  EXPECT_EQ(plain->GetComponent<platform::FrameAnimator>(), nullptr);
}

// The clip lasts 1 s and just 5 frames of it are played, so the direct close lands in the middle
// of the animated one.
TEST_F(Pages, ACloseDuringTheClipClosesAtOnceAndOnlyOnce) {
  Flags animated;
  animated.useAnimation = true;
  animated.closeClip = 1.0f;
  Template("Anim", animated);
  Start();
  int closed = 0;
  mgr->onPageClose = [&](PageBase*) { ++closed; };
  TestPage* page = OpenSync("Anim");
  page->CloseAsyncForget();
  Frames(5);
  // A closing page is left alone by a pause.
  page->OnPause();
  EXPECT_TRUE(page->gameObject().activeSelf());
  EXPECT_EQ(page->pauses, 0);
  // The direct close does not wait for the clip: the callback has already run on the next line.
  page->Close();
  EXPECT_EQ(closed, 1);
  Frames(70);  // past the clip's end: the animated close does not close again
  EXPECT_EQ(closed, 1);
}

// The pages share an address, so they must not be single; otherwise opening the second would close
// the first.
TEST_F(Pages, DelayFailsWhenThePageClosesFirstAndHoldsOnGameTime) {
  Flags multi;
  multi.single = false;
  Template("D", multi);
  Start();
  TestPage* closing = OpenSync("D");
  TestPage* open = OpenSync("D");
  std::string closingOutcome, openOutcome;
  // Both wait 2 s of game time, so the page closed after 1 s has its delay still pending.
  platform::Tasks::Run(closing, closing->DelayThenNote(2, &closingOutcome));
  platform::Tasks::Run(open, open->DelayThenNote(2, &openOutcome));
  Frames(60);  // 1 s
  closing->Close();
  // Closing does not end the delay on the spot; the waiting code hears of it in the next frame.
  EXPECT_EQ(closingOutcome, "");
  Frames(1);
  EXPECT_EQ(closingOutcome, "Page Close Exception");
  EXPECT_EQ(openOutcome, "");
  // With time stopped, 120 frames add nothing to the wait, though they would more than cover it at
  // normal speed.
  platform::Time::setTimeScale(0);
  Frames(120);
  EXPECT_EQ(openOutcome, "");
  platform::Time::setTimeScale(1);
  // Counting from the start without the stopped ones, 60 + 1 + 58 = 119 frames, just under 2 s.
  // The 4 after that make 123, about 2.05 s, so the delay must have ended.
  Frames(58);
  EXPECT_EQ(openOutcome, "");
  Frames(4);
  EXPECT_EQ(openOutcome, "done");
}

TEST_F(Pages, ASceneUnloadClosesFlaggedPagesAndALoadAdoptsTheScenesOwn) {
  Flags stays;
  stays.closeOnUnload = false;
  Template("Stays", stays);
  Template("Goes", Flags{});
  Start();
  TestPage* keep = OpenSync("Stays");
  TestPage* gone = OpenSync("Goes");
  // Raised by hand, so the page handling runs without a real scene being unloaded.
  Corlane::SceneEvents::RaiseUnloaded(engine.scene());
  EXPECT_EQ(gone->closes, 1);
  EXPECT_EQ(keep->closes, 0);
  EXPECT_EQ(Vanta::FindPage("Pages/Stays"), keep);

  // A page lying on a root canvas of the scene, with a page nested inside it.
  GameObject* sceneCanvas = engine.scene().CreateObject("SceneCanvas");
  sceneCanvas->AddComponent<platform::Canvas>();
  GameObject* own = engine.scene().CreateObject("OwnPage", &sceneCanvas->transform());
  // Placed in the scene directly, not through an open call, so the manager has to find it when the
  // load event comes.
  auto* ownPage = own->AddComponent<TestPage>();
  ownPage->_uiLayer = E_PageLayer::Window;
  GameObject* nestedGo = engine.scene().CreateObject("Nested", &own->transform());
  auto* nested = nestedGo->AddComponent<TestPage>();
  std::vector<std::string> announced;
  mgr->onPageCreate = [&](PageBase* p) { announced.push_back(p->gameObject().name()); };
  Corlane::SceneEvents::RaiseLoaded(engine.scene());
  ASSERT_NE(mgr->UIEventSystem(), nullptr);  // none in the scene: the manager made one
  EXPECT_EQ(mgr->UIEventSystem()->gameObject().name(), "EventSystem");
  EXPECT_EQ(ownPage->creates, 0);  // a frame later
  // Adoption waits for a frame, then moves the outer page to the canvas of its own layer.
  Frames(2);
  EXPECT_EQ(ParentName(ownPage), "Canvas_Window");
  EXPECT_EQ(Vanta::FindPage("OwnPage"), ownPage);
  EXPECT_EQ(ownPage->creates, 1);
  EXPECT_EQ(nested->creates, 1);
  // The nested page gets its create call but, like other children, is not registered by name.
  EXPECT_EQ(Vanta::FindPage("Nested"), nullptr);
  // The outer page is announced before the page inside it.
  EXPECT_EQ(announced, (std::vector<std::string>{"OwnPage", "Nested"}));
}

// The handle count shows ownership of the loaded template: 1 while the page is open, 0 as soon as
// it closes.
TEST_F(Pages, AnAutoReleasedPageFreesItsAddressOnClose) {
  Flags release;
  release.cached = false;
  Template("Rel", release);
  Start();
  TestPage* page = OpenAsync("Rel");
  ASSERT_NE(page, nullptr);
  // Set after opening, so the flag is read at close time.
  page->_isAutoRelease = true;
  EXPECT_EQ(store->handleCount("Pages/Rel"), 1);
  page->Close();
  EXPECT_EQ(store->handleCount("Pages/Rel"), 0);
}

// The culling mask of 128 is 1 << 7, the single bit for layer 7, so the camera draws that layer
// and the pages must be moved onto it.
TEST_F(Pages, PreloadKeepsTemplatesLoadedAndTheLayerMaskReachesEveryObject) {
  world.WriteAsset("Vanta/Settings/PageSettings.json", R"({"isUICameraTargetLayerMask": true, "uiLayer": 7,
    "cameraCullingMask": 128})");
  Template("One", Flags{});
  Template("Two", Flags{});
  Start();
  EXPECT_EQ(mgr->GetCanvas(E_PageLayer::Top)->gameObject().layer(), 7);
  EXPECT_EQ(mgr->cameraCullingMask(), 128);
  bool done = false;
  std::vector<std::string> paths{"Pages/One", "Pages/Two"};
  platform::Tasks::Run(nullptr,
                       [](PageManager* m, std::vector<std::string> p, bool* d) -> platform::Task<void> {
                         // The manager and paths are passed as parameters, so they live in the
                         // coroutine frame across this wait.
                         co_await m->PreloadUI(std::move(p));
                         *d = true;
                       }(mgr, paths, &done));
  Frames(6);
  EXPECT_TRUE(done);
  // Each preloaded address keeps one handle, so a later open finds its template already loaded.
  EXPECT_EQ(store->handleCount("Pages/One"), 1);
  EXPECT_EQ(store->handleCount("Pages/Two"), 1);
  EXPECT_EQ(built["One"], 0);  // loaded, not built

  engine.scene().RegisterTemplate("Deep", [](platform::Scene& s, platform::Transform* parent) {
    GameObject* go = s.CreateObject("Deep", parent);
    go->AddComponent<TestPage>();
    GameObject* hidden = s.CreateObject("HiddenChild", &go->transform());
    // An inactive child is easy to miss when walking the tree; the last check wants the layer set
    // on it too.
    hidden->SetActive(false);
    return go;
  });
  // Opening by template skips the catalogue, which is why this template can be registered after
  // Start. The object keeps its own name, since there is no address to rename it to.
  auto* page = Vanta::OpenPageSync<TestPage>(PageTemplate{"Deep"});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->gameObject().name(), "Deep");
  EXPECT_EQ(page->gameObject().layer(), 7);
  EXPECT_EQ(page->transform().GetChild(0)->gameObject().layer(), 7);
}

}  // namespace fwpage
