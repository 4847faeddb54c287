#pragma once
// Collects the chunks of one reply until it reaches its declared length.
// Pure: bytes in, a verdict out; the link decides what each verdict means.

#include <cstdint>
#include <vector>

namespace qiro::link {

class ReplyAssembler {
public:
    using Bytes = std::vector<std::uint8_t>;

    enum class Status {
        needsMore,      // too short to judge, or headed and short of its declared length
        complete,       // exactly the declared length
        cannotComplete, // headed, but already past its declared length
        badHead,        // longer than 3 bytes and not led by the head
    };

    // Appends one (unscrambled, non-empty) chunk and judges the whole.
    Status add(const Bytes& chunk);
    void clear();

    const Bytes& bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }
    bool headed() const;
    // The length the reply declares; 0 while it declares none.
    int expectedLength() const { return expected_; }
    Status status() const;

private:
    Bytes bytes_;
    int expected_ = 0;
};

} // namespace qiro::link
