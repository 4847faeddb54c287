#include "form/tqiro.h"

namespace qiro {

TQIRO::TQIRO(const Variant& v, Env& env, const SourceTable& texts)
    : core(v, env, texts), w(core.w), languages(core), startup(core, languages, [this] {
          rozlacz1Click();
      })
{
    // Design-time texts: the Polish column, then the frame's own captions.
    const auto& langs = v.languages;
    for (std::size_t i = 0; i < langs.size(); ++i)
        if (langs[i].item == "PolskiPL")
            languages.applyColumn(int(i) + 1);
    w.PortCOM.caption = "Porty";
    w.GroupBox5.caption = "Port COM";
    if (w.StatusBar1.panels.size() > 1)
        w.StatusBar1.panels[1].text = " Ostatnie połączenie z PC : ";
}

void TQIRO::rozlacz1Click() { core.storeSettings(); }

} // namespace qiro
