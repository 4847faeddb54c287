/*
 * Turns pointer, key and click events on the map tab's widgets into Intent values handed to
 * report, and sets up the two map charts and their axes. Mouse x positions pass through the
 * mapview helpers first: the paint box scales its x into cmap::kPaintWidth units, and a knot-chart
 * press is rescaled from the live plot area into the fixed kChartPlotLeft..kChartPlotRight span.
 * MapChartView re-places its tick steps and its overlay widget whenever the chart's plot area
 * changes, and showAxes re-runs the tick placement after changing ranges. Most setters run only
 * when the value differs, so repeated refreshes leave unchanged axes and series alone.
 */
#include "ui/map_widgets.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "codec/correction_map.h"
#include "form/map_chart.h"
#include "platform/qt_text.h"

namespace qiro {
namespace {

// A press within this many pixels of a knot marker counts as a hit on the knots series.
constexpr int kKnotHitPx = 6;
// Axis labels: up to four significant digits, no trailing zeros, in the
// locale's digits and decimal separator.
const QString kLabelFormat = QStringLiteral("%.4g");

QColor qc(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

Buttons buttonsOf(const QMouseEvent *e) {
    // On a release the button that changed is no longer in buttons(), so button() is OR-ed in; a
    // left-button release therefore still reports left.
    auto has = [e](Qt::MouseButton b) { return (e->buttons() & b) || e->button() == b; };
    return {has(Qt::LeftButton), has(Qt::RightButton), has(Qt::MiddleButton)};
}

Modifiers modifiersOf(Qt::KeyboardModifiers m) {
    return {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier)};
}

// x arrives already mapped by the caller, while y stays the raw widget pixel.
Intent pointer(Gesture g, const QMouseEvent *e, int x) {
    Intent i{g};
    i.x = x;
    i.y = int(e->position().y());
    i.buttons = buttonsOf(e);
    i.modifiers = modifiersOf(e->modifiers());
    return i;
}

Key keyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Delete:
        return Key::Delete;
    default:
        return Key::Other;
    }
}

// The first call switches the axis to dynamic ticks anchored at 0 with the shared label format;
// later calls only change the interval, and only when it differs.
void setStep(QValueAxis *axis, double step) {
    if (axis->tickType() != QValueAxis::TicksDynamic) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setLabelFormat(kLabelFormat);
    }
    if (axis->tickInterval() != step)
        axis->setTickInterval(step);
}

} // namespace

namespace mapview {

// Scales x in proportion to the box width; e.g. on a box half as wide as kPaintWidth, x = 100
// becomes 200. A zero or negative width gives 0 instead of dividing by it.
int paintBoxPixel(int x, int width) {
    if (width <= 0)
        return 0;
    return int(std::lround(double(x) * cmap::kPaintWidth / width));
}

// E.g. a plot area from 50 px, 600 px wide, with x = 350: 42 + lround(300 * 657 / 600) = 42 +
// lround(328.5) = 371. Points off the plot give 0, which lies below kChartPlotLeft and so never
// matches an in-plot result.
int knotChartPixel(double x, double plotLeft, double plotWidth) {
    if (plotWidth <= 0 || x < plotLeft || x > plotLeft + plotWidth)
        return 0;
    return kChartPlotLeft +
           int(std::lround((x - plotLeft) * (kChartPlotRight - kChartPlotLeft) / plotWidth));
}

// Takes the first step whose labels land at least minSpacing apart; e.g. range 100 over 400 px
// with 30 px spacing: steps 0.1 to 5 give 0.4 to 20 px, 10 gives 40 px, so 10. A zero or negative
// range yields 0.1, and if even 10 crowds, 10 is still returned.
double labelStep(double range, double pixels, double minSpacing) {
    static constexpr double kSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10};
    for (double step : kSteps)
        if (range <= 0 || pixels * step / range >= minSpacing)
            return step;
    return kSteps[std::size(kSteps) - 1];
}

} // namespace mapview

// ---- paint box -------------------------------------------------------------------

PaintBox::PaintBox(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Mouse tracking delivers moves with no button held, which are reported as hover.
    setMouseTracking(true);
}

