// The main window's frame: caption, border icons, menus, small-screen placement.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "support/program_setup.h"
#include "support/window_fixture.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

struct FrameHarness : WindowHarness {
    explicit FrameHarness(const Variant& v, int screenWidth = 1280) : WindowHarness(v)
    {
        fake.screen.w = screenWidth;
        q->FormCreate();
    }
    QiroWindow& view()
    {
        if (!view_) {
            view_ = std::make_unique<QiroWindow>(*q);
            view_->sync();
        }
        return *view_;
    }
    std::unique_ptr<QiroWindow> view_;
};

TEST(WindowFrame, OnlyTheOldestBuildHasAMinimiseIcon)
{
    for (const Variant* v : {&kVariant400, &kVariant301, &kVariant303, &kVariant105}) {
        FrameHarness h(*v);
        const auto flags = h.view().windowFlags();
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), v == &kVariant105) << v->program;
        EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint) << v->program;
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint) << v->program;
    }
}

TEST(WindowFrame, CaptionIsTheBuildsAlone)
{
    ProgramSetUp program;
    // A display name set by the application would be appended to every caption.
    const QString name = QApplication::applicationName();
    QApplication::setApplicationName(QStringLiteral("renamed"));
    EXPECT_EQ(QApplication::applicationDisplayName(), "renamed");
    QApplication::setApplicationName(name);
    EXPECT_EQ(name, "QIRO");
    FrameHarness h(kVariant303);
    EXPECT_EQ(h.view().windowTitle(), " ver. 3.03");
}

TEST(WindowFrame, OnlyTheChosenPortAndLanguageCarryACheckMark)
{
    WindowHarness h(kVariant400);
    h.fake.ports.list = std::vector<std::string>{"COM1", "COM3"};
    h.fake.store.values[MemoryStore::id(kPortKey, "Port")] = "COM3";
    h.q->FormCreate();
    QiroWindow view(*h.q);
    view.sync();
    view.act([&] { concerns(h.q).languages.Check_jazyk(&h.w().AngielskiGB); });
    QStringList ticked;
    for (auto* top : view.menuBar()->actions())
        for (auto* a : top->menu()->actions()) {
            if (!a->isVisible())
                continue;
            // An item that is not ticked draws no check box at all.
            EXPECT_EQ(a->isCheckable(), a->isChecked()) << a->objectName().toStdString();
            if (a->isChecked())
                ticked << a->objectName();
        }
    EXPECT_EQ(ticked, QStringList({"COM3", "AngielskiGB"}));
}

TEST(WindowFrame, SmallScreenPinsTheWindowAtEveryRepaint)
{
    FrameHarness h(kVariant400, 800);
    auto& view = h.view();
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.pos(), QPoint(3, 0));
    view.move(200, 120);
    view.repaint();
    EXPECT_EQ(view.pos(), QPoint(3, 0));
}

TEST(WindowFrame, WideScreenLeavesThePlacementToTheUser)
{
    FrameHarness h(kVariant400, 1280);
    auto& view = h.view();
    view.show();
    QApplication::processEvents();
    view.move(200, 120);
    view.repaint();
    EXPECT_EQ(view.pos(), QPoint(200, 120));
}

} // namespace
} // namespace qiro::test
