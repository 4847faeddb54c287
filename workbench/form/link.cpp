#include "form/link.h"

#include <charconv>

#include "link/firmware.h"
#include "link/frames.h"

namespace qiro {
namespace {

constexpr std::string_view kVersionUnjudged = "QIRO ver.";
constexpr int kSlowBit = 0x400;
constexpr int kRate = 7200;

bool handshaking(const std::string& state) { return state == "w_s_0" || state == "w_s_count"; }

// Status panel 1 keeps its label up to the first ':' and the character after it.
std::string keepLabel(const std::string& t)
{
    const auto colon = t.find(':');
    if (colon == std::string::npos)
        return t;
    std::size_t end = colon + 1;
    if (end < t.size()) {
        ++end;
        while (end < t.size() && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80)
            ++end;
    }
    return t.substr(0, end);
}

void append(Bytes& buf, const Bytes& chunk) { buf.insert(buf.end(), chunk.begin(), chunk.end()); }

} // namespace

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

void Link::Dodaj_rozkaz(const Bytes& command, const Bytes& next, const Bytes& afterNext)
{
    // Nothing to send to, nothing to frame, or the save marker: queue nothing.
    if (c_.Link_state.empty() || command.empty() || command == link::kZapisMarker)
        return;
    Bytes raw = command;
    if (raw[0] == link::kServiceWrite && c_.variant().generations) {
        Bytes rebuilt = calls_.completeServiceWrite(raw);
        if (!rebuilt.empty())
            raw = std::move(rebuilt);
    }
    --c_.Retry_counter;
    c_.Timer_Count->stop();
    if (c_.Retry_counter == 0) {
        rozlacz1Click();
        c_.env.dialogs.message("Time out - Error1");
        return;
    }
    auto& q = c_.Command_queue;
    if (!next.empty())
        q[1] = next;
    if (!afterNext.empty())
        q[2] = afterNext;
    q[0] = link::Request_frame(raw);
    c_.Link_state = "count";
    c_.Last_command = raw[0];
    c_.Timer_Count->start();
}

// ---- connect and disconnect ------------------------------------------------

void Link::polaczClick(Control* sender) { connect(sender); }

bool Link::connect(Control* sender)
{
    auto& w = c_.w;
    auto& panels = w.StatusBar1.panels;
    if (c_.variant().generations) {
        c_.Controller_generation.clear();
        panels[0].text = std::string(kVersionUnjudged);
        if (panels.size() > 1) {
            panels[1].text = keepLabel(panels[1].text);
            panels[1].ownerDrawn = true;
        }
    }
    if (!sender) {
        --c_.Connect_attempts;
        c_.env.port.clearError();
    } else {
        c_.Connect_attempts = 5;
    }
    w.szybkosc.itemIndex = 0;
    c_.ComPort1.baudRate = "brCustom";
    c_.ComPort1.customBaudRate = kRate;
    c_.Expected_length = 0;
    c_.Receive_buffer.clear();
    if (c_.Connect_attempts <= 0) {
        rozlacz1Click();
        return true;
    }
    const std::string rate = w.szybkosc.text();
    int baud = 0;
    auto [p, ec] = std::from_chars(rate.data(), rate.data() + rate.size(), baud);
    c_.ComPort1.customBaudRate = ec == std::errc{} && baud > 0 ? baud : kRate;
    if (!openPort())
        return false;

    c_.Link_state = "w_s_0";
    c_.Timer_Count->stop();
    c_.Timer_Czekaj_na_odczyt->start();
    calls_.clearOscilloscopeChannels();
    w.form.enabled = false;
    w.Panel1Gora.color = kGrey;
    w.Zaplon_panel.color = kGrey;
    enterSlowMode();
    return Wyslij_ramka(link::kHandshakeFrame);
}

bool Link::openPort()
{
    if (auto err = c_.env.port.open(c_.ComPort1.customBaudRate)) {
        // Leave the link down and the window usable, then report.
        rozlacz1Click();
        c_.env.dialogs.error(*err);
        return false;
    }
    return true;
}

void Link::rozlacz1Click()
{
    auto& w = c_.w;
    const bool generations = c_.variant().generations;
    if (generations) {
        calls_.Ustaw_wersja("ver_2");
        w.TabSheet10.tabVisible = false;
        if (w.StatusBar1.panels.size() > 1)
            w.StatusBar1.panels[1].ownerDrawn = true;
    }
    w.Error_Led.visible = false;
    const auto keptErrors = w.Actual_errors_Memo.lines;

    c_.env.port.close();
    c_.Link_state.clear();
    c_.Last_command = -1;
    for (auto& slot : c_.Command_queue)
        slot.clear();
    c_.Retry_counter = 0;
    c_.Expected_length = 0;
    c_.Timer_Czekaj_na_odczyt->stop();
    c_.Timer_Count->stop();

    w.Polacz_switch.on = false;

    c_.Receive_buffer.assign(500, 0);
    const Bytes zeros = c_.Receive_buffer;
    calls_.Pokaz_parametry(zeros);
    c_.Receive_buffer.clear();
    c_.Controller_generation.clear();

    w.Error_Led.visible = false;
    for (auto* m : {&w.Odczyt1, &w.Zapis1, &w.Reset1}) {
        m->visible = false;
        m->enabled = false;
    }
    for (auto* led : {&w.rezerwa_led_gora, &w.Rezerwa_led_panel}) {
        led->flashing = false;
        led->lit = false;
    }
    for (int i = 0; i < c_.variant().cylinders && i < 8; ++i) {
        w.cylinderLeds[i]->offColor = kGrey;
        w.cylinderLeds[i]->lit = false;
    }

    c_.storeSettings();

    w.form.enabled = true;
    restoreColours();
    w.Actual_errors_Memo.lines = keptErrors;
    calls_.linkDropped();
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
    auto& w = c_.w;
    const Bytes block = c_.Receive_buffer;
    calls_.Pokaz_ustawienia(block);
    c_.Receive_buffer.clear();
    c_.Link_state = "count";
    w.Polacz_switch.on = true;
    w.Polacz_switch.textOn = c_.ComPort1.port + " - ON";
    if (c_.variant().generations && !c_.Controller_generation.empty())
        calls_.Ustaw_wersja(c_.Controller_generation);
    w.rezerwa_led_gora.flashing = true;
    w.Rezerwa_led_panel.flashing = true;
    for (auto* m : {&w.Odczyt1, &w.Zapis1, &w.Reset1}) {
        m->visible = true;
        m->enabled = true;
    }
    restoreColours();
    w.form.enabled = true;
    leaveSlowMode();
}

// ---- failures and small helpers ----------------------------------------------

void Link::dropWithError(const std::string& text)
{
    if (c_.Link_state.empty() && !c_.env.port.isOpen())
        return; // already down and reported
    rozlacz1Click();
    c_.env.dialogs.error(text);
}

void Link::portFailed(const std::string& text) { dropWithError(text); }

void Link::restoreColours()
{
    c_.w.Panel1Gora.color = kButtonFace;
    c_.w.Zaplon_panel.color = kButtonFace;
}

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
    c_.Expected_length = 0;
    const Bytes chunk = link::unscrambleChunk(raw);
    const std::string& s = c_.Link_state;
    if (s == "w_s_0")
        receiveHandshakeStart(chunk);
    else if (s == "w_s_count")
        receiveHandshakeRest(chunk);
    else if (s == "read_count")
        receiveReplyStart(chunk);
    else if (s == "read_count_1")
        receiveReplyRest(chunk);
    else
        c_.Timer_Czekaj_na_odczyt->stop(); // dropped
}

