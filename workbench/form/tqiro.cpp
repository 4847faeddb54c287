#include "form/tqiro.h"

namespace qiro {

// Every event one concern raises for the others, routed here and nowhere else.
class TQIRO::Events final : public LinkEvents,
                            public LinkWindowPeers,
                            public SettingsViewEvents,
                            public LiveViewEvents,
                            public StartupEvents,
                            public AdaptationPeers {
public:
    explicit Events(TQIRO& q) : q_(q) {}

    // From the link
    void Pokaz_ustawienia(const Bytes& block) override { q_.settingsView.Pokaz_ustawienia(block); }
    void Odczyt_serwis(const Bytes& block) override { q_.service.Odczyt_serwis(block); }
    void Pokaz_parametry(const Bytes& frame) override { q_.liveView.Pokaz_parametry(frame); }
    void Zapis1ClickNoSender() override { q_.dataFile.Zapis1Click(nullptr); }
    Bytes completeServiceWrite(const Bytes& raw) override
    {
        return q_.service.completeServiceWrite(raw);
    }
    void clearOscilloscopeChannels() override { q_.oscilloscope.clearLambdaPairs(); }

    // From the link: the session, which the window shows
    void connecting() override { q_.linkWindow.connecting(); }
    void firmwareJudged(const std::string& version) override
    {
        q_.linkWindow.firmwareJudged(version);
    }
    void connected(const std::string& version, Generation g) override
    {
        q_.linkWindow.connected(version, g);
    }
    void dropped(LinkDrop reason) override
    {
        q_.linkWindow.dropped(reason);
        q_.adaptation.linkDropped();
    }
    void busy(bool on) override { q_.linkWindow.busy(on); }
    void message(const LinkMessage& box) override { q_.linkWindow.message(box); }

    // From the link window
    void Ustaw_wersja(Generation g) override { q_.settingsView.Ustaw_wersja(g); }

    // From the settings view
    void Rysuj_mape(std::string_view kind) override { q_.mapEditors.Rysuj_mape(kind); }

    // From the live view
    void feedOscilloscope() override { q_.oscilloscope.feed(); }
    void feedCurves(const live::Frame& f) override { q_.curves.feed(f); }
    void recordAdaptationSamples(const live::Frame& f) override { q_.adaptation.record(f); }

    // From start-up
    void initKnotEditor() override { q_.mapEditors.initialState(); }

    // From the adaptation
    void stampAdaptationDates() override { q_.service.stampAdaptationDates(); }
    void przelicznikChange() override { q_.service.przelicznikChange(); }
    int correctionMapValue(int mapIndex) const override
    {
        const auto& map = q_.core.Correction_map;
        if (mapIndex < 1 || mapIndex > int(map.size()))
            return 0;
        return map[std::size_t(mapIndex - 1)].value;
    }

private:
    TQIRO& q_;
};

TQIRO::TQIRO(const Variant& v, Env& env, const SourceTable& texts, LaunchEnv* launch)
    : TQIRO(v, env, texts, nullptr, launch)
{
}

TQIRO::TQIRO(const Variant& v, Env& env, const SourceTable& texts, LinkEvents& linkEvents)
    : TQIRO(v, env, texts, &linkEvents, nullptr)
{
}

TQIRO::TQIRO(const Variant& v, Env& env, const SourceTable& texts, LinkEvents* linkEvents,
             LaunchEnv* launch)
    : events_(std::make_unique<Events>(*this)), core(v, env, texts), w(core.w), languages(core),
      link(core, linkEvents ? *linkEvents : *events_), linkWindow(core, *events_),
      startup(core, languages, link, *events_),
      settingsView(core, *events_), liveView(core, *events_), commands(core, link, settingsView),
      calibration(core, commands), mapLink(link), mapEditors(core, mapLink),
      launcher(core, v.calculator ? launch : nullptr), oscilloscope(core), curves(core),
      adaptation(core, link, commands, *events_), service(core, link), dataFile(core, link)
{
    core.Timer_Count->setCallback([this] { link.Timer_CountTimer(); });
    core.Timer_Czekaj_na_odczyt->setCallback([this] { link.Timer_Czekaj_na_odczytTimer(); });
    env.port.setReceiveHandler(
        [this](int count) { linkWindow.receive([&] { link.ComPort1RxChar(count); }); });
    mapLink.curveReady_ = [this] { return curves.Curve_ready() == "gotowy"; };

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

TQIRO::~TQIRO()
{
    core.env.port.setReceiveHandler({});
}

} // namespace qiro
