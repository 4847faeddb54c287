#pragma once
// The Mapa tab's own widgets: the paint box over the map chart, the two map
// charts, the knot chart's key receiver and the halves of the spin button.
// Each turns the user's pointer and keys into intents in the editors' terms,
// and the pixel mapping lives here alone: the paint box counts in 652 px
// whatever its width, the knot chart in its designed plot edges 42..699 px.

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <QtCharts/QChartView>
#include <string>

#include "form/controls.h"
#include "ui/curve_series.h"
#include "ui/wiring.h"

class QValueAxis;

namespace qiro {

namespace mapview {

// The knot chart's designed plot edges in pixels.
inline constexpr int kChartPlotLeft = 42;
inline constexpr int kChartPlotRight = 699;

// A paint-box pixel x of a box w px wide in the box's 652 px.
int paintBoxPixel(int x, int width);
// A position on a plot area from left, width px wide, in the knot chart's
// designed pixels; 0 outside the plot area.
int knotChartPixel(double x, double plotLeft, double plotWidth);
// The round step (0.1, 0.2, 0.5, 1, 2, 5 or 10) between axis labels that keeps
// them at least minSpacing px apart over an axis of the given range and length.
double labelStep(double range, double pixels, double minSpacing);

} // namespace mapview

// The transparent box over the map chart's plot area that takes the
// selection clicks.
class PaintBox : public QWidget, public IntentSource {
  public:
    explicit PaintBox(QWidget *parent);

  protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
};

// A map chart: the map chart of the chart editor, or the knot chart, whose
// series 1 and 2 are the knots and the selected-knot marker and whose clicks
// the knot editor takes.
class MapChartView : public QChartView, public IntentSource {
  public:
    enum class Kind { Map, Knots };
    MapChartView(Kind kind, QWidget *parent);
    const MapChartSeries &series() const { return series_; }
    // The axis ranges and the value axis title; both the time axis and the
    // value axis read in round steps.
    void showAxes(const Chart &c, const std::string &leftTitle);
    void showSeriesTitles(const std::array<const Series *, 8> &titles);
    // Keeps w over the plot area, from 1.0 ms to the axis maximum.
    void keepOverPlotArea(QWidget *w);

  protected:
    bool viewportEvent(QEvent *e) override;

  private:
    Intent pressAt(const QMouseEvent *e) const;
    void placeOverlay();
    void placeTicks();

    Kind kind_;
    QValueAxis *bottom_ = nullptr, *left_ = nullptr, *right_ = nullptr;
    MapChartSeries series_{};
    QPointer<QWidget> overlay_;
};

// The knot chart's key receiver: holds the focus for the knot editor and
// draws nothing, so it never shows on the chart.
class KeyReceiver : public QLineEdit, public IntentSource {
  public:
    explicit KeyReceiver(QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *) override {}
    void keyPressEvent(QKeyEvent *e) override;
};

// One half of the spin button: a click (repeated while held) steps by step.
class StepButton : public QToolButton, public IntentSource {
  public:
    StepButton(int step, QWidget *parent);
};

} // namespace qiro
