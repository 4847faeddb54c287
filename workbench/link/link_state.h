#pragma once
// The link's states and the controller's generation, under the system's own names.

#include <string_view>

namespace qiro::link {

enum class LinkState {
    none,         // down
    w_s_0,        // handshake sent, nothing received
    w_s_count,    // collecting the handshake reply
    T_C_start,    // handshake reply complete; the next tick finishes the connect
    count,        // connected, between requests
    read_count,   // request sent, nothing received
    read_count_1, // collecting a reply
};

enum class Generation { none, ver_1, ver_2 };

constexpr bool handshaking(LinkState s)
{
    return s == LinkState::w_s_0 || s == LinkState::w_s_count;
}

// Connected to a controller that has answered the handshake.
constexpr bool connected(LinkState s)
{
    return s == LinkState::count || s == LinkState::read_count || s == LinkState::read_count_1;
}

constexpr std::string_view name(LinkState s)
{
    constexpr std::string_view names[] = {"",      "w_s_0",      "w_s_count",   "T_C_start",
                                          "count", "read_count", "read_count_1"};
    return names[int(s)];
}

constexpr std::string_view name(Generation g)
{
    constexpr std::string_view names[] = {"", "ver_1", "ver_2"};
    return names[int(g)];
}

} // namespace qiro::link
