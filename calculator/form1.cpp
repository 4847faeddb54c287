// Form1's description, laid out at compile time into one constant byte array
// that stands uncompressed in the program file: the workbench overwrites the
// placeholder texts of a copy of this file in place.

#include "form1.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "form_description.h"
#include "kelm_fields.h"

namespace kelm {
namespace {

constexpr int kDesignCodePage = 1250;

class Builder {
  public:
    std::array<std::uint8_t, 4096> bytes{};
    std::size_t size = 0;

    // The header comes first: the magic, kInt, then the code page low byte first (1250 gives E2
    // then 04). The reader expects exactly this before the first object.
    constexpr Builder() {
        for (char c : kMagic)
            put(std::uint8_t(c));
        put(kInt);
        put(kDesignCodePage & 0xFF);
        put(kDesignCodePage >> 8);
    }
    // Opens an object with 0F and its kind and name as short strings. The caller chains its
    // properties and must close it with end(), or the reader takes the next object's bytes as
    // properties.
    constexpr Builder &object(std::string_view kind, std::string_view name) {
        put(kObject);
        shortString(kind);
        shortString(name);
        return *this;
    }
    constexpr Builder &end() {
        put(kEnd);
        return *this;
    }
    constexpr Builder &str(std::string_view name, std::string_view value) {
        shortString(name);
        stringValue(value);
        return *this;
    }
    // Only the two low bytes are written, so a value must fit 16 bits, and the reader sign-extends
    // it. For example, Max 1000 is written as 03 E8 03.
    constexpr Builder &num(std::string_view name, int value) {
        shortString(name);
        put(kInt);
        put(std::uint8_t(value & 0xFF));
        put(std::uint8_t((value >> 8) & 0xFF));
        return *this;
    }
    constexpr Builder &flag(std::string_view name, bool value) {
        shortString(name);
        put(value ? kTrue : kFalse);
        return *this;
    }
    // Each item is a string value, and the list is closed by 00. An empty initializer list gives
    // just 01 00.
    constexpr Builder &list(std::string_view name, std::initializer_list<std::string_view> items) {
        shortString(name);
        put(kList);
        for (auto i : items)
            stringValue(i);
        put(kEnd);
        return *this;
    }
    // The labels pass only left and top, so they get no Width or Height. With a width given, the
    // height is written as passed.
    constexpr Builder &place(int left, int top, int width = -1, int height = -1) {
        num("Left", left).num("Top", top);
        if (width >= 0)
            num("Width", width).num("Height", height);
        return *this;
    }

