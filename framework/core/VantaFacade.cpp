#include "framework/core/Vanta.h"

namespace Corlane {

void Vanta::PlayMusic(const std::string& path, bool loop) {
  if (auto* mgr = AudioMgr()) return mgr->PlayMusic(path, loop);
  Missing("AudioManager", "PlayMusic");
}
void Vanta::StopMusic() {
  if (auto* mgr = AudioMgr()) return mgr->StopMusic();
  Missing("AudioManager", "StopMusic");
}
void Vanta::PlayAmbience(const std::string& path) {
  if (auto* mgr = AudioMgr()) return mgr->PlayAmbience(path);
  Missing("AudioManager", "PlayAmbience");
}
void Vanta::PlaySound(const std::string& path) {
  if (auto* mgr = AudioMgr()) return mgr->PlaySound(path);
  Missing("AudioManager", "PlaySound");
}

platform::Camera* Vanta::UICamera() {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "UICamera");
    return nullptr;
  }
  return mgr->UICamera();
}

void Vanta::OpenPageAsyncForget(std::string pagePath, PageObjects objects) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "OpenPageAsyncForget");
    return;
  }
  mgr->OpenPageAsyncForget(std::move(pagePath), std::move(objects));
}

void Vanta::OpenChildPageAsyncForget(std::string pagePath, platform::Transform* pageParent,
                                     PageObjects objects) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "OpenChildPageAsyncForget");
    return;
  }
  mgr->OpeChildPageAsyncForget(std::move(pagePath), pageParent, std::move(objects));
}

Page::PageBase* Vanta::FindPage(const std::string& name) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "FindPage");
    return nullptr;
  }
  return mgr->FindPage(name);
}

platform::Canvas* Vanta::GetCanvas(Page::E_PageLayer uiLayer) {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "GetCanvas");
    return nullptr;
  }
  return mgr->GetCanvas(uiLayer);
}

}  // namespace Corlane
