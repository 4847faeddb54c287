#pragma once
// The Serwis page: the controller's running times, the service reminder, the
// adaptation dates and the last connection to a PC, and the 'M' writes that
// carry them back.

#include <optional>

#include "codec/service_block.h"
#include "codec/service_text.h"
#include "form/core.h"
#include "form/intent.h"
#include "form/link.h"

namespace qiro {

class Service {
  public:
    Service(Core &c, Link &link);

    // Decodes a service block (65 bytes; fewer change nothing). While a connect is
    // being finished it also shows the last connection and places the connect write.
    void Odczyt_serwis(const Bytes &block);
    // A change of przelicznik, the showing of the page or of the adaptation tab:
    // reads the block while the connect switch is on.
    void przelicznikChange();
    void TabSheet10Show() { przelicznikChange(); }
    // Ustaw_przeglad_Button sets the reminder, Kasuj_alarm_BitBtn clears it.
    void Ustaw_Click(Control *sender);
    void za_godzValueChanged();
    void za_kmValueChanged();

    // The adaptation's start on a second-generation controller: the last (and, while
    // still at its default day, the first) adaptation date set to now, then the
    // service-block write with those dates.
    void stampAdaptationDates();
    void exposeHandlers(Handlers &h);
    // The texts of the last decoded block again, in the window's language.
    void languageChanged();

    // Dodaj_rozkaz's completion of a command whose first byte is 'M'.
    Bytes completeServiceWrite(const Bytes &raw);
    // The 'M' that records an adaptation start, from the date pickers as they stand;
    // the kept due point becomes the stored one.
    Bytes adaptationStartWrite();

    // Empty until the first block is decoded; never cleared afterwards.
    std::optional<service::Kept_service_fields> Kept_service_fields;

  private:
    void design();
    service::TimeWords timeWords() const;
    int factor() const;
    // The running times and the reminder from the kept fields.
    void showTimes();
    std::string groupedKm(std::int64_t km) const;
    void showReminder(std::uint32_t gasSeconds, std::uint32_t dueSeconds);
    void showDate(DateTimePicker &pick, Edit &time, std::uint32_t stored);
    void showLastConnection(std::uint32_t stored);
    void placeConnectWrite(const service::Service_block &b);
    // Sets a spin's value; true when the shown text (one decimal) changed.
    static bool setShown(SpinEdit &spin, double value);

    Core &c_;
    Window &w_;
    Link &link_;
};

} // namespace qiro
