// The view follows the state on its own: a page out of view takes what changed
// on it when it comes into view, and the instruments, which paint opaquely over
// a kept picture of what lies beneath them, look as if painted over it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "support/texts.h"
#include "support/window_fixture.h"
#include "ui/instruments.h"
#include "ui/main_window.h"
#include "ui/view_host.h"

namespace qiro::test {
namespace {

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
    host.model().startup.FormCreate();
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

struct ShownWindow : WindowHarness {
    ShownWindow() : view(*q) {
        q->startup.FormCreate();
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
        h.q->liveView.Pokaz_parametry(frame);
        h.view.sync();
        runEvents(20);
        ASSERT_TRUE(banner->isVisible());
        EXPECT_EQ(QColor(h.pixel(banner, {4, banner->height() / 2})),
                  toQColor(h.w().Error_Led.color))
            << "decode " << i;
    }
}

} // namespace
} // namespace qiro::test
