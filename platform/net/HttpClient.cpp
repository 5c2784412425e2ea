#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

#ifndef PLONQ_VERSION
#define PLONQ_VERSION "dev"
#endif

namespace platform {
namespace {

constexpr double kMaxTimeoutSeconds = 24 * 3600.0;

// curl_global_init is not safe to race with other curl calls; do it once, before the first client.
bool CurlReady() {
  static const bool ready = [] {
    const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) Log::Error(std::string("http: curl init failed: ") + curl_easy_strerror(rc));
    return rc == CURLE_OK;
  }();
  return ready;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Rejects what would let one header smuggle another line into the request.
bool ValidHeader(const std::string& name, const std::string& value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) return false;
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

// NaN, zero and negative fall back; huge values are capped so the conversion stays defined.
long ToMillis(double seconds, double fallback) {
  if (!(seconds > 0)) seconds = fallback;
  seconds = std::min(seconds, kMaxTimeoutSeconds);
  return std::max(1L, static_cast<long>(seconds * 1000.0));
}

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Query strings often carry tokens; keep them out of the log.
std::string_view ForLog(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

const char* MethodName(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

}  // namespace

struct HttpClient::Impl {
  struct Transfer {
    RequestId id = kNoRequest;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string requestBody;  // curl reads the POST body from here while the transfer runs
    Callback onDone;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool inMulti = false;
    std::size_t maxBody = kDefaultMaxBodyBytes;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { ReleaseCurl(); }

    void ReleaseCurl() {
      if (easy) curl_easy_cleanup(easy);
      easy = nullptr;
      curl_slist_free_all(headerList);
      headerList = nullptr;
    }
  };

  CURLM* multi = nullptr;
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;
  std::vector<RequestId> ready;  // finished, callback not yet run
  RequestId nextId = 1;
  std::string caFile;
  std::size_t maxBody = kDefaultMaxBodyBytes;
  // Lets Poll() notice that a callback destroyed the client.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  Impl() {
    if (CurlReady()) multi = curl_multi_init();
    if (!multi) Log::Error("http: could not create the transfer queue; every request will fail");
  }

  ~Impl() {
    *alive = false;
    CancelAll();
    if (multi) curl_multi_cleanup(multi);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t->maxBody - t->response.body.size()) {
      t->bodyTooLarge = true;
      return 0;  // aborts the transfer
    }
    try {
      t->response.body.append(data, n);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    try {
      auto& headers = t->response.headers;
      if (line.starts_with("HTTP/")) {
        headers.clear();  // a new reply: after an interim 1xx only the last one counts
      } else if ((line.starts_with(' ') || line.starts_with('\t')) && !headers.empty()) {
        const auto more = Trim(line);
        if (!more.empty()) headers.back().second.append(" ").append(more);
      } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                             std::string(Trim(line.substr(colon + 1))));
      }
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return n;
  }

