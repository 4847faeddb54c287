#include "form/link.h"

#include <charconv>

#include "link/firmware.h"
#include "link/frames.h"

namespace qiro {
namespace {

constexpr int kSlowBit = 0x400;
constexpr int kRate = 7200;
constexpr int kSaveRetries = 5;

} // namespace

using link::handshaking;
using Status = link::ReplyAssembler::Status;

Link::Link(Core& c, LinkEvents& events) : c_(c), events_(events) {}

bool Link::linkUp() const { return c_.env.port.isOpen() && link::connected(Link_state); }

void Link::reset()
{
    Command_queue.clear();
    Link_state = LinkState::none;
    Receive_buffer.clear();
    Last_command = -1;
    Retry_counter = 0;
    Connect_attempts = 5;
    firmwareVersion_.clear();
}

// ---- sending ---------------------------------------------------------------

bool Link::Wyslij_ramka(const Bytes& frame)
{
    for (const auto& piece : link::wirePieces(link::wireForm(frame))) {
        if (auto err = c_.env.port.write(piece.bytes)) {
            dropWithError(*err);
            return false;
        }
        if (piece.pauseAfter)
            c_.env.port.pauseMs(1);
    }
    return true;
}

void Link::Dodaj_rozkaz(int retries, const Bytes& command, link::Slot next,
                        link::Slot afterNext)
{
    // Nothing to send to, or nothing to frame: queue nothing.
    if (Link_state == LinkState::none || command.empty())
        return;
    Bytes raw = command;
    if (raw[0] == link::kServiceWrite && c_.variant().generations) {
        Bytes rebuilt = events_.completeServiceWrite(raw);
        if (!rebuilt.empty())
            raw = std::move(rebuilt);
    }
    Retry_counter = retries - 1;
    c_.Timer_Count->stop();
    if (Retry_counter == 0) {
        timeOut();
        return;
    }
    Command_queue.put(std::move(next), std::move(afterNext));
    Command_queue.setPending(link::Request_frame(raw));
    Link_state = LinkState::count;
    Last_command = raw[0];
    c_.Timer_Count->start();
}

void Link::timeOut()
{
    drop(LinkDrop::retriesSpent);
    message("Time out - Error1");
}

// ---- boxes -------------------------------------------------------------------

void Link::message(const std::string& text) { events_.message({text, false}); }

void Link::error(const std::string& text) { events_.message({text, true}); }

// ---- connect and disconnect ------------------------------------------------

void Link::polaczClick(Control* sender) { connect(sender); }

bool Link::connect(Control* sender)
{
    auto& w = c_.w;
    // The oldest build judges the firmware once, at its first successful connect.
    if (c_.variant().generations) {
        c_.Controller_generation = Generation::none;
        firmwareVersion_.clear();
    }
    events_.connecting();
    if (!sender) {
        --Connect_attempts;
        c_.env.port.clearError();
    } else {
        Connect_attempts = 5;
    }
    w.szybkosc.itemIndex = 0;
    c_.ComPort1.baudRate = "brCustom";
    c_.ComPort1.customBaudRate = kRate;
    Receive_buffer.clear();
    if (Connect_attempts <= 0) {
        drop(LinkDrop::noController);
        return true;
    }
    const std::string rate = w.szybkosc.text();
    int baud = 0;
    auto [p, ec] = std::from_chars(rate.data(), rate.data() + rate.size(), baud);
    c_.ComPort1.customBaudRate = ec == std::errc{} && baud > 0 ? baud : kRate;
    if (!openPort())
        return false;

    Link_state = LinkState::w_s_0;
    c_.Timer_Count->stop();
    c_.Timer_Czekaj_na_odczyt->start();
    events_.clearOscilloscopeChannels();
    events_.busy(true);
    enterSlowMode();
    // Bytes already waiting (the tail of an interrupted reply) are no handshake reply.
    c_.env.port.readAll();
    return Wyslij_ramka(link::kHandshakeFrame);
}

bool Link::openPort()
{
    // Reopening would throw away bytes in transit and pulse DTR and RTS.
    if (c_.env.port.isOpen())
        return true;
    if (auto err = c_.env.port.open(c_.ComPort1.customBaudRate)) {
        // Leave the link down and the window usable, then report.
        drop(LinkDrop::port);
        error(portError(*err));
        return false;
    }
    return true;
}

void Link::rozlacz1Click() { drop(LinkDrop::user); }

void Link::drop(LinkDrop reason)
{
    c_.env.port.close();
    Link_state = LinkState::none;
    Last_command = -1;
    Command_queue.clear();
    Retry_counter = 0;
    Receive_buffer.clear();
    c_.Timer_Czekaj_na_odczyt->stop();
    c_.Timer_Count->stop();
    // The window brings its gauges to rest while the generation is still the one
    // they were decoded with.
    events_.dropped(reason);
    c_.Controller_generation = Generation::none;
    c_.storeSettings();
    holdWindow(false);
}

void Link::zmien_port_COM(MenuItem* item)
{
    if (!item)
        return;
    auto& w = c_.w;
    c_.env.port.close();
    c_.ComPort1.port = item->caption;
    c_.env.port.setPortName(item->caption);
    c_.ComPort1.baudRate = "brCustom";
    for (auto* i : w.PortCOMMenu.items)
        if (i != &w.polacz && i != &w.rozlacz1)
            i->checked = false;
    item->checked = true;
    if (!openPort())
        return;
    polaczClick(&w.polacz);
}

void Link::Polacz_switchStatusChanged(bool byUser)
{
    if (!byUser)
        return;
    auto& sw = c_.w.Polacz_switch;
    const bool portSet = !c_.ComPort1.port.empty();
    if (sw.on) {
        if (!portSet) {
            sw.on = false; // no port chosen: the switch shows the link as it is
            return;
        }
        sw.textOn = "COM x";
        polaczClick(&c_.w.polacz);
    } else if (portSet) {
        rozlacz1Click();
    }
}

void Link::finishConnect()
{
    const Bytes block = Receive_buffer.bytes();
    events_.Pokaz_ustawienia(block);
    Receive_buffer.clear();
    Link_state = LinkState::count;
    events_.connected(firmwareVersion_, c_.Controller_generation);
    holdWindow(false);
    leaveSlowMode();
}

// ---- failures and small helpers ----------------------------------------------

void Link::dropWithError(const std::string& text)
{
    if (Link_state == LinkState::none && !c_.env.port.isOpen())
        return; // already down and reported
    drop(LinkDrop::port);
    error(portError(text));
}

// The platform's text, led by the port's name so the technician knows what failed.
std::string Link::portError(const std::string& text) const
{
    const std::string name = c_.env.port.portName();
    return name.empty() ? text : name + ": " + text;
}

void Link::portFailed(const std::string& text) { dropWithError(text); }

void Link::holdWindow(bool held) { events_.busy(held); }

void Link::enterSlowMode()
{
    auto& t = *c_.Timer_Count;
    t.setInterval(t.interval() | kSlowBit);
}

void Link::leaveSlowMode()
{
    auto& t = *c_.Timer_Count;
    t.setInterval(t.interval() & 0x3FF);
}

// ---- receiving ---------------------------------------------------------------

void Link::ComPort1RxChar(int)
{
    const Bytes raw = c_.env.port.readAll();
    if (raw.empty())
        return; // an event without bytes changes nothing
    const Bytes chunk = link::unscrambleChunk(raw);
    switch (Link_state) {
    case LinkState::w_s_0:
        receiveHandshakeStart(chunk);
        break;
    case LinkState::w_s_count:
        receiveHandshakeRest(chunk);
        break;
    case LinkState::read_count:
        receiveReplyStart(chunk);
        break;
    case LinkState::read_count_1:
        receiveReplyRest(chunk);
        break;
    default:
        c_.Timer_Czekaj_na_odczyt->stop(); // dropped
    }
}

// Only a buffer that can still reach its declared length extends the wait, so a
// chattering line still meets the reply timeout.
void Link::waitForMore()
{
    auto& t = *c_.Timer_Czekaj_na_odczyt;
    const bool canStillComplete =
        Receive_buffer.status() == Status::needsMore || Receive_buffer.bytes().size() <= 3;
    if (canStillComplete || !t.running())
        t.start();
}

void Link::receiveHandshakeStart(const Bytes& chunk)
{
    // With the handshakes used up the connect drops the link; the chunk is still
    // collected and the reply timer gives up with the no-controller message.
    if (chunk[0] != link::kHead && !connect(nullptr))
        return;
    if (c_.variant().generations && chunk.size() > 6 && !firmwareJudged() &&
        !judgeFirmware(chunk, true))
        return;
    Receive_buffer.add(chunk);
    Link_state = LinkState::w_s_count;
    // A handshake reply that came whole in its first chunk is complete now.
    completeHandshakeIfWhole();
}

void Link::receiveHandshakeRest(const Bytes& chunk)
{
    Receive_buffer.add(chunk);
    completeHandshakeIfWhole();
}

void Link::completeHandshakeIfWhole()
{
    if (Receive_buffer.status() != Status::complete || !Receive_buffer.headed()) {
        waitForMore();
        return;
    }
    c_.Timer_Czekaj_na_odczyt->stop();
    if (!firmwareJudged() && !judgeFirmware(Receive_buffer.bytes(), false))
        return;
    Link_state = LinkState::T_C_start;
    c_.Timer_Count->start();
}

// Judges the firmware from [4], [5], [6]. An unknown version drops the link (with the
// newer-version message when judged on a first chunk whose check byte matches) and
// returns false.
bool Link::judgeFirmware(const Bytes& b, bool firstChunk)
{
    const bool generations = c_.variant().generations;
    if (b.size() < 7) {
        drop(LinkDrop::firmware);
        return false;
    }
    const std::string version = link::versionText(b[4], b[5], b[6]);
    const Generation generation = link::generationOf(version);
    const bool known = generations ? generation != Generation::none : version == "3.7.7";
    if (!known) {
        const bool tell = generations && firstChunk && link::checkByteMatches(b);
        // Down first, so nothing of this link runs beneath the message.
        drop(LinkDrop::firmware);
        if (tell)
            message(c_.text(rows::NewerVersion) + c_.w.form.caption);
        return false;
    }
    if (generations)
        c_.Controller_generation = generation;
    firmwareVersion_ = link::statusVersion(b[4], b[5], b[6], !generations);
    events_.firmwareJudged(firmwareVersion_);
    return true;
}

void Link::receiveReplyStart(const Bytes& chunk)
{
    c_.Timer_Count->stop();
    if (chunk[0] != link::kHead)
        message("Init Error"); // collecting goes on
    Link_state = LinkState::read_count_1;
    if (Receive_buffer.add(chunk) == Status::complete)
        completeReply();
    else
        waitForMore();
}

void Link::receiveReplyRest(const Bytes& chunk)
{
    c_.Timer_Count->stop();
    if (Receive_buffer.add(chunk) == Status::complete)
        completeReply();
    else
        waitForMore();
}

void Link::completeReply()
{
    c_.Timer_Czekaj_na_odczyt->stop();
    Link_state = LinkState::count;
    if (!Command_queue.pending().empty() &&
        link::echoes(Receive_buffer.bytes(), Command_queue.pending())) {
        Retry_counter = 0;
        Command_queue.clearPending();
    }
    if (!Command_queue.pending().empty() && --Retry_counter == 0) {
        timeOut();
        return;
    }
    c_.Timer_Count->start();
}

// ---- timers ------------------------------------------------------------------

void Link::Timer_CountTimer()
{
    auto& q = Command_queue;
    const Bytes& buf = Receive_buffer.bytes();
    const bool idle = q.pending().empty();
    const bool counted = Link_state == LinkState::count;
    const int last = Last_command;

    if (idle && counted && (last == link::kReadSettings || last == link::kFactoryReset)) {
        holdWindow(false);
        leaveSlowMode();
        const Bytes block = buf;
        events_.Pokaz_ustawienia(block);
        Last_command = -1;
        if (q.markerDue()) {
            q.clearMarker();
            events_.Zapis1ClickNoSender();
        }
        Receive_buffer.clear();
        return;
    }
    if (idle && counted && c_.variant().generations &&
        (last == link::kServiceWrite || last == link::kServiceRead)) {
        events_.Odczyt_serwis(link::serviceSlice(buf));
        Last_command = -1;
        Receive_buffer.clear();
        return;
    }
    if (idle)
        Last_command = -1;
    if (Link_state == LinkState::T_C_start) {
        finishConnect();
        return;
    }

    c_.Timer_Count->stop();
    if (counted && q.pending().empty()) {
        const Bytes frame = buf;
        events_.Pokaz_parametry(frame);
    }
    Receive_buffer.clear();
    Link_state = LinkState::read_count;

    if (q.takeMarkerAtFront()) {
        // A save marker that reached the front missed its read-back (a command stood
        // before it or took the read's place): the block is read again with the
        // marker behind it, so the file holds what the controller holds now. The
        // marker itself is never framed; the save looks busy until it is written.
        enterSlowMode();
        holdWindow(true);
        Dodaj_rozkaz(kSaveRetries, link::kReadBlock, {}, link::kZapis);
        return;
    }
    if (q.pending().empty() && !q.next().empty()) {
        const link::Slot command = q.takeNext();
        Dodaj_rozkaz(7, command.command());
        return;
    }
    if (!Wyslij_ramka(q.pending().empty() ? link::kPollFrame : q.pending()))
        return;
    c_.Timer_Czekaj_na_odczyt->start();
}

void Link::Timer_Czekaj_na_odczytTimer()
{
    holdWindow(false);
    c_.Timer_Czekaj_na_odczyt->stop();
    if (Connect_attempts > 0 && handshaking(Link_state) && !connect(nullptr))
        return;
    if (Connect_attempts < 1 || !handshaking(Link_state)) {
        if (Link_state != LinkState::none || c_.env.port.isOpen())
            drop(LinkDrop::noController);
        message(c_.text(rows::NoController));
    }
}

} // namespace qiro
