#include "platform/qt_text.h"
#include "ui/map_page.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "form/curves.h"
#include "form/map_editors.h"
#include "ui/curve_series.h"
#include "ui/map_grid_view.h"

namespace qiro {
namespace {

QColor qc(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

constexpr int kChartPlotLeft = 42;
constexpr int kChartPlotRight = 699;
constexpr int kKnotHitPx = 6;

void named(QWidget *w, const Control &c, const QString &accessible) {
    w->setObjectName(qs(c.name()));
    w->setAccessibleName(accessible);
}

void common(QWidget *w, const Control &c) {
    if (w->parentWidget() && w->isVisibleTo(w->parentWidget()) != c.visible)
        w->setVisible(c.visible);
    if (w->isEnabled() != c.enabled)
        w->setEnabled(c.enabled);
    if (w->toolTip() != qs(c.hint))
        w->setToolTip(qs(c.hint));
}

MouseClick clickOf(const QMouseEvent *e, int x) {
    MouseClick m;
    m.x = x;
    m.y = int(e->position().y());
    m.left = e->buttons() & Qt::LeftButton || e->button() == Qt::LeftButton;
    m.right = e->buttons() & Qt::RightButton || e->button() == Qt::RightButton;
    m.middle = e->buttons() & Qt::MiddleButton || e->button() == Qt::MiddleButton;
    m.shift = e->modifiers() & Qt::ShiftModifier;
    m.ctrl = e->modifiers() & Qt::ControlModifier;
    m.alt = e->modifiers() & Qt::AltModifier;
    return m;
}

} // namespace

struct MapPage::ChartWidgets {
    QChartView *view = nullptr;
    QChart *chart = nullptr;
    QValueAxis *bottom = nullptr, *left = nullptr, *right = nullptr;
    std::array<QXYSeries *, 8> series{};
};

MapPage::MapPage(TQIRO &q, Act act, QWidget *parent)
    : QWidget(parent), q_(q), w_(q.w), ed_(q.mapEditorsForMapPage()), act_(std::move(act)) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (!w_.PageControl1.present) {
        l->addWidget(buildChartEditor(this));
    } else {
        inner_ = new QTabWidget(this);
        inner_->setTabPosition(QTabWidget::West);
        named(inner_, w_.PageControl1, QStringLiteral("Mapa"));
        TabSheet *sheets[] = {&w_.Typ_E, &w_.TypB, &w_.TypS};
        editorPages_ = {buildChartEditor(inner_), buildGridEditor(inner_), buildKnotEditor(inner_)};
        for (int i = 0; i < 3; ++i) {
            named(editorPages_[std::size_t(i)], *sheets[i], qs(sheets[i]->caption));
            inner_->addTab(editorPages_[std::size_t(i)], qs(sheets[i]->caption));
        }
        pulls_.push_back([this, sheets] {
            for (int i = 0; i < 3; ++i)
                if (inner_->tabText(i) != qs(sheets[i]->caption))
                    inner_->setTabText(i, qs(sheets[i]->caption));
        });
        l->addWidget(inner_);
        connect(qApp, &QApplication::focusChanged, this, &MapPage::focusChanged);
    }
}

MapPage::~MapPage() = default;

int MapPage::paintBoxPixel(int x, int width) {
    if (width <= 0)
        return 0;
    return int(std::lround(double(x) * cmap::kPaintWidth / width));
}

std::unique_ptr<MapPage::ChartWidgets> MapPage::buildChart(Chart &c, QWidget *parent) {
    auto cw = std::make_unique<ChartWidgets>();
    cw->chart = new QChart;
    cw->chart->legend()->hide();
    cw->bottom = new QValueAxis(cw->chart);
    cw->bottom->setTitleText(QStringLiteral("[ms]"));
    cw->left = new QValueAxis(cw->chart);
    cw->left->setTickInterval(0.1);
    cw->left->setGridLineVisible(false);
    cw->right = new QValueAxis(cw->chart);
    cw->right->setTitleText(QStringLiteral("MAP [kPa]"));
    cw->chart->addAxis(cw->bottom, Qt::AlignBottom);
    cw->chart->addAxis(cw->left, Qt::AlignLeft);
    cw->chart->addAxis(cw->right, Qt::AlignRight);
    Series *titles[] = {&w_.Series1, &w_.Series2, &w_.Series3, &w_.Series4,
                        &w_.Series5, &w_.Series6, &w_.Series7, &w_.Series8};
    for (int i = 0; i < 8; ++i) {
        QXYSeries *s = nullptr;
        if (i >= 6 || (&c == &w_.Chart2 && i == 1) || (&c == &w_.Chart2 && i == 2)) {
            auto *sc = new QScatterSeries(cw->chart);
            sc->setMarkerSize(i == 2 ? 12 : 9);
            sc->setColor(i == 2 ? qc(kRed) : qc(kBlue));
            s = sc;
        } else {
            s = new QLineSeries(cw->chart);
        }
        if (&c == &w_.Chart1)
            s->setObjectName(qs(titles[i]->name()));
        if (i == 0)
            s->setColor(qc(kBlue));
        if (i == 1 || i == 2)
            s->setColor(&c == &w_.Chart1 ? qc(kYellow) : s->color());
        cw->chart->addSeries(s);
        s->attachAxis(cw->bottom);
        s->attachAxis(i < 3 ? cw->left : cw->right);
        cw->series[std::size_t(i)] = s;
    }
    cw->series[0]->setPointsVisible(true);
    cw->view = new QChartView(cw->chart, parent);
    cw->view->setObjectName(qs(c.name()));
    cw->view->setMouseTracking(true);
    cw->view->viewport()->installEventFilter(this);
    return cw;
}

QLabel *MapPage::zoomPanel(Panel &p, QWidget *parent) {
    auto *z = new QLabel(parent);
    named(z, p, QStringLiteral("[ms]"));
    z->setAlignment(Qt::AlignCenter);
    z->setFrameShape(QFrame::Panel);
    z->setCursor(Qt::PointingHandCursor);
    z->setMouseTracking(true);
    z->installEventFilter(this);
    pulls_.push_back([z, &p] {
        if (z->text() != qs(p.caption))
            z->setText(qs(p.caption));
        QFont f = z->font();
        if (f.bold() != p.fontBold) {
            f.setBold(p.fontBold);
            z->setFont(f);
        }
        common(z, p);
    });
    return z;
}

QPushButton *MapPage::curveButton(Button &b, bool gas, QWidget *parent) {
    auto *btn = new QPushButton(parent);
    named(btn, b, qs(b.caption));
    btn->setStyleSheet(gas ? QStringLiteral("color: rgb(0, 128, 0);")
                           : QStringLiteral("color: rgb(255, 0, 0);"));
    connect(btn, &QPushButton::clicked, this,
            [this, gas] { act_([this, gas] { gas ? ed_.BitBtn1Click() : ed_.BitBtn2Click(); }); });
    pulls_.push_back([btn, &b] {
        if (btn->text() != qs(b.caption)) {
            btn->setText(qs(b.caption));
            btn->setAccessibleName(qs(b.caption));
        }
        common(btn, b);
    });
    return btn;
}

QWidget *MapPage::buildChartEditor(QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *l = new QHBoxLayout(page);
    chart1_ = buildChart(w_.Chart1, page);
    curves1_ = std::make_unique<CurveChartSeries>(chart1_->series);
    chart1_->view->setAccessibleName(QStringLiteral("Chart1"));
    l->addWidget(chart1_->view, 1);

    paintBox_ = new QWidget(chart1_->view->viewport());
    named(paintBox_, w_.PaintBox1, QStringLiteral("PaintBox1"));
    paintBox_->setAttribute(Qt::WA_TranslucentBackground);
    paintBox_->installEventFilter(this);
    connect(chart1_->chart, &QChart::plotAreaChanged, this, [this] { placePaintBox(); });
    pulls_.push_back([this] {
        if (paintBox_->toolTip() != qs(w_.PaintBox1.hint))
            paintBox_->setToolTip(qs(w_.PaintBox1.hint));
    });

    auto *side = new QVBoxLayout;
    panel4_ = new QFrame(page);
    named(panel4_, w_.Panel4, QStringLiteral("Panel4"));
    panel4_->setFrameShape(QFrame::Panel);
    panel4_->setFixedWidth(72);
    auto *image = new QLabel(panel4_);
    named(image, w_.Image3, QStringLiteral("Image3"));
    image->setGeometry(4, 4, 64, 24);
    auto *spin = new QWidget(panel4_);
    named(spin, w_.AbSpinButton1, QStringLiteral("AbSpinButton1"));
    spin->setGeometry(12, 30, 48, 62);
    auto *sl = new QVBoxLayout(spin);
    sl->setContentsMargins(0, 0, 0, 0);
    for (int d : {+1, -1}) {
        auto *half = new QToolButton(spin);
        half->setArrowType(d > 0 ? Qt::UpArrow : Qt::DownArrow);
        half->setAccessibleName(d > 0 ? QStringLiteral("Up") : QStringLiteral("Down"));
        half->setAutoRepeat(true);
        half->setAutoRepeatDelay(500);
        half->setAutoRepeatInterval(100);
        half->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(half, &QToolButton::clicked, this, [this, d] {
            act_([this, d] { d > 0 ? ed_.AbSpinButton1UpClick() : ed_.AbSpinButton1DownClick(); });
        });
        sl->addWidget(half);
    }
    auto *clear = new QPushButton(panel4_);
    named(clear, w_.Button3, QStringLiteral("X"));
    clear->setGeometry(12, 100, 48, 24); // below the panel's edge at rest
    QFont bold = clear->font();
    bold.setBold(true);
    clear->setFont(bold);
    connect(clear, &QPushButton::clicked, this, [this] { act_([this] { ed_.Button3Click(); }); });
    pulls_.push_back([this, spin, clear] {
        const auto &p = w_.Panel4;
        if (panel4_->height() != p.height)
            panel4_->setFixedHeight(p.height);
        QPalette pal = panel4_->palette();
        const QColor want =
            p.color == kButtonFace ? QPalette().color(QPalette::Window) : qc(p.color);
        if (pal.color(QPalette::Window) != want) {
            pal.setColor(QPalette::Window, want);
            panel4_->setPalette(pal);
            panel4_->setAutoFillBackground(true);
        }
        common(spin, w_.AbSpinButton1);
        if (clear->text() != qs(w_.Button3.caption))
            clear->setText(qs(w_.Button3.caption));
    });
    side->addWidget(panel4_);
    side->addWidget(zoomPanel(w_.zoom, page));
    side->addWidget(curveButton(w_.BitBtn1, true, page));
    side->addWidget(curveButton(w_.BitBtn2, false, page));
    side->addStretch();
    l->addLayout(side);
    return page;
}

QWidget *MapPage::buildGridEditor(QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *l = new QHBoxLayout(page);
    grid_ = new MapGridView(w_.MAPGrid, page);
    named(grid_, w_.MAPGrid, QStringLiteral("MAPGrid"));
    grid_->viewport()->installEventFilter(this);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now) {
                if (now.isValid())
                    act_([this, now] { ed_.MAPGridSelectCell(now.column() + 1, now.row() + 1); });
            });
    l->addWidget(grid_, 1);

    auto *side = new QVBoxLayout;
    auto *lupa = new QToolButton(page);
    named(lupa, w_.lupa_button, QStringLiteral("Zoom out"));
    lupa->setText(QStringLiteral("-"));
    connect(lupa, &QToolButton::clicked, this,
            [this] { act_([this] { ed_.lupa_button2Click(); }); });
    // The form's cancel button: Esc presses it while it is shown.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), lupa);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, lupa, &QToolButton::click);
    pulls_.push_back([lupa, this] { common(lupa, w_.lupa_button); });
    side->addWidget(lupa);
    side->addStretch();
    l->addLayout(side);
    return page;
}

