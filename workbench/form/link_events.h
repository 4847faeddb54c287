#pragma once
// What the link tells the rest of the window: decoded replies for the concerns
// that decode them, and what happened to the session for the window to show.
// TQIRO implements it once and routes each event.

#include <string>

#include "form/core.h"

namespace qiro {

// Why the link went down.
enum class LinkDrop {
    user,         // disconnected: the menu, the switch, the window closing
    noController, // no or unfinished reply in time, or the handshakes used up
    retriesSpent, // a command that was never echoed
    firmware,     // a firmware this build does not know, or too short a reply to judge it
    port,         // the port could not be opened, written or read
};

// A box the link asks the window to show.
struct LinkMessage {
    std::string text;
    bool error = false; // a platform failure, shown as an error
    bool operator==(const LinkMessage &) const = default;
};

class LinkEvents {
  public:
    virtual ~LinkEvents() = default;

    // ---- decoded replies
    // After 'f' or '&': the whole settings block.
    virtual void Pokaz_ustawienia(const Bytes &settingsBlock) = 0;
    // After 'M' or 'N': the reply from [4] on, at most 255 bytes.
    virtual void Odczyt_serwis(const Bytes &service) = 0;
    // After a poll or any other command: the reply as a live frame.
    virtual void Pokaz_parametry(const Bytes &liveFrame) = 0;
    // The data file written after its read-back ("ZAPIS").
    virtual void Zapis1ClickNoSender() = 0;
    // An 'M' command rebuilt with the kept service fields before framing.
    virtual Bytes completeServiceWrite(const Bytes &raw) = 0;
    // Every connect unchecks these oscilloscope pairs.
    virtual void clearOscilloscopeChannels() = 0;

    // ---- the session
    // A connect (or the link's own retry) began; the firmware is to be judged again
    // where the build judges it at every connect.
    virtual void connecting() = 0;
    // The handshake reply showed a known firmware: its version as shown ("5.09.11").
    virtual void firmwareJudged(const std::string &version) = 0;
    // The connect finished: the settings block is decoded and polling follows.
    virtual void connected(const std::string &version, Generation generation) = 0;
    // The link is down: port closed, queue empty, timers stopped.
    virtual void dropped(LinkDrop reason) = 0;
    // A long transfer holds the window (on) or lets it go (off).
    virtual void busy(bool on) = 0;
    virtual void message(const LinkMessage &box) = 0;
};

} // namespace qiro
