#include "engine/SingleInstance.h"

#include "engine/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine::single_instance {
namespace {
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
} // namespace

void ReportDuplicate(const std::type_info& type, const Component* first, const Component* later, DuplicateRule rule) {
    Log::Warning(TypeName(type), ": '", first->name(), "' is the instance already; the later copy on '", later->name(),
                 rule == DuplicateRule::Remove ? "' removes itself" : "' stays out of it");
}

} // namespace engine::single_instance