QWidget *MapPage::buildKnotEditor(QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *l = new QHBoxLayout(page);
    chart2_ = buildChart(w_.Chart2, page);
    curves2_ = std::make_unique<CurveChartSeries>(chart2_->series);
    chart2_->view->setAccessibleName(QStringLiteral("Chart2"));
    chart2_->bottom->setLabelFormat(QStringLiteral("%.1f"));
    l->addWidget(chart2_->view, 1);
    keys_ = new QLineEdit(chart2_->view);
    named(keys_, w_.Ed_chart2, QStringLiteral("Knots"));
    keys_->setReadOnly(true);
    keys_->setGeometry(0, 0, 10, 10);
    keys_->setFrame(false);
    keys_->installEventFilter(this);
    auto *side = new QVBoxLayout;
    side->addWidget(zoomPanel(w_.zoom_S, page));
    side->addWidget(curveButton(w_.BitBtn1a, true, page));
    side->addWidget(curveButton(w_.BitBtn2a, false, page));
    side->addStretch();
    l->addLayout(side);
    return page;
}

// ---- state into widgets ------------------------------------------------------------

void MapPage::sync() {
    for (auto &pull : pulls_)
        pull();
    syncChart(*chart1_, w_.Chart1);
    syncMapSeries();
    curves1_->sync(q_.curvesForMapPage().Chart1);
    if (chart2_) {
        syncChart(*chart2_, w_.Chart2);
        syncKnotSeries();
        curves2_->sync(q_.curvesForMapPage().Chart2);
    }
    if (grid_)
        syncGrid();
    if (keys_ && seenFocus_ != ed_.Ed_chart2Focus) {
        seenFocus_ = ed_.Ed_chart2Focus;
        keys_->setFocus(Qt::OtherFocusReason);
    }
}

