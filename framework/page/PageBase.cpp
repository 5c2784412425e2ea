/*
 * Runs a page's life between OnCreate and OnClose, and the waits tied to it. Close and CloseAsync
 * both go through PageManager::ClosePage, which calls back into OnClose, where isClosed_ is set.
 * The waits poll a Ref to the page together with that flag, so they end on destruction as well as
 * on a close.
 */
#include "framework/page/PageBase.h"

#include <stdexcept>

#include "framework/page/PageManager.h"
#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/PDebug.h"
#include "framework/utils/TypeName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Tasks.h"

namespace Corlane::Page {
namespace {

platform::Task<void> UntilClosed(platform::Ref<PageBase> page) {
  // The Ref lives in the coroutine frame, so its address stays good for as long as the wait polls
  // it.
  const platform::Ref<PageBase>* watched = &page;
  platform::detail::WaitAwaiter wait =
      platform::Tasks::WaitUntil([watched] { return !*watched || (*watched)->IsClosed(); });
  co_await std::move(wait);
}

}  // namespace

platform::FrameAnimator* PageBase::PageAnimation() {
  if (!_useAnimation || _pageAnimation) return _pageAnimation.get();
  auto* player = GetComponent<platform::FrameAnimator>();
  if (!player) player = gameObject().AddComponent<platform::FrameAnimator>();
  _pageAnimation = player;
  return player;
}

void PageBase::Close() {
  if (isClosed_) return;
  if (auto* mgr = PageManager::Instance()) {
    mgr->ClosePage(this);
  } else {
    PDebug::LogError("PageBase.Close: the PageManager was not created");
  }
}

platform::Task<void> PageBase::CloseAsync() {
  platform::Ref<PageBase> self(this);
  if (isClosed_ || _isClosing) co_return;
  // Set before the first wait, so a second call returns above and OnPause leaves the page active
  // while its clip plays.
  _isClosing = true;
  co_await PlayPageAnimationClip(_closeAni);
  // The clip's wait also ends when the page is destroyed or closed by a plain Close, so both are
  // checked before going on.
  if (!self) co_return;
  if (!isClosed_) {
    if (auto* mgr = PageManager::Instance()) mgr->ClosePage(this);
  }
  _isClosing = false;
}

void PageBase::CloseAsyncForget() {
  // Not owned by the page: a pause must not cut the clip off half way; the task checks the page itself.
  platform::Tasks::Run(nullptr, CloseAsync());
}

platform::Task<void> PageBase::WaitForClose() { co_await UntilClosed(platform::Ref<PageBase>(this)); }

void PageBase::OnCreate(Arguments::Array objects) {
  // A cached page returns with isClosed_ still true; it must be cleared before the clip starts, or
  // the clip's wait would end at once.
  _isClosing = false;
  isClosed_ = false;
  platform::Tasks::Run(this, PlayPageAnimationClip(_createAni));
  OnPageCreate(Arguments(std::make_shared<Arguments::Array>(std::move(objects))));
}

void PageBase::OnClose() {
  // Set before the hook runs, so a Close call from inside OnPageClose does nothing.
  isClosed_ = true;
  OnPageClose();
}

void PageBase::OnPause() {
  if (isClosed_ || _isClosing) return;
  gameObject().SetActive(false);
  OnPopupPause();
}

void PageBase::OnResume() {
  gameObject().SetActive(true);
  OnPopupResume();
}

platform::Task<void> PageBase::PlayPageAnimationClip(PageClipPtr clip) {
  platform::Ref<PageBase> self(this);
  platform::FrameAnimator* player = PageAnimation();
  if (!player || !clip) co_return;
  platform::Ref<platform::FrameAnimator> playerRef(player);
  const std::string pageName = TypeName::SimpleOf(typeid(*this));
  std::string failure;
  try {
    player->AddState(clip->name, clip->length, false);
    player->defaultState = clip->name;
    if (!player->Play(clip->name)) throw std::runtime_error("the clip player cannot play " + clip->name);
    const std::string name = clip->name;
    const platform::Ref<PageBase>* page = &self;
    const platform::Ref<platform::FrameAnimator>* anim = &playerRef;
    platform::detail::WaitAwaiter wait = platform::Tasks::WaitUntil([page, anim, name] {
      if (!*page || (*page)->IsClosed()) return true;
      auto* p = anim->get();
      // Another clip taking over the player also ends this wait.
      return !p || !p->isPlaying() || p->currentState() != name;
    });
    co_await std::move(wait);
  } catch (...) {
    failure = CollectionExtensions::ExceptionText(std::current_exception());
  }
  if (!failure.empty())
    PDebug::LogWarning("Page {0} Create Animation Play Failed, Exception = {1}", pageName, failure);
}

platform::Task<void> PageBase::Delay(float seconds) {
  platform::Ref<PageBase> self(this);
  // One wait watches both the game time and the close, so whichever comes first ends it in that
  // very routine stage.
  const double until = platform::Time::time() + seconds;
  const platform::Ref<PageBase>* page = &self;
  platform::detail::WaitAwaiter wait = platform::Tasks::WaitUntil(
      [page, until] { return !*page || (*page)->IsClosed() || platform::Time::time() >= until; });
  co_await std::move(wait);
  // Delay(2) begun at time 10 waits until 12; a close at 11 ends it early and throws. A close seen
  // together with the deadline throws too.
  if (!self || self->IsClosed()) throw std::runtime_error("Page Close Exception");
}

void PageBase::StopRoutineAndReset(platform::RoutineHandle& routine) {
  if (routine) StopRoutine(routine);
  routine = {};
}

}  // namespace Corlane::Page
