#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/timer/Timer.h"
#include "platform/ui/FrameAnimator.h"
#include "platform/ui/UiEvent.h"

namespace Quenbrook::Sdk::Base {

// The base of the SDK's dialogs: an animator with the states "Idle", "show" and "hide", the back key
// (Escape on the desktop) closing it, and a close that waits for the hiding clip when there is one.
class BaseDialog : public platform::Behaviour {
 public:
  using DialogAction = std::function<void(BaseDialog*)>;
  // The key the window reports for Escape, the desktop's back key.
  static constexpr char kBackKey = '\x1b';

  platform::Ref<platform::FrameAnimator> anim;
  // The hiding clip's length in seconds; 0 when the dialog has none.
  float hidingAnimation = 0;
  DialogAction onDialogOpened;
  DialogAction onDialogClosed;
  platform::UiEvent<> onDialogCompleteClosed;
  bool isTop = false;
  // The top sorting order a dialog with isTop takes.
  static constexpr int kTopSortingOrder = 15;

  // The dialog that woke last (null once it is gone).
  static inline platform::Ref<BaseDialog> instance;

  void Awake() override;
  void Start() override;
  void Update() override;
  virtual void Show();
  virtual void OnBackPressed();
  virtual void Close();
  virtual void OnDialogCompleteClosed();

  void DoClose();
  void Hide();
  bool IsIdle() const;
  bool closing() const { return closing_; }

 protected:
  // The base wake, for subclasses whose own wake replaces it.
  void BaseAwake();

 private:
  int completeListener_ = 0;
  bool closing_ = false;
  platform::TimerHandle closeTimer_;
};

}  // namespace Quenbrook::Sdk::Base
