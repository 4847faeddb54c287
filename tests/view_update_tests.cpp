// The view follows the state on its own: a page out of view takes what changed
// on it when it comes into view, and the instruments, which paint opaquely over
// a kept picture of what lies beneath them, look as if painted over it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "support/program_setup.h"
#include "support/pty_rig.h"
#include "support/test_access.h"
#include "support/texts.h"
#include "support/window_fixture.h"
#include "ui/instruments.h"
#include "ui/main_window.h"
#include "ui/view_host.h"

namespace qiro::test {
namespace {

// The largest step in any colour channel between two pictures of one size.
int worstStep(const QImage &a, const QImage &b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            worst = std::max({worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue())});
        }
    return worst;
}

void runEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What a memo showed when it was first painted.
class PaintedText : public QObject {
  public:
    explicit PaintedText(QPlainTextEdit *memo) : memo_(memo) {
        memo->viewport()->installEventFilter(this);
    }
    QString text;
    bool painted = false;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            text = memo_->toPlainText();
        }
        return false;
    }

  private:
    QPlainTextEdit *memo_;
};

TEST(ViewUpdate, APageOutOfViewShowsWhatChangedOnItWhenItComesIntoView) {
    FakeEnv fake;
    ViewHost host(kVariant400, fake.env, shippedTexts());
    Window &w = host.model().w;
    host.model().FormCreate();
    host.show();
    runEvents(100);
    auto *memo = host.window().findChild<QPlainTextEdit *>("Actual_errors_Memo");
    auto *page = host.window().findChild<QWidget *>("TabSheet5");
    ASSERT_TRUE(memo && page);
    ASSERT_FALSE(page->isVisible());

    // Changes on the Error page while Panel Petrol is in view, then the core
    // turns to the Error page.
    host.afterCoreEvent([&] { w.Actual_errors_Memo.setText("1 - Voltage error"); });
    runEvents(50);
    host.afterCoreEvent([&] { w.Actual_errors_Memo.setText("1 - LPG pressure too low"); });
    runEvents(50);
    PaintedText seen(memo);
    const auto errors =
        std::find(w.tab_control.pages.begin(), w.tab_control.pages.end(), &w.TabSheet5) -
        w.tab_control.pages.begin();
    host.afterCoreEvent([&] { w.tab_control.activePage = int(errors); });
    runEvents(100);
    ASSERT_TRUE(seen.painted);
    EXPECT_EQ(seen.text, QString("1 - LPG pressure too low"));

    // In view, a change reaches it directly.
    host.afterCoreEvent([&] { w.Actual_errors_Memo.setText(""); });
    runEvents(100);
    EXPECT_EQ(memo->toPlainText(), QString());
}

// What the engine speed dial showed at each of its paints, and whether the
// link was still waiting for a reply then.
class DialPaints : public QObject {
  public:
    DialPaints(InstrumentWidget *dial, TQIRO &q) : dial_(dial), q_(q) {
        dial->installEventFilter(this);
    }
    struct Paint {
        QString value;
        bool replyDue;
    };
    std::vector<Paint> paints;
    const Paint *showing(const QString &value) const {
        for (const auto &p : paints)
            if (p.value == value)
                return &p;
        return nullptr;
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) {
            const LinkState s = concerns(q_).link.state();
            paints.push_back(
                {dial_->valueText(), s == LinkState::read_count || s == LinkState::read_count_1});
        }
        return false;
    }

  private:
    InstrumentWidget *dial_;
    TQIRO &q_;
};

// The window on the real port and timers, polling the simulator at line
// timing, where a reply takes longer than the view's merge of close changes:
// the tick that decodes a live frame and sends the next poll has the frame
// painted as soon as the loop is free, while the reply is still on its way.
TEST(ViewUpdate, ALiveFrameIsPaintedRightAfterItsTickWhileTheReplyIsOnTheLine) {
    ConfigDir config;
    sim::SimOptions opt;
    opt.wireTiming = true;
    sim::Simulator controller(opt);
    ASSERT_FALSE(controller.open(portFolder().toStdString(), 7));
    controller.start();
    FakeWorld world;
    QtTimerFactory timers;
    QtSerialPort port;
    Env env = world.envWith(timers, port);
    ViewHost host(kVariant400, env, shippedTexts());
    TQIRO &q = host.model();
    q.FormCreate();
    host.show();
    auto *dial = host.window().findChild<InstrumentWidget *>("RPM_zegar");
    auto *connect = host.window().findChild<QAction *>("polacz");
    ASSERT_TRUE(dial && connect);
    concerns(q).core.ComPort1.port = "COM7";
    port.setPortName("COM7");
    connect->trigger();
    ASSERT_TRUE(waitFor([&] { return controller.receivedCount(0x55) >= 3; }))
        << (world.dialogs.shown.empty() ? "" : world.dialogs.shown.front());

    DialPaints seen(dial, q);
    for (std::uint8_t hundreds : {42, 17}) {
        controller.setLiveByte(21, hundreds);
        ASSERT_TRUE(waitFor([&] { return q.w.RPM_Edit.value == hundreds * 100; }));
        // The tick that decoded it has run; the loop goes on without waiting.
        const QString shown = dial->valueText();
        for (int pass = 0; pass < 5 && !seen.showing(shown); ++pass)
            QCoreApplication::processEvents();
        ASSERT_TRUE(seen.showing(shown)) << int(hundreds);
        EXPECT_TRUE(seen.showing(shown)->replyDue) << int(hundreds);
    }
    concerns(q).link.rozlacz1Click();
    controller.stop();
}