// A buffer that can still reach its declared length. One that cannot (overlong,
// declared below its own size, or not led by the head) no longer extends the wait,
// so a chattering line still meets the reply timeout.
bool Link::canStillComplete() const
{
    const auto& b = c_.Receive_buffer;
    if (b.size() <= 3)
        return true;
    return b[0] == link::kHead && *link::declaredLength(b) > int(b.size());
}

void Link::waitForMore()
{
    auto& t = *c_.Timer_Czekaj_na_odczyt;
    if (canStillComplete() || !t.running())
        t.start();
}

void Link::receiveHandshakeStart(const Bytes& chunk)
{
    // With the handshakes used up the connect drops the link; the chunk is still
    // collected and the reply timer gives up with the no-controller message.
    if (chunk[0] != link::kHead && !connect(nullptr))
        return;
    if (auto n = link::declaredLength(chunk))
        c_.Expected_length = *n;
    if (c_.variant().generations && chunk.size() > 6 &&
        c_.w.StatusBar1.panels[0].text == kVersionUnjudged && !judgeFirmware(chunk, true))
        return;
    append(c_.Receive_buffer, chunk);
    c_.Link_state = "w_s_count";
    // A handshake reply that came whole in its first chunk is complete now.
    completeHandshakeIfWhole();
}

void Link::receiveHandshakeRest(const Bytes& chunk)
{
    auto& b = c_.Receive_buffer;
    append(b, chunk);
    if (b.size() > 3 && b[0] == link::kHead)
        c_.Expected_length = *link::declaredLength(b);
    completeHandshakeIfWhole();
}

void Link::completeHandshakeIfWhole()
{
    const auto& b = c_.Receive_buffer;
    if (b.empty() || b[0] != link::kHead || int(b.size()) != c_.Expected_length) {
        waitForMore();
        return;
    }
    c_.Timer_Czekaj_na_odczyt->stop();
    if (c_.w.StatusBar1.panels[0].text == kVersionUnjudged && !judgeFirmware(b, false))
        return;
    c_.Link_state = "T_C_start";
    c_.Timer_Count->start();
}

