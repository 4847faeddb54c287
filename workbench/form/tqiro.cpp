#include "form/tqiro.h"

#include <utility>

#include "form/concerns.h"

namespace qiro {

// Every event one concern raises for the others, and every event of the
// window, the timers and the port, routed here and nowhere else.
class TQIRO::Events final : public LinkEvents,
                            public LinkWindowPeers,
                            public SettingsViewEvents,
                            public LiveViewEvents,
                            public StartupEvents,
                            public AdaptationPeers,
                            public CommandPeers,
                            public LanguageEvents {
public:
    explicit Events(Concerns& q) : q_(q) {}

    // From the link
    void Pokaz_ustawienia(const Bytes& block) override { q_.settingsView.Pokaz_ustawienia(block); }
    void Odczyt_serwis(const Bytes& block) override { q_.service.Odczyt_serwis(block); }
    void Pokaz_parametry(const Bytes& frame) override { q_.liveView.Pokaz_parametry(frame); }
    void bringToRest() override { q_.liveView.bringToRest(); }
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

    // From the languages
    void languageChanged() override { q_.service.languageChanged(); }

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

    // From the commands
    std::optional<std::uint8_t> Sel_cylChange() override { return q_.settingsView.Sel_cylChange(); }

    // From the platform: each event, then the page it may have changed.
    void Timer_CountTimer() { followed([this] { q_.link.Timer_CountTimer(); }); }
    void Timer_Czekaj_na_odczytTimer()
    {
        followed([this] { q_.link.Timer_Czekaj_na_odczytTimer(); });
    }
    void ComPort1RxChar(int count)
    {
        followed([this, count] {
            q_.linkWindow.receive([this, count] { q_.link.ComPort1RxChar(count); });
        });
    }
    void portFailed(const std::string& text) { followed([&] { q_.link.portFailed(text); }); }

    // From the window's frame
    void FormCreate() { followed([this] { q_.startup.FormCreate(); }); }
    void FormPaint() { q_.startup.FormPaint(); }
    void FormClose() { followed([this] { q_.startup.FormClose(); }); }

    // The page shown changes here only, once per real change: after the user
    // turned the page, after a handler showed one (the error banner, a first-
    // generation controller's settings), or after the shown page's tab went
    // away (a disconnect hides Serwis and Help), in which case the next shown
    // tab takes its place, to the right first.
    void followPage()
    {
        auto& t = q_.w.tab_control;
        if (!tabShown(t.activePage)) {
            const int gone = t.activePage;
            for (int i = gone + 1; i < int(t.pages.size()) && t.activePage == gone; ++i)
                if (tabShown(i))
                    t.activePage = i;
            for (int i = gone - 1; i >= 0 && t.activePage == gone; --i)
                if (tabShown(i))
                    t.activePage = i;
        }
        if (t.activePage == shownPage_)
            return;
        // Taken first: a question asked by a page's handler lets the link run
        // beneath it, and what happens there counts from the new page on.
        const int left = std::exchange(shownPage_, t.activePage);
        pageShown(page(t.activePage));
        pageHidden(page(left));
    }

private:
    template <typename F> void followed(F&& event)
    {
        event();
        followPage();
    }
    const TabSheet* page(int i) const
    {
        const auto& pages = q_.w.tab_control.pages;
        return i >= 0 && i < int(pages.size()) ? pages[std::size_t(i)] : nullptr;
    }
    bool tabShown(int i) const
    {
        const TabSheet* p = page(i);
        return p && p->tabVisible;
    }
    void pageShown(const TabSheet* p)
    {
        auto& w = q_.w;
        if (p == &w.TabSheet3)
            q_.adaptation.TabSheet3Show();
        else if (p == &w.TabSheet4 && w.variant.decode.petrolMapLock)
            q_.mapEditors.TabSheet4Show();
        else if (p == &w.TabSheet10)
            q_.service.TabSheet10Show();
    }
    void pageHidden(const TabSheet* p)
    {
        auto& w = q_.w;
        if (p == &w.TabSheet4 && w.variant.decode.petrolMapLock)
            q_.mapEditors.TabSheet4Hide();
    }

    Concerns& q_;
    int shownPage_ = 0;
};

TQIRO::Concerns::Concerns(const Variant& v, Env& env, const SourceTable& texts,
                          LinkEvents* linkEvents, LaunchEnv* launch)
    : events(std::make_unique<Events>(*this)), core(v, env, texts), w(core.w),
      languages(core, *events), link(core, linkEvents ? *linkEvents : *events),
      linkWindow(core, *events), startup(core, languages, link, *events),
      settingsView(core, *events), liveView(core, *events), commands(core, link, *events),
      calibration(core, commands), curves(core), mapLink(link, curves), mapEditors(core, mapLink),
      launcher(core, v.calculator ? launch : nullptr), oscilloscope(core),
      adaptation(core, link, commands, *events), service(core, link), dataFile(core, link)
{
}

TQIRO::Concerns::~Concerns() = default;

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
    : concerns_(std::make_unique<Concerns>(v, env, texts, linkEvents, launch)),
      w(concerns_->w)
{
    auto& q = *concerns_;
    Events& events = *q.events;
    q.core.Timer_Count->setCallback([&events] { events.Timer_CountTimer(); });
    q.core.Timer_Czekaj_na_odczyt->setCallback(
        [&events] { events.Timer_Czekaj_na_odczytTimer(); });
    env.port.setReceiveHandler([&events](int count) { events.ComPort1RxChar(count); });
    env.port.setErrorHandler([&events](std::string text) { events.portFailed(text); });

    // Design-time texts: the Polish column, then the frame's own captions.
    const auto& langs = v.languages;
    for (std::size_t i = 0; i < langs.size(); ++i)
        if (langs[i].item == "PolskiPL")
            q.languages.applyColumn(int(i) + 1);
    w.PortCOM.caption = "Porty";
    w.GroupBox5.caption = "Port COM";
    if (w.StatusBar1.panels.size() > 1)
        w.StatusBar1.panels[1].text = " Ostatnie połączenie z PC : ";
}

TQIRO::~TQIRO()
{
    concerns_->core.env.port.setReceiveHandler({});
    concerns_->core.env.port.setErrorHandler({});
}

void TQIRO::followPage() { concerns_->events->followPage(); }

void TQIRO::FormCreate() { concerns_->events->FormCreate(); }

void TQIRO::FormPaint() { concerns_->events->FormPaint(); }

void TQIRO::FormClose() { concerns_->events->FormClose(); }

TQIRO::FocusRequest TQIRO::focusRequest() const
{
    const auto& r = concerns_->calibration.focusRequest();
    return {r.target, r.revision};
}

int TQIRO::calibrationTarget() const { return concerns_->calibration.adjusting(); }

const TranslationTable& TQIRO::texts() const { return concerns_->core.Translation_table; }

TQIRO::MapSnapshot TQIRO::mapSnapshot() const
{
    const auto& q = *concerns_;
    return {q.mapEditors.knotChart, q.mapEditors.Ed_chart2Focus, q.curves.Chart1, q.curves.Chart2,
            q.core.Translation_table};
}

} // namespace qiro