struct ShownWindow : WindowHarness {
    ShownWindow() : view(*q) {
        q->FormCreate();
        view.sync();
        view.show();
        runEvents(50);
    }
    QRgb pixel(const QWidget *inside, QPoint at) {
        return view.grab().toImage().pixel(inside->mapTo(&view, at));
    }
    QiroWindow view;
};

TEST(ViewLook, InstrumentsShowWhatLiesBeneathThemAroundWhatTheyDraw) {
    ShownWindow h;
    auto *dial = h.view.findChild<InstrumentWidget *>("RPM_zegar");
    auto *bar = h.view.findChild<InstrumentWidget *>("lambda_1");
    auto *led = h.view.findChild<LedWidget *>("Gaz_led_1g");
    ASSERT_TRUE(dial && bar && led);
    // Their corners are ground: the panel's, or the shaded inside of the group
    // box they sit in, as just beside them.
    auto groundMatches = [&](const char *when) {
        EXPECT_EQ(h.pixel(dial, {0, 0}), h.pixel(dial, {-1, 0})) << when;
        EXPECT_EQ(h.pixel(bar, {0, 0}), h.pixel(bar, {-2, 0})) << when;
        EXPECT_EQ(h.pixel(led, {0, 0}), h.pixel(led, {-1, 0})) << when;
    };
    groundMatches("at start");

    // The panel greys while a connect runs; the instruments' ground follows.
    h.w().Panel1Gora.color = kGrey;
    h.w().Zaplon_panel.color = kGrey;
    h.view.sync();
    EXPECT_EQ(QColor(h.pixel(dial, {0, 0})), QColor(128, 128, 128));
    groundMatches("on the grey panel");
    h.w().Panel1Gora.color = kButtonFace;
    h.w().Zaplon_panel.color = kButtonFace;
    h.view.sync();
    groundMatches("back to the button face");
}

// At the window's first paint the instruments paint over what their parents
// painted beneath them; right after, they turn opaque over kept pictures of it.
// The instruments look the same either way, and so does the rest of the window
// but for the one step a kept group box frame may differ by.
TEST(ViewLook, InstrumentsLookTheSameAtTheFirstPaintAndOverTheirKeptGround) {
    ProgramSetUp setUp;
    WindowHarness h;
    h.q->FormCreate();
    QiroWindow view(*h.q);
    view.sync();
    view.show();
    QList<QWidget *> painted;
    for (auto *x : view.findChildren<QWidget *>())
        if (qobject_cast<InstrumentWidget *>(x) || qobject_cast<LedWidget *>(x) ||
            qobject_cast<ToggleSwitchWidget *>(x))
            if (x->isVisible())
                painted << x;
    ASSERT_GT(painted.size(), 10);
    // The layout settles as at the first paint; nothing else runs yet.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage first = view.grab().toImage();
    for (auto *x : painted)
        EXPECT_FALSE(x->testAttribute(Qt::WA_OpaquePaintEvent)) << x->objectName().toStdString();

    runEvents(50);
    for (auto *x : painted)
        EXPECT_TRUE(x->testAttribute(Qt::WA_OpaquePaintEvent)) << x->objectName().toStdString();
    const QImage later = view.grab().toImage();
    ASSERT_EQ(later.size(), first.size());
    for (auto *x : painted) {
        const QRect at(x->mapTo(&view, QPoint()), x->size());
        EXPECT_EQ(later.copy(at), first.copy(at)) << x->objectName().toStdString();
    }
    EXPECT_LE(worstStep(later, first), 1);
}

TEST(ViewLook, TheErrorBannerBlinksInTheColoursOfItsState) {
    ShownWindow h;
    auto *banner = h.view.findChild<QLabel *>("Error_Led");
    ASSERT_TRUE(banner);
    Bytes frame(56, 0);
    frame[0] = 0xAA;
    frame[2] = 56;
    frame[3] = 0x55;
    frame[34] = 0xFB; // a voltage error
    frame[35] = frame[48] = 0xFF;
    for (int i = 0; i < 5; ++i) {
        concerns(*h.q).liveView.Pokaz_parametry(frame);
        h.view.sync();
        runEvents(20);
        ASSERT_TRUE(banner->isVisible());
        EXPECT_EQ(QColor(h.pixel(banner, {4, banner->height() / 2})),
                  toQColor(h.w().Error_Led.color))
            << "decode " << i;
    }
}

