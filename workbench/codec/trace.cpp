#include "codec/trace.h"

namespace qiro::trace {

void Trace::step() {
    ring_[next_] = {channels[0].value, channels[1].value};
    next_ = (next_ + 1) % kColumns;
    if (count_ < kColumns)
        ++count_;
    ++revision_;
}

std::vector<Column> Trace::columns() const {
    std::vector<Column> out;
    out.reserve(count_);
    const std::size_t first = (next_ + kColumns - count_) % kColumns;
    for (std::size_t i = 0; i < count_; ++i)
        out.push_back(ring_[(first + i) % kColumns]);
    return out;
}

} // namespace qiro::trace
