/*
 * Runs an httplib server on its own thread for tests. Start binds a free port and begins
 * listening, and Stop, which the destructor also calls, ends that and joins the thread. Url puts
 * the bound port into its result, so it is useful only after Start.
 */
#include "loopback_server.h"

namespace plonq_test {

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
    : server_(std::move(server)), scheme_(std::move(scheme)) {
  // Idle keep-alive connections hold a server worker; keep stopping quick.
  server_->set_keep_alive_timeout(1);
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start() {
  if (!server_->is_valid()) return false;
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Waits until the other thread really listens, so a first request cannot arrive too early.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void LoopbackServer::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::Url(std::string_view path, std::string_view host) const {
  return scheme_ + "://" + std::string(host) + ":" + std::to_string(port_) + std::string(path);
}

}  // namespace plonq_test
