#pragma once
// The calculator's window description: a byte form kept in the program file,
// read when the window is created. Text values are fixed-width fields (type
// byte 06, length byte, characters) in the code page written in the header, so
// the workbench can overwrite them in a copy of the file.
//
//   description := magic(16) 03 codepage:u16le object* 00
//   object      := 0F kind:short name:short property* 00
//   property    := name:short value
//   value       := 06 len bytes | 03 i16le | 08 (false) | 09 (true) | 01 value* 00
//   short       := len bytes

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

inline constexpr std::string_view kMagic = "QIRO KELM FORM 1";
inline constexpr std::size_t kMagicSize = kMagic.size();
inline constexpr std::uint8_t kString = 0x06, kInt = 0x03, kFalse = 0x08, kTrue = 0x09,
                              kList = 0x01, kObject = 0x0F, kEnd = 0x00;
// Offset of the code page's two bytes from the start of the description.
inline constexpr std::size_t kCodePageOffset = kMagicSize + 1;

struct Value {
    enum class Kind { String, Int, Bool, List } kind = Kind::Int;
    std::string bytes;      // a string's characters, in the description's code page
    std::size_t offset = 0; // a string's first character, from the description's start
    int number = 0;         // an integer, or a boolean as 0/1
    std::vector<Value> items;
};

struct Property {
    std::string name;
    Value value;
};

struct Object {
    std::string kind, name;
    std::vector<Property> properties;
    const Value *find(std::string_view property) const;
};

struct Form {
    int codePage = 0;
    std::vector<Object> objects;
    const Object *find(std::string_view name) const;
};

struct FormError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws FormError naming what is wrong with a damaged description.
Form parseForm(std::span<const std::uint8_t> description);

} // namespace kelm