// Judges the firmware from [4], [5], [6]. An unknown version drops the link (with the
// newer-version message when judged on a first chunk whose check byte matches) and
// returns false.
bool Link::judgeFirmware(const Bytes& b, bool firstChunk)
{
    const bool generations = c_.variant().generations;
    if (b.size() < 7) {
        rozlacz1Click();
        return false;
    }
    const std::string version = link::versionText(b[4], b[5], b[6]);
    const std::string generation = link::generationOf(version);
    const bool known = generations ? !generation.empty() : version == "3.7.7";
    if (!known) {
        const bool tell = generations && firstChunk && link::checkByteMatches(b);
        // Down first, so nothing of this link runs beneath the message.
        rozlacz1Click();
        if (tell)
            c_.env.dialogs.message(c_.text(rows::NewerVersion) + c_.w.form.caption);
        return false;
    }
    if (generations)
        c_.Controller_generation = generation;
    c_.w.StatusBar1.panels[0].text = "QIRO ver. " + link::statusVersion(b[4], b[5], b[6], !generations);
    return true;
}

void Link::receiveReplyStart(const Bytes& chunk)
{
    c_.Timer_Count->stop();
    const bool badHead = chunk[0] != link::kHead;
    if (auto n = link::declaredLength(chunk))
        c_.Expected_length = *n;
    append(c_.Receive_buffer, chunk);
    c_.Link_state = "read_count_1";
    if (int(c_.Receive_buffer.size()) == c_.Expected_length)
        completeReply();
    else
        waitForMore();
    // Shown once the chunk is stored, so chunks handled beneath the box keep their order.
    if (badHead && !c_.Link_state.empty())
        c_.env.dialogs.message("Init Error");
}

void Link::receiveReplyRest(const Bytes& chunk)
{
    c_.Timer_Count->stop();
    auto& b = c_.Receive_buffer;
    append(b, chunk);
    if (b.size() > 3 && b[0] == link::kHead)
        c_.Expected_length = *link::declaredLength(b);
    if (int(b.size()) == c_.Expected_length)
        completeReply();
    else
        waitForMore();
}

void Link::completeReply()
{
    c_.Timer_Czekaj_na_odczyt->stop();
    c_.Link_state = "count";
    auto& pending = c_.Command_queue[0];
    if (!pending.empty() && link::echoes(c_.Receive_buffer, pending)) {
        c_.Retry_counter = 0;
        pending.clear();
    }
    if (!pending.empty() && --c_.Retry_counter == 0) {
        rozlacz1Click();
        c_.env.dialogs.message("Time out - Error1");
        return;
    }
    c_.Timer_Count->start();
}

// ---- timers ------------------------------------------------------------------

void Link::Timer_CountTimer()
{
    auto& q = c_.Command_queue;
    auto& buf = c_.Receive_buffer;
    const bool idle = q[0].empty();
    const bool counted = c_.Link_state == "count";
    const int last = c_.Last_command;

    if (idle && counted && (last == link::kReadSettings || last == link::kFactoryReset)) {
        restoreColours();
        c_.w.form.enabled = true;
        leaveSlowMode();
        const Bytes block = buf;
        calls_.Pokaz_ustawienia(block);
        c_.Last_command = -1;
        if (q[0].empty() && q[1].empty() && q[2] == link::kZapisMarker) {
            q[2].clear();
            calls_.Zapis1ClickNoSender();
        }
        buf.clear();
        return;
    }
    if (idle && counted && c_.variant().generations &&
        (last == link::kServiceWrite || last == link::kServiceRead)) {
        calls_.Odczyt_serwis(link::serviceSlice(buf));
        c_.Last_command = -1;
        buf.clear();
        return;
    }
    if (idle)
        c_.Last_command = -1;
    if (c_.Link_state == "T_C_start") {
        finishConnect();
        return;
    }

    c_.Timer_Count->stop();
    if (counted && q[0].empty()) {
        const Bytes frame = buf;
        calls_.Pokaz_parametry(frame);
    }
    c_.Expected_length = 0;
    buf.clear();
    c_.Link_state = "read_count";

    if (q[0].empty()) {
        // A save marker that reached the front missed its read-back (a command stood
        // before it); the settings it would save may no longer be the controller's,
        // so the save is dropped. The marker is never framed.
        while (!q[1].empty() && q[1] == link::kZapisMarker) {
            q[1] = std::move(q[2]);
            q[2].clear();
        }
    }
    if (q[0].empty() && !q[1].empty()) {
        const Bytes command = std::move(q[1]);
        q[1] = std::move(q[2]);
        q[2].clear();
        c_.Retry_counter = 7;
        Dodaj_rozkaz(command, {}, {});
        return;
    }
    if (!Wyslij_ramka(q[0].empty() ? link::kPollFrame : q[0]))
        return;
    c_.Timer_Czekaj_na_odczyt->start();
}

void Link::Timer_Czekaj_na_odczytTimer()
{
    c_.w.form.enabled = true;
    restoreColours();
    c_.Timer_Czekaj_na_odczyt->stop();
    if (c_.Connect_attempts > 0 && handshaking(c_.Link_state) && !connect(nullptr))
        return;
    if (c_.Connect_attempts < 1 || !handshaking(c_.Link_state)) {
        if (!c_.Link_state.empty() || c_.env.port.isOpen())
            rozlacz1Click();
        c_.env.dialogs.message(c_.text(rows::NoController));
    }
}

} // namespace qiro
