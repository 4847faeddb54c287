#include "ui/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QCheckBox>
#include <QGroupBox>

#include "ui/instruments.h"
#include "ui/map_grid_view.h"

namespace qiro {
namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

InstrumentWidget::Style styleOf(const std::string& name)
{
    using S = InstrumentWidget::Style;
    if (name == "RPM_zegar")
        return S::Dial;
    if (name == "TempWoda" || name == "TempGaz")
        return S::Thermometer;
    if (name == "RPM_Edit" || name == "BATERY_vpp" || name == "P_MAP_edit" ||
        name == "P1_MAP_edit")
        return S::Readout;
    if (name == "gaz_na_benzyna" || name == "lambda_1" || name == "lambda_2" ||
        name == "Slala_P_MAP" || name == "Skala_P1_MAP")
        return S::HorizontalBar;
    if (name.rfind("Skala_PB_time", 0) == 0 || name.rfind("Skala_LPG_time", 0) == 0 ||
        name.rfind("gaz_slupek_", 0) == 0)
        return S::VerticalBar;
    return S::Meter;
}
} // namespace

QiroWindow::QiroWindow(TQIRO& q, QWidget* parent) : QMainWindow(parent), q_(q), w_(q.w)
{
    setObjectName("TQIRO");
    setWindowIcon(QIcon(":/pictures/icon.png"));
    auto* panel = new QWidget;
    panel->setObjectName("Panel1Gora");
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(4, 4, 4, 4);
    binder_.bind(w_.Panel1Gora, panel);
    panel->setAccessibleName(QStringLiteral("QIRO"));
    setCentralWidget(panel);

    buildMenus();
    buildInstrumentPanel(panel, outer);

    tabs_ = new QTabWidget(panel);
    tabs_->setDocumentMode(true);
    binder_.bind(w_.tab_control, tabs_);
    tabs_->setAccessibleName(QStringLiteral("tab_control"));
    outer->addWidget(tabs_, 1);
    buildPages();

    auto* st = statusBar();
    st->setObjectName("StatusBar1");
    for (int i = 0; i < int(w_.StatusBar1.panels.size()); ++i) {
        auto* l = new QLabel;
        l->setObjectName(QString("StatusBar1_panel%1").arg(i));
        st->addWidget(l, i == 0 ? 0 : 1);
        binder_.bindStatusPanel(w_.StatusBar1, i, l);
    }
    st->setAccessibleName(QStringLiteral("Status"));

    // Timer and receive events change the state beneath the view.
    auto* refresh = new QTimer(this);
    refresh->setInterval(50);
    connect(refresh, &QTimer::timeout, this, &QiroWindow::sync);
    refresh->start();

    wireCommands();
    // F10 opens the menu bar from the keyboard, as on the desktop it came from.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        for (auto* a : menuBar()->actions())
            if (a->isVisible() && a->isEnabled()) {
                menuBar()->setActiveAction(a);
                return;
            }
    });

    installEventFilter(this);
    sync();
    applyGeometry();
}

void QiroWindow::act(const std::function<void()>& handler)
{
    handler();
    sync();
}

void QiroWindow::sync()
{
    binder_.sync();
    if (windowTitle() != qs(w_.form.caption))
        setWindowTitle(qs(w_.form.caption));
    if (tabs_ && tabs_->currentIndex() != w_.tab_control.activePage) {
        // The state counts pages with hidden ones; so does QTabWidget.
        QSignalBlocker b(tabs_);
        tabs_->setCurrentIndex(w_.tab_control.activePage);
    }
    applyFlags();
    if (w_.form.left != lastLeft_ || w_.form.top != lastTop_)
        applyGeometry();
    centralWidget()->setEnabled(w_.form.enabled);
    menuBar()->setEnabled(w_.form.enabled);
    if (w_.form.closeRequested && !closing_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void QiroWindow::applyFlags()
{
    Qt::WindowFlags flags = windowFlags();
    Qt::WindowFlags want = w_.form.minimizeIcon
                               ? (flags & ~Qt::CustomizeWindowHint) | Qt::WindowMinimizeButtonHint
                               : (flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                  Qt::WindowCloseButtonHint) &
                                     ~Qt::WindowMinimizeButtonHint;
    if (want == flags)
        return;
    // Changing the flags hides a shown window; show it again.
    const bool shown = isVisible();
    setWindowFlags(want);
    if (shown)
        show();
}

void QiroWindow::applyGeometry()
{
    auto& f = w_.form;
    if (lastLeft_ < 0)
        resize(f.width, f.height);
    if (f.centered) {
        if (auto* s = QGuiApplication::primaryScreen(); s && lastLeft_ < 0) {
            QRect g = s->availableGeometry();
            move(g.center() - QPoint(f.width / 2, f.height / 2));
        }
    } else if (f.left != lastLeft_ || f.top != lastTop_) {
        move(f.left, f.top);
    }
    lastLeft_ = f.left;
    lastTop_ = f.top;
}

bool QiroWindow::event(QEvent* e)
{
    if (e->type() == QEvent::Paint || e->type() == QEvent::Show) {
        q_.startup.FormPaint();
        if (w_.form.left != lastLeft_ || w_.form.top != lastTop_)
            applyGeometry();
    }
    return QMainWindow::event(e);
}

void QiroWindow::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        closing_ = true;
        q_.startup.FormClose();
        binder_.sync();
    }
    e->accept();
}

