/*
 * Builds the main window from the shared form state: menus, the instrument panel, the tab pages
 * and the status bar, each bound through binder_, with Wiring passing every widget's intent to the
 * handlers. Each handler runs through act, which then calls sync so the widgets follow the state
 * the handler left. Pages other than the active one may start as empty placeholders.
 * buildLaterPages fills them once the window is visible, painted or turned to a page, then wires
 * the new widgets. syncWith also applies the title, window flags, geometry, enabled state and a
 * requested close.
 */
#include "platform/qt_text.h"
#include "ui/main_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "codec/translation_table.h"
#include "ui/accessibility.h"
#include "ui/instruments.h"
#include "ui/map_page.h"
#include "ui/pages.h"
#include "ui/qt_translation.h"
#include "ui/service_page.h"
#include "ui/wiring.h"

namespace qiro {
namespace {
// While the page control drags automatically, the mouse no longer turns its pages.
class MouseLock : public QObject {
  public:
    // Parented to the watched widget, so it is deleted with it.
    MouseLock(QWidget *w, const TabControl &t) : QObject(w), t_(t) { w->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // Returning true swallows the event. dragAutomatic is read at each event, so the lock
            // follows the state without any refresh.
            return t_.dragAutomatic;
        default:
            return false;
        }
    }

  private:
    const TabControl &t_;
};

} // namespace

QiroWindow::QiroWindow(TQIRO &q, QWidget *parent, Pages pages)
    : QMainWindow(parent), q_(q), w_(q.w), factory_(q.w, binder_, q.texts()) {
    // handlers_ must be filled here, before Wiring takes it below.
    q_.exposeHandlers(handlers_);
    setObjectName("TQIRO");
    setWindowIcon(QIcon(":/pictures/icon.png"));
    auto *panel = new QWidget;
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(4, 4, 4, 4);
    panel->setAccessibleName(QStringLiteral("QIRO"));
    setCentralWidget(panel);

    buildMenus();
    followQtLanguage(binder_, w_.JazykMenu);
    // The instrument panel above the pages, disabled on its own while an adaptation runs.
    auto *top = new QWidget(panel);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    binder_.bind(w_.Panel1Gora, top);
    nameInLanguage(binder_, top, q_.texts(), own::NameInstruments, "Instruments");
    InstrumentPanel(factory_, top, topLayout);
    outer->addWidget(top);

    tabs_ = factory_.tabControl(panel);
    tabs_->setDocumentMode(true);
    // Every tab stays in view: long captions are shortened, never scrolled.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideRight);
    nameInLanguage(binder_, tabs_, q_.texts(), own::NamePages, "Pages");
    outer->addWidget(tabs_, 1);
    // Parented to the tab bar, so it lives exactly as long as the bar.
    new MouseLock(tabs_->tabBar(), w_.tab_control);
    buildPages(pages);
    // A page the user turns to exists before the turn reaches the handlers.
    connect(tabs_, &QTabWidget::currentChanged, this, &QiroWindow::buildLaterPages);

    auto *st = statusBar();
    st->setObjectName("StatusBar1");
    for (int i = 0; i < int(w_.StatusBar1.panels.size()); ++i) {
        auto *l = new QLabel;
        l->setObjectName(QString("StatusBar1_panel%1").arg(i));
        // The first panel gets stretch 0 and the others 1, so the others share the width that is
        // left.
        st->addWidget(l, i == 0 ? 0 : 1);
        binder_.bindStatusPanel(w_.StatusBar1, i, l);
    }
    nameInLanguage(binder_, st, q_.texts(), own::NameStatusBar, "Status bar");

    // Adopting tabs_ lets wireAll below reach the tab control as well.
    factory_.adopt(w_.tab_control, tabs_);
    // One loop hands every widget's intent to the handlers.
    wiring_ = std::make_unique<Wiring>(
        handlers_, w_, [this](const std::function<void()> &h) { act(h); }, nullptr);
    wiring_->wireAll(factory_);
    followFocusRequests();
    // F10 opens the menu bar from the keyboard.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        // The first action that is visible and enabled is opened. If there is none, F10 does
        // nothing.
        for (auto *a : menuBar()->actions())
            if (a->isVisible() && a->isEnabled()) {
                menuBar()->setActiveAction(a);
                return;
            }
    });

    // The first sync fills every widget before the window's first geometry is set.
    sync();
    applyGeometry();
}

