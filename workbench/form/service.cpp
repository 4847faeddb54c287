/*
 * Decodes the controller's service block into Kept_service_fields and the Serwis page, and builds
 * the 'M' writes that carry the dates, last connection and reminder back through Link.
 * Odczyt_serwis creates the kept fields on the first block; showTimes, showReminder and
 * languageChanged read them, and the writes take the due point and last connection from them.
 * Every km figure is a running time in hours times factor(), the rounded przelicznik value. While
 * a connect is being finished, the decode also queues a write stamping the PC's current time as
 * the last connection.
 */
#include "form/service.h"

#include <cmath>
#include <limits>

#include "codec/date_time.h"
#include "codec/number_text.h"
#include "codec/service_text.h"

namespace qiro {
namespace {

using namespace service;

// Translation rows of the unit words.
constexpr int kRowKm = 130;
constexpr int kRowHours = 131;
constexpr int kRowMinutes = 132;
constexpr int kRowSeconds = 133;
constexpr int kRowDays = 134;

constexpr Rgb kBlack{0, 0, 0};
// Passed as the first argument of every Dodaj_rozkaz call here.
constexpr int kSettingRetries = 5;
constexpr Rgb kRed{255, 0, 0};

// Spin edits without an upper limit.
constexpr double kUnbounded = std::numeric_limits<double>::max();

// Little-endian: bytes {0x10, 0x27, 0, 0} give 10000.
std::uint32_t le32(const std::array<std::uint8_t, 4> &b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

} // namespace

Service::Service(Core &c, Link &link) : c_(c), w_(c.w), link_(link) {
    design();
}

void Service::design() {
    // The whole Serwis set exists only on builds whose variant has generations.
    const bool present = c_.variant().generations;
    for (Control *ctl : std::initializer_list<Control *>{
             &w_.Czas_gazu_Edit, &w_.km_gaz_Edit, &w_.Czas_benzyny_Edit, &w_.km_benzyna_Edit,
             &w_.przelicznik, &w_.Do_Przeglad_Edit, &w_.km_Do_Przeglad_Edit, &w_.za_godz, &w_.za_km,
             &w_.Data_Pierwsza_Pick, &w_.Data_Ostatnia_Pick, &w_.Data_Pierwsza_time,
             &w_.Data_Ostatnia_time, &w_.gaz_na_benzyna})
        ctl->present = present;
    for (Edit *e : {&w_.Czas_gazu_Edit, &w_.km_gaz_Edit, &w_.Czas_benzyny_Edit, &w_.km_benzyna_Edit,
                    &w_.Do_Przeglad_Edit, &w_.km_Do_Przeglad_Edit})
        e->color = kBlack;
    // Default 40, so until a block is read one hour counts as 40 km.
    w_.przelicznik.setRange(30, 70);
    w_.przelicznik.step = 1;
    w_.przelicznik.setValue(40);
    w_.za_godz.setRange(0, kUnbounded);
    w_.za_godz.step = 10;
    w_.za_godz.decimals = 1;
    w_.za_km.setRange(0, kUnbounded);
    w_.za_km.step = 500;
    w_.za_km.decimals = 1;
    w_.Kasuj_alarm_BitBtn.caption = "Reset";
    for (auto *p : {&w_.Data_Pierwsza_Pick, &w_.Data_Ostatnia_Pick}) {
        p->enabled = false;
        // Both pickers start at the never-set day; stampAdaptationDates compares the first date
        // against it to decide whether to stamp it.
        p->value = service::daysOf(kNeverSet);
    }
    w_.Data_Pierwsza_time.enabled = false;
    w_.Data_Ostatnia_time.enabled = false;
    w_.gaz_na_benzyna.valueFrom = 0;
    w_.gaz_na_benzyna.valueTo = 100;
    w_.gaz_na_benzyna.decimals = 1;
}

TimeWords Service::timeWords() const {
    return {c_.text(kRowDays), c_.text(kRowHours), c_.text(kRowMinutes), c_.text(kRowSeconds)};
}

int Service::factor() const {
    // Rounded so km figures stay integral; 39.6 gives 40.
    return int(std::lround(w_.przelicznik.value));
}

std::string Service::groupedKm(std::int64_t km) const {
    const auto &l = c_.env.locale;
    return formatNumber(double(km), 7, 0, l.decimalSeparator(), l.thousandSeparator());
}

void Service::Odczyt_serwis(const Bytes &bytes) {
    // Builds without generations, or an empty block, leave the page as it was.
    if (!c_.variant().generations || bytes.empty())
        return;
    // The decode needs the whole block; a shorter one changes nothing.
    const auto decoded = decode(bytes);
    if (!decoded)
        return;
    const Service_block &b = *decoded;
    // Created once and never reset, so a later short block keeps the earlier fields.
    if (!Kept_service_fields)
        Kept_service_fields.emplace();
    auto &kept = *Kept_service_fields;
    // The raw counter bytes are kept so showTimes can rebuild the texts on a language change
    // without a new block.
    for (int i = 0; i < 4; ++i) {
        kept.petrolTime[i] = bytes[kPetrolTime + i];
        kept.gasTime[i] = bytes[kGasTime + i];
    }
    // The counters are halved to seconds before the ratio; g = 3000, p = 1000 gives 75 %. A zero
    // gas time shows 0 and also avoids 0/0 when both are zero.
    const std::uint32_t p = b.petrolTime / 2;
    const std::uint32_t g = b.gasTime / 2;
    w_.gaz_na_benzyna.value = g != 0 ? double(g) / (double(g) + double(p)) * 100 : 0;

    // The due point a fresh interval of za_godz hours would set, from the raw gas counter; the
    // stored one has its low bit cleared, so 7201 keeps 7200.
    kept.duePoint = duePointAhead(w_.za_godz.value, b.gasTime);
    kept.storedDuePoint = b.duePoint / 2 * 2;
    kept.reminder = b.reminder;
    showTimes();

    showDate(w_.Data_Pierwsza_Pick, w_.Data_Pierwsza_time, b.firstAdaptation);
    showDate(w_.Data_Ostatnia_Pick, w_.Data_Ostatnia_time, b.lastAdaptation);

    // The last connection is shown from the block before kept.lastConnection is replaced, and the
    // connect write is placed only after it.
    const bool connecting = link_.state() == LinkState::T_C_start;
    if (connecting)
        showLastConnection(b.lastConnection);
    kept.lastConnection = readDateTime(b.lastConnection);
    if (connecting)
        placeConnectWrite(b);
}

void Service::languageChanged() {
    if (Kept_service_fields)
        showTimes();
}

void Service::showTimes() {
    // Callers make sure the kept fields exist; this dereferences them unchecked.
    const auto &kept = *Kept_service_fields;
    const std::uint32_t p = le32(kept.petrolTime) / 2;
    const std::uint32_t g = le32(kept.gasTime) / 2;
    const auto words = timeWords();
    const std::string km = c_.text(kRowKm);
    w_.Czas_benzyny_Edit.text = centred(runningTimeText(p, words), kTimeWidth);
    w_.km_benzyna_Edit.text = centred(kmText(std::to_string(kmOf(p, factor())), km), kKmWidth);
    w_.Czas_gazu_Edit.text = centred(runningTimeText(g, words), kTimeWidth);
    w_.km_gaz_Edit.text = centred(kmText(groupedKm(kmOf(g, factor())), km), kKmWidth);
    // The stored due point is halved to seconds like g.
    showReminder(g, kept.storedDuePoint / 2);
}

void Service::showReminder(std::uint32_t g, std::uint32_t d) {
    auto &time = w_.Do_Przeglad_Edit;
    auto &km = w_.km_Do_Przeglad_Edit;
    for (Edit *e : {&time, &km}) {
        e->enabled = true;
        e->color = kBlack;
    }
    // With the reminder off or no due point, both edits are disabled and show the fixed no-due
    // texts.
    if (!Kept_service_fields->reminder || d == 0) {
        time.enabled = km.enabled = false;
        time.text = std::string(kNoDueTime);
        km.text = std::string(kNoDueKm);
        return;
    }
    std::string prefix;
    // Computed unsigned and replaced when g > d; d = 7200, g = 9000 gives 1800 s overdue in red
    // with the overdue prefix. g equal to d shows 0 left, not overdue.
    std::uint32_t left = d - g;
    if (g > d) {
        time.color = km.color = kRed;
        left = g - d;
        prefix = std::string(kOverduePrefix);
    }
    time.text = centred(prefix + runningTimeText(left, timeWords()), kTimeWidth);
    km.text = centred(prefix + kmText(groupedKm(kmOf(left, factor())), c_.text(kRowKm)), kKmWidth);
}

void Service::showDate(DateTimePicker &pick, Edit &time, std::uint32_t stored) {
    pick.value = service::daysOf(stored);
    const auto [day, ms] = toDayAndMs(stored);
    time.text = std::string(1, ' ').append(c_.env.locale.longTime(fromDayAndMs(day, ms)));
}

void Service::showLastConnection(std::uint32_t stored) {
    auto &panels = w_.StatusBar1.panels;
    // The connection text goes after whatever panel 1 already holds; a bar with fewer than two
    // panels gets nothing.
    if (panels.size() < 2)
        return;
    const auto [day, ms] = toDayAndMs(stored);
    const CivilDateTime t = fromDayAndMs(day, ms);
    std::string text = c_.env.locale.shortDate(t);
    // A stamp at exactly midnight shows the date alone.
    if (ms != 0)
        text.append(1, ' ').append(c_.env.locale.longTime(t));
    panels[1].text += text;
}

void Service::placeConnectWrite(const Service_block &b) {
    // A PC clock outside the 32-bit range of the stamp cannot be written.
    const auto now = service::unitsOf(toDays(c_.env.locale.now()));
    if (!now)
        return;
    const Bytes partial = partialWrite(
        {*now, readDateTime(b.firstAdaptation), readDateTime(b.lastAdaptation), b.reminder});
    // The completed write then carries the due point the controller reported, not one from
    // za_godz.
    Kept_service_fields->duePoint = Kept_service_fields->storedDuePoint;
    link_.queueNext(partial);
}

Bytes Service::completeServiceWrite(const Bytes &raw) {
    // Nothing kept, or a due point that does not fit: reading the block instead never
    // writes running times or a due point the controller did not report.
    if (!Kept_service_fields)
        return kReadCommand;
    if (auto full = completeWrite(raw, *Kept_service_fields))
        return *full;
    return kReadCommand;
}

Bytes Service::adaptationStartWrite() {
    // A picker date the stamp cannot hold is written as kNeverSet.
    const auto units = [](const DateTimePicker &p) {
        return service::unitsOf(p.value).value_or(kNeverSet);
    };
    WriteFields f{kNeverSet, units(w_.Data_Pierwsza_Pick), units(w_.Data_Ostatnia_Pick), false};
    // Without kept fields the write carries no last connection and the reminder off.
    if (Kept_service_fields) {
        Kept_service_fields->duePoint = Kept_service_fields->storedDuePoint;
        f.lastConnection = Kept_service_fields->lastConnection;
        f.reminder = Kept_service_fields->reminder;
    }
    return partialWrite(f);
}

// ---- handlers ----------------------------------------------------------------

void Service::stampAdaptationDates() {
    const CivilDateTime now = c_.env.locale.now();
    const double days = toDays(now);
    const std::string time = std::string(1, ' ').append(c_.env.locale.longTime(now));
    w_.Data_Ostatnia_Pick.value = days;
    w_.Data_Ostatnia_time.text = time;
    // The first date is stamped only while it still holds the never-set day; the last date is
    // always stamped.
    if (w_.Data_Pierwsza_Pick.value == service::daysOf(kNeverSet)) {
        w_.Data_Pierwsza_Pick.value = days;
        w_.Data_Pierwsza_time.text = time;
    }
    link_.Dodaj_rozkaz(kSettingRetries, adaptationStartWrite());
}

void Service::exposeHandlers(Handlers &h) {
    h.on(w_.przelicznik, Gesture::Set, [this] { przelicznikChange(); });
    h.on(w_.za_godz, Gesture::Set, [this] { za_godzValueChanged(); });
    h.on(w_.za_km, Gesture::Set, [this] { za_kmValueChanged(); });
    for (Button *b : {&w_.Ustaw_przeglad_Button, &w_.Kasuj_alarm_BitBtn})
        h.on(*b, Gesture::Click, [this, b] { Ustaw_Click(b); });
}

void Service::przelicznikChange() {
    if (!c_.variant().generations || !w_.Polacz_switch.on)
        return;
    link_.Dodaj_rozkaz(kSettingRetries, kReadCommand);
}

void Service::Ustaw_Click(Control *sender) {
    const std::uint32_t gas = Kept_service_fields ? le32(Kept_service_fields->gasTime) : 0;
    // A due point that would overflow the counter is refused; the message gives the longest
    // interval as (UINT32_MAX − gas with its low bit cleared) / kHalfSecondsPerHour, rounded down.
    if (!duePointAhead(w_.za_godz.value, gas)) {
        const auto most =
            (double(std::numeric_limits<std::uint32_t>::max()) - (gas & ~1u)) / kHalfSecondsPerHour;
        c_.env.dialogs.message(
            c_.Translation_table.message("msg.service_interval",
                                         "Service interval too long: the due point does not fit "
                                         "the controller's counter. Longest interval in hours:") +
            " " + std::to_string(std::int64_t(std::floor(most))));
        return;
    }
    const auto units = [](const DateTimePicker &p) {
        return service::unitsOf(p.value).value_or(kNeverSet);
    };
    WriteFields f;
    f.lastConnection = Kept_service_fields ? Kept_service_fields->lastConnection : kNeverSet;
    f.firstAdaptation = units(w_.Data_Pierwsza_Pick);
    f.lastAdaptation = units(w_.Data_Ostatnia_Pick);
    // Ustaw_przeglad_Button sets the reminder on; Kasuj_alarm_BitBtn writes it off.
    f.reminder = sender != &w_.Kasuj_alarm_BitBtn;
    link_.Dodaj_rozkaz(kSettingRetries, kReadCommand, partialWrite(f));
}

bool Service::setShown(SpinEdit &spin, double value) {
    // Compared at one decimal after setValue's own limits: 12.34 → 12.36 is 123 → 124, a change; a
    // clamped value that stays put returns false, which ends the handlers' mutual calls.
    const auto shown = [](double v) { return std::nearbyint(v * 10); };
    const double before = spin.value;
    spin.setValue(value);
    return shown(spin.value) != shown(before);
}

void Service::za_godzValueChanged() {
    // Hours to km; 10 h × 40 gives 400, and za_km's handler maps 400 back to 10 h, unchanged, so
    // the calls stop.
    if (setShown(w_.za_km, factor() * w_.za_godz.value))
        za_kmValueChanged();
}

void Service::za_kmValueChanged() {
    // km to whole hours: 1010 / 40 = 25.25 gives 25; if the hours change, za_godz's handler sets
    // km to 1000, and the next pass leaves the hours as they are.
    if (setShown(w_.za_godz, std::nearbyint(w_.za_km.value / factor())))
        za_godzValueChanged();
}

} // namespace qiro