void MapPage::syncChart(ChartWidgets &cw, const Chart &c) {
    if (cw.bottom->min() != 1.0 || cw.bottom->max() != c.bottomAxisMax)
        cw.bottom->setRange(1.0, c.bottomAxisMax);
    if (cw.left->max() != c.leftAxisMax)
        cw.left->setRange(0, c.leftAxisMax);
    const double right = c.rightAxisMax > 0 ? c.rightAxisMax : 100;
    if (cw.right->max() != right)
        cw.right->setRange(0, right);
    if (cw.left->titleText() != qs(w_.Chart1.leftAxisTitle))
        cw.left->setTitleText(qs(w_.Chart1.leftAxisTitle));
    Series *all[] = {&w_.Series1, &w_.Series2, &w_.Series3, &w_.Series4,
                     &w_.Series5, &w_.Series6, &w_.Series7, &w_.Series8};
    for (int i = 0; i < 8; ++i)
        if (cw.series[std::size_t(i)]->name() != qs(all[i]->title))
            cw.series[std::size_t(i)]->setName(qs(all[i]->title));
}

void MapPage::syncMapSeries() {
    Series *all[] = {&w_.Series1, &w_.Series2, &w_.Series3, &w_.Series4,
                     &w_.Series5, &w_.Series6, &w_.Series7, &w_.Series8};
    for (std::size_t i = 0; i < 3; ++i) {
        const Series &s = *all[i];
        if (seenMap_[i] == s.revision + 1)
            continue;
        seenMap_[i] = s.revision + 1;
        QList<QPointF> pts;
        pts.reserve(qsizetype(s.points.size()));
        for (const auto &[x, y] : s.points)
            pts.append(QPointF(x, y));
        auto *series = chart1_->series[i];
        if (i != 0) {
            series->replace(pts);
            continue;
        }
        // One replace for all: each single-point replace rebuilds the whole line.
        if (series->count() != pts.size())
            shownColours_.clear();
        if (series->points() != pts)
            series->replace(pts);
        // Only the points whose colour changed are configured again.
        for (std::size_t k = 0; k < s.colors.size() && k < s.points.size(); ++k) {
            if (k < shownColours_.size() && shownColours_[k] == s.colors[k])
                continue;
            series->setPointConfiguration(int(k), QXYSeries::PointConfiguration::Color,
                                          qc(s.colors[k]));
        }
        shownColours_ = s.colors;
    }
}

