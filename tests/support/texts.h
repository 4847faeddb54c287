#pragma once
// The shipped translation table, read from the source tree.

#include <fstream>
#include <sstream>

#include "codec/translation_table.h"

namespace qiro::test {

inline const SourceTable& shippedTexts()
{
    static const SourceTable t = [] {
        std::ifstream f(QIRO_SOURCE_DIR "/resources/translations.tsv", std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return parseSourceTable(ss.str());
    }();
    return t;
}

} // namespace qiro::test