  private:
    constexpr void put(std::uint8_t b) { bytes[size++] = b; }
    // The length is a single byte, so any name or value longer than 255 bytes would write a wrong
    // length. For example, "Left" is written as 04 followed by its four characters.
    constexpr void shortString(std::string_view s) {
        put(std::uint8_t(s.size()));
        for (char c : s)
            put(std::uint8_t(c));
    }
    constexpr void stringValue(std::string_view s) {
        put(kString);
        shortString(s);
    }
};

// The placeholder's length becomes the string's length byte, and that length is all the room the
// workbench has for replacement text at this spot.
constexpr std::string_view field(int i) {
    return kTextFields[i].placeholder;
}

// The fields must be used in index order 0 to 13 as the objects are written, matching the order of
// kTextFields. That is why Label5 (field 4) is written before Label4 (field 5).
constexpr Builder build() {
    Builder b;
    b.object("TForm1", "Form1")
        .str("Caption", field(0))
        .num("ClientWidth", 332)
        .num("ClientHeight", 341)
        .str("BorderStyle", "bsSingle")
        .str("BorderIcons", "biSystemMenu,biMinimize")
        .str("Position", "poDesktopCenter")
        .str("Color", "clBtnFace")
        .str("Font.Name", "MS Sans Serif")
        .num("Font.Height", 11)
        .end();
    b.object("TAbGradient", "AbGradient1")
        .place(0, 0, 332, 341)
        .flag("GradSettings.Visible", false)
        .str("GradSettings.Style", "gsHorizontal1")
        .end();
    b.object("TLabel", "Label1")
        .place(8, 16)
        .str("Caption", field(1))
        .str("FocusControl", "ComboBox1")
        .end();
    b.object("TLabel", "Label2")
        .place(8, 64)
        .str("Caption", field(2))
        .str("FocusControl", "ComboBox2")
        .end();
    b.object("TLabel", "Label3")
        .place(8, 112)
        .str("Caption", field(3))
        .str("FocusControl", "Edit1")
        .end();
    b.object("TLabel", "Label5")
        .place(8, 216)
        .str("Caption", field(4))
        .str("FocusControl", "ComboBox3")
        .end();
    b.object("TImage", "Image1")
        .place(180, 50, 150, 150)
        .flag("Center", true)
        .flag("Proportional", true)
        .end();
    b.object("TLabel", "Label4")
        .place(8, 160)
        .str("Caption", field(5))
        .str("FocusControl", "Edit2")
        .end();
    b.object("TLabel", "Label6")
        .place(8, 176)
        .str("Caption", field(6))
        .str("FocusControl", "Edit2")
        .end();
    b.object("TMemo", "Memo1").place(8, 264, 305, 73).list("Lines", {field(7)}).end();
    b.object("TComboBox", "ComboBox1")
        .place(8, 32, 145, 21)
        .list("Items", {"PLOVEX, Rail 3R"})
        .num("ItemIndex", 0)
        .end();
    b.object("TComboBox", "ComboBox2")
        .place(8, 80, 145, 21)
        .list("Items", {"3 cyl.", "4 cyl.", "5 cyl.", "6 cyl.", "8 cyl."})
        .num("ItemIndex", 1)
        .end();
    b.object("TUpDown", "UpDown1")
        .place(137, 128, 16, 21)
        .num("Min", 20)
        .num("Max", 1000)
        .num("Position", 100)
        .num("Increment", 1)
        .flag("Wrap", true)
        .str("Associate", "Edit1")
        .str("OnClick", "UpDown1Click")
        .end();
    b.object("TEdit", "Edit1")
        .place(8, 128, 129, 21)
        .flag("ReadOnly", true)
        .str("Text", "100")
        .end();
    b.object("TEdit", "Edit2")
        .place(8, 192, 129, 21)
        .flag("ReadOnly", true)
        .str("Text", "14")
        .end();
    b.object("TUpDown", "UpDown2")
        .place(137, 192, 16, 21)
        .num("Min", 5)
        .num("Max", 30)
        .num("Position", 14)
        .num("Increment", 1)
        .flag("Wrap", true)
        .str("Associate", "Edit2")
        .str("OnClick", "UpDown2Click")
        .end();
    b.object("TButton", "Button1")
        .place(160, 230, 80, 30)
        .str("Caption", field(8))
        .str("Font.Name", "Arial Black")
        .num("Font.Height", 13)
        .str("Font.Charset", "EASTEUROPE_CHARSET")
        .str("OnClick", "Button1Click")
        .end();
    b.object("TComboBox", "ComboBox3")
        .place(8, 232, 145, 21)
        .str("Text", field(9))
        .list("Items", {field(10), field(11), field(12)})
        .num("ItemIndex", 2)
        .end();
    b.object("TEdit", "EditWynik")
        .place(240, 230, 89, 30)
        .str("Color", "clYellow")
        .str("Font.Name", "Arial")
        .num("Font.Height", 19)
        .str("Font.Style", "fsBold")
        .str("Font.Charset", "EASTEUROPE_CHARSET")
        .str("Text", field(13))
        .end();
    // This closing 00 after the last object ends the description; parseForm stops its object loop
    // when it sees it.
    b.end();
    return b;
}

// Copies the first N written bytes out of the 4096-byte buffer, dropping the unused tail.
template <std::size_t N> constexpr std::array<std::uint8_t, N> trimmed(const Builder &b) {
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = b.bytes[i];
    return out;
}

// build() runs twice during constant evaluation: once to get the byte count, which must be a
// constant to size the array, and once for the bytes themselves. So kForm1 holds exactly the
// written bytes.
constexpr std::size_t kSize = build().size;
constexpr std::array<std::uint8_t, kSize> kForm1 = trimmed<kSize>(build());

} // namespace

// The span views a namespace-scope constant, so it stays valid for the whole run of the program.
std::span<const std::uint8_t> form1Description() {
    return kForm1;
}

} // namespace kelm
