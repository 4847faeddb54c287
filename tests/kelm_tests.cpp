// The calculator's formula, number text, window description and code pages.

#include <gtest/gtest.h>

#include <cmath>

#include "codec/code_page.h"
#include "form1.h"
#include "form_description.h"
#include "formula.h"
#include "kelm_fields.h"
#include "number_format.h"

namespace {

using kelm::Inputs;

struct Worked {
    Inputs in;
    float d, tc, pc;
    const char *memo;
    const char *result;
};

// P1, ComboBox2 item, P2, i3, i1.
const Worked kWorked[] = {
    {{100, 1, 14, 2, 0}, 1.9642857f, -0.0f, 0.0031853f, "2.00 0.00 0.00", "1.97"},
    {{100, 1, 10, 2, 0}, 2.75f, -0.0993347f, 0.0031853f, "2.80 -0.10 0.00", "2.65"},
    {{60, 1, 14, 2, 0}, 1.1785713f, -0.0f, 0.4808226f, "1.20 0.00 0.48", "1.66"},
    {{150, 3, 12, 1, 0}, 2.1875f, -0.0499167f, 0.0031853f, "2.20 -0.05 0.00", "2.14"},
    {{1000, 4, 30, 0, 0}, 4.1666665f, 0.3586780f, -0.9560545f, "4.20 0.36 -0.96", "3.57"},
    {{20, 0, 5, 2, 0}, 1.4666667f, -0.2174828f, 0.7945459f, "1.50 -0.22 0.79", "2.04"},
    {{100, -1, 14, 2, 0}, 7.8571429f, -0.0f, -0.7295802f, "7.90 0.00 -0.73", "7.13"},
    {{1000, -1, 5, 2, 0}, 220.0f, -0.2174828f, 1.9741291f, "2.2E2 -0.22 2.00", "222.00"},
};

// Turns a point-separated text into the same text with the given separator, so each expected text
// is written once for both separators.
std::string withSeparator(std::string s, char sep) {
    for (auto &c : s)
        if (c == '.')
            c = sep;
    return s;
}

TEST(KelmFormula, WorkedExamplesUnderPointAndComma) {
    for (const auto &w : kWorked) {
        SCOPED_TRACE(w.memo);
        const auto t = kelm::compute(w.in);
        // d's tolerance is relative, as d ranges up to 220; tc and pc stay near one and take an
        // absolute one.
        EXPECT_NEAR(t.d, w.d, std::fabs(w.d) * 1e-6);
        EXPECT_NEAR(t.tc, w.tc, 1e-6);
        EXPECT_NEAR(t.pc, w.pc, 1e-6);
        // Several expected tc are −0.0; EXPECT_NEAR cannot tell that from +0.0, so the sign bit is
        // compared on its own.
        EXPECT_EQ(std::signbit(t.tc), std::signbit(w.tc));
        for (char sep : {'.', ','}) {
            EXPECT_EQ(kelm::memoText(t, sep), withSeparator(w.memo, sep));
            EXPECT_EQ(kelm::resultText(t, sep), withSeparator(w.result, sep));
        }
    }
}

TEST(KelmFormula, PowerCorrectionBranchesAtQ25) {
    // 100 HP on four cylinders is q = 25 exactly: the first branch, 2 sin 3.14.
    const auto at = kelm::compute({100, 1, 14, 2, 0});
    // Exact equality: the correction must be 2 sin 3.14 taken in long double and only then
    // narrowed to float.
    EXPECT_EQ(at.pc, float(2 * std::sin(3.14L)));
    // Just below: sin(3.14 + (q - 25) * 0.05), factor 1.
    const auto below = kelm::compute({99, 1, 14, 2, 0});
    // 99 HP on four cylinders is q = 24.75, so the argument is 3.14 + (−0.25)(0.05) = 3.1275.
    EXPECT_NEAR(below.pc, std::sin(3.14 + (99.0 / 4 - 25) * 0.05), 1e-6);
    EXPECT_GT(below.pc, 0.0016f);
}

TEST(KelmFormula, NoSelectedItemCountsAsMinusOne) {
    const auto four = kelm::compute({100, 1, 14, 2, 0});
    const auto none = kelm::compute({100, -1, 14, 2, 0});
    // Item 1 gives four cylinders and no item gives one, so d grows fourfold.
    EXPECT_NEAR(none.d, 4 * four.d, 1e-5); // n = 1
    const auto full = kelm::compute({100, 1, 14, 0, 0});
    const auto noType = kelm::compute({100, 1, 14, -1, 0});
    EXPECT_NEAR(noType.d, full.d * 0.95f, 1e-6);
    const auto noInjector = kelm::compute({100, 1, 14, 2, -1});
    EXPECT_NEAR(noInjector.d, four.d - 0.05f, 1e-6);
    // Item 7 gives sixteen cylinders; item 8, past it, falls back to one.
    EXPECT_EQ(kelm::cylinderCount(7), 16);
    EXPECT_EQ(kelm::cylinderCount(8), 1);
}

TEST(KelmNumberFormat, Cases) {
    struct Case {
        long double v;
        int p;
        const char *text;
    };
    // p counts significant digits, and text always shows two decimals: 12.34 at 3 is 12.30. When
    // rounding leaves more digits before the point than p allows, the text becomes mantissa and
    // exponent: 999.6 rounds to 1000, 1E3. A value rounding to zero drops its sign.
    const Case cases[] = {
        {1.96L, 2, "2.00"},     {0.31L, 2, "0.31"},     {0.0031L, 2, "0.00"},
        {-0.004L, 2, "0.00"},   {-0.0L, 2, "0.00"},     {0.0L, 3, "0.00"},
        {0.005L, 2, "0.01"},    {12.34L, 3, "12.30"},   {9.996L, 3, "10.00"},
        {99.96L, 3, "100.00"},  {999.6L, 3, "1E3"},     {220.0L, 2, "2.2E2"},
        {-220.0L, 2, "-2.2E2"}, {1234.5L, 3, "1.23E3"}, {-0.0993347L, 2, "-0.10"},
        {0.0004L, 2, "0.00"},   {5.0L, 3, "5.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kelm::formatFixed(c.v, c.p, '.'), c.text);
        EXPECT_EQ(kelm::formatFixed(c.v, c.p, ','), withSeparator(c.text, ','));
    }
}

TEST(KelmDescription, HoldsThePlaceholderFieldsInOrder) {
    const auto bytes = kelm::form1Description();
    const auto form = kelm::parseForm(bytes);
    EXPECT_EQ(form.codePage, 1250);
    std::size_t last = 0;
    for (const auto &f : kelm::kTextFields) {
        SCOPED_TRACE(std::string(f.object) + "." + std::string(f.property));
        const auto *o = form.find(f.object);
        ASSERT_NE(o, nullptr);
        const auto *v = o->find(f.property);
        ASSERT_NE(v, nullptr);
        // A field with an item index names one entry of the property's item list, not the whole
        // property.
        if (f.item >= 0)
            v = &v->items.at(std::size_t(f.item));
        EXPECT_EQ(v->bytes, f.placeholder);
        // The placeholders must appear at strictly increasing offsets, each preceded by the byte
        // 0x06 and then its own length.
        EXPECT_GT(v->offset, last);
        last = v->offset;
        EXPECT_EQ(bytes[v->offset - 2], 0x06);
        EXPECT_EQ(bytes[v->offset - 1], f.placeholder.size());
    }
    EXPECT_EQ(form.find("ComboBox3")->find("ItemIndex")->number, 2);
    EXPECT_EQ(form.find("UpDown1")->find("Max")->number, 1000);
    EXPECT_EQ(form.find("UpDown2")->find("Wrap")->number, 1);
}

TEST(KelmDescription, DamagedDescriptionIsRefused) {
    const auto bytes = kelm::form1Description();
    // A description cut in half and one with the byte before the code-page offset altered must
    // both be refused with FormError, not parsed partly.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    EXPECT_THROW(kelm::parseForm(cut), kelm::FormError);
    std::vector<std::uint8_t> bad(bytes.begin(), bytes.end());
    bad[kelm::kCodePageOffset - 1] = 0x77;
    EXPECT_THROW(kelm::parseForm(bad), kelm::FormError);
}

TEST(CodePage, EachLanguageRoundTrips) {
    struct Case {
        int page;
        const char *text;
        std::string bytes;
    };
    const Case cases[] = {
        {1250, "dobór półsekwencyjny", "dob\xF3r p\xF3\xB3sekwencyjny"},
        {1251, "результат", "\xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2"},
        {1253, "αποτέλ.", "\xE1\xF0\xEF\xF4\xDD\xEB."},
        {1254, "sıralı", "s\xFDral\xFD"},
        {874, "คำนวณ", "\xA4\xD3\xB9\xC7\xB3"},
        {1252, "Düse", "D\xFCse"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // Each language's text must convert to its code page's bytes and back unchanged.
        EXPECT_EQ(qiro::codepage::fromUtf8(c.text, c.page), c.bytes);
        EXPECT_EQ(qiro::codepage::toUtf8(c.bytes, c.page), c.text);
    }
    // A character the page lacks becomes '?'; an unknown page converts nothing.
    EXPECT_EQ(qiro::codepage::fromUtf8("aЖb", 1250), "a?b");
    EXPECT_EQ(qiro::codepage::fromUtf8("a", 437), std::nullopt);
}

} // namespace
