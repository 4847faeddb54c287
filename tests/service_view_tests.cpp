// The Serwis page's widgets: showing the page reads the block, Esc clears the
// reminder, the interval fields follow each other, the file menu starts a save.

#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "support/command_rig.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

struct ServiceView : CommandRig {
    ServiceView() : view(*q) {
        connect();
        view.show();
        view.sync();
    }
    template <typename T> T *widget(const Control &c) {
        auto *w = view.findChild<T *>(QString::fromStdString(c.name()));
        EXPECT_TRUE(w) << c.name();
        return w;
    }
    void showServicePage() {
        auto *tabs = view.findChild<QTabWidget *>();
        ASSERT_TRUE(tabs);
        for (int i = 0; i < int(w().tab_control.pages.size()); ++i)
            if (w().tab_control.pages[i] == &w().TabSheet10)
                tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    QiroWindow view;
};

TEST(ServiceViewTest, ShowingThePageReadsTheBlockAndEscClearsTheReminder) {
    ServiceView v;
    ASSERT_TRUE(v.w().TabSheet10.tabVisible);
    v.showServicePage();
    EXPECT_EQ(v.queued(), (std::vector<Bytes>{{'N', 0}}));
    v.settle();

    QTest::keyClick(&v.view, Qt::Key_Escape);
    const auto q = v.queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0], (Bytes{'N', 0}));
    EXPECT_EQ(q[1].back(), 0x00); // the clearing write
    // The dates show the stored default, the edits are read-only.
    EXPECT_EQ(v.widget<QDateEdit>(v.w().Data_Pierwsza_Pick)->date(), QDate(2008, 7, 1));
    EXPECT_TRUE(v.widget<QLineEdit>(v.w().Czas_gazu_Edit)->isReadOnly());
}

TEST(ServiceViewTest, FactorFieldIsYellow) {
    ServiceView v;
    v.showServicePage();
    auto *factor = v.widget<QDoubleSpinBox>(v.w().przelicznik);
    ASSERT_TRUE(factor);
    auto *text = factor->findChild<QLineEdit *>();
    ASSERT_TRUE(text);
    const QImage shot = text->grab().toImage();
    int yellow = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            yellow += shot.pixelColor(x, y) == QColor(Qt::yellow);
    EXPECT_GT(yellow, shot.width() * shot.height() / 2);
    // The other fields keep the usual ground.
    auto *hours = v.widget<QDoubleSpinBox>(v.w().za_godz);
    EXPECT_NE(hours->findChild<QLineEdit *>()->grab().toImage().pixelColor(2, 2),
              QColor(Qt::yellow));
}

TEST(ServiceViewTest, IntervalFieldsFollowTheUsersChange) {
    ServiceView v;
    v.showServicePage();
    v.settle();
    auto *hours = v.widget<QDoubleSpinBox>(v.w().za_godz);
    auto *km = v.widget<QDoubleSpinBox>(v.w().za_km);
    hours->setValue(100);
    EXPECT_EQ(v.w().za_km.value, 4000);
    EXPECT_EQ(km->value(), 4000);
    km->setValue(4030);
    EXPECT_EQ(v.w().za_godz.value, 101);
    EXPECT_EQ(km->value(), 4040);
    EXPECT_TRUE(v.queued().empty()); // the interval alone sends nothing
}

TEST(ServiceViewTest, FileMenuSaveAsksForTheName) {
    ServiceView v;
    auto *save = v.view.findChild<QAction *>("Zapis1");
    ASSERT_TRUE(save);
    v.fake.dialogs.fileNames.push_back("menu");
    save->trigger();
    EXPECT_EQ(v.fake.dialogs.fileFilters.back(), "*.qir data file|*.qir");
    v.settle();
    EXPECT_EQ(v.fake.files.files.count("menu.qir"), 1u);
}

// The reply to 'N' carrying a service block: 52 d 2 h of gas, 5 h of petrol,
// the reminder set 100 h of gas ahead.
Bytes serviceReply() {
    constexpr std::uint32_t gas = 2 * (52 * 86400 + 2 * 3600);
    constexpr std::uint32_t petrol = 2 * 5 * 3600;
    constexpr std::uint32_t due = gas + 2 * 100 * 3600;
    Bytes block(65, 0);
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block[at + i] = std::uint8_t(v >> (8 * i));
    };
    put(0, petrol);
    put(4, gas);
    put(16, due);
    block[64] = 0x01;
    const std::size_t n = block.size() + 5;
    Bytes r{0xAA, std::uint8_t(n >> 8), std::uint8_t(n), 'N'};
    r.insert(r.end(), block.begin(), block.end());
    r.push_back(0);
    return r;
}

// The page in view keeps up with the language menu: the running times and the
// reminder are written again in the new language from the block last read,
// and nothing is asked of the controller for it.
TEST(ServiceViewTest, RunningTimesFollowTheLanguageMenu) {
    ServiceView v;
    const auto choose = [&](const char *language) {
        auto *item = v.view.findChild<QAction *>(QString::fromLatin1(language));
        ASSERT_TRUE(item) << language;
        item->trigger();
        QCoreApplication::processEvents();
    };
    choose("Thai");
    v.showServicePage();
    ASSERT_EQ(v.queued(), (std::vector<Bytes>{{'N', 0}}));
    for (int i = 0; i < 20 && v.lastFrame().at(1) != 'N'; ++i)
        v.tick();
    ASSERT_EQ(v.lastFrame().at(1), 'N');
    v.fake.port.deliver(scrambled(serviceReply()));
    v.tick();
    v.view.syncChanged();
    ASSERT_TRUE(v.queued().empty());
    const std::size_t written = v.fake.port.writes.size();

    const auto &core = concerns(v.q).core;
    const auto time = [&](int d, int h) {
        return std::to_string(d) + ' ' + core.text(134) + ' ' + std::to_string(h) + ' ' +
               core.text(131) + " 0 " + core.text(132) + " 0 " + core.text(133);
    };
    const auto shown = [&](const Control &c) {
        return v.widget<QLineEdit>(c)->text().simplified().toStdString();
    };
    auto &w = v.w();
    for (const char *language : {"Thai", "Greek", "NiemieckiDE"}) {
        SCOPED_TRACE(language);
        if (std::string_view(language) != "Thai")
            choose(language);
        ASSERT_TRUE(w.TabSheet10.tabVisible);
        EXPECT_EQ(shown(w.Czas_gazu_Edit), time(52, 2));
        EXPECT_EQ(shown(w.Czas_benzyny_Edit), time(0, 5));
        EXPECT_EQ(shown(w.Do_Przeglad_Edit), time(4, 4));
        EXPECT_TRUE(shown(w.km_gaz_Edit).ends_with("[" + core.text(130) + "]"));
        EXPECT_TRUE(v.queued().empty());
        EXPECT_EQ(v.fake.port.writes.size(), written);
    }
}

} // namespace
} // namespace qiro::test
