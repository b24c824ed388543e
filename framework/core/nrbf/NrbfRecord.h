#pragma once
// Member tables of the serialised records. One table per record (Boost.Describe) serves the
// binary stream, the JSON sources of the configuration lists and reads and writes by field
// name. The class name a record carries in a stream is its C++ name, without a namespace.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <string_view>

// A record with its members in stream order.
#define VT_RECORD(C, Members)                                                      \
    BOOST_DESCRIBE_STRUCT(C, (), Members)                                          \
    [[maybe_unused]] inline constexpr std::string_view RecordClassName(const C*) { \
        return #C;                                                                 \
    }

// A record whose first members come from described bases (in base order).
#define VT_RECORD_WITH_BASES(C, Bases, Members)                                    \
    BOOST_DESCRIBE_STRUCT(C, Bases, Members)                                       \
    [[maybe_unused]] inline constexpr std::string_view RecordClassName(const C*) { \
        return #C;                                                                 \
    }

// A described group of members with no class name of its own: the member table macro takes
// at most 52 names, so a longer record is described in parts.
#define VT_RECORD_PART(C, Members) BOOST_DESCRIBE_STRUCT(C, (), Members)

namespace nrbf {

template <class T>
concept Record = boost::describe::has_describe_members<T>::value && requires(const T* p) {
    { RecordClassName(p) } -> std::convertible_to<std::string_view>;
};

template <Record T>
constexpr std::string_view ClassNameOf() {
    return RecordClassName(static_cast<const T*>(nullptr));
}

template <class T>
using Members =
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

// Calls f(descriptor) for each member in stream order; descriptor::name and ::pointer.
template <class T, class F>
void ForEachMember(F&& f) {
    boost::mp11::mp_for_each<Members<T>>(f);
}

template <class T>
constexpr size_t MemberCount() {
    return boost::mp11::mp_size<Members<T>>::value;
}

}  // namespace nrbf
