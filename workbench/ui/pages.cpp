// Page and panel layouts of the main window.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "ui/instruments.h"
#include "ui/main_window.h"
#include "ui/map_grid_view.h"
#include "ui/service_page.h"

namespace qiro {
namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
} // namespace

void QiroWindow::buildPages()
{
    for (auto* page : w_.tab_control.pages) {
        QWidget* content = nullptr;
        const auto& n = page->name();
        if (n == "TabSheet1")
            content = buildPanelPetrol();
        else if (n == "TabSheet3")
            content = buildAdaptation();
        else if (n == "TabSheet4")
            content = buildMap();
        else if (n == "TabSheet5")
            content = buildErrors();
        else if (n == "TabSheet7")
            content = buildOscilloscope();
        else if (n == "TabSheet10")
            content = buildService();
        else if (n == "TabSheet11")
            content = buildHelp();
        else if (n == "TabSheet12")
            content = buildInfo();
        else
            content = buildPlaceholder(*page);
        tabs_->addTab(content, qs(page->caption));
        binder_.bindTab(*page, tabs_, content);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        act([&] { w_.tab_control.activePage = i; });
    });
}

QWidget* QiroWindow::buildAdaptation()
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->addWidget(make(w_.Label28, page));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make(w_.Button_start, page));
    buttons->addWidget(make(w_.Button_stop, page));
    buttons->addStretch();
    l->addLayout(buttons);
    l->addStretch();
    return page;
}

QWidget* QiroWindow::buildMap()
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);

    auto chartPage = [this](QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* bl = new QHBoxLayout(box);
        auto* chart = new QChart;
        Series* all[] = {&w_.Series1, &w_.Series2, &w_.Series3, &w_.Series4,
                         &w_.Series5, &w_.Series6, &w_.Series7, &w_.Series8};
        for (auto* s : all) {
            auto* ls = new QLineSeries(chart);
            ls->setObjectName(qs(s->name()));
            chart->addSeries(ls);
            binder_.add([s, ls, seen = -1]() mutable {
                if (ls->name() != qs(s->title))
                    ls->setName(qs(s->title));
                if (seen != s->revision) {
                    seen = s->revision;
                    QList<QPointF> pts;
                    pts.reserve(qsizetype(s->points.size()));
                    for (const auto& [x, y] : s->points)
                        pts.append(QPointF(x, y));
                    ls->replace(pts);
                }
            });
        }
        chart->createDefaultAxes();
        auto* view = new QChartView(chart, box);
        binder_.bind(w_.Chart1, view);
        binder_.add([this, chart, view] {
            QString title = qs(w_.Chart1.leftAxisTitle);
            auto axes = chart->axes(Qt::Vertical);
            if (!axes.isEmpty() && axes.first()->titleText() != title) {
                axes.first()->setTitleText(title);
                view->setAccessibleName(title);
            }
        });
        bl->addWidget(view, 1);
        auto* side = new QVBoxLayout;
        side->addWidget(make(w_.BitBtn1, box));
        side->addWidget(make(w_.BitBtn2, box));
        auto* paint = make(w_.PaintBox1, box);
        paint->setMinimumHeight(8);
        side->addWidget(paint);
        side->addStretch();
        bl->addLayout(side);
        return box;
    };

    if (!w_.PageControl1.present) {
        l->addWidget(chartPage(page));
        return page;
    }
    auto* inner = new QTabWidget(page);
    binder_.bind(w_.PageControl1, inner);
    binder_.add([this, inner] {
        QString name = qs(w_.TabSheet4.caption);
        if (inner->accessibleName() != name)
            inner->setAccessibleName(name);
    });
    auto* typ1 = chartPage(inner);
    inner->addTab(typ1, QString());
    binder_.bindTab(w_.Typ_E, inner, typ1);

    auto* typ2 = new QWidget(inner);
    auto* g2 = new QHBoxLayout(typ2);
    auto* grid = new QTableView(typ2);
    auto* model = new GridModel(w_.MAPGrid, grid);
    grid->setModel(model);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(40);
    grid->verticalHeader()->setDefaultSectionSize(18);
    binder_.bind(w_.MAPGrid, grid);
    grid->setAccessibleName(QStringLiteral("MAPGrid"));
    binder_.add([model] { model->refresh(); });
    g2->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(make(w_.BitBtn1a, typ2));
    side->addWidget(make(w_.BitBtn2a, typ2));
    side->addStretch();
    g2->addLayout(side);
    inner->addTab(typ2, QString());
    binder_.bindTab(w_.TypB, inner, typ2);

    auto* typ3 = new QWidget(inner);
    auto* l3 = new QVBoxLayout(typ3);
    if (w_.Chart2.present) {
        auto* knots = new QChartView(new QChart, typ3);
        binder_.bind(w_.Chart2, knots);
        knots->setAccessibleName(QStringLiteral("Chart2"));
        l3->addWidget(knots);
    }
    inner->addTab(typ3, QString());
    binder_.bindTab(w_.TypS, inner, typ3);
    l->addWidget(inner);
    return page;
}

