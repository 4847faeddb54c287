// Each build's window fits its designed size in each of its languages: every
// control lies inside its page, nothing scrolls, the tab bar shows every tab,
// and the error banner coming and going moves nothing.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QToolTip>

#include "codec/live_frame.h"
#include "form/calibration.h"
#include "support/command_rig.h"
#include "support/program_setup.h"
#include "support/window_fixture.h"
#include "ui/caption_box.h"
#include "ui/caption_tabs.h"
#include "ui/instruments.h"
#include "ui/main_window.h"

namespace qiro::test {
namespace {

// Turns a build's program name into a gtest-safe suffix by replacing every non-alphanumeric
// character with '_'. The cast keeps isalnum defined for bytes above 127.
std::string buildName(const ::testing::TestParamInfo<const Variant*>& info)
{
    std::string n(info.param->program);
    for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

// The Qt window is built, synced and shown in the constructor, so tests start from a laid-out
// window. Members are built before the constructor body, so program already exists when the view
// is made; view is destroyed before program.
struct ShownWindow : WindowHarness {
    explicit ShownWindow(const Variant& v) : WindowHarness(v)
    {
        q->FormCreate();
        view = std::make_unique<QiroWindow>(*q);
        view->sync();
        view->show();
        QApplication::processEvents();
    }
    void language(MenuItem* item)
    {
        view->act([&] { concerns(q).languages.Check_jazyk(item); });
        // Events are processed after the switch so the relabelled widgets lay out again before
        // anything is measured.
        QApplication::processEvents();
    }
    // Returns null when no child is named "tab_control"; callers assert on it.
    QTabWidget* tabs() { return view->findChild<QTabWidget*>("tab_control"); }
    ProgramSetUp program;
    std::unique_ptr<QiroWindow> view;
};

// The caption of a tab as the tab bar draws it: cut to its text area.
QString shownCaption(const QTabBar* bar, int i)
{
    // Rebuilds the style option the bar would use for tab i, so subElementRect returns the same
    // text area the style paints into. elidedText then cuts the caption to that width with the
    // ellipsis the bar draws.
    QStyleOptionTab opt;
    opt.initFrom(bar);
    opt.shape = bar->shape();
    opt.documentMode = bar->documentMode();
    opt.rect = bar->tabRect(i);
    opt.text = bar->tabText(i);
    const QRect area = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
    return bar->fontMetrics().elidedText(bar->tabText(i), Qt::ElideRight, area.width(),
                                         Qt::TextShowMnemonic);
}

int letters(const QString& text)
{
    // Counts grapheme clusters and skips the ones that are only whitespace, so a base letter with
    // its combining marks, as in Thai, counts as one letter.
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    // Each step reads the cluster between the previous boundary and the next; toNextBoundary
    // returns -1 at the end, which stops the loop.
    for (int from = 0, to; (to = f.toNextBoundary()) >= 0; from = to)
        n += text.mid(from, to - from).trimmed().isEmpty() ? 0 : 1;
    return n;
}

// Every tab keeps its first word whole unless the row is full, and never
// fewer than five letters; a cut caption offers its whole text.
void expectReadableTabs(const QTabBar* bar, const std::string& where)
{
    // Sums the widths of the visible tabs. The row counts as full when they reach within two
    // pixels of the bar's width.
    int used = 0;
    for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabVisible(i))
            used += bar->tabRect(i).width();
    const bool rowFull = used >= bar->width() - 2;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        // The tab text escapes '&' as "&&", so the caption is unescaped before it is compared with
        // tooltips and names.
        const QString caption = bar->tabText(i).replace("&&", "&");
        const QString shown = shownCaption(bar, i);
        if (shown == bar->tabText(i))
            continue;
        // chopped(1) drops the trailing ellipsis character, leaving the visible start of the
        // caption.
        const QString kept = shown.chopped(1).trimmed(); // without the ellipsis
        const QString firstWord = caption.section(' ', 0, 0, QString::SectionSkipEmpty);
        SCOPED_TRACE(where + ": tab " + caption.toStdString() + " shows " + shown.toStdString());
        EXPECT_TRUE(caption.startsWith(kept)) << "not cut at its end";
        // A caption with fewer than five letters need only keep all of its own letters.
        EXPECT_GE(letters(kept), std::min(5, letters(caption))) << "cut below five letters";
        EXPECT_TRUE(rowFull || kept.startsWith(firstWord)) << "first word cut in a row with room";
        // A cut tab must offer its whole caption both as its tooltip and as the accessible name of
        // the bar's i-th child.
        EXPECT_EQ(bar->tabToolTip(i).toStdString(), caption.toStdString());
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(const_cast<QTabBar*>(bar));
        ASSERT_TRUE(tabs && tabs->child(i));
        EXPECT_EQ(tabs->child(i)->text(QAccessible::Name).toStdString(), caption.toStdString());
    }
}

// A text drawn cut short shows its start and offers the whole text as
// tooltip and accessible name.
void expectWholeTextOffered(QWidget* w, const QString& full, const QString& shown,
                            const std::string& where)
{
    // Hidden widgets, and texts drawn whole, need no check.
    if (!w->isVisible() || shown == full)
        return;
    SCOPED_TRACE(where + ": " + w->objectName().toStdString() + " shows " + shown.toStdString());
    EXPECT_TRUE(full.startsWith(shown.chopped(1))) << "not cut at its end";
    const QPoint at = w->rect().center();
    // Sends a tooltip help event at the widget's centre, as hovering would, then reads what
    // QToolTip shows.
    QHelpEvent tip(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &tip);
    EXPECT_EQ(QToolTip::text().toStdString(), full.toStdString());
    QToolTip::hideText();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_TRUE(a);
    // simplified() ignores line breaks and repeated spaces, so a name drawn on two lines still
    // matches.
    EXPECT_EQ(a->text(QAccessible::Name).simplified().toStdString(),
              full.simplified().toStdString());
}

// Instruments, switches and group boxes drawing their text cut short offer it
// whole; a label, which draws no ellipsis, shows its text whole.
void expectWholeTextsOffered(QWidget* root, const std::string& where)
{
    for (auto* i : root->findChildren<InstrumentWidget*>()) {
        expectWholeTextOffered(i, i->nameText(), i->shownNames(), where);
        // Names over a bar are short: the bar is as wide as they are.
        const bool bar = i->style() == InstrumentStyle::VerticalBar ||
                         i->style() == InstrumentStyle::Thermometer;
        if (bar && i->isVisible() && !i->shownNames().isEmpty()) {
            EXPECT_EQ(i->shownNames().toStdString(), i->nameText().toStdString())
                << where << ": " << i->objectName().toStdString() << " " << i->width() << " wide";
        }
    }
    for (auto* s : root->findChildren<ToggleSwitchWidget*>())
        expectWholeTextOffered(s, s->shownText(), s->drawnText(), where);
    for (auto* g : root->findChildren<CaptionBox*>())
        expectWholeTextOffered(g, g->title(), g->shownTitle(), where);
    for (auto* l : root->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        const QSize whole = l->sizeHint();
        // A wrapping label counts as cut when it is shorter than the height it needs at its width.
        // Any other label counts as cut when it is narrower or lower than its sizeHint.
        const bool cut = l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                                       : l->width() < whole.width() || l->height() < whole.height();
        EXPECT_FALSE(cut) << where << ": label " << l->objectName().toStdString() << " \""
                          << l->text().toStdString() << "\" cut to " << l->width() << "x"
                          << l->height();
    }
}

// A reading shows its unit all over its range and at the furthest values its
// source can give, unless a caption beside it carries the unit for it.
void expectReadingsWithUnits(QWidget* root, const std::string& where)
{
    for (auto* i : root->findChildren<InstrumentWidget*>()) {
        Instrument& s = i->state();
        const QString unit = QString::fromStdString(s.valueUnit).trimmed();
        // Only visible instruments that have a unit and no fixed text are checked.
        if (!i->isVisible() || unit.isEmpty() || !s.text.empty())
            continue;
        bool captioned = false;
        // A visible label directly beside the instrument that contains the unit exempts it.
        for (auto* l : i->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            captioned |= l->isVisible() && l->text().contains(unit);
        if (captioned)
            continue;
        const double kept = s.value;
        // Collects the range ends, plus the lowest and highest values the source can give where
        // these are set. Each is written straight into the state before reading the shown text.
        std::vector<double> ends{s.valueFrom, s.valueTo};
        for (const auto &v : {s.lowest, s.highest})
            if (v)
                ends.push_back(*v);
        for (double v : ends) {
            s.value = v;
            EXPECT_TRUE(i->shownReading().trimmed().endsWith(unit))
                << where << ": " << i->objectName().toStdString() << " shows "
                << i->shownReading().toStdString() << " for " << i->valueText().toStdString();
        }
        // Restores the value so that later checks see the window as it was.
        s.value = kept;
    }
}

class WindowFits : public ::testing::TestWithParam<const Variant*> {};

// Before the controller's generation is known, and with every control of the
// second generation shown.
TEST_P(WindowFits, EveryControlLiesInsideItsPageInEveryLanguage)
{
    ShownWindow h(*GetParam());
    auto& w = h.w();
    auto* tabs = h.tabs();
    ASSERT_TRUE(tabs);
    // The first pass runs with no generation. The second sets ver_2 both in the core and through
    // Ustaw_wersja, so the second-generation controls are shown; every language is run in each
    // pass.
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
            // The window must keep the build's designed size whatever the language.
            EXPECT_EQ(h.view->size(), QSize(w.form.width, w.form.height));
            // All tabs shown at once, without scroll arrows.
            for (auto* arrow : tabs->tabBar()->findChildren<QToolButton*>())
                EXPECT_FALSE(arrow->isVisible()) << "the tab bar scrolls";
            expectReadableTabs(tabs->tabBar(), lang->name());
            expectWholeTextsOffered(h.view->findChild<QWidget*>("Panel1Gora"), lang->name());
            expectReadingsWithUnits(h.view->findChild<QWidget*>("Panel1Gora"), lang->name());
            for (int i = 0; i < tabs->count(); ++i) {
                // Tab index i is taken to match tab_control.pages[i]. Sheets whose tab is hidden
                // are skipped.
                auto& sheet = *w.tab_control.pages[i];
                if (!sheet.tabVisible)
                    continue;
                // Each page is activated through the model and synced, so its widgets are laid out
                // before being measured.
                w.tab_control.activePage = i;
                h.view->sync();
                QApplication::processEvents();
                QWidget* page = tabs->widget(i);
                const QRect inside = page->rect();
                // Lists, memos and grids scroll their own content; a page does not.
                auto areas = page->findChildren<QScrollArea*>();
                // The page itself may be a scroll area, so it joins the list as well.
                if (auto* self = qobject_cast<QScrollArea*>(page))
                    areas << self;
                for (auto* area : areas) {
                    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << sheet.name() << " scrolls";
                    EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << sheet.name() << " scrolls";
                }
                expectWholeTextsOffered(page, lang->name() + " " + sheet.name());
                expectReadingsWithUnits(page, lang->name() + " " + sheet.name());
                for (Control* c : w.presentControls()) {
                    auto* widget = page->findChild<QWidget*>(QString::fromStdString(c->name()));
                    // presentControls spans every page, so controls not found on this page, or
                    // hidden on it, are skipped.
                    if (!widget || !widget->isVisibleTo(page))
                        continue;
                    // Each control's rectangle, in page coordinates, must lie wholly within
                    // page->rect().
                    const QRect r(widget->mapTo(page, QPoint(0, 0)), widget->size());
                    EXPECT_TRUE(inside.contains(r))
                        << c->name() << " on " << sheet.name() << " at " << r.x() << "," << r.y()
                        << " " << r.width() << "x" << r.height() << " outside " << inside.width()
                        << "x" << inside.height();
                }
            }
            // Returns to the first page so the next language starts from the same state.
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
        // Every value from minimum to maximum is tried. ASSERT stops at the first overlap instead
        // of reporting every later value.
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
            // A dial's caption is a visible label whose buddy is the dial; when several match, the
            // last one found is used.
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
    // The tab control's rectangle in window coordinates is recorded before the banner appears,
    // then compared while the banner shows and after it hides.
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

// A failed temperature sensor may send 0x80: each thermometer reads -128 with
// its unit, whatever the language chosen from the menu.
TEST_P(WindowFits, AFailedTemperatureSensorsReadingKeepsItsUnit) {
    const Variant &v = *GetParam();
    ProgramSetUp program;
    CommandRig h(v);
    h.q->FormCreate();
    QiroWindow view(*h.q);
    view.sync();
    view.show();
    QApplication::processEvents();
    // Connects with a settings block chosen by whether the build has controller generations.
    h.connect(v.generations ? settingsBlock(5, 9, 11) : settingsBlock(3, 7, 7));
    Bytes frame = liveFrame();
    frame[live::kReducerTemp] = frame[live::kGasTemp] = 0x80;
    // Ticks at most 20 times until the last frame sent carries the awaited value at index 1; the
    // assertion stops the test if it never comes.
    for (int i = 0; i < 20 && h.lastFrame().at(1) != 0x55; ++i)
        h.tick();
    ASSERT_EQ(h.lastFrame().at(1), 0x55);
    // The frame with both temperatures set is delivered after passing through scrambled(), and one
    // tick processes it.
    h.fake.port.deliver(scrambled(frame));
    h.tick();
    for (auto *lang : h.w().JazykMenu.items) {
        if (!lang->present)
            continue;
        SCOPED_TRACE(lang->name());
        // Each language is chosen by triggering the menu action named after its item, the same
        // path a user's click takes.
        auto *item = view.findChild<QAction *>(QString::fromStdString(lang->name()));
        ASSERT_TRUE(item);
        item->trigger();
        QApplication::processEvents();
        ASSERT_EQ(view.size(), QSize(v.width, v.height));
        for (const char *name : {"TempWoda", "TempGaz"}) {
            auto *t = view.findChild<InstrumentWidget *>(QString::fromLatin1(name));
            ASSERT_TRUE(t && t->isVisible()) << name;
            const QString shown = t->shownReading().trimmed();
            EXPECT_TRUE(shown.startsWith("-128") && shown.endsWith(QString::fromUtf8("°C")))
                << name << " shows " << shown.toStdString() << " " << t->width() << " wide";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowFits,
                         ::testing::Values(&kVariant400, &kVariant301, &kVariant303,
                                           &kVariant105),
                         buildName);

// A row too short for every caption: first words whole while they fit, then
// five letters at least, and every cut caption offered whole.
TEST(TabRow, KeepsFirstWordsThenFiveLetters)
{
    ProgramSetUp program;
    // The tab bar's natural width is measured first, then the row is narrowed by 30 and by 150
    // pixels.
    std::unique_ptr<QTabWidget> tabs(makeTabControl(nullptr, true));
    for (const char* caption : {"Панель Бензин", "Панель Газ", "Калибровка", "Карта", "Ошибки",
                                "Осциллограф", "Диагностика", "Переключатель", "Инфо"})
        tabs->addTab(new QWidget, QString::fromUtf8(caption));
    tabs->show();
    const int whole = tabs->tabBar()->sizeHint().width();
    for (int width : {whole, whole - 30, whole - 150}) {
        tabs->resize(width, 200);
        QApplication::processEvents();
        ASSERT_LE(tabs->tabBar()->width(), width);
        expectReadableTabs(tabs->tabBar(), "row of " + std::to_string(width));
        // Only the middle width is expected to leave room for every first word.
        if (width != whole - 30)
            continue;
        // The first words fit: every one shows whole.
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_TRUE(shownCaption(tabs->tabBar(), i)
                            .startsWith(tabs->tabText(i).section(' ', 0, 0)))
                << shownCaption(tabs->tabBar(), i).toStdString();
    }
}

// Qt's own buttons speak the language chosen in the language menu.
TEST(QtOwnTexts, FollowTheLanguageMenu)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Skips when Qt's Polish or Russian translation files are missing, since the expected texts
    // come from them.
    for (const char* qm : {"qtbase_pl.qm", "qtbase_ru.qm"})
        if (!QFileInfo::exists(folder + '/' + qm))
            GTEST_SKIP() << "Qt's translation " << qm << " is not installed in "
                         << folder.toStdString() << " (Debian: qt6-translations-l10n)";
    ShownWindow h(kVariant400);
    // Builds a fresh box on each call and reads its Yes button with the mnemonic '&' removed, so
    // the text reflects whichever translator is installed at that moment.
    auto yes = [] {
        QMessageBox box(QMessageBox::Question, "QIRO", "?", QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text().remove('&').toStdString();
    };
    auto choose = [&](const char* item) {
        auto* a = h.view->findChild<QAction*>(item);
        ASSERT_TRUE(a) << item;
        a->trigger();
        QApplication::processEvents();
        // The menu item's check mark confirms that the action reached the model.
        ASSERT_TRUE(h.w().find(item) && static_cast<MenuItem*>(h.w().find(item))->checked);
    };
    choose("AngielskiGB");
    EXPECT_EQ(yes(), "Yes");
    choose("PolskiPL");
    EXPECT_EQ(yes(), "Tak");
    choose("Russian");
    EXPECT_EQ(yes(), "Да");
    // Qt has no Greek texts: its English ones, not the Russian ones before.
    choose("Greek");
    EXPECT_EQ(yes(), "Yes");
    choose("PolskiPL");
    // Destroying the window must remove its translator: Qt speaks English again even though Polish
    // was chosen last.
    h.view.reset();
    EXPECT_EQ(yes(), "Yes") << "the closed window left its translation behind";
}

// The edit being adjusted turns green, and the slider stands just below it.
TEST(CalibrationView, MarkAndSliderFollowTheEditBeingAdjusted)
{
    for (const Variant* v : {&kVariant400, &kVariant301}) {
        ShownWindow h(*v);
        auto& w = h.w();
        // Every level voltage edit gets the text "2" before the edits are entered in turn.
        for (auto* e : w.levelVoltages)
            e->text = "2";
        for (int n = 0; n < 4; ++n) {
            // Entering edit n must turn it green and show the slider centred under it within two
            // pixels, its top no more than eight pixels below the edit. Leaving the edit clears
            // the colour and hides the slider.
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
