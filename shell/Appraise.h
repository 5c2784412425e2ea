#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Transform;
}  // namespace platform

namespace Appraise {

// The rating dialog at the root of "PingFen/UIGrade": stars, a confirm and a close button.
class Appraise : public platform::Behaviour {
 public:
  static inline Appraise* ins = nullptr;
  static Appraise* Instance() { return ins; }

  std::vector<platform::Ref<platform::GameObject>> starList;
  platform::Transform* Panrt = nullptr;
  platform::Ref<platform::Button> closeBtn;
  platform::Ref<platform::Button> determineBtn;
  float appraiseScore = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Show();
  void Close();
  void XingUpdate(int index);
  void OnClickClose();
  void OnClickDetermineBtn();
};

// One star of the dialog.
class XingItem : public platform::Behaviour {
 public:
  int index = 0;
  platform::Ref<platform::Button> MyBtn;

  void Start() override;
  void MyBtnOnClick();
};

}  // namespace Appraise
