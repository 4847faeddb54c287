#pragma once
// The Mapa tab: the map chart with the paint box over its plot area, the spin
// panel, the zoom panels and curve buttons, the grid and the knot chart. It
// shows the map editors' state and hands the user's acts to their handlers.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "form/tqiro.h"

class QChart;
class QChartView;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QValueAxis;
class QXYSeries;

namespace qiro {

class MapGridView;
class CurveChartSeries;

class MapPage : public QWidget {
    Q_OBJECT
  public:
    // act runs a handler for the user and then shows its effects.
    using Act = std::function<void(const std::function<void()> &)>;
    MapPage(TQIRO &q, Act act, QWidget *parent = nullptr);
    ~MapPage() override;

    // Copies the state into the widgets; cheap when nothing changed.
    void sync();

    // The paint box's width stands for W = 652 px: a click at x of width w
    // counts as Round(x * 652 / w).
    static int paintBoxPixel(int x, int width);

  protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    struct ChartWidgets;
    QWidget *buildChartEditor(QWidget *parent);
    QWidget *buildGridEditor(QWidget *parent);
    QWidget *buildKnotEditor(QWidget *parent);
    std::unique_ptr<ChartWidgets> buildChart(Chart &c, QWidget *parent);
    QLabel *zoomPanel(Panel &p, QWidget *parent);
    QPushButton *curveButton(Button &b, bool gas, QWidget *parent);
    void syncChart(ChartWidgets &cw, const Chart &c);
    void syncMapSeries();
    void syncKnotSeries();
    void syncGrid();
    void placePaintBox();
    void focusChanged(QWidget *old, QWidget *now);
    bool chart2Mouse(QEvent *e);
    bool knotKey(QEvent *e);

    TQIRO &q_;
    Window &w_;
    MapEditors &ed_;
    Act act_;
    std::vector<std::function<void()>> pulls_;
    std::unique_ptr<ChartWidgets> chart1_, chart2_;
    std::unique_ptr<CurveChartSeries> curves1_, curves2_; // series 3..7
    QWidget *paintBox_ = nullptr;
    QFrame *panel4_ = nullptr;
    MapGridView *grid_ = nullptr;
    QLineEdit *keys_ = nullptr;
    QTabWidget *inner_ = nullptr;
    std::array<QWidget *, 3> editorPages_{};
    std::vector<Rgb> shownColours_;
    std::array<int, 8> seenMap_{}, seenKnots_{};
    int seenFocus_ = 0;
};

} // namespace qiro
