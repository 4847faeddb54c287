/*
 * Copies the state of each form control into its Qt widget through closures called pulls, kept in
 * the order they were bound. addPull files each pull under its control in a ControlWatch: sync
 * runs every pull, while syncChanged runs only the pulls of controls reported changed plus those
 * bound without a control. A pull whose widget lies on a tab page that is out of view waits in
 * stale_ until a PageWatcher sees that page shown and catchUp runs it. Each pull compares before
 * it writes, and combo boxes, line edits, sliders and spin boxes are written with their signals
 * blocked.
 */
#include "platform/qt_text.h"
#include "ui/binder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include "ui/instruments.h"
#include "ui/setting_spin.h"
#include "ui/trend_widget.h"

namespace qiro {
namespace {

// Captions written with "&" would turn into accelerators; show them as they are.
QString plainCaption(const std::string &s) {
    // Each ampersand is doubled so Qt draws one literal ampersand; for example "R&D" becomes
    // "R&&D", which is drawn as R&D with no accelerator.
    return qs(s).replace('&', QStringLiteral("&&"));
}

// The colour in every colour group: the style's own colours where the state
// names the style's colour, so a disabled widget keeps the style's disabled
// look however often this runs, whether or not it is disabled then.
void setGroupColors(QWidget *w, QPalette::ColorRole role, Rgb c, bool isStyles) {
    QPalette p = w->palette();
    // A default-constructed palette supplies the colour for each group when the style's colour is
    // wanted.
    const QPalette style;
    bool changed = false;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor want = isStyles ? style.color(group, role) : toQColor(c);
        if (p.color(group, role) != want) {
            p.setColor(group, role, want);
            changed = true;
        }
    }
    // Setting the palette only when a group actually differs spares the widget a palette change on
    // every pull in which nothing moved.
    if (changed)
        w->setPalette(p);
}

// As above; the widget fills its ground unless the colour is the style's own,
// whatever else set the colour before.
void setColor(QWidget *w, QPalette::ColorRole role, Rgb c, bool isButtonFace) {
    setGroupColors(w, role, c, isButtonFace);
    // Fill is switched only when it disagrees: off for the style's own colour, so the parent shows
    // through, and on for any other colour.
    if (w->autoFillBackground() == isButtonFace)
        w->setAutoFillBackground(!isButtonFace);
}

// Copies visible, enabled and hint. Visibility is compared against the parent rather than the
// screen, so a widget on a hidden page or in a hidden window is not shown again on every pull. A
// widget with no parent keeps its visibility.
void common(Control &c, QWidget *w) {
    if (w->isVisibleTo(w->parentWidget()) != c.visible && w->parentWidget())
        w->setVisible(c.visible);
    if (w->isEnabled() != c.enabled)
        w->setEnabled(c.enabled);
    if (w->toolTip() != qs(c.hint))
        w->setToolTip(qs(c.hint));
}

// The last state pushed to one instrument. The value starts at a number a live instrument is
// unlikely to hold, so the first pull sees a change and draws.
struct InstrumentSnapshot {
    double value = -1e300;
    std::string text, name1, name2, unit;
    int sector = -1;
    Rgb color;
    double from = 0, to = 0; // a widened range redraws the scale
    bool operator==(const InstrumentSnapshot &) const = default;
};

// Tells when a page is shown, so what changed on it while it was out of view
// reaches it before it paints.
class PageWatcher : public QObject {
  public:
    PageWatcher(QWidget *page, std::function<void()> shown) : shown_(std::move(shown)) {
        // The watcher is not the page's child; Binder owns it through pageWatchers_.
        page->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        // Show comes when the window is on screen, ShowToParent in any case;
        // both come before the page paints.
        if (e->type() == QEvent::Show || e->type() == QEvent::ShowToParent)
            shown_();
        // Returning false lets the page still receive its show event.
        return false;
    }

  private:
    std::function<void()> shown_;
};

} // namespace

void setBuddy(QLabel *label, QWidget *w) {
    label->setBuddy(w);
    // Whitespace runs in the label's text collapse into single spaces; for example "Speed\n km/h"
    // gives the name "Speed km/h".
    w->setAccessibleName(label->text().simplified());
}