namespace {
// Return, Enter or Space on a focused link label opens it like a click.
bool isActivationKey(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
}
} // namespace

bool QiroWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        const QString n = o->objectName();
        if (n == "QIRO_Linl_label" || n == "QIRO_Linl_new_label" || n == "Label23" ||
            n == "Label45")
            act([&] { q_.startup.QIRO_Linl_labelMouseMove(w_.find(n.toStdString())); });
        else if (n == "Panel1")
            act([&] { q_.startup.Panel1MouseMove(); });
    } else if (e->type() == QEvent::MouseButtonRelease || isActivationKey(e)) {
        const QString n = o->objectName();
        if (n == "Error_Led")
            act([&] { q_.liveView.Error_LedClick(&w_.Error_Led); });
        if (n == "QIRO_Linl_label" || n == "QIRO_Linl_new_label" || n == "Label23" ||
            n == "Label45")
            act([&] { q_.startup.QIRO_Linl_labelClick(w_.find(n.toStdString())); });
    }
    return QMainWindow::eventFilter(o, e);
}

void QiroWindow::buildMenus()
{
    auto* bar = menuBar();
    bar->setObjectName("MainMenu1");
    auto addMenu = [&](MenuItem& top, const Menu& items, auto onClick) {
        auto* m = bar->addMenu(QString());
        binder_.bindAction(top, m->menuAction());
        for (auto* item : items.items) {
            if (!item->present)
                continue;
            auto* a = m->addAction(QString());
            binder_.bindAction(*item, a);
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, item, onClick] {
                act([&] { onClick(item); });
            });
        }
    };
    addMenu(w_.Pliki1, w_.Pliki1Menu, [this](MenuItem* item) {
        if (item == &w_.Exit1)
            q_.startup.Exit1Click();
        else if (item == &w_.Odczyt1)
            q_.dataFile.Odczyt1Click();
        else if (item == &w_.Zapis1)
            q_.dataFile.Zapis1Click(&w_.Zapis1);
    });
    addMenu(w_.PortCOM, w_.PortCOMMenu, [this](MenuItem* item) {
        if (item == &w_.polacz)
            q_.link.polaczClick(&w_.polacz);
        else if (item == &w_.rozlacz1)
            q_.rozlacz1Click();
        else
            q_.link.zmien_port_COM(item);
    });
    addMenu(w_.Jazyk, w_.JazykMenu,
            [this](MenuItem* item) { q_.languages.Check_jazyk(item); });
    // Language items carry their flags.
    static const char* flags[] = {"de", "gb", "pl", "ru", "cz", "tr", "th", "gr"};
    for (std::size_t i = 0; i < w_.JazykMenu.items.size(); ++i)
        if (auto* a = findChild<QAction*>(qs(w_.JazykMenu.items[i]->name())))
            a->setIcon(QIcon(QString(":/pictures/flag_%1.png").arg(flags[i])));
}

QWidget* QiroWindow::make(Control& c, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (c.kind()) {
    case Control::Kind::Label: {
        auto* l = new QLabel(parent);
        l->setWordWrap(c.caption.find('\n') != std::string::npos);
        w = l;
        break;
    }
    case Control::Kind::GroupBox:
        w = new QGroupBox(parent);
        break;
    case Control::Kind::Panel: {
        auto* l = new QLabel(parent);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        w = l;
        break;
    }
    case Control::Kind::Button:
        w = new QPushButton(parent);
        break;
    case Control::Kind::CheckBox:
        w = new QCheckBox(parent);
        break;
    case Control::Kind::RadioButton:
        w = new QRadioButton(parent);
        break;
    case Control::Kind::ComboBox:
        w = new QComboBox(parent);
        break;
    case Control::Kind::Edit:
        w = new QLineEdit(parent);
        break;
    case Control::Kind::Memo: {
        auto* m = new QPlainTextEdit(parent);
        m->setReadOnly(true);
        w = m;
        break;
    }
    case Control::Kind::Slider: {
        auto* s = new QSlider(Qt::Vertical, parent);
        w = s;
        break;
    }
    case Control::Kind::SpinEdit:
        if (static_cast<SpinEdit&>(c).dial) {
            w = new SettingDial(static_cast<SpinEdit&>(c), parent);
        } else {
            auto* sb = new QDoubleSpinBox(parent);
            sb->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            sb->setKeyboardTracking(false);
            sb->setAccelerated(true);
            w = sb;
        }
        break;
    case Control::Kind::Instrument:
        w = new InstrumentWidget(static_cast<Instrument&>(c), styleOf(c.name()), parent);
        break;
    case Control::Kind::Led:
        w = new LedWidget(static_cast<Led&>(c), parent);
        break;
    case Control::Kind::ToggleSwitch:
        w = new ToggleSwitchWidget(static_cast<ToggleSwitch&>(c), parent);
        break;
    default:
        w = new QWidget(parent);
        break;
    }
    binder_.bind(c, w);
    if (w->accessibleName().isEmpty())
        w->setAccessibleName(qs(c.caption.empty() ? c.name() : c.caption));
    return w;
}

QWidget* QiroWindow::labelled(QGridLayout* g, int row, int col, Label& label, Control& field,
                              QWidget* parent)
{
    auto* l = static_cast<QLabel*>(make(label, parent));
    auto* f = make(field, parent);
    setBuddy(l, f);
    g->addWidget(l, row, col);
    g->addWidget(f, row, col + 1);
    return f;
}

} // namespace qiro
