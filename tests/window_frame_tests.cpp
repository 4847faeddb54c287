// The main window's frame: caption, border icons, menus, small-screen placement,
// and the whole window greyed while the link holds it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "codec/settings_file.h"
#include "support/command_rig.h"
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

// Connected through the menu, the view following each event as it comes, then
// a data file loaded through the menu: while it loads, every label of the
// panel in view greys as the style greys a disabled text, those the
// controller's generation brought in while the connect held the window too;
// once the block is read back they read as before.
TEST(WindowFrame, EveryLabelGreysWhileADataFileLoads) {
    CommandRig h(kVariant400);
    h.q->FormCreate();
    QiroWindow view(*h.q);
    view.sync();
    view.show();
    QApplication::processEvents();
    const auto trigger = [&](const char *name) {
        auto *a = view.findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        a->trigger();
        QApplication::processEvents();
    };
    // The controller's answer to a request, then the view brought up to date.
    const auto answer = [&](const Bytes &reply) {
        h.fake.port.deliver(scrambled(reply));
        h.tick();
        view.syncChanged();
        QApplication::processEvents();
    };
    trigger("polacz");
    ASSERT_FALSE(view.centralWidget()->isEnabled());
    answer(settingsBlock(5, 9, 11));
    h.settle();
    view.syncChanged();
    ASSERT_TRUE(concerns(h.q).link.linkUp());
    ASSERT_TRUE(view.centralWidget()->isEnabled());

    h.fake.files.files["a.qir"] = *datafile::encode(settingsBlock(5, 9, 11), "5.09.11", 17);
    h.fake.dialogs.fileNames.push_back("a.qir");
    trigger("Odczyt1");
    ASSERT_FALSE(view.centralWidget()->isEnabled());

    const QPalette style;
    ASSERT_NE(style.color(QPalette::Disabled, QPalette::WindowText),
              style.color(QPalette::Active, QPalette::WindowText));
    auto *page = view.findChild<QWidget *>(QStringLiteral("TabSheet1"));
    ASSERT_TRUE(page && page->isVisible());
    // Each label reads in the style's colour of the group its state gives it.
    const auto labelsRead = [&](bool greyed) {
        QStringList seen;
        for (auto *l : page->findChildren<QLabel *>()) {
            Control *c = h.w().find(l->objectName().toStdString());
            if (!l->isVisible() || !c || c->kind() != Control::Kind::Label ||
                static_cast<Label *>(c)->fontColor != kWindowText)
                continue;
            const QPalette::ColorGroup group = l->palette().currentColorGroup();
            EXPECT_EQ(group == QPalette::Disabled, greyed) << l->objectName().toStdString();
            EXPECT_EQ(l->palette().color(l->foregroundRole()).name().toStdString(),
                      style.color(group, QPalette::WindowText).name().toStdString())
                << l->objectName().toStdString() << " \"" << l->text().simplified().toStdString()
                << "\"";
            seen << l->objectName();
        }
        return seen;
    };
    const QStringList greyed = labelsRead(true);
    EXPECT_TRUE(greyed.contains("RPM_Min_To_Petrol_Label"));
    EXPECT_TRUE(greyed.contains("Min_Temp_Petrol_changer_label"));
    EXPECT_TRUE(greyed.contains("RPM_Max_To_Petrol_Label"));

    // The write goes out, the controller echoes it, and the read-back ends the load.
    for (int i = 0; i < 20 && h.lastFrame().at(1) != 0x1A; ++i)
        h.tick();
    answer(echoReply(0x1A));
    for (int i = 0; i < 20 && h.lastFrame().at(1) != 0x66; ++i)
        h.tick();
    answer(settingsBlock(5, 9, 11));
    ASSERT_TRUE(view.centralWidget()->isEnabled());
    EXPECT_EQ(labelsRead(false), greyed);
}

} // namespace
} // namespace qiro::test
