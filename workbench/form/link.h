#pragma once
// The serial link to the controller and its request scheduler.
//
// How to drive it:
//  - TQIRO owns one Link and wires it up: core.Timer_Count -> Timer_CountTimer,
//    core.Timer_Czekaj_na_odczyt -> Timer_Czekaj_na_odczytTimer, the port's receive
//    handler -> ComPort1RxChar. Nothing else calls those three.
//  - The user connects with polaczClick(&w.polacz), picks a port with
//    zmien_port_COM(item), toggles Polacz_switch (Polacz_switchStatusChanged(true))
//    and disconnects with rozlacz1Click(). polaczClick(nullptr) is the link's own retry.
//  - Other concerns send with Dodaj_rozkaz(retries, command, next, afterNext): the
//    retry budget is 5 for a setting, 7 for a map write. The command goes out on the
//    next tick, never at once. While the link is down commands are dropped, so
//    offline edits never reach a later controller. linkUp() says whether it is up.
//  - Decoded replies reach the other concerns through LinkEvents only, and so does
//    what happened to the session (connecting, judged, connected, dropped, busy, a
//    box to show): the link paints nothing; the window shows it (LinkWindow).
//  - A platform failure of the open port goes to portFailed(text): the link drops and
//    the text is shown.

#include <string>

#include "form/core.h"
#include "form/link_events.h"
#include "link/command_queue.h"
#include "link/reply_assembler.h"

namespace qiro {

class Link {
public:
    Link(Core& c, LinkEvents& events);

    // Scrambles and writes one request frame. False when the write failed; the link
    // is then down and the platform's text shown.
    bool Wyslij_ramka(const Bytes& frame);
    // Queues a command with its retry budget; the next and after-next slots take
    // what is given (an empty slot keeps what waits there).
    void Dodaj_rozkaz(int retries, const Bytes& command, link::Slot next = {},
                      link::Slot afterNext = {});
    // Puts a raw command straight into the next slot, replacing what it holds; a
    // following tick promotes it.
    void queueNext(const Bytes& command) { Command_queue.put(link::Slot(command), {}); }

    void polaczClick(Control* sender);
    void rozlacz1Click();
    void zmien_port_COM(MenuItem* item);
    // Only the user's toggle (byUser) connects or disconnects.
    void Polacz_switchStatusChanged(bool byUser);

    void ComPort1RxChar(int count);
    void Timer_CountTimer();
    void Timer_Czekaj_na_odczytTimer();

    // Long transfers tick at 1264 ms instead of 240 ms.
    void enterSlowMode();
    void leaveSlowMode();
    // A long transfer holds the window (grey panels, disabled) until its block is
    // decoded; the window shows it.
    void holdWindow(bool held);

    // The open port failed (read, write, device gone).
    void portFailed(const std::string& text);

    // The state of a window just created: down, nothing queued, five handshakes.
    void reset();

    // Connected to a controller that has answered the handshake.
    bool linkUp() const;
    LinkState state() const { return Link_state; }
    const link::CommandQueue& queue() const { return Command_queue; }
    const Bytes& received() const { return Receive_buffer.bytes(); }
    int retries() const { return Retry_counter; }
    int lastCommand() const { return Last_command; }
    int connectAttempts() const { return Connect_attempts; }
    // The firmware version judged from the handshake reply, as the status bar shows
    // it ("5.09.11"); empty while still to be judged. Every connect judges again,
    // except in the oldest build, which judges until its first successful connect.
    const std::string& firmwareVersion() const { return firmwareVersion_; }
    bool firmwareJudged() const { return !firmwareVersion_.empty(); }

private:
    // False when a platform failure stopped it (already reported).
    bool connect(Control* sender);
    bool openPort();
    // Down from any state: port closed, queue empty, timers stopped.
    void drop(LinkDrop reason);
    void dropWithError(const std::string& text);
    std::string portError(const std::string& text) const;
    bool judgeFirmware(const Bytes& bytes, bool firstChunk);
    void waitForMore();
    void receiveHandshakeStart(const Bytes& chunk);
    void receiveHandshakeRest(const Bytes& chunk);
    void completeHandshakeIfWhole();
    void receiveReplyStart(const Bytes& chunk);
    void receiveReplyRest(const Bytes& chunk);
    void completeReply();
    void finishConnect();
    void timeOut();
    void message(const std::string& text);
    void error(const std::string& text);

    Core& c_;
    LinkEvents& events_;

    LinkState Link_state = LinkState::none;
    link::ReplyAssembler Receive_buffer;
    link::CommandQueue Command_queue;
    int Retry_counter = 0;
    int Last_command = -1;
    int Connect_attempts = 0;
    std::string firmwareVersion_;
};

} // namespace qiro
