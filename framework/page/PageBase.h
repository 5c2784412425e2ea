#pragma once
#include <memory>
#include <string>

#include "framework/page/E_PageLayer.h"
#include "framework/utils/Arguments.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/ui/FrameAnimator.h"

namespace Corlane::Page {

class PageManager;

// A page's animation clip: a named state of the page's clip player that lasts `length` seconds.
struct PageClip {
  std::string name;
  float length = 0;
};
using PageClipPtr = std::shared_ptr<const PageClip>;

// Base of every page the page manager opens: a component on the root object of a page template. The
// designer flags say how the manager places, stacks, reuses and frees it; the hooks are for the page's
// own code. Every wait here resumes in the routine stage and gives up quietly once the page is gone.
class PageBase : public platform::Behaviour {
 public:
  // Designer fields of the template.
  bool _isPopup = false;
  bool _isStackPopup = true;
  bool _isSingleton = true;
  bool _isCloseOnSceneUnload = true;
  bool _isCached = false;
  bool _isAutoRelease = false;
  E_PageLayer _uiLayer = E_PageLayer::Default;
  platform::Ref<platform::FrameAnimator> _pageAnimation;
  bool _useAnimation = false;
  PageClipPtr _createAni;
  PageClipPtr _closeAni;

  bool isPopup() const { return _isPopup; }
  bool isStackPopup() const { return _isStackPopup; }
  bool isSingleton() const { return _isSingleton; }
  bool isCloseOnSceneUnload() const { return _isCloseOnSceneUnload; }
  bool isCached() const { return _isCached; }
  bool IsAutoRelease() const { return _isAutoRelease; }
  bool IsClosed() const { return isClosed_; }
  bool isClosing() const { return _isClosing; }
  const PageClipPtr& CreateAni() const { return _createAni; }
  const PageClipPtr& CloseAni() const { return _closeAni; }
  // A pop-up is always on the Popup layer.
  virtual E_PageLayer UILayer() const { return _isPopup ? E_PageLayer::Popup : _uiLayer; }
  // The clip player; with _useAnimation on and none set, the object's own (added when missing).
  platform::FrameAnimator* PageAnimation();

  // Closes at once, without the closing clip; nothing on a closed page.
  void Close();
  // Plays the closing clip, then closes; a second call while closing (or once closed) does nothing.
  platform::Task<void> CloseAsync();
  void CloseAsyncForget();
  // Ends at the first routine stage at which the page is closed (or gone).
  platform::Task<void> WaitForClose();

  // The manager's steps.
  void OnCreate(Arguments::Array objects);
  void OnClose();
  void OnPause();
  void OnResume();

  void Awake() override { OnPageAwake(); }
  void Start() override { OnPageStart(); }
  void OnDestroy() override { OnPageDestroy(); }

 protected:
  virtual void OnPageAwake() {}
  virtual void OnPageStart() {}
  virtual void OnPageDestroy() {}
  virtual void OnPageCreate(const Arguments& /*args*/) {}
  virtual void OnPageClose() {}
  virtual void OnPopupResume() {}
  virtual void OnPopupPause() {}

  // Plays the clip and ends when it has played out or the page has closed. A failure is logged as a
  // warning and never stops an open or a close.
  platform::Task<void> PlayPageAnimationClip(PageClipPtr clip);
  // Waits `seconds` of game time; fails with "Page Close Exception" when the page closes first.
  platform::Task<void> Delay(float seconds);
  void StopRoutineAndReset(platform::RoutineHandle& routine);

 private:
  bool _isClosing = false;
  bool isClosed_ = false;
};

}  // namespace Corlane::Page