void Binder::bind(Control &c, QWidget *w) {
    // The object name is the control's name, so findChild by that name finds this widget. Every
    // case below uses static casts, so the widget must be of the class that its kind expects.
    w->setObjectName(qs(c.name()));
    switch (c.kind()) {
    case Control::Kind::Label:
        addPull(&c, w, [&c, w] {
            auto *l = static_cast<QLabel *>(w);
            auto &s = static_cast<Label &>(c);
            // The caption is compared and shown with LF line ends only; for example "A\r\nB"
            // becomes "A\nB".
            const QString text = qs(s.caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (l->text() != text) {
                l->setText(text);
                l->setAccessibleName(text.simplified());
                // A widget that takes its name from this label follows a changed caption.
                if (auto *b = l->buddy())
                    b->setAccessibleName(text.simplified());
            }
            // The colour kWindowText gives the style's own text colour back in every group.
            setGroupColors(l, QPalette::WindowText, s.fontColor, s.fontColor == kWindowText);
            common(c, w);
        });
        break;
    case Control::Kind::GroupBox:
        addPull(&c, w, [&c, w] {
            auto *g = static_cast<QGroupBox *>(w);
            if (g->title() != qs(c.caption)) {
                g->setTitle(qs(c.caption));
                // An empty title falls back to the control's name as the accessible name.
                g->setAccessibleName(qs(c.caption).isEmpty() ? qs(c.name()) : qs(c.caption));
            }
            common(c, w);
        });
        break;
    case Control::Kind::Panel:
        addPull(&c, w, [&c, w] {
            auto &s = static_cast<Panel &>(c);
            // A panel may be bound to a QLabel or a QGroupBox; any other widget gets only its
            // colour and the common state.
            if (auto *l = qobject_cast<QLabel *>(w); l && l->text() != qs(s.caption)) {
                l->setText(qs(s.caption));
                l->setAccessibleName(qs(s.caption).simplified());
            }
            if (auto *g = qobject_cast<QGroupBox *>(w); g && g->title() != qs(s.caption)) {
                g->setTitle(qs(s.caption));
                g->setAccessibleName(qs(s.caption).isEmpty() ? qs(c.name()) : qs(s.caption));
            }
            setColor(w, QPalette::Window, s.color, s.color == kButtonFace);
            common(c, w);
        });
        break;
    case Control::Kind::Button:
    case Control::Kind::CheckBox:
    case Control::Kind::RadioButton:
        addPull(&c, w, [&c, w] {
            auto *b = static_cast<QAbstractButton *>(w);
            // An empty caption leaves the text the widget already has. The accessible name takes
            // the caption without the doubled ampersands.
            if (!c.caption.empty() && b->text() != plainCaption(c.caption)) {
                b->setText(plainCaption(c.caption));
                b->setAccessibleName(qs(c.caption));
            }
            if (c.kind() == Control::Kind::CheckBox)
                b->setChecked(static_cast<CheckBox &>(c).checked);
            if (c.kind() == Control::Kind::RadioButton)
                b->setChecked(static_cast<RadioButton &>(c).checked);
            common(c, w);
        });
        break;
    case Control::Kind::ComboBox:
        addPull(&c, w, [&c, w] {
            auto *cb = static_cast<QComboBox *>(w);
            auto &s = static_cast<ComboBox &>(c);
            // The blocker covers clear, addItem and setCurrentIndex, so none of them emits a
            // change signal.
            QSignalBlocker block(cb);
            // The list is rebuilt only when the count or any item text differs from the control's
            // items.
            bool same = cb->count() == int(s.items.size());
            for (int i = 0; same && i < cb->count(); ++i)
                same = cb->itemText(i) == qs(s.items[i]);
            if (!same) {
                cb->clear();
                for (const auto &i : s.items)
                    cb->addItem(qs(i));
            }
            // Checked after any rebuild, since clear and addItem move the current index.
            if (cb->currentIndex() != s.itemIndex)
                cb->setCurrentIndex(s.itemIndex);
            common(c, w);
        });
        break;
    case Control::Kind::Edit:
        addPull(&c, w, [&c, w] {
            auto *e = static_cast<QLineEdit *>(w);
            auto &s = static_cast<Edit &>(c);
            if (e->text() != qs(s.text)) {
                QSignalBlocker block(e);
                e->setText(qs(s.text));
            }
            // White is the window colour the style already has.
            setColor(w, QPalette::Base, s.color, s.color == Rgb{255, 255, 255});
            common(c, w);
        });
        break;
    case Control::Kind::Memo:
        addPull(&c, w, [&c, w] {
            auto *m = static_cast<QPlainTextEdit *>(w);
            QString t = qs(static_cast<Memo &>(c).text())
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (m->toPlainText() != t)
                m->setPlainText(t);
            common(c, w);
        });
        break;
    case Control::Kind::Slider:
        addPull(&c, w, [&c, w] {
            auto *sl = static_cast<QSlider *>(w);
            auto &s = static_cast<Slider &>(c);
            // The range is set before the value so the value is not clamped to the old range. For
            // example, with an old range of 0–100 and a new range of 0–200, a value of 150 set
            // first would become 100.
            QSignalBlocker block(sl);
            if (sl->minimum() != s.min || sl->maximum() != s.max)
                sl->setRange(s.min, s.max);
            if (sl->value() != s.value)
                sl->setValue(s.value);
            // Name1 is used, or name2 when name1 is empty; an empty result leaves the previous
            // accessible name.
            QString name = qs(s.name1.empty() ? s.name2 : s.name1).simplified();
            if (!name.isEmpty() && sl->accessibleName() != name)
                sl->setAccessibleName(name);
            common(c, w);
        });
        break;
    case Control::Kind::SpinEdit:
        addPull(&c, w, [&c, w] {
            auto &s = static_cast<SpinEdit &>(c);
            // A SpinEdit is bound either to a QDoubleSpinBox (a SettingSpin among them) or to a
            // SettingDial.
            if (auto *sb = qobject_cast<QDoubleSpinBox *>(w)) {
                QSignalBlocker block(sb);
                if (auto* shown = qobject_cast<SettingSpin*>(sb))
                    shown->setShownDecimals(s.decimals);
                if (sb->minimum() != s.min || sb->maximum() != s.max)
                    sb->setRange(s.min, s.max);
                if (sb->singleStep() != s.step)
                    sb->setSingleStep(s.step);
                // A unit becomes the suffix after one space, so "bar" shows as " bar"; no unit
                // means no suffix.
                const QString suffix = s.unit.empty() ? QString() : ' ' + qs(s.unit);
                if (sb->suffix() != suffix)
                    sb->setSuffix(suffix);
                // The value is written after the range and step, so it lands in the new range.
                if (sb->value() != s.value)
                    sb->setValue(s.value);
            } else if (auto *dial = qobject_cast<SettingDial *>(w)) {
                dial->refresh();
                QString name = dial->nameText();
                if (!name.isEmpty() && dial->accessibleName() != name)
                    dial->setAccessibleName(name);
            }
            common(c, w);
        });
        break;
    case Control::Kind::Instrument: {
        // One snapshot for each bound instrument, kept alive by the pull that captures it.
        auto snap = std::make_shared<InstrumentSnapshot>();
        addPull(&c, w, [&c, w, snap] {
            auto &s = static_cast<Instrument &>(c);
            InstrumentSnapshot now{s.value,        s.text,  s.name1,     s.name2,  s.valueUnit,
                                   s.sectorOffset, s.color, s.valueFrom, s.valueTo};
            // When nothing differs, no repaint and no accessibility event happen; the common state
            // is still copied.
            if (!(now == *snap)) {
                bool valueChanged = now.value != snap->value || now.text != snap->text;
                // The size a bar asks for follows its names, unit and range.
                const bool resized = now.name1 != snap->name1 || now.name2 != snap->name2 ||
                                     now.unit != snap->unit || now.from != snap->from ||
                                     now.to != snap->to;
                *snap = now;
                auto *iw = static_cast<InstrumentWidget *>(w);
                // updateGeometry only when names, unit or range changed, so the layout asks for
                // the size hint again only then.
                if (resized)
                    iw->updateGeometry();
                QString name = iw->nameText();
                if (!name.isEmpty() && w->accessibleName() != name)
                    w->setAccessibleName(name);
                // Repaints for any difference, colour and sector included.
                w->update();
                // Screen readers hear of a new value or text only, not of a colour or range
                // change.
                if (valueChanged && QAccessible::isActive()) {
                    QAccessibleValueChangeEvent ev(w, s.value);
                    QAccessible::updateAccessibility(&ev);
                }
            }
            common(c, w);
        });
        break;
    }
    case Control::Kind::Led:
        addPull(&c, w, [&c, w] {
            static_cast<LedWidget *>(w)->refresh();
            common(c, w);
        });
        break;
    case Control::Kind::ToggleSwitch:
        addPull(&c, w, [&c, w] {
            static_cast<ToggleSwitchWidget *>(w)->refresh();
            common(c, w);
        });
        break;
    case Control::Kind::ProgressBar:
        addPull(&c, w, [&c, w] {
            auto *bar = static_cast<QProgressBar *>(w);
            auto &s = static_cast<ProgressBar &>(c);
            // The range comes before the position, for the same reason as with the slider.
            if (bar->minimum() != s.min || bar->maximum() != s.max)
                bar->setRange(s.min, s.max);
            if (bar->value() != s.position)
                bar->setValue(s.position);
            common(c, w);
        });
        break;
    case Control::Kind::Trend:
        addPull(&c, w, [&c, w] {
            static_cast<TrendWidget *>(w)->refresh();
            common(c, w);
        });
        break;
    default:
        // Other kinds get only visibility, enabled state and hint.
        addPull(&c, w, [&c, w] { common(c, w); });
        break;
    }
}

void Binder::bindAction(MenuItem &m, QAction *a) {
    a->setObjectName(qs(m.name()));
    // With no widget the pull never lands on a page, so it runs whether or not any page is in
    // view.
    addPull(&m, nullptr, [&m, a] {
        if (a->text() != plainCaption(m.caption))
            a->setText(plainCaption(m.caption));
        // Only a ticked item draws its check mark; the others draw no box.
        if (a->isCheckable() != m.checked)
            a->setCheckable(m.checked);
        a->setChecked(m.checked);
        // A removed item stays hidden whatever visible says.
        a->setVisible(m.visible && !m.removed);
        a->setEnabled(m.enabled);
    });
}

void Binder::bindTab(TabSheet &t, QTabWidget *tabs, QWidget *page) {
    page->setObjectName(qs(t.name()));
    // The index in pages_ is the page number that Pull::page holds.
    pages_.emplace_back(page);
    pageWatchers_.push_back(std::make_unique<PageWatcher>(page, [this] { catchUp(); }));
    // No widget here either, so a tab's caption and visibility follow even while its page is
    // hidden.
    addPull(&t, nullptr, [&t, tabs, page] {
        int i = tabs->indexOf(page);
        // A page not (or no longer) held by tabs is skipped.
        if (i < 0)
            return;
        if (tabs->tabText(i) != plainCaption(t.caption))
            tabs->setTabText(i, plainCaption(t.caption));
        if (page->accessibleName() != qs(t.caption))
            page->setAccessibleName(qs(t.caption));
        // Each of these lays the tab bar out again, changed or not.
        if (tabs->isTabVisible(i) != t.tabVisible)
            tabs->setTabVisible(i, t.tabVisible);
        if (tabs->isTabEnabled(i) != t.enabled)
            tabs->setTabEnabled(i, t.enabled);
    });
}

void Binder::bindStatusPanel(StatusBar &bar, int index, QLabel *label) {
    addPull(&bar, nullptr, [&bar, index, label] {
        // A panel index beyond the bar's panels does nothing.
        if (index >= int(bar.panels.size()))
            return;
        const auto &p = bar.panels[index];
        // An owner-drawn panel shows no text, and its accessible name falls back to the bar's
        // name.
        QString t = p.ownerDrawn ? QString() : qs(p.text);
        if (label->text() != t) {
            label->setText(t);
            label->setAccessibleName(t.isEmpty() ? qs(bar.name()) : t);
        }
        if (p.width > 0)
            label->setMinimumWidth(p.width);
    });
}

Binder::Binder() = default;

Binder::~Binder() = default;

void Binder::addPull(Control *c, QWidget *w, std::function<void()> run) {
    // A pull's index is its place in pulls_, which is also its bind order. A new pull starts stale
    // and sits in stale_, so the next syncChanged runs it.
    const std::size_t index = pulls_.size();
    pulls_.push_back({std::move(run), w});
    stale_.push_back(index);
    if (!c) {
        // With no control the pull joins anyState_ and is a candidate at every syncChanged.
        anyState_.push_back(index);
        return;
    }
    // Each control gets one watch slot, numbered watch_.size() before add. takeChanged's numbers
    // index pullsOfWatched_, so both must grow together. Several pulls of one control, such as
    // status panels, share that slot.
    auto [at, added] = watchIndex_.try_emplace(c, watch_.size());
    if (added) {
        watch_.add(*c);
        pullsOfWatched_.emplace_back();
    }
    pullsOfWatched_[at->second].push_back(index);
}

void Binder::add(std::function<void()> pull, QWidget *shownWith) {
    // shownWith serves only to find the page.
    addPull(nullptr, shownWith, std::move(pull));
}

void Binder::placeOnPage(Pull &p) {
    // Set first, so a pull whose widget is null or on no page is settled once. Placement runs on
    // the pull's first run instead of at bind time, so it sees the parent chain the widget has by
    // then.
    p.pageKnown = true;
    for (QWidget *w = p.widget; w; w = w->parentWidget())
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i] == w) {
                // The nearest enclosing registered page wins; with none the page stays -1.
                p.page = int(i);
                return;
            }
}

