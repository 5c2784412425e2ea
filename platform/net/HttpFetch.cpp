#include "platform/net/HttpFetch.h"

#include "platform/engine/Context.h"
#include "platform/net/HttpClient.h"

namespace platform {

Routine HttpFetch(HttpRequest request, std::shared_ptr<HttpResponse> out) {
  auto* http = Context::Get<HttpClient>();
  if (!http) {
    out->networkError = true;
    out->error = "no HTTP client";
    co_return;
  }
  auto done = std::make_shared<bool>(false);
  http->Send(std::move(request), [out, done](const HttpResponse& r) {
    *out = r;
    *done = true;
  });
  // A named awaiter: GCC 12 mishandles lambdas with captures written inside co_await.
  WaitUntil arrived{[done] { return *done; }};
  co_await arrived;
}

}  // namespace platform