void MapPage::syncKnotSeries() {
    for (std::size_t i = 0; i < 3; ++i) {
        const ChartSeries &s = ed_.knotChart.series[i];
        if (seenKnots_[i] == s.revision + 1)
            continue;
        seenKnots_[i] = s.revision + 1;
        QList<QPointF> pts;
        for (const auto &p : s.points)
            if (!p.null)
                pts.append(QPointF(p.x, p.y));
        auto *series = chart2_->series[i];
        series->replace(pts);
        if (i == 1) {
            int k = 0;
            for (const auto &p : s.points)
                if (!p.null)
                    series->setPointConfiguration(k++, QXYSeries::PointConfiguration::Color,
                                                  qc(p.color));
        }
    }
}

void MapPage::syncGrid() {
    grid_->sync();
}

void MapPage::placePaintBox() {
    // The paint box covers the plot area from 1.0 ms to the axis maximum.
    const QRectF area = chart1_->chart->plotArea();
    const QRect r = chart1_->view->mapFromScene(chart1_->chart->mapToScene(area)).boundingRect();
    paintBox_->setGeometry(r);
    paintBox_->raise();
}

// ---- the user's acts ---------------------------------------------------------------

void MapPage::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    placePaintBox();
}

void MapPage::focusChanged(QWidget *old, QWidget *now) {
    if (!old || !now)
        return;
    for (QWidget *page : editorPages_)
        if (page && page->isAncestorOf(old) && !page->isAncestorOf(now) && page != now) {
            act_([this] { ed_.TypSExit(); });
            return;
        }
}

