#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

namespace zanvo {

// A field that is computed: Via([](const V& v) { ... }, [](V& v, T value) { ... }).
template <class Get, class Set>
struct Via {
    Via(Get getter, Set setter) : get(std::move(getter)), set(std::move(setter)) {}

    Get get;
    Set set;
};

// One bit of a member, as a field of type bool.
template <class V, class Bits, class Mask>
auto Bit(Bits V::*member, Mask mask)
{
    const auto bit = static_cast<Bits>(mask);
    return Via([=](const V& v) { return (v.*member & bit) != 0; },
               [=](V& v, bool on) { v.*member = static_cast<Bits>(on ? v.*member | bit : v.*member & ~bit); });
}

namespace form_detail {

// A field of a struct whose type the binder does not know.
template <class T>
struct Access {
    std::function<T(const void*)> get;
    std::function<void(void*, const T&)> set;
};

// A member pointer, or a function that answers a reference into the struct.
template <class V, class Member>
auto AsVia(Member member)
{
    using Reference = std::invoke_result_t<Member, V&>;
    static_assert(std::is_lvalue_reference_v<Reference>, "a field accessor answers a reference: [](V& v) -> auto&");
    using T = std::remove_reference_t<Reference>;
    return Via([member](const V& v) -> T { return std::invoke(member, const_cast<V&>(v)); },
               [member](V& v, const T& value) { std::invoke(member, v) = value; });
}

template <class V, class Get, class Set>
auto AsVia(Via<Get, Set> via)
{
    return via;
}

template <class V, class Member>
using FieldType = std::remove_cvref_t<decltype(AsVia<V>(std::declval<Member>()).get(std::declval<const V&>()))>;

template <class To, class From>
To Convert(const From& value)
{
    if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>) {
        using Limits = std::numeric_limits<To>;
        const From rounded = std::round(value);
        if (rounded >= static_cast<From>(Limits::max()))
            return Limits::max();
        return rounded > static_cast<From>(Limits::min()) ? static_cast<To>(rounded) : Limits::min();
    } else {
        return static_cast<To>(value);
    }
}

// The field, seen as the type that its control works with.
template <class T, class V, class Member>
Access<T> MakeAccess(Member member)
{
    const auto via = AsVia<V>(member);
    return {[via](const void* values) { return Convert<T>(via.get(*static_cast<const V*>(values))); },
            [via](void* values, const T& value) {
                via.set(*static_cast<V*>(values), Convert<FieldType<V, Member>>(value));
            }};
}

} // namespace form_detail

} // namespace zanvo