void PaintBox::mousePressEvent(QMouseEvent *e) {
    report(pointer(Gesture::Press, e, mapview::paintBoxPixel(int(e->position().x()), width())));
}

void PaintBox::mouseReleaseEvent(QMouseEvent *e) {
    report(pointer(Gesture::Release, e, mapview::paintBoxPixel(int(e->position().x()), width())));
}

void PaintBox::mouseMoveEvent(QMouseEvent *e) {
    report(pointer(Gesture::Hover, e, mapview::paintBoxPixel(int(e->position().x()), width())));
}

// Entering reports a hover with no position filled in.
void PaintBox::enterEvent(QEnterEvent *) {
    report({Gesture::Hover});
}

// ---- map charts ------------------------------------------------------------------

MapChartView::MapChartView(Kind kind, QWidget *parent) : QChartView(parent), kind_(kind) {
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setLocalizeNumbers(true);
    bottom_ = new QValueAxis(chart);
    bottom_->setTitleText(QStringLiteral("[ms]"));
    left_ = new QValueAxis(chart);
    left_->setGridLineVisible(false);
    right_ = new QValueAxis(chart);
    right_->setTitleText(QStringLiteral("MAP [kPa]"));
    chart->addAxis(bottom_, Qt::AlignBottom);
    chart->addAxis(left_, Qt::AlignLeft);
    chart->addAxis(right_, Qt::AlignRight);
    const bool knots = kind == Kind::Knots;
    // Series 6 and up are always scatter points; in the knot chart so are series 1 (knots, blue, 9
    // px) and 2 (selected knot, red, 12 px). Series 0 is a blue line; in the map chart 1 and 2 are
    // yellow lines. Series 0 to 2 use the left axis, the rest the MAP axis on the right.
    for (std::size_t i = 0; i < series_.size(); ++i) {
        QXYSeries *s = nullptr;
        if (i >= 6 || (knots && (i == 1 || i == 2))) {
            auto *points = new QScatterSeries(chart);
            points->setMarkerSize(i == 2 ? 12 : 9);
            points->setColor(qc(i == 2 ? kRed : kBlue));
            s = points;
        } else {
            s = new QLineSeries(chart);
        }
        if (i == 0)
            s->setColor(qc(kBlue));
        else if (!knots && (i == 1 || i == 2))
            s->setColor(qc(kYellow));
        chart->addSeries(s);
        s->attachAxis(bottom_);
        s->attachAxis(i < 3 ? left_ : right_);
        series_[i] = s;
    }
    series_[0]->setPointsVisible(true);
    setChart(chart);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // Rerun on every plot-area change so the label steps fit the new size and the overlay follows
    // the plot.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        placeTicks();
        placeOverlay();
    });
}

void MapChartView::showAxes(const Chart &c, const std::string &leftTitle) {
    // The time axis always starts at 1.0 and the value axis at 0.
    if (bottom_->min() != 1.0 || bottom_->max() != c.bottomAxisMax)
        bottom_->setRange(1.0, c.bottomAxisMax);
    if (left_->min() != 0 || left_->max() != c.leftAxisMax)
        left_->setRange(0, c.leftAxisMax);
    // A right-axis maximum of 0 or less falls back to 100.
    const double right = c.rightAxisMax > 0 ? c.rightAxisMax : 100;
    if (right_->max() != right)
        right_->setRange(0, right);
    if (left_->titleText() != qs(leftTitle))
        left_->setTitleText(qs(leftTitle));
    // New ranges change how crowded the labels are, so the steps are recomputed here.
    placeTicks();
}

// Every entry of titles is dereferenced, so none may be null.
void MapChartView::showSeriesTitles(const std::array<const Series *, 8> &titles) {
    for (std::size_t i = 0; i < series_.size(); ++i)
        if (series_[i]->name() != qs(titles[i]->title))
            series_[i]->setName(qs(titles[i]->title));
}

