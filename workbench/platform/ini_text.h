#pragma once
// The settings file in the INI form that QSettings reads and writes, kept line
// by line: a change rewrites only the lines of the values it sets, every other
// line is written back as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qiro {

class IniText {
  public:
    explicit IniText(std::string_view text = {});

    // A value by its path ("Software/QIRO/Lang/CurLang"); a list or a typed
    // value (@Variant, ...) reads as nullopt, as it is no plain text.
    std::optional<std::string> value(std::string_view path) const;
    void set(std::string_view path, std::string_view value);
    std::string text() const;

  private:
    struct Line {
        std::string raw;
        std::string section; // unescaped; empty for the top
        std::string key;     // unescaped path below the section; empty where no value
        std::string rawValue;
        bool header = false;
    };
    std::vector<Line> lines_;
};

} // namespace qiro
