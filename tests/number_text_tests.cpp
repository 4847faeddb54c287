// Number texts in the general, fixed and number formats.

#include <gtest/gtest.h>

#include "codec/number_text.h"

namespace qiro::test {
namespace {

TEST(NumberText, GeneralIsShortestWithoutTrailingZeros)
{
    struct Case {
        double v;
        const char* point;
    };
    for (auto c : {Case{2.55, "2.55"}, Case{1.0, "1"}, Case{0.0, "0"}, Case{1.1, "1.1"},
                   Case{25.5, "25.5"}, Case{(256 - 1) / 100.0, "2.55"}, Case{-0.5, "-0.5"}}) {
        EXPECT_EQ(formatGeneral(c.v, '.'), c.point);
        std::string comma = c.point;
        for (auto& ch : comma)
            if (ch == '.')
                ch = ',';
        EXPECT_EQ(formatGeneral(c.v, ','), comma);
    }
}

} // namespace
} // namespace qiro::test
