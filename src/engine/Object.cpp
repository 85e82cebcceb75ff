/*
 * Gives each new Object, copies too, its own lifetime token and an id counted from 1.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : alive_(std::make_shared<int>(0)), id_(nextId++) {}
Object::Object(const Object&) : alive_(std::make_shared<int>(0)), id_(nextId++) {}
Object::~Object() = default;

} // namespace engine
