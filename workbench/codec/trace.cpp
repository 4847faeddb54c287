/*
 * Keeps up to kColumns columns in a ring. step writes at next_, advances it modulo kColumns and
 * grows count_ until full, while sameRun_ counts the newest equal columns so atRest can report a
 * uniform screen.
 */
#include "codec/trace.h"

#include <algorithm>

namespace qiro::trace {

namespace {

bool same(const Column &a, const Column &b) {
    return a.ch1 == b.ch1 && a.ch2 == b.ch2;
}

} // namespace

void Trace::step() {
    const Column c{channels[0].value, channels[1].value};
    const Column &newest = ring_[(next_ + kColumns - 1) % kColumns];
    sameRun_ = count_ > 0 && same(c, newest) ? std::min(sameRun_ + 1, kColumns) : 1;
    ring_[next_] = c;
    next_ = (next_ + 1) % kColumns;
    if (count_ < kColumns)
        ++count_;
    ++revision_;
}

bool Trace::atRest() const {
    const Column now{channels[0].value, channels[1].value};
    return sameRun_ >= kColumns && same(now, ring_[(next_ + kColumns - 1) % kColumns]);
}

std::vector<Column> Trace::columns() const {
    std::vector<Column> out;
    out.reserve(count_);
    // Oldest column: when full with next_ = 5, the oldest column is 5.
    const std::size_t first = (next_ + kColumns - count_) % kColumns;
    for (std::size_t i = 0; i < count_; ++i)
        out.push_back(ring_[(first + i) % kColumns]);
    return out;
}

} // namespace qiro::trace
