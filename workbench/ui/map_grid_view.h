#pragma once
// The map grid MAPGrid as a table view that paints the cells itself. In the
// overview the cells share out the view's pixels, so the whole map shows at
// once where the view holds a pixel for each (else it scrolls): white, the
// drag selection aqua, each coloured cell over it, no grid lines. Zoomed, the
// cells on screen are painted with grid lines. The axis labels are drawn
// whole, as many as fit side by side.

#include <QHeaderView>
#include <QTableView>
#include <functional>
#include <vector>

#include "form/controls.h"

namespace qiro {

class MapGridModel;

class MapGridHeader : public QHeaderView {
    Q_OBJECT
  public:
    // tickOf gives a section's position on its axis in steps (tenths of a ms,
    // hundredths of the multiplier); labels go on round multiples of it.
    MapGridHeader(Qt::Orientation o, std::function<int(int section)> tickOf,
                  QWidget *parent = nullptr);
    struct Label {
        int section = 0;
        QRect rect; // in the header's viewport
        QString text;
    };
    // The labels drawn now: whole, none overlapping another.
    std::vector<Label> labels() const;
    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *m) override;

  protected:
    void paintEvent(QPaintEvent *e) override;

  private:
    int widestLabel() const;
    std::function<int(int)> tickOf_;
    mutable int widest_ = -1; // px; -1: to be measured
    mutable QFont widestFont_;
};

class MapGridView : public QTableView {
    Q_OBJECT
  public:
    explicit MapGridView(Grid &g, QWidget *parent = nullptr);
    ~MapGridView() override;
    // Brings the view up to date with the grid's state: repaints the cells
    // that changed, and lays the view out again when the view fields moved.
    void sync();

  protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

  private:
    void layOut();
    bool zoomed() const;

    Grid &g_;
    MapGridModel *model_ = nullptr;
    int seenView_ = -1;
};

} // namespace qiro
