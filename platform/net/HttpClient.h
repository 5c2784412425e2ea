#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace platform {

// Asynchronous HTTP(S) client. Nothing blocks: Send() queues a request and Poll(), called once a frame
// from the main loop, moves all transfers forward and runs the callbacks of finished ones on the
// calling thread. Every request ends in exactly one callback unless it is cancelled or the client is
// destroyed first; even a request that cannot be made reports its error from Poll(), never from Send().
// TLS peers and host names are always verified. Redirects are not followed: a 3xx arrives as the
// reply. A request is sent exactly once, never again after a dropped connection, each on a
// connection of its own. Use a client from one thread only.
class HttpClient {
 public:
  using RequestId = std::uint64_t;
  using Callback = std::function<void(const HttpResponse&)>;
  static constexpr RequestId kNoRequest = 0;
  static constexpr std::size_t kDefaultMaxBodyBytes = 64u << 20;

  HttpClient();
  // Drops the requests in flight without running their callbacks.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Ids are never reused, so a stale id is harmless to Cancel().
  RequestId Send(HttpRequest request, Callback onDone);
  // A GET for images and other byte downloads.
  RequestId Download(std::string url, Callback onDone);
  // The callback of this request will not run. Unknown or finished ids are ignored.
  void Cancel(RequestId id);
  void CancelAll();

  // Callbacks may Send, Cancel or destroy this client; requests finished by then that were cancelled
  // do not get their callback, new ones wait for a later Poll().
  void Poll();
  // Requests whose callback is still to come.
  std::size_t InFlight() const;

  // Certificate authorities in a PEM file used instead of the system store, for requests sent from
  // now on; an empty path goes back to the system store.
  void SetCaFile(std::string path);
  // Replies with a larger body end as a network error, so a bad server cannot exhaust memory.
  void SetMaxBodyBytes(std::size_t bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
