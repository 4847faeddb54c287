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
    std::vector<std::pair<std::string_view, std::string>> values = {
        {"Port", s.port},         {"BaudRate", s.baudRate}, {"StopBits", s.stopBits},
        {"DataBits", s.dataBits}, {"Parity", s.parity},     {"FlowControl", s.flowControl},
    };
    if (s.baudRate == "brCustom")
        values.emplace_back("CustomBaudRate", std::to_string(s.customBaudRate));
    for (const auto& [name, value] : values) {
        if (auto err = env.store.write(kPortKey, name, value)) {
            env.dialogs.error(*err);
            return;
        }
    }
    if (auto err = env.store.write(kLangKey, "CurLang", Current_language))
        env.dialogs.error(*err);
}

} // namespace qiro
