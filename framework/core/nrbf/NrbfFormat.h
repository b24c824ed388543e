#pragma once
// Record kinds, type tags and the limits of our MS-NRBF reader and writer. Only the part of
// the published format that our lists and the save file use is read; anything else is refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Name of the library record our writer puts in every stream; the reader does not check it.
inline constexpr std::string_view kLibraryName =
    "VolleyTank, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kCorlibName =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kInt32Name = "System.Int32";

// Bounds on hostile input. Our save is a few kilobytes and the largest list a few hundred rows,
// so these leave room while keeping a crafted stream from asking for unbounded memory or time.
struct Limits {
    static constexpr size_t kMaxStreamBytes = size_t(4) << 20;
    static constexpr size_t kMaxObjects = 200000;
    static constexpr size_t kMaxClassMembers = 1024;
    static constexpr size_t kMaxClasses = 4096;
    static constexpr size_t kMaxLibraries = 256;
    static constexpr int32_t kMaxArrayLength = 1 << 16;
    static constexpr size_t kMaxTotalValues = size_t(1) << 21;
    static constexpr int kMaxDepth = 32;
    // Copies made while building records (shared strings and arrays count each time they are used).
    static constexpr size_t kMaxBuildUnits = size_t(16) << 20;
};

}  // namespace nrbf