bool Binder::pageInView(int page) const {
    if (page < 0)
        return true;
    const QWidget *w = pages_[std::size_t(page)];
    // A deleted page counts as out of view. isVisibleTo the window ignores whether the window
    // itself is shown, so pulls run before the window first appears.
    return w && w->isVisibleTo(w->window());
}

void Binder::sync() {
    // While syncing_ is set, a page shown by a pull only sets pageShown_.
    syncing_ = true;
    watch_.takeChanged(); // every binding runs: the copies only follow
    for (auto &p : pulls_) {
        p.stale = false;
        p.run();
    }
    stale_.clear();
    syncing_ = false;
    // Everything has just run, so a page shown during this pass needs no further pass.
    pageShown_ = false;
}

void Binder::syncChanged() {
    // Candidates are the pulls bound without a control plus the pulls of every control reported
    // changed.
    std::vector<std::size_t> candidates = anyState_;
    for (std::size_t i : watch_.takeChanged())
        candidates.insert(candidates.end(), pullsOfWatched_[i].begin(), pullsOfWatched_[i].end());
    for (std::size_t i : candidates)
        if (!pulls_[i].stale) {
            pulls_[i].stale = true;
            stale_.push_back(i);
        }
    runInView();
}

void Binder::catchUp() {
    if (syncing_) {
        // A page shown while pulls run is noted, and runInView makes another pass once the current
        // one ends.
        pageShown_ = true;
        return;
    }
    runInView();
}

// Runs the stale pulls whose page is in view, in the order they were bound; the
// others wait for their page.
void Binder::runInView() {
    syncing_ = true;
    // Each page's view state is read once for the whole pass.
    std::vector<char> inView(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i)
        inView[i] = pageInView(int(i));
    std::vector<std::size_t> run;
    std::vector<std::size_t> waiting;
    for (std::size_t i : stale_) {
        Pull &p = pulls_[i];
        if (!p.pageKnown)
            placeOnPage(p);
        if (p.page < 0 || inView[std::size_t(p.page)])
            run.push_back(i);
        else
            waiting.push_back(i);
    }
    // Pulls left out of view stay stale until their page is shown.
    stale_ = std::move(waiting);
    // stale_ holds pulls in the order they went stale; sorting the indices restores bind order.
    std::sort(run.begin(), run.end());
    for (std::size_t i : run) {
        pulls_[i].stale = false;
        pulls_[i].run();
    }
    syncing_ = false;
    // exchange reads and clears the note; the new pass runs the pulls whose page came into view
    // meanwhile.
    if (std::exchange(pageShown_, false))
        runInView();
}

} // namespace qiro
