#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class InputField;
class Scene;
class Text;
class Transform;
}  // namespace platform

namespace Plonq {

// The reward-card SDK's test panel (developer build only): starts the SDK by itself and offers a
// button for every SDK feature, showing the SDK's counters and log. Its controls are found by child
// name, so its layout is a template with those names.
class RewardCardSDK_Demo : public platform::Behaviour {
 public:
  static constexpr const char* kTemplate = "RewardCardSDK_Demo";
  static constexpr const char* kLogFile = "rewardcard_log.txt";
  static constexpr char kToggleKey = 't';
  static inline const char* const kPermissions[] = {"android.permission.READ_EXTERNAL_STORAGE",
                                                    "android.permission.WRITE_EXTERNAL_STORAGE",
                                                    "android.permission.MOUNT_UNMOUNT_FILESYSTEMS"};

  platform::Ref<platform::Text> Txt_Info;
  // The page opened after the log is saved.
  std::string logPageUrl;

  // Registers the panel's template and the developer key that opens and closes it under `root`.
  static void Register(platform::Scene& scene, platform::Transform* root, const nlohmann::json& cfg);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RefreshModelLabels();
  void NextDay();
  void SaveLog();
  // The day after a "yyyy-MM-dd" date; empty for text that is not one.
  static std::string DayAfter(const std::string& day);
  std::string InfoText() const;
  // Which permission the routine is at (3 when all are granted).
  int permissionIndex() const { return permission_; }

 private:
  platform::Routine PermissionRoutine();
  platform::InputField* LogField() const;
  int permission_ = 0;
};

}  // namespace Plonq