QWidget* QiroWindow::buildErrors()
{
    auto* page = new QWidget;
    auto* l = new QGridLayout(page);
    auto* activeLabel = static_cast<QLabel*>(make(w_.Label19, page));
    auto* registeredLabel = static_cast<QLabel*>(make(w_.Label18, page));
    l->addWidget(activeLabel, 0, 0);
    l->addWidget(registeredLabel, 0, 1);
    auto* active = make(w_.Actual_errors_Memo, page);
    active->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    setBuddy(activeLabel, active);
    auto* registered = make(w_.Register_errors_memo, page);
    setBuddy(registeredLabel, registered);
    l->addWidget(active, 1, 0);
    l->addWidget(registered, 1, 1);
    // Clears the controller's registered-error log; centred between the two lists.
    auto* clearLog = make(w_.Button2, page);
    clearLog->setAccessibleDescription(QStringLiteral("Registered errors"));
    l->addWidget(clearLog, 2, 0, 1, 2, Qt::AlignHCenter);
    l->setRowStretch(1, 1);
    return page;
}

QWidget* QiroWindow::buildOscilloscope()
{
    auto* page = new QWidget;
    auto* l = new QGridLayout(page);
    l->addWidget(make(w_.OSC_PETROL_LPG, page), 0, 0);
    l->addWidget(make(w_.TEMP_LPG_RED, page), 1, 0);
    l->addWidget(make(w_.RPM_LAMBDA1, page), 2, 0);
    l->addWidget(make(w_.RPM_LAMBDA2, page), 3, 0);
    l->addWidget(make(w_.Label6, page), 0, 1);
    l->addWidget(make(w_.Label5, page), 1, 1);
    l->setRowStretch(4, 1);
    return page;
}

QWidget* QiroWindow::buildService()
{
    return ServicePage(
               q_, binder_, [this](Control& c, QWidget* p) { return make(c, p); },
               [this](const std::function<void()>& h) { act(h); })
        .build();
}

QWidget* QiroWindow::buildHelp()
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* memo = make(w_.Help_Memo, page);
    memo->setAccessibleName(QStringLiteral("Help"));
    l->addWidget(memo);
    return page;
}

QWidget* QiroWindow::buildInfo()
{
    auto* page = new QWidget;
    auto* l = new QHBoxLayout(page);
    auto* panel = make(w_.Panel1, page);
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    panel->setAccessibleName(QStringLiteral("Info"));
    auto* pl = new QHBoxLayout(panel);
    auto* picture = new QLabel(panel);
    picture->setPixmap(QPixmap(":/pictures/" + qs(w_.Image1.resource)));
    binder_.bind(w_.Image1, picture);
    picture->setAccessibleName(QStringLiteral("QIRO"));
    pl->addWidget(picture);

    auto* links = new QVBoxLayout;
    for (Label* link : {&w_.QIRO_Linl_label, &w_.QIRO_Linl_new_label, &w_.Label23, &w_.Label45}) {
        if (!link->present)
            continue;
        auto* lw = make(*link, panel);
        lw->setCursor(Qt::PointingHandCursor);
        lw->setMouseTracking(true);
        lw->setFocusPolicy(Qt::TabFocus);
        lw->installEventFilter(this);
        links->addWidget(lw);
    }
    links->addStretch();
    auto* flags = new QGridLayout;
    static const char* pictures[] = {"de", "gb", "pl", "ru", "cz", "tr", "th", "gr"};
    int i = 0;
    for (const auto& lang : w_.variant.languages) {
        auto* btn = new QToolButton(panel);
        auto& state = *static_cast<Button*>(w_.find(lang.flag));
        binder_.bind(state, btn);
        btn->setIcon(QIcon(QString(":/pictures/flag_%1.png").arg(pictures[i])));
        btn->setIconSize(QSize(36, 24));
        btn->setAutoRaise(true);
        btn->setAccessibleName(qs(std::string(lang.caption)));
        btn->setToolTip(qs(std::string(lang.caption)));
        connect(btn, &QToolButton::clicked, this,
                [this, &state] { act([&] { q_.languages.LangClick(&state); }); });
        flags->addWidget(btn, i / 4, i % 4);
        ++i;
    }
    links->addLayout(flags);
    pl->addLayout(links);
    l->addWidget(panel);
    return page;
}

QWidget* QiroWindow::buildPlaceholder(TabSheet& t)
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    if (&t == &w_.TabSheet8 && w_.variant.decode.largeBarsShown)
        l->addWidget(buildCylinderBars(page), 1);
    if (&t == &w_.ParametryOBD2) {
        l->addWidget(make(w_.Label26, page));
        l->addWidget(make(w_.GroupBox20, page));
        l->addWidget(make(w_.GroupBox21, page));
        l->addWidget(make(w_.Label25, page));
    }
    l->addStretch();
    return page;
}

} // namespace qiro
