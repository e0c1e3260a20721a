/*
 * Gives each object a unique id and a shared life record, cleared on destruction so Refs read
 * null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> gNextId{1};
const std::string kEmptyName;
}  // namespace

Object::Object() : life_(std::make_shared<detail::Life>(detail::Life{this})), id_(gNextId++) {}

Object::~Object() { MarkDead(); }

const std::string& Object::GetName() const { return kEmptyName; }

}  // namespace engine
