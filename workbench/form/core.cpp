/*
 * Builds the shared state by creating three timers from the environment and setting their
 * intervals, and writes the port settings and current language to the settings store.
 */
#include "form/core.h"

namespace qiro {

Core::Core(const Variant& v, Env& e, const SourceTable& texts)
    : w(v), env(e), Translation_table(texts, v.table, v.languages),
      Timer_Czekaj_na_odczyt(e.timers.create()), Timer_Count(e.timers.create()),
      Adaptacja_Timer(e.timers.create())
{
    Timer_Czekaj_na_odczyt->setInterval(3000);
    Timer_Count->setInterval(240);
    Adaptacja_Timer->setInterval(1000);
}

void Core::storeSettings()
{
    const auto& s = ComPort1;
    std::vector<SettingsStore::Value> values = {
        {kPortKey, "Port", s.port},         {kPortKey, "BaudRate", s.baudRate},
        {kPortKey, "StopBits", s.stopBits}, {kPortKey, "DataBits", s.dataBits},
        {kPortKey, "Parity", s.parity},     {kPortKey, "FlowControl", s.flowControl},
    };
    // The custom rate is stored only when the baud rate selects it. A failed write is shown as an
    // error dialog.
    if (s.baudRate == "brCustom")
        values.push_back({kPortKey, "CustomBaudRate", std::to_string(s.customBaudRate)});
    values.push_back({kLangKey, "CurLang", Current_language});
    if (auto err = env.store.write(values))
        env.dialogs.error(*err);
}

} // namespace qiro