bool MapPage::eventFilter(QObject *o, QEvent *e) {
    const auto type = e->type();
    if (o == paintBox_) {
        if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(e);
            const MouseClick m =
                clickOf(me, paintBoxPixel(int(me->position().x()), paintBox_->width()));
            act_([this, m] { ed_.PaintBox1MouseDown(m); });
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            act_([this] { ed_.PaintBox1MouseUp(); });
            return true;
        }
        if (type == QEvent::MouseMove && w_.zoom.fontBold)
            act_([this] { ed_.Chart1MouseMove(&w_.Chart1); });
        return false;
    }
    if (type == QEvent::MouseMove && o == chart1_->view->viewport() && w_.zoom.fontBold)
        act_([this] { ed_.Chart1MouseMove(&w_.Chart1); });
    if (chart2_ && o == chart2_->view->viewport())
        return chart2Mouse(e);
    if (o == keys_)
        return knotKey(e);
    if (grid_ && o == grid_->viewport() && type == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        Grid::Rect r;
        const auto ranges = grid_->selectionModel()->selection();
        if (!ranges.isEmpty()) {
            const auto &s = ranges.first();
            r = {s.left() + 1, s.top() + 1, s.right() + 1, s.bottom() + 1};
        }
        const bool left = me->button() == Qt::LeftButton;
        act_([this, left, r] { ed_.MAPGridMouseUp(left, r); });
        return false;
    }
    if (auto *label = qobject_cast<QLabel *>(o)) {
        Panel *p = label->objectName() == QLatin1String("zoom")     ? &w_.zoom
                   : label->objectName() == QLatin1String("zoom_S") ? &w_.zoom_S
                                                                    : nullptr;
        if (p && type == QEvent::MouseButtonPress) {
            act_([this, p] { ed_.zoomClick(p); });
            return true;
        }
        if (p && type == QEvent::MouseMove && !p->fontBold)
            act_([this, p] { ed_.zoomMouseMove(p); });
    }
    return QWidget::eventFilter(o, e);
}

bool MapPage::chart2Mouse(QEvent *e) {
    const auto type = e->type();
    if (type == QEvent::MouseMove) {
        if (w_.zoom_S.fontBold)
            act_([this] { ed_.Chart1MouseMove(&w_.Chart2); });
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(e);
    if (type == QEvent::MouseButtonRelease) {
        act_([this] { ed_.Chart2Click(); });
        return true;
    }
    // The plot area stands for the knot chart's 42..699 px.
    const QPointF scene = chart2_->view->mapToScene(me->position().toPoint());
    const QPointF inChart = chart2_->chart->mapFromScene(scene);
    const QRectF area = chart2_->chart->plotArea();
    int x = 0;
    if (area.width() > 0 && inChart.x() >= area.left() && inChart.x() <= area.right())
        x = kChartPlotLeft +
            int(std::lround((inChart.x() - area.left()) * (kChartPlotRight - kChartPlotLeft) /
                            area.width()));
    const double time = chart2_->chart->mapToValue(inChart, chart2_->series[0]).x();
    bool onKnots = false;
    auto *knots = chart2_->series[1];
    for (int i = 0; i < knots->count(); ++i) {
        const QPointF at = chart2_->chart->mapToPosition(knots->at(i), knots);
        onKnots = onKnots || QLineF(at, inChart).length() <= kKnotHitPx;
    }
    const MouseClick m = clickOf(me, x);
    act_([this, m, time, onKnots] {
        ed_.Chart2MouseDown(m, time);
        ed_.Chart2ClickSeries(m, onKnots);
    });
    return true;
}

bool MapPage::knotKey(QEvent *e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false; // focus moves on
    KnotKey k = KnotKey::Other;
    switch (key) {
    case Qt::Key_Left:
        k = KnotKey::Left;
        break;
    case Qt::Key_Right:
        k = KnotKey::Right;
        break;
    case Qt::Key_Up:
        k = KnotKey::Up;
        break;
    case Qt::Key_Down:
        k = KnotKey::Down;
        break;
    case Qt::Key_Delete:
        k = KnotKey::Delete;
        break;
    default:
        break;
    }
    act_([this, k] { ed_.Ed_chart2KeyDown(k); });
    return true;
}

} // namespace qiro