  // Empty on success, otherwise why the request could not be started.
  std::string Start(Transfer& t, HttpRequest& request) {
    if (!multi) return "http client is not available";
    if (request.url.find('\0') != std::string::npos) return "url contains a NUL byte";
    for (const auto& [name, value] : request.headers) {
      if (!ValidHeader(name, value)) return "invalid header name or value: '" + name + "'";
    }
    for (const auto& [name, value] : request.headers) {
      // "Name;" is how curl is told to send a header with an empty value.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      if (!Append(t, line)) return "out of memory";
    }
    // Body bytes are opaque here, so curl's form content type would be a lie; and waiting for
    // 100-continue only adds a round trip.
    if (request.method == HttpMethod::Post && !HasHeader(request.headers, "Content-Type") &&
        !Append(t, "Content-Type:")) {
      return "out of memory";
    }
    if (!HasHeader(request.headers, "Expect") && !Append(t, "Expect:")) return "out of memory";
    if (request.onlyGivenHeaders && !HasHeader(request.headers, "Accept") && !Append(t, "Accept:"))
      return "out of memory";

    t.easy = curl_easy_init();
    if (!t.easy) return "could not create a transfer";
    CURL* e = t.easy;
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
      if (rc == CURLE_OK) rc = curl_easy_setopt(e, option, value);
    };
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is the caller's reply, never followed: following one would send the request's
    // headers and body to a host nobody asked for, perhaps in the clear.
    set(CURLOPT_FOLLOWLOCATION, 0L);
    // A request goes out once. curl sends a request again on a fresh connection when a reused
    // keep-alive connection drops before any reply byte; the server may have acted on the first
    // copy by then (a POST counted twice). A connection of its own, closed afterwards, never
    // counts as reused, so there is nothing to resend.
    set(CURLOPT_FRESH_CONNECT, 1L);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_TIMEOUT_MS, ToMillis(request.timeoutSeconds, HttpRequest::kDefaultTimeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT_MS,
        ToMillis(request.connectTimeoutSeconds, HttpRequest::kDefaultConnectTimeoutSeconds));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
      set(CURLOPT_CAINFO, caFile.c_str());
      set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));  // the file replaces the system store
    }
    if (!request.onlyGivenHeaders) {
      set(CURLOPT_ACCEPT_ENCODING, "");  // every decoder curl has
      set(CURLOPT_USERAGENT, "plonq/" PLONQ_VERSION);
    }
    set(CURLOPT_HTTPHEADER, t.headerList);
    set(CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(t.maxBody, INT64_MAX)));
    if (request.method == HttpMethod::Post) {
      t.requestBody = std::move(request.body);
      set(CURLOPT_POST, 1L);
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
      set(CURLOPT_POSTFIELDS, t.requestBody.data());
    } else {
      set(CURLOPT_HTTPGET, 1L);
    }
    if (rc != CURLE_OK) return std::string("could not set up the transfer: ") + curl_easy_strerror(rc);

    const CURLMcode mc = curl_multi_add_handle(multi, e);
    if (mc != CURLM_OK) return std::string("could not queue the transfer: ") + curl_multi_strerror(mc);
    t.inMulti = true;
    return {};
  }

  static bool Append(Transfer& t, const std::string& line) {
    curl_slist* grown = curl_slist_append(t.headerList, line.c_str());
    if (!grown) return false;
    t.headerList = grown;
    return true;
  }

  static void Fail(Transfer& t, std::string why) {
    t.response = HttpResponse{};
    t.response.networkError = true;
    t.response.error = std::move(why);
    Log::Warning(std::string("http: ") + MethodName(t.method) + " " + std::string(ForLog(t.url)) +
                 " failed: " + t.response.error);
  }

  void Finish(Transfer& t, CURLcode result) {
    t.inMulti = false;
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      t.response.status = status;
      if (t.response.HttpError()) {
        Log::Info(std::string("http: ") + MethodName(t.method) + " " + std::string(ForLog(t.url)) +
                  " answered " + std::to_string(status));
      }
    } else if (t.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      Fail(t, "reply body larger than " + std::to_string(t.maxBody) + " bytes");
    } else {
      Fail(t, t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result));
    }
    t.ReleaseCurl();
  }

  RequestId Send(HttpRequest request, Callback onDone) {
    const RequestId id = nextId++;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->method = request.method;
    t->url = request.url;
    t->onDone = std::move(onDone);
    t->maxBody = maxBody;
    std::string problem = Start(*t, request);
    if (!problem.empty()) {
      t->ReleaseCurl();
      Fail(*t, std::move(problem));
      ready.push_back(id);  // reported from Poll() like every other outcome
    }
    transfers.emplace(id, std::move(t));
    return id;
  }

  void Cancel(RequestId id) {
    const auto it = transfers.find(id);
    if (it == transfers.end()) return;
    if (it->second->inMulti) curl_multi_remove_handle(multi, it->second->easy);
    transfers.erase(it);
  }

  void CancelAll() {
    for (auto& [id, t] : transfers) {
      if (t->inMulti) curl_multi_remove_handle(multi, t->easy);
    }
    transfers.clear();
    ready.clear();
  }

  void Poll() {
    if (multi && !transfers.empty()) {
      int running = 0;
      const CURLMcode mc = curl_multi_perform(multi, &running);
      if (mc != CURLM_OK) Log::Error(std::string("http: transfer queue failed: ") + curl_multi_strerror(mc));
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The message dies with remove_handle; take what is needed first.
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        curl_multi_remove_handle(multi, easy);
        auto* t = reinterpret_cast<Transfer*>(owner);
        if (!t) continue;
        Finish(*t, result);
        ready.push_back(t->id);
      }
    }

    // Callbacks run after the queue is settled, so they may change it freely.
    std::vector<RequestId> batch;
    batch.swap(ready);
    const std::shared_ptr<bool> stillAlive = alive;
    for (const RequestId id : batch) {
      const auto it = transfers.find(id);
      if (it == transfers.end()) continue;  // cancelled by an earlier callback
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers.erase(it);
      if (t->onDone) t->onDone(t->response);
      if (!*stillAlive) return;
    }
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback onDone) {
  return impl_->Send(std::move(request), std::move(onDone));
}

HttpClient::RequestId HttpClient::Download(std::string url, Callback onDone) {
  HttpRequest request;
  request.url = std::move(url);
  return Send(std::move(request), std::move(onDone));
}

void HttpClient::Cancel(RequestId id) { impl_->Cancel(id); }
void HttpClient::CancelAll() { impl_->CancelAll(); }
void HttpClient::Poll() { impl_->Poll(); }
std::size_t HttpClient::InFlight() const { return impl_->transfers.size(); }

void HttpClient::SetCaFile(std::string path) {
  std::error_code ec;
  if (!path.empty() && !std::filesystem::is_regular_file(path, ec)) {
    Log::Warning("http: CA file '" + path + "' not found; TLS requests will fail");
  }
  impl_->caFile = std::move(path);
}

void HttpClient::SetMaxBodyBytes(std::size_t bytes) { impl_->maxBody = bytes; }

}  // namespace platform
