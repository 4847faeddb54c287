#pragma once
// The link's three-slot command queue: the pending request frame, then the next
// and the after-next raw commands. A slot may hold the "ZAPIS" marker instead of
// a command: write the data file once the read-back before it is decoded.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qiro::link {

using Bytes = std::vector<std::uint8_t>;

// The "ZAPIS" marker; never a command for the controller.
struct Zapis {
    bool operator==(const Zapis&) const = default;
};
inline constexpr Zapis kZapis{};

class Slot {
public:
    Slot() = default;
    Slot(Bytes command) : command_(std::move(command)), zapis_(false) {}
    Slot(std::initializer_list<std::uint8_t> command) : Slot(Bytes(command)) {}
    Slot(Zapis) : zapis_(true) {}

    bool empty() const { return !zapis_ && command_.empty(); }
    bool isZapis() const { return zapis_; }
    // The raw command; empty for an empty slot or the marker.
    const Bytes& command() const { return command_; }
    bool operator==(const Slot&) const = default;

private:
    Bytes command_;
    bool zapis_ = false;
};

class CommandQueue {
public:
    // The framed request waiting for its echo; empty when none.
    const Bytes& pending() const { return pending_; }
    const Slot& next() const { return next_; }
    const Slot& afterNext() const { return afterNext_; }

    void setPending(Bytes frame) { pending_ = std::move(frame); }
    void clearPending() { pending_.clear(); }
    // An empty slot given leaves the queued one in place.
    void put(Slot next, Slot afterNext);
    // Removes and returns the next slot; the after-next one moves up.
    Slot takeNext();
    // A marker at the front (nothing pending, no command before it) missed its
    // read-back: removes it and returns true.
    bool takeMarkerAtFront();
    // The read-back before a marker is decoded with nothing standing between.
    bool markerDue() const { return pending_.empty() && next_.empty() && afterNext_.isZapis(); }
    void clearMarker() { afterNext_ = {}; }
    bool idle() const { return pending_.empty() && next_.empty() && afterNext_.empty(); }
    void clear();
    bool operator==(const CommandQueue&) const = default;

private:
    Bytes pending_;
    Slot next_;
    Slot afterNext_;
};

} // namespace qiro::link
