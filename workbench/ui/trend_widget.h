#pragma once
// The oscilloscope's two-channel scrolling trace: each channel's name, unit and
// scale from 0 to its top, and the columns the trace has taken so far. It
// repaints only when the trace took a column or a channel's settings changed.

#include <array>

#include <QString>
#include <QWidget>

#include "form/controls.h"

namespace qiro {

class TrendWidget : public QWidget {
    Q_OBJECT
  public:
    TrendWidget(MiniTrend &t, QWidget *parent);
    // Takes the state when it changed; true when a repaint was asked.
    bool refresh();
    // What a channel's description shows: its name and unit.
    QString channelText(int ch) const { return shown_[std::size_t(ch)].text; }
    double channelTop(int ch) const { return shown_[std::size_t(ch)].top; }
    QSize sizeHint() const override { return {600, 260}; }

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    struct Shown {
        QString text;
        double top = 0;
        bool operator==(const Shown &) const = default;
    };
    MiniTrend &t_;
    std::array<Shown, 2> shown_;
    unsigned revision_ = ~0u;
};

} // namespace qiro
