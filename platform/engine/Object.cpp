/*
 * Gives each object a process-wide id, counting up from 1.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++) {}
Object::~Object() = default;

}  // namespace platform
