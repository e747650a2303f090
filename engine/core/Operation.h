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
    const void* member;  // identifies the member function, for look-ups by member pointer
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

// One writable byte per member function: its address names the member. Writable, so that
// a linker folding identical constants can never merge two of them.
template <auto M>
inline char memberTag = 0;

// The member's name as the compiler spells the template argument ("&MainCamera::GameEnd_Set"
// gives "GameEnd_Set"); only for error messages, as the spelling is the compiler's. The
// function's own pretty name, as <source_location> would give it, which not every standard
// library we build with has.
template <auto M>
constexpr std::string_view MemberName() {
    std::string_view f = __PRETTY_FUNCTION__;
    const size_t amp = f.find('&');
    if (amp == std::string_view::npos) return "?";
    f.remove_prefix(amp + 1);
    f = f.substr(0, f.find_first_of(";]"));
    const size_t colons = f.rfind("::");
    return colons == std::string_view::npos ? f : f.substr(colons + 2);
}
}  // namespace detail

// An entry of a component's operation table; write it as QM_OP(MainCamera, GameEnd_Set).
// Operations take no argument, an int or a bool (a button binding passes its argument).
template <auto M>
constexpr Operation Op(std::string_view name) {
    using Traits = detail::MemberTraits<decltype(M)>;
    return Operation{name,
                     [](Component& c, int arg) { Traits::Call(M, static_cast<typename Traits::Class&>(c), arg); },
                     &detail::memberTag<M>};
}

// Finds an operation by name; nullptr when the table has none.
inline const Operation* FindOperation(std::span<const Operation> ops, std::string_view name) {
    for (const Operation& op : ops)
        if (op.name == name) return &op;
    return nullptr;
}

// Finds the operation of member function M; nullptr when the table has none.
template <auto M>
const Operation* FindOperation(std::span<const Operation> ops) {
    for (const Operation& op : ops)
        if (op.member == &detail::memberTag<M>) return &op;
    return nullptr;
}

}  // namespace engine

// The member's name is written once and becomes the operation's name.
#define QM_OP(Class, Member) ::engine::Op<&Class::Member>(#Member)
