#pragma once
// A two-channel scrolling trace: each channel keeps its last value, and the
// trace takes one column of both values per step of its own time base. The
// history is a ring of fixed size, so a working day costs no more memory
// than a minute.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qiro::trace {

struct Channel {
    std::string name1 = " ", name2 = " ", valueUnit = " ";
    double valueTo = 50;
    float value = 0; // the last value given
};

struct Column {
    float ch1 = 0, ch2 = 0;
};

class Trace {
  public:
    static constexpr int kStepMs = 100;          // one column per step
    static constexpr std::size_t kColumns = 600; // a minute on screen

    std::array<Channel, 2> channels;

    void setValueCh1(float v) { channels[0].value = v; }
    void setValueCh2(float v) { channels[1].value = v; }
    // Takes one column of the current values.
    void step();
    // Every column on screen holds the current values: a further step would
    // draw the same picture.
    bool atRest() const;
    // Columns, oldest first; at most kColumns.
    std::vector<Column> columns() const;
    std::size_t size() const { return count_; }
    // Bumped by every step, so a view repaints once per change.
    unsigned revision() const { return revision_; }

  private:
    std::array<Column, kColumns> ring_{};
    std::size_t next_ = 0, count_ = 0;
    std::size_t sameRun_ = 0; // newest columns that are alike
    unsigned revision_ = 0;
};

} // namespace qiro::trace
