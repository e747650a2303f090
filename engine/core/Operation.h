#pragma once
// Operations a component offers by name, for delayed calls and button bindings.
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;

struct Operation {
    std::string_view name;
    void (*call)(Component& self, int arg);
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
    using Class = C;
    static void Call(void (C::*m)(), C& c, int) { (c.*m)(); }
};
template <class C>
struct MemberTraits<void (C::*)(int)> {
    using Class = C;
    static void Call(void (C::*m)(int), C& c, int a) { (c.*m)(a); }
};
template <class C>
struct MemberTraits<void (C::*)(bool)> {
    using Class = C;
    static void Call(void (C::*m)(bool), C& c, int a) { (c.*m)(a != 0); }
};
}  // namespace detail

// Op<&MainCamera::GameEnd_Set>("GameEnd_Set"): an entry of a component's operation table.
// Operations take no argument, an int or a bool (a button binding passes its argument).
template <auto M>
constexpr Operation Op(std::string_view name) {
    using Traits = detail::MemberTraits<decltype(M)>;
    return Operation{name, [](Component& c, int arg) {
                         Traits::Call(M, static_cast<typename Traits::Class&>(c), arg);
                     }};
}

// Finds an operation by name; nullptr when the table has none.
inline const Operation* FindOperation(std::span<const Operation> ops, std::string_view name) {
    for (const Operation& op : ops)
        if (op.name == name) return &op;
    return nullptr;
}

}  // namespace engine
