/*
 * Resolves a component's delayed calls by operation name and hands them to the owner's engine,
 * which holds the queue; scheduling, cancelling and asking therefore need a component that is
 * attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

bool Component::isActiveAndEnabled() const { return enabled && owner_ && owner_->activeInHierarchy(); }

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, so std::free must release it. If it fails,
    // the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

void Component::Invoke(std::string_view operation, float seconds) {
    Schedule(FindOperation(Operations(), operation), operation, seconds);
}

void Component::Schedule(const Operation* op, std::string_view name, float seconds) {
    // Checked before the owner is used, so an unknown name throws even on an unattached component,
    // shown as '?'.
    if (!op)
        throw std::invalid_argument(typeName() + " on '" + (owner_ ? owner_->name : std::string("?")) +
                                    "' has no operation named '" + std::string(name) + "'");
    owner_->engine().ScheduleInvoke(*this, *op, seconds);
}

void Component::CancelInvoke() { owner_->engine().CancelInvokes(*this); }

bool Component::IsInvoking() const { return owner_->engine().HasInvokes(*this); }

}  // namespace engine
