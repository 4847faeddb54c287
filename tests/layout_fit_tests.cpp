// Each build's window fits its designed size in each of its languages: every
// control lies inside its page, nothing scrolls, the tab bar shows every tab,
// and the error banner coming and going moves nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "form/calibration.h"
#include "support/window_fixture.h"
#include "ui/app.h"
#include "ui/instruments.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

std::string buildName(const ::testing::TestParamInfo<const Variant*>& info)
{
    std::string n(info.param->program);
    for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

struct ShownWindow : WindowHarness {
    explicit ShownWindow(const Variant& v) : WindowHarness(v)
    {
        setUpApplication();
        q->FormCreate();
        view = std::make_unique<QiroWindow>(*q);
        view->sync();
        view->show();
        QApplication::processEvents();
    }
    void language(MenuItem* item)
    {
        view->act([&] { concerns(q).languages.Check_jazyk(item); });
        QApplication::processEvents();
    }
    QTabWidget* tabs() { return view->findChild<QTabWidget*>("tab_control"); }
    std::unique_ptr<QiroWindow> view;
};

class WindowFits : public ::testing::TestWithParam<const Variant*> {};

// Before the controller's generation is known, and with every control of the
// second generation shown.
TEST_P(WindowFits, EveryControlLiesInsideItsPageInEveryLanguage)
{
    ShownWindow h(*GetParam());
    auto& w = h.w();
    auto* tabs = h.tabs();
    ASSERT_TRUE(tabs);
    for (Generation generation : {Generation::none, Generation::ver_2}) {
        if (generation != Generation::none) {
            concerns(h.q).core.Controller_generation = generation;
            h.view->act([&] { concerns(h.q).settingsView.Ustaw_wersja(generation); });
        }
        for (auto* lang : w.JazykMenu.items) {
            if (!lang->present)
                continue;
            h.language(lang);
            SCOPED_TRACE(lang->name() + (generation == Generation::ver_2 ? " ver_2" : ""));
            EXPECT_EQ(h.view->size(), QSize(w.form.width, w.form.height));
            // All tabs shown at once, without scroll arrows.
            for (auto* arrow : tabs->tabBar()->findChildren<QToolButton*>())
                EXPECT_FALSE(arrow->isVisible()) << "the tab bar scrolls";
            for (int i = 0; i < tabs->count(); ++i) {
                auto& sheet = *w.tab_control.pages[i];
                if (!sheet.tabVisible)
                    continue;
                w.tab_control.activePage = i;
                h.view->sync();
                QApplication::processEvents();
                QWidget* page = tabs->widget(i);
                const QRect inside = page->rect();
                // Lists, memos and grids scroll their own content; a page does not.
                auto areas = page->findChildren<QScrollArea*>();
                if (auto* self = qobject_cast<QScrollArea*>(page))
                    areas << self;
                for (auto* area : areas) {
                    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << sheet.name() << " scrolls";
                    EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << sheet.name() << " scrolls";
                }
                for (Control* c : w.presentControls()) {
                    auto* widget = page->findChild<QWidget*>(QString::fromStdString(c->name()));
                    if (!widget || !widget->isVisibleTo(page))
                        continue;
                    const QRect r(widget->mapTo(page, QPoint(0, 0)), widget->size());
                    EXPECT_TRUE(inside.contains(r))
                        << c->name() << " on " << sheet.name() << " at " << r.x() << "," << r.y()
                        << " " << r.width() << "x" << r.height() << " outside " << inside.width()
                        << "x" << inside.height();
                }
            }
            w.tab_control.activePage = 0;
            h.view->sync();
        }
    }
}

// The dot that marks a dial's position never runs over the value it shows.
TEST_P(WindowFits, DialDotKeepsOffTheValue)
{
    ShownWindow h(*GetParam());
    for (auto* dial : h.view->findChildren<SettingDial*>()) {
        const QRectF text = dial->valueRect();
        EXPECT_GT(text.width(), 30) << dial->objectName().toStdString();
        EXPECT_GT(text.height(), 18) << dial->objectName().toStdString();
        for (int v = dial->minimum(); v <= dial->maximum(); ++v) {
            dial->setValue(v);
            ASSERT_FALSE(dial->gripRect().intersects(text))
                << dial->objectName().toStdString() << " at " << v;
            ASSERT_TRUE(QRectF(dial->rect()).contains(dial->gripRect()));
        }
    }
}

TEST_P(WindowFits, EveryDialShowsItsCaption)
{
    ShownWindow h(*GetParam());
    for (auto* lang : h.w().JazykMenu.items) {
        if (!lang->present)
            continue;
        h.language(lang);
        for (auto* dial : h.view->findChildren<SettingDial*>()) {
            if (!dial->isVisibleTo(h.view.get()))
                continue;
            QLabel* caption = nullptr;
            for (auto* l : h.view->findChildren<QLabel*>())
                if (l->buddy() == dial && l->isVisibleTo(h.view.get()))
                    caption = l;
            ASSERT_TRUE(caption) << dial->objectName().toStdString() << " has no caption";
            EXPECT_FALSE(caption->text().trimmed().isEmpty())
                << dial->objectName().toStdString() << " in " << lang->name();
        }
    }
}

TEST_P(WindowFits, ErrorBannerMovesNothing)
{
    ShownWindow h(*GetParam());
    auto* tabs = h.tabs();
    const QRect before(tabs->mapTo(h.view.get(), QPoint(0, 0)), tabs->size());
    h.w().Error_Led.visible = true;
    h.view->sync();
    QApplication::processEvents();
    auto* banner = h.view->findChild<QWidget*>("Error_Led");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(QRect(tabs->mapTo(h.view.get(), QPoint(0, 0)), tabs->size()), before);
    h.w().Error_Led.visible = false;
    h.view->sync();
    QApplication::processEvents();
    EXPECT_EQ(QRect(tabs->mapTo(h.view.get(), QPoint(0, 0)), tabs->size()), before);
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowFits,
                         ::testing::Values(&kVariant400, &kVariant301, &kVariant303,
                                           &kVariant105),
                         buildName);

// The edit being adjusted turns green, and the slider stands just below it.
TEST(CalibrationView, MarkAndSliderFollowTheEditBeingAdjusted)
{
    for (const Variant* v : {&kVariant400, &kVariant301}) {
        ShownWindow h(*v);
        auto& w = h.w();
        for (auto* e : w.levelVoltages)
            e->text = "2";
        for (int n = 0; n < 4; ++n) {
            h.view->act([&] { concerns(h.q).calibration.Ch_U_LPG_X_Enter(w.levelVoltages[n]); });
            QApplication::processEvents();
            auto* edit = h.view->findChild<QLineEdit*>(QString::fromStdString(w.levelVoltages[n]->name()));
            auto* slider = h.view->findChild<QSlider*>("Ch_U_LPG_changer");
            ASSERT_TRUE(edit && slider);
            EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 128, 0)) << n;
            ASSERT_TRUE(slider->isVisible());
            const QRect e(edit->mapTo(h.view.get(), QPoint(0, 0)), edit->size());
            const QRect s(slider->mapTo(h.view.get(), QPoint(0, 0)), slider->size());
            EXPECT_NEAR(s.center().x(), e.center().x(), 2) << v->program << " edit " << n;
            EXPECT_GE(s.top(), e.bottom()) << n;
            EXPECT_LE(s.top(), e.bottom() + 8) << n;
            h.view->act([&] { concerns(h.q).calibration.Ch_U_LPG_X_Exit(); });
            EXPECT_NE(edit->palette().color(QPalette::Base), QColor(0, 128, 0));
            EXPECT_FALSE(slider->isVisible());
        }
    }
}

} // namespace
} // namespace qiro::test
