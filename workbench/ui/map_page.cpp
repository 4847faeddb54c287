/*
 * Builds the Mapa tab over the widget factory. Each widget is adopted for its control, named for
 * assistive technology from state_.texts with an English fallback, and given binder pulls that
 * copy the state into it. Without PageControl1 only the chart editor is built; with it, a tab
 * widget with its tabs on the west holds the chart, grid and knot editors in that order. Series go
 * through SeriesOnView, which skips a series whose revision has not moved and sets point colours
 * again only when they differ.
 */
#include "platform/qt_text.h"
#include "ui/map_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QXYSeries>

#include "codec/translation_table.h"
#include "form/map_chart.h"
#include "ui/accessibility.h"
#include "ui/curve_series.h"
#include "ui/map_grid_view.h"
#include "ui/map_widgets.h"

namespace qiro {
namespace {

QColor qc(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Fixed order Series1..Series8, so index i matches the chart's series i when the chart editor
// names its series.
std::array<const Series *, 8> seriesControls(const Window &w) {
    return {&w.Series1, &w.Series2, &w.Series3, &w.Series4,
            &w.Series5, &w.Series6, &w.Series7, &w.Series8};
}

// One series on view: its points replaced in one call (a replace point by
// point redraws the whole line for each point), its point colours set again
// only when they changed.
struct SeriesOnView {
    // Points at a chart series that this struct does not own.
    QXYSeries *series;
    // At -1, the first pull shows the series unless its revision is also -1.
    int seen = -1;
    std::vector<Rgb> colours;

    void show(const QList<QPointF> &points, const std::vector<Rgb> &pointColours) {
        series->replace(points);
        if (pointColours == colours)
            return;
        // Keys are point positions in the list just given, so pointColours must line up with
        // points; an empty list sends an empty configuration.
        QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> config;
        for (std::size_t k = 0; k < pointColours.size(); ++k)
            config[int(k)][QXYSeries::PointConfiguration::Color] = qc(pointColours[k]);
        series->setPointsConfiguration(config);
        colours = pointColours;
    }
};

// The map chart's series 0..2 from Series1..3, each when its revision moved;
// the markers take the series' own colour.
void showMapSeries(SeriesOnView &v, const Series &s, bool ownColours) {
    if (v.seen == s.revision)
        return;
    v.seen = s.revision;
    QList<QPointF> points;
    points.reserve(qsizetype(s.points.size()));
    for (const auto &[x, y] : s.points)
        points.append(QPointF(x, y));
    // Without its own colours, an empty list goes down, and the markers keep the series' colour.
    v.show(points, ownColours ? s.colors : std::vector<Rgb>{});
}

// The knot chart's series 0..2; null points are not drawn.
void showKnotSeries(SeriesOnView &v, const ChartSeries &s, bool ownColours) {
    if (v.seen == s.revision)
        return;
    v.seen = s.revision;
    QList<QPointF> points;
    std::vector<Rgb> colours;
    // A null point is skipped together with its colour, so the indexes stay aligned: for points
    // null, B, C, the list is B, C and colour 0 belongs to B.
    for (const auto &p : s.points)
        if (!p.null) {
            points.append(QPointF(p.x, p.y));
            if (ownColours)
                colours.push_back(p.color);
        }
    v.show(points, colours);
}

} // namespace

MapPage::MapPage(WidgetFactory &f, const TQIRO::MapSnapshot &state, QWidget *parent)
    : QWidget(parent), f_(f), w_(f.w), state_(state) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Without the inner page control, the grid and knot editors are never built.
    if (!w_.PageControl1.present) {
        l->addWidget(buildChartEditor(this));
        return;
    }
    auto *inner = new QTabWidget(this);
    inner->setTabPosition(QTabWidget::West);
    f_.adopt(w_.PageControl1, inner);
    // The inner tabs take TabSheet4's caption as their accessible name, updated on each pull.
    nameFollowing(f_.binder, inner, [this] { return w_.TabSheet4.caption; });
    // sheets and pages are parallel: sheet i gets the caption and adoption of page i.
    TabSheet *sheets[] = {&w_.Typ_E, &w_.TypB, &w_.TypS};
    QWidget *pages[] = {buildChartEditor(inner), buildGridEditor(inner), buildKnotEditor(inner)};
    for (int i = 0; i < 3; ++i) {
        inner->addTab(pages[i], qs(sheets[i]->caption));
        f_.adoptTab(*sheets[i], inner, pages[i]);
    }
    l->addWidget(inner);
}

MapChartView *MapPage::buildChart(Chart &c, QWidget *parent) {
    // Which kind of chart is chosen by the control's identity, not by its contents.
    const bool knots = &c == &w_.Chart2;
    auto *view =
        new MapChartView(knots ? MapChartView::Kind::Knots : MapChartView::Kind::Map, parent);
    f_.adopt(c, view);
    // The view and the area it draws in, which takes the focus.
    for (QWidget *named : {static_cast<QWidget *>(view), view->viewport()}) {
        if (knots)
            nameInLanguage(f_.binder, named, state_.texts, own::NameKnotChart, "Knot chart");
        else
            nameInLanguage(f_.binder, named, state_.texts, own::NameMapChart, "Map chart");
    }
    // Runs on every pull: axes and series titles are read from the controls each time.
    f_.binder.add([this, view, &c] {
        view->showAxes(c, w_.Chart1.leftAxisTitle);
        view->showSeriesTitles(seriesControls(w_));
    }, view);
    return view;
}

QWidget *MapPage::zoomPanel(Panel &p, QWidget *parent) {
    auto *z = f_.make<QLabel>(p, parent);
    z->setFrameShadow(QFrame::Plain);
    z->setCursor(Qt::PointingHandCursor);
    z->setMouseTracking(true);
    f_.binder.add([z, &p] {
        QFont font = z->font();
        // The font is set only when the weight differs, so a pull that changes nothing does not
        // apply the font again.
        if (font.bold() != p.fontBold) {
            font.setBold(p.fontBold);
            z->setFont(font);
        }
    }, z);
    return z;
}

QWidget *MapPage::curveButton(Button &b, bool gas, QWidget *parent) {
    auto *btn = f_.make(b, parent);
    // Gas buttons are drawn in green, the others in red.
    btn->setStyleSheet(gas ? QStringLiteral("color: rgb(0, 128, 0);")
                           : QStringLiteral("color: rgb(255, 0, 0);"));
    return btn;
}

QWidget *MapPage::buildChartEditor(QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *l = new QHBoxLayout(page);
    auto *chart = buildChart(w_.Chart1, page);
    l->addWidget(chart, 1);
    // Names each chart series after the Series control with the same index, so the chart must not
    // have more than eight series.
    for (std::size_t i = 0; i < chart->series().size(); ++i)
        chart->series()[i]->setObjectName(qs(seriesControls(w_)[i]->name()));
    // Shared, because the pull is copied into the binder and must keep each series' seen revision
    // and colours from one pull to the next.
    auto series = std::make_shared<std::array<SeriesOnView, 3>>();
    for (std::size_t i = 0; i < series->size(); ++i)
        (*series)[i].series = chart->series()[i];
    f_.binder.add([this, series] {
        // Only Series1 carries its own point colours.
        showMapSeries((*series)[0], w_.Series1, true);
        showMapSeries((*series)[1], w_.Series2, false);
        showMapSeries((*series)[2], w_.Series3, false);
    }, chart);
    auto curves = std::make_shared<CurveChartSeries>(chart->series());
    f_.binder.add([this, curves] { curves->sync(state_.curves1); }, chart);

    // The paint box is a child of the chart's viewport, and the chart keeps it over the plot area.
    auto *box = new PaintBox(chart->viewport());
    f_.adopt(w_.PaintBox1, box);
    nameInLanguage(f_.binder, box, state_.texts, own::NameSelectionArea, "Selection area");
    chart->keepOverPlotArea(box);

    auto *side = new QVBoxLayout;
    auto *panel = new QFrame(page);
    f_.adopt(w_.Panel4, panel);
    nameInLanguage(f_.binder, panel, state_.texts, own::NameSelectionSteps,
                   "Raise or lower the selection");
    panel->setFrameShape(QFrame::Panel);
    // 72 px holds the picture at x 4 to 68 and the spin and clear buttons at x 12 to 60.
    panel->setFixedWidth(72);
    // The panel's height follows Panel4.height on each pull and is set only when it differs.
    f_.binder.add([this, panel] {
        if (panel->height() != w_.Panel4.height)
            panel->setFixedHeight(w_.Panel4.height);
    }, panel);
    auto *picture = f_.make(w_.Image3, panel);
    picture->setGeometry(4, 4, 64, 24);
    nameInLanguage(f_.binder, picture, state_.texts, own::NameSelectionSteps,
                   "Raise or lower the selection");
    auto *spin = new QWidget(panel);
    spin->setGeometry(12, 30, 48, 62);
    auto *halves = new QVBoxLayout(spin);
    halves->setContentsMargins(0, 0, 0, 0);
    // Two half buttons, up (+1) above and down (-1) below, are both adopted for the same
    // AbSpinButton1 control.
    for (int step : {+1, -1}) {
        auto *half = new StepButton(step, spin);
        f_.adopt(w_.AbSpinButton1, half);
        if (step > 0)
            nameInLanguage(f_.binder, half, state_.texts, own::NameUp, "Up");
        else
            nameInLanguage(f_.binder, half, state_.texts, own::NameDown, "Down");
        halves->addWidget(half);
    }
    auto *clear = f_.make(w_.Button3, panel);
    nameInLanguage(f_.binder, clear, state_.texts, own::NameClearSelection, "Clear selection");
    clear->setGeometry(12, 100, 48, 24); // below the panel's edge at rest
    QFont bold = clear->font();
    bold.setBold(true);
    clear->setFont(bold);
    side->addWidget(panel);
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
    auto *grid = new MapGridView(w_.MAPGrid, page);
    f_.adopt(w_.MAPGrid, grid);
    nameInLanguage(f_.binder, grid, state_.texts, own::NameMapTable, "Map table");
    // The grid's own sync decides from its revisions what to repaint or lay out again.
    f_.binder.add([grid] { grid->sync(); }, grid);
    l->addWidget(grid, 1);

    auto *side = new QVBoxLayout;
    auto *lupa = f_.make<QPushButton>(w_.lupa_button, page);
    nameInLanguage(f_.binder, lupa, state_.texts, own::NameZoomOut, "Zoom out");
    lupa->setText(QStringLiteral("-"));
    // The form's cancel button: Esc presses it while it is shown.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), lupa);
    esc->setContext(Qt::WindowShortcut);
    // A click, so the button's usual clicked path runs just as it does for the mouse.
    connect(esc, &QShortcut::activated, lupa, &QPushButton::click);
    side->addWidget(lupa);
    side->addStretch();
    l->addLayout(side);
    return page;
}

QWidget *MapPage::buildKnotEditor(QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *l = new QHBoxLayout(page);
    auto *chart = buildChart(w_.Chart2, page);
    l->addWidget(chart, 1);
    auto series = std::make_shared<std::array<SeriesOnView, 3>>();
    for (std::size_t i = 0; i < series->size(); ++i)
        (*series)[i].series = chart->series()[i];
    f_.binder.add([this, series] {
        const auto &s = state_.knotChart.series;
        showKnotSeries((*series)[0], s[0], false);
        // Only the second knot series keeps its own point colours.
        showKnotSeries((*series)[1], s[1], true);
        showKnotSeries((*series)[2], s[2], false);
    }, chart);
    auto curves = std::make_shared<CurveChartSeries>(chart->series());
    f_.binder.add([this, curves] { curves->sync(state_.curves2); }, chart);

    // A small receiver on the chart that takes the knot editor's keys.
    auto *keys = new KeyReceiver(chart);
    f_.adopt(w_.Ed_chart2, keys);
    nameInLanguage(f_.binder, keys, state_.texts, own::NameKnotEditor, "Edit knots");
    keys->setGeometry(0, 0, 10, 10);
    // seen starts at the keyFocus of build time, so the receiver gets focus only when keyFocus
    // changes after that: built at 3, it takes focus once it reads 4.
    f_.binder.add([this, keys, seen = state_.keyFocus]() mutable {
        if (seen == state_.keyFocus)
            return;
        seen = state_.keyFocus;
        keys->setFocus(Qt::OtherFocusReason);
    }, keys);

    auto *side = new QVBoxLayout;
    // The knot editor uses its own zoom panel and curve buttons, apart from the chart editor's.
    side->addWidget(zoomPanel(w_.zoom_S, page));
    side->addWidget(curveButton(w_.BitBtn1a, true, page));
    side->addWidget(curveButton(w_.BitBtn2a, false, page));
    side->addStretch();
    l->addLayout(side);
    return page;
}

} // namespace qiro
