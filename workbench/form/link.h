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
//  - Other concerns send with Dodaj_rozkaz(command, next, afterNext): set
//    core.Retry_counter first (5 for a setting, 7 for a map write). The command goes
//    out on the next tick, never at once. While the link is down (empty Link_state)
//    commands are dropped, so offline edits never reach a later controller.
//  - Decoded replies reach the other concerns through LinkCalls only.
//  - A platform failure of the open port goes to portFailed(text): the link drops and
//    the text is shown.

#include <string>

#include "form/core.h"
#include "form/link_calls.h"

namespace qiro {

class Link {
public:
    Link(Core& c, LinkCalls& calls) : c_(c), calls_(calls) {}

    // Scrambles and writes one request frame. False when the write failed; the link
    // is then down and the platform's text shown.
    bool Wyslij_ramka(const Bytes& frame);
    void Dodaj_rozkaz(const Bytes& command, const Bytes& next = {}, const Bytes& afterNext = {});
    // Puts a raw command straight into the next slot, replacing what it holds; a
    // following tick promotes it.
    void queueNext(const Bytes& command) { c_.Command_queue[1] = command; }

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

    // The open port failed (read, write, device gone).
    void portFailed(const std::string& text);

private:
    // False when a platform failure stopped it (already reported).
    bool connect(Control* sender);
    bool openPort();
    void dropWithError(const std::string& text);
    void restoreColours();
    bool judgeFirmware(const Bytes& bytes, bool firstChunk);
    bool canStillComplete() const;
    void waitForMore();
    void receiveHandshakeStart(const Bytes& chunk);
    void receiveHandshakeRest(const Bytes& chunk);
    void completeHandshakeIfWhole();
    void receiveReplyStart(const Bytes& chunk);
    void receiveReplyRest(const Bytes& chunk);
    void completeReply();
    void finishConnect();

    Core& c_;
    LinkCalls& calls_;
};

} // namespace qiro
