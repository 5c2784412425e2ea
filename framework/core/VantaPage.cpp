/*
 * Hands page calls to the manager returned by PageMgr(), which is fetched anew for each call. When
 * it is null, Missing gets the manager and operation names; the lookups then return nullptr, which
 * callers must check for, and the open calls do nothing more.
 */
#include "framework/core/Vanta.h"

namespace Corlane {

platform::Camera* Vanta::UICamera() {
  auto* mgr = PageMgr();
  if (!mgr) {
    Missing("PageManager", "UICamera");
    return nullptr;
  }
  return mgr->UICamera();
}

// Returns no task, so the caller cannot wait for the page or learn here whether it opened.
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