void MapChartView::placeTicks() {
    // The value axis in multiples of 0.1 (or coarser, where the labels would
    // crowd); the time axis likewise, its labels as ",#0.#".
    const QRectF area = chart()->plotArea();
    const QFontMetrics fm(left_->labelsFont());
    // Value labels need two line heights between them; time labels the width of "00,0" plus two
    // line heights. An empty plot area skips the update.
    if (area.height() > 0)
        setStep(left_,
                mapview::labelStep(left_->max() - left_->min(), area.height(), 2.0 * fm.height()));
    if (area.width() > 0)
        setStep(bottom_, mapview::labelStep(bottom_->max() - bottom_->min(), area.width(),
                                            fm.horizontalAdvance(QStringLiteral("00,0")) +
                                                2.0 * fm.height()));
}

void MapChartView::keepOverPlotArea(QWidget *w) {
    overlay_ = w;
    placeOverlay();
}

void MapChartView::placeOverlay() {
    // overlay_ is a QPointer, so an overlay already destroyed reads as null and is skipped.
    if (!overlay_)
        return;
    const QRectF area = chart()->plotArea();
    // The plot area is in chart item coordinates; it goes through the scene into view coordinates,
    // and raise keeps the overlay above the chart.
    overlay_->setGeometry(mapFromScene(chart()->mapToScene(area)).boundingRect());
    overlay_->raise();
}

bool MapChartView::viewportEvent(QEvent *e) {
    switch (e->type()) {
    case QEvent::Show:
        placeOverlay();
        break;
    case QEvent::Enter:
        report({Gesture::Hover});
        break;
    // Hover x is the raw viewport pixel, not rescaled to the knot chart's span.
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        report(pointer(Gesture::Hover, me, int(me->position().x())));
        break;
    }
    case QEvent::MouseButtonPress:
        // In the knot chart presses and releases are consumed by returning true, so QChartView
        // never handles them; the map chart passes them on.
        if (kind_ == Kind::Knots) {
            report(pressAt(static_cast<QMouseEvent *>(e)));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (kind_ == Kind::Knots) {
            auto *me = static_cast<QMouseEvent *>(e);
            report(pointer(Gesture::Release, me, int(me->position().x())));
            return true;
        }
        break;
    default:
        break;
    }
    return QChartView::viewportEvent(e);
}

Intent MapChartView::pressAt(const QMouseEvent *e) const {
    // Viewport point to scene to chart coordinates, the frame that plotArea and mapToPosition use.
    const QPointF inChart = chart()->mapFromScene(mapToScene(e->position().toPoint()));
    const QRectF area = chart()->plotArea();
    Intent i =
        pointer(Gesture::Press, e, mapview::knotChartPixel(inChart.x(), area.left(), area.width()));
    // The press's x in data units on series 0's axes.
    i.value = chart()->mapToValue(inChart, series_[0]).x();
    const QXYSeries *knots = series_[1];
    // Every knot is checked; any one within kKnotHitPx marks the press as on series 1, otherwise
    // series keeps Intent's default.
    for (int k = 0; k < knots->count(); ++k)
        if (QLineF(chart()->mapToPosition(knots->at(k), series_[1]), inChart).length() <=
            kKnotHitPx)
            i.series = 1;
    return i;
}

// ---- key receiver and spin halves ------------------------------------------------

KeyReceiver::KeyReceiver(QWidget *parent) : QLineEdit(parent) {
    // Read-only and frameless; with the empty paintEvent it takes focus and keys but shows
    // nothing.
    setReadOnly(true);
    setFrame(false);
}

void KeyReceiver::keyPressEvent(QKeyEvent *e) {
    Intent i{Gesture::Key};
    i.key = keyOf(e->key());
    i.modifiers = modifiersOf(e->modifiers());
    report(i);
    // Accepting stops every key, Key::Other included, from reaching the parent.
    e->accept();
}

StepButton::StepButton(int step, QWidget *parent) : QToolButton(parent) {
    // A positive step draws an up arrow, zero or negative a down arrow.
    setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    // Held down, it repeats after 500 ms every 100 ms.
    setAutoRepeat(true);
    setAutoRepeatDelay(500);
    setAutoRepeatInterval(100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // clicked fires on each auto-repeat too, so every repeat reports one Click carrying step as
    // its value.
    connect(this, &QToolButton::clicked, this, [this, step] {
        Intent i{Gesture::Click};
        i.value = step;
        report(i);
    });
}

} // namespace qiro