// A group box drawn with its frame kept shows what the style draws, when first
// drawn and once kept: a kept frame is never another box's (each channel may
// differ by one step, where the kept picture is blended again).
TEST(ViewLook, AKeptGroupBoxFrameIsTheOneTheStyleDraws) {
    auto kept = keptFrameStyle(QApplication::style()->name());
    struct Case {
        QSize size;
        const char *title;
        bool checkable;
    };
    const Case cases[] = {{{120, 80}, "Port COM", false},
                          {{120, 80}, "", false},
                          {{200, 60}, "Port COM", false},
                          {{120, 80}, "Port COM", true},
                          {{120, 80}, "Port COM", false}};
    for (const auto &c : cases) {
        // The style's own, then the same box twice with the frame kept.
        QImage shot[3];
        QGroupBox plain(QString::fromUtf8(c.title)), box(QString::fromUtf8(c.title));
        box.setStyle(kept.get());
        for (int i = 0; i < 3; ++i) {
            QGroupBox &drawn = i == 0 ? plain : box;
            drawn.setCheckable(c.checkable);
            drawn.resize(c.size);
            shot[i] = QImage(c.size, QImage::Format_ARGB32);
            shot[i].fill(Qt::white);
            drawn.render(&shot[i]);
        }
        for (int i = 1; i < 3; ++i)
            EXPECT_LE(worstStep(shot[0], shot[i]), 1)
                << c.size.width() << "x" << c.size.height() << " '" << c.title << "' checkable "
                << c.checkable << (i == 1 ? " first" : " kept");
    }
}

// What a window showed at its first paint: the port menu and where the page in
// view and the instruments lay.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QiroWindow &w) : w_(w) { w.installEventFilter(this); }
    bool painted = false;
    QStringList ports;
    QList<QRect> places;

    static QStringList portMenu(QiroWindow &w) {
        QStringList out;
        for (auto *a : w.findChild<QAction *>("PortCOM")->menu()->actions())
            if (a->isVisible())
                out << a->text();
        return out;
    }
    static QList<QRect> placesOf(QiroWindow &w) {
        QList<QRect> out;
        for (const char *name : {"tab_control", "TabSheet1", "RPM_zegar", "lambda_1", "Sel_cyl"})
            if (auto *x = w.findChild<QWidget *>(name))
                out << QRect(x->mapTo(&w, QPoint()), x->size());
        return out;
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            ports = portMenu(w_);
            places = placesOf(w_);
        }
        return false;
    }

  private:
    QiroWindow &w_;
};

// The program shows its window first and builds the pages not in view right
// after: the port menu is complete and the window laid out as it stays at the
// first paint, and every page, when first shown, shows what a page built with
// the window shows (but for the one step a kept group box frame may differ by).
TEST(StartUp, TheWindowShowsFirstAndEveryPageIsCompleteWhenFirstShown) {
    auto prepare = [](FakeEnv &fake) {
        fake.ports.list = std::vector<std::string>{"COM1", "COM3", "COM35"};
        fake.store.values[MemoryStore::id(kLangKey, "CurLang")] = "AngielskiGB";
    };
    ProgramSetUp setUp;
    FakeEnv early, late;
    prepare(early);
    prepare(late);
    ViewHost atOnce(kVariant400, early.env, shippedTexts());
    ViewHost program(kVariant400, late.env, shippedTexts(), nullptr,
                     QiroWindow::Pages::AfterFirstPaint);
    FirstPaint first(program.window());
    for (ViewHost *host : {&atOnce, &program}) {
        host->model().FormCreate();
        host->show();
    }
    runEvents(200);
    ASSERT_TRUE(first.painted);
    EXPECT_EQ(first.ports, FirstPaint::portMenu(atOnce.window()));
    EXPECT_TRUE(first.ports.contains("COM3")) << first.ports.join(' ').toStdString();
    EXPECT_EQ(first.places, FirstPaint::placesOf(program.window()));
    EXPECT_EQ(first.places, FirstPaint::placesOf(atOnce.window()));

    // Each page turned to by the state, as the core turns them.
    Window &w = program.model().w;
    for (int i = 0; i < int(w.tab_control.pages.size()); ++i) {
        for (ViewHost *host : {&atOnce, &program}) {
            TabSheet &page = *host->model().w.tab_control.pages[std::size_t(i)];
            host->afterCoreEvent([&] {
                page.tabVisible = true;
                host->model().w.tab_control.activePage = i;
            });
        }
        runEvents(60);
        const std::string page = w.tab_control.pages[std::size_t(i)]->name();
        const QImage shown = program.window().grab().toImage();
        const QImage built = atOnce.window().grab().toImage();
        ASSERT_EQ(shown.size(), built.size()) << page;
        EXPECT_LE(worstStep(shown, built), 1) << page;
    }
}

} // namespace
} // namespace qiro::test
