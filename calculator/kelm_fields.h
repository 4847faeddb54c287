#pragma once
// The fourteen text fields of the window description that the workbench
// overwrites in its copy of the calculator, in the order of the description.

#include <cstddef>
#include <string_view>

namespace kelm {

struct TextField {
    std::string_view object;
    std::string_view property;
    int item;                     // list item, or -1 for a plain value
    std::string_view placeholder; // its length is the field's width
};

inline constexpr TextField kTextFields[] = {
    {"Form1", "Caption", -1, "nazwa11111111111111111111111111111111111"},
    {"Label1", "Caption", -1, "nazwa2222222222222:"},
    {"Label2", "Caption", -1, "nazwa33333333333333333333333333:"},
    {"Label3", "Caption", -1, "nazwa44444444444444444444:"},
    {"Label5", "Caption", -1, "nazwa6666666666666666666666666666666666:"},
    {"Label4", "Caption", -1, "nazwa55555555555555555555"},
    {"Label6", "Caption", -1, "aaaaaaaaaaaaaa:"},
    {"Memo1", "Lines", 0, "nazwa///////////////////////////////////////////////////////////////"},
    {"Button1", "Caption", -1, "nazwa00000"},
    {"ComboBox3", "Text", -1, "nazwa777777777777777777"},
    {"ComboBox3", "Items", 0, "nazwa999999999999999"},
    {"ComboBox3", "Items", 1, "nazwa88888888888888888888888"},
    {"ComboBox3", "Items", 2, "nazwa777777777777777777"},
    {"EditWynik", "Text", -1, "nazwaAAAA"},
};
inline constexpr std::size_t kTextFieldCount = std::size(kTextFields);

namespace detail {
constexpr std::size_t kWidths[] = {40, 19, 32, 26, 40, 25, 15, 68, 10, 23, 20, 28, 23, 9};
constexpr bool widthsMatch() {
    for (std::size_t i = 0; i < kTextFieldCount; ++i)
        if (kTextFields[i].placeholder.size() != kWidths[i])
            return false;
    return true;
}
static_assert(widthsMatch());
} // namespace detail

} // namespace kelm