QiroWindow::~QiroWindow() = default;

void QiroWindow::act(const std::function<void()> &handler) {
    handler();
    sync();
}

void QiroWindow::followFocusRequests() {
    // The calibration moves the focus (to the slider, then to the reading).
    binder_.add([this, seen = q_.focusRequest().revision]() mutable {
        const auto r = q_.focusRequest();
        if (r.revision == seen || !r.target)
            return;
        seen = r.revision;
        if (auto *target = findChild<QWidget *>(QString::fromStdString(r.target->name())))
            QTimer::singleShot(0, target, [target] {
                if (target->isVisible() && target->isEnabled())
                    target->setFocus(Qt::OtherFocusReason);
            });
    });
}

void QiroWindow::sync() { syncWith(true); }

void QiroWindow::syncChanged() { syncWith(false); }

void QiroWindow::syncWith(bool all) {
    // A page the state turns to exists before the turn; once the window is on
    // screen the pages still to build are built before the widgets follow.
    if (!laterPages_.empty() &&
        (isVisible() || (tabs_ && tabs_->currentIndex() != w_.tab_control.activePage)))
        buildLaterPages();
    {
        // Only the user turns the page: a tab hidden or the page set here to
        // follow the state raises no intent.
        QSignalBlocker b(tabs_);
        if (all)
            binder_.sync();
        else
            binder_.syncChanged();
        // The state counts pages with hidden ones; so does QTabWidget.
        if (tabs_ && tabs_->currentIndex() != w_.tab_control.activePage)
            tabs_->setCurrentIndex(w_.tab_control.activePage);
    }
    if (windowTitle() != qs(w_.form.caption))
        setWindowTitle(qs(w_.form.caption));
    applyFlags();
    if (w_.form.left != lastLeft_ || w_.form.top != lastTop_)
        applyGeometry();
    centralWidget()->setEnabled(w_.form.enabled);
    menuBar()->setEnabled(w_.form.enabled);
    // Deferred so this sync finishes first. closing_ keeps a close already under way from being
    // asked for again.
    if (w_.form.closeRequested && !closing_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void QiroWindow::applyFlags() {
    Qt::WindowFlags flags = windowFlags();
    // With minimizeIcon, the customize hint is dropped and a minimize button added. Without it,
    // the window is customized with title, system menu, maximize and close, and the minimize
    // button is removed.
    Qt::WindowFlags want =
        w_.form.minimizeIcon
            ? (flags & ~Qt::CustomizeWindowHint) | Qt::WindowMinimizeButtonHint
            : (flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) &
                  ~Qt::WindowMinimizeButtonHint;
    // Returning early avoids setWindowFlags, which would hide the window on every sync.
    if (want == flags)
        return;
    // Changing the flags hides a shown window; show it again.
    const bool shown = isVisible();
    setWindowFlags(want);
    if (shown)
        show();
}

void QiroWindow::applyGeometry() {
    auto &f = w_.form;
    // Resizing and centring happen only while lastLeft_ is negative. After the first call it holds
    // form.left, so they stop unless form.left is itself negative.
    if (lastLeft_ < 0)
        resize(f.width, f.height);
    if (f.centered) {
        if (auto *s = QGuiApplication::primaryScreen(); s && lastLeft_ < 0) {
            QRect g = s->availableGeometry();
            // For example, an available screen of 1920x1080 has its centre at (960,540); an
            // 800x600 form is moved to (560,240).
            move(g.center() - QPoint(f.width / 2, f.height / 2));
        }
    } else if (f.left != lastLeft_ || f.top != lastTop_) {
        move(f.left, f.top);
    }
    lastLeft_ = f.left;
    lastTop_ = f.top;
}

bool QiroWindow::event(QEvent *e) {
    // Deferred so the paint in progress completes before the remaining pages are built.
    if (e->type() == QEvent::Paint && !laterPages_.empty())
        QTimer::singleShot(0, this, &QiroWindow::buildLaterPages);
    if (e->type() == QEvent::Paint || e->type() == QEvent::Show) {
        // The state learns of every paint and show. Its handler may move the form, so the position
        // is checked after it.
        q_.FormPaint();
        if (w_.form.left != lastLeft_ || w_.form.top != lastTop_)
            applyGeometry();
        else if (w_.form.pinned && pos() != QPoint(w_.form.left, w_.form.top))
            move(w_.form.left, w_.form.top);
    }
    return QMainWindow::event(e);
}

void QiroWindow::closeEvent(QCloseEvent *e) {
    // closing_ makes FormClose run once, even when the close requested by sync arrives again.
    if (!closing_) {
        closing_ = true;
        q_.FormClose();
        sync();
    }
    // The close is always accepted; FormClose cannot veto it.
    e->accept();
}

void QiroWindow::buildMenus() {
    auto *bar = menuBar();
    bar->setObjectName("MainMenu1");
    auto addMenu = [&](MenuItem &top, const Menu &items) {
        auto *m = bar->addMenu(QString());
        binder_.bindAction(top, m->menuAction());
        for (auto *item : items.items) {
            // Items not present get no action at all.
            if (!item->present)
                continue;
            auto *a = m->addAction(QString());
            factory_.adoptAction(*item, a);
        }
    };
    addMenu(w_.Pliki1, w_.Pliki1Menu);
    addMenu(w_.PortCOM, w_.PortCOMMenu);
    addMenu(w_.Jazyk, w_.JazykMenu);
    // Language items carry their flags.
    static const char *flags[] = {"de", "gb", "pl", "ru", "cz", "tr", "th", "gr"};
    // Each language item gets its flag picture by position: the i-th item takes the i-th entry of
    // flags.
    for (std::size_t i = 0; i < w_.JazykMenu.items.size(); ++i)
        if (auto *a = findChild<QAction *>(qs(w_.JazykMenu.items[i]->name())))
            a->setIcon(QIcon(QString(":/pictures/flag_%1.png").arg(flags[i])));
}

void QiroWindow::buildPages(Pages pages) {
    const auto &all = w_.tab_control.pages;
    for (std::size_t i = 0; i < all.size(); ++i) {
        TabSheet *page = all[i];
        QWidget *content = nullptr;
        // With Pages::Now every page is built. Otherwise only the active page is built, and each
        // other page gets an empty placeholder with a zero-margin layout that is filled later.
        if (pages == Pages::Now || int(i) == w_.tab_control.activePage) {
            content = buildPage(page, factory_);
        } else {
            content = new QWidget;
            new QVBoxLayout(content);
            content->layout()->setContentsMargins(0, 0, 0, 0);
            laterPages_.emplace_back(page, content);
        }
        tabs_->addTab(content, QString::fromStdString(page->caption));
        // The placeholder is what gets bound as the tab's content, so tab state such as caption
        // and visibility works before the page is built.
        binder_.bindTab(*page, tabs_, content);
    }
}

QWidget *QiroWindow::buildPage(TabSheet *page, WidgetFactory &f) {
    // Pages are told apart by the address of the sheet in w_; any sheet not listed becomes an
    // OtherPage.
    if (page == &w_.TabSheet1)
        return new PanelPetrolPage(f, [this] { return q_.calibrationTarget(); });
    if (page == &w_.TabSheet3)
        return new AdaptationPage(f);
    if (page == &w_.TabSheet4)
        return new MapPage(f, q_.mapSnapshot());
    if (page == &w_.TabSheet5)
        return new ErrorsPage(f);
    if (page == &w_.TabSheet7)
        return new OscilloscopePage(f);
    if (page == &w_.TabSheet10)
        return new ServicePage(f);
    if (page == &w_.TabSheet11)
        return new HelpPage(f);
    if (page == &w_.TabSheet12)
        return new InfoPage(f);
    return new OtherPage(f, *page);
}

// Their widgets take the state when their page comes into view.
void QiroWindow::buildLaterPages() {
    if (laterPages_.empty())
        return;
    // A fresh factory over the same state and binder builds this batch, and wireAll is given that
    // factory below.
    WidgetFactory f(w_, binder_, q_.texts());
    // std::exchange empties laterPages_ before any page is built. A nested call, from a tab change
    // or a paint, then finds it empty and returns.
    for (auto [page, box] : std::exchange(laterPages_, {})) {
        QWidget *content = buildPage(page, f);
        box->layout()->addWidget(content);
        // Inside a visible placeholder, the new content would otherwise stay hidden until the
        // layout shows it.
        if (box->isVisible())
            content->show(); // now, not when the layout's own show comes
    }
    wiring_->wireAll(f);
}

} // namespace qiro
