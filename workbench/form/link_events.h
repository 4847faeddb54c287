#pragma once
// What the link tells the window's other concerns: decoded replies and the few
// controls it touches beyond its own. TQIRO implements it once.

#include "form/core.h"

namespace qiro {

class LinkEvents {
public:
    virtual ~LinkEvents() = default;
    // After 'f' or '&': the whole settings block.
    virtual void Pokaz_ustawienia(const Bytes& settingsBlock) = 0;
    // After 'M' or 'N': the reply from [4] on, at most 255 bytes.
    virtual void Odczyt_serwis(const Bytes& service) = 0;
    // After a poll or any other command: the reply as a live frame.
    virtual void Pokaz_parametry(const Bytes& liveFrame) = 0;
    virtual void Ustaw_wersja(Generation generation) = 0;
    // The data file written after its read-back ("ZAPIS").
    virtual void Zapis1ClickNoSender() = 0;
    // An 'M' command rebuilt with the kept service fields before framing.
    virtual Bytes completeServiceWrite(const Bytes& raw) = 0;
    // Every connect unchecks these oscilloscope pairs.
    virtual void clearOscilloscopeChannels() = 0;
    // The link went down (the user, spent retries, a failed port).
    virtual void linkDropped() = 0;
};

} // namespace qiro
