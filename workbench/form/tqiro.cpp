#include "form/tqiro.h"

namespace qiro {

TQIRO::TQIRO(const Variant& v, Env& env, const SourceTable& texts, LaunchEnv* launch)
    : core(v, env, texts), w(core.w), languages(core), startup(core, languages, [this] {
          rozlacz1Click();
      }),
      link(core, *this), settingsView(core), liveView(core),
      commands(core, link, settingsView), calibration(core, commands),
      mapLink(core, link, commands), mapEditors(core, mapLink),
      launcher(core, v.calculator ? launch : nullptr), oscilloscope(core), curves(core),
      adaptation(core, link, commands, *this), service(core, link), dataFile(core, link)
{
    settingsView.Rysuj_mape = [this](std::string_view kind) { mapEditors.Rysuj_mape(kind); };
    startup.initKnotEditor = [this] { mapEditors.initialState(); };
    liveView.feedOscilloscope = [this] { oscilloscope.feed(); };
    liveView.feedCurves = [this](const live::Frame& f) { curves.feed(f); };
    liveView.recordAdaptationSamples = [this](const live::Frame& f) { adaptation.record(f); };
    settingsView.Odczyt_serwis = [this](const Bytes& service) { Odczyt_serwis(service); };

    core.Timer_Count->setCallback([this] { link.Timer_CountTimer(); });
    core.Timer_Czekaj_na_odczyt->setCallback([this] { link.Timer_Czekaj_na_odczytTimer(); });
    env.port.setReceiveHandler([this](int count) { link.ComPort1RxChar(count); });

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

TQIRO::~TQIRO() { core.env.port.setReceiveHandler({}); }

void TQIRO::rozlacz1Click() { link.rozlacz1Click(); }

} // namespace qiro

namespace qiro {

// Filled in by the settings, live-data, service and file concerns.
void TQIRO::Pokaz_ustawienia(const Bytes& block) { settingsView.Pokaz_ustawienia(block); }
void TQIRO::Odczyt_serwis(const Bytes& block) { service.Odczyt_serwis(block); }
void TQIRO::Pokaz_parametry(const Bytes& frame) { liveView.Pokaz_parametry(frame); }
void TQIRO::Ustaw_wersja(const std::string& generation) { settingsView.Ustaw_wersja(generation); }
void TQIRO::Zapis1ClickNoSender() { dataFile.Zapis1Click(nullptr); }
Bytes TQIRO::completeServiceWrite(const Bytes& raw) { return service.completeServiceWrite(raw); }

void TQIRO::clearOscilloscopeChannels() { oscilloscope.clearLambdaPairs(); }
void TQIRO::linkDropped() { adaptation.linkDropped(); }

void TQIRO::stampAdaptationDates() { service.stampAdaptationDates(); }
void TQIRO::przelicznikChange() { service.przelicznikChange(); }

int TQIRO::correctionMapValue(int mapIndex) const
{
    if (mapIndex < 1 || mapIndex > int(core.Correction_map.size()))
        return 0;
    return core.Correction_map[std::size_t(mapIndex - 1)].value;
}

} // namespace qiro
