/*
 * Draws a control's two-channel trace: a black plot with a dotted grid, each channel's description
 * above it and its scale at its own side, and one line per channel across the columns taken.
 * refresh copies each channel's name, unit and top into shown_ and asks a repaint only when those
 * or the trace's revision changed. paintEvent takes texts and scales from shown_ but reads the
 * columns from the trace itself.
 */
#include "ui/trend_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qiro {
namespace {

const QColor kChannelColour[2] = {QColor(255, 0, 0), QColor(0, 160, 0)};
constexpr int kGridRows = 5, kGridColumns = 10;

// One decimal only for a fractional value below 10: with a top of 12 the scale reads 0, 2.4, 4.8,
// 7.2, 9.6, 12, while 14.4 would show as 14.
QString scaleText(double v) {
    return QString::number(v, 'f', v < 10 && v != std::floor(v) ? 1 : 0);
}

} // namespace

TrendWidget::TrendWidget(MiniTrend &t, QWidget *parent) : QWidget(parent), t_(t) {
    // paintEvent fills the whole rect first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 60);
    refresh();
}

bool TrendWidget::refresh() {
    const auto &ch = t_.trend.channels;
    std::array<Shown, 2> now;
    for (std::size_t i = 0; i < 2; ++i)
        now[i] = {QString::fromStdString(ch[i].name1 + ch[i].valueUnit), ch[i].valueTo};
    // Same texts, tops and revision: nothing to repaint.
    if (now == shown_ && revision_ == t_.trend.revision())
        return false;
    if (now != shown_) {
        // The names of the traces drawn, those without a name left out.
        QStringList names;
        for (const auto &c : now)
            if (!c.text.simplified().isEmpty())
                names << c.text.simplified();
        setAccessibleDescription(names.join(QStringLiteral(" / ")));
    }
    shown_ = now;
    revision_ = t_.trend.revision();
    update();
    return true;
}

void TrendWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics fm(bold);
    // Room for four digits and a gap on each side of the plot; the top strip holds one line of
    // text.
    const int scaleWidth = fm.horizontalAdvance(QStringLiteral("0000")) + 6;
    const QRect plot = rect().adjusted(scaleWidth, fm.height() + 6, -scaleWidth, -6);
    // Too small to draw into: only the background is painted.
    if (plot.width() < 10 || plot.height() < 10)
        return;
    p.fillRect(plot, Qt::black);
    p.setPen(QPen(QColor(70, 70, 70), 1, Qt::DotLine));
    // Only inner lines: the plot's edges are the black fill's edges.
    for (int r = 1; r < kGridRows; ++r)
        p.drawLine(plot.left(), plot.top() + plot.height() * r / kGridRows, plot.right(),
                   plot.top() + plot.height() * r / kGridRows);
    for (int c = 1; c < kGridColumns; ++c)
        p.drawLine(plot.left() + plot.width() * c / kGridColumns, plot.top(),
                   plot.left() + plot.width() * c / kGridColumns, plot.bottom());

    // Descriptions above, scales at both sides: channel 1 left, channel 2 right.
    for (int i = 0; i < 2; ++i) {
        const auto &s = shown_[std::size_t(i)];
        p.setPen(kChannelColour[i]);
        const QRect head(plot.left(), 2, plot.width(), fm.height());
        p.drawText(head, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, s.text);
        for (int r = 0; r <= kGridRows; ++r) {
            const int y = plot.bottom() - plot.height() * r / kGridRows;
            const QRect cell =
                i == 0 ? QRect(0, y - fm.height() / 2, scaleWidth - 3, fm.height())
                       : QRect(plot.right() + 3, y - fm.height() / 2, scaleWidth - 3, fm.height());
            p.drawText(cell, (i == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       scaleText(s.top * r / kGridRows));
        }
    }

    // The newest column at the right edge; older ones scroll off to the left.
    const auto columns = t_.trend.columns();
    if (columns.size() < 2)
        return;
    // The spacing fits a full trace of kColumns across the plot, so the newest column sits on the
    // right edge and a shorter trace starts x0 to the right of the left edge.
    const double dx = double(plot.width()) / double(trace::Trace::kColumns - 1);
    const double x0 = plot.right() - dx * double(columns.size() - 1);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(plot);
    for (int i = 0; i < 2; ++i) {
        // A top of zero or less would divide by zero or flip the trace, so 1 is taken instead.
        const double top = shown_[std::size_t(i)].top > 0 ? shown_[std::size_t(i)].top : 1;
        QPainterPath path;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const double v = i == 0 ? columns[k].ch1 : columns[k].ch2;
            // A value just past 0 or the top shows a little beyond the edge; anything further
            // stays pinned there, and the clip keeps the line within the plot.
            const double y = plot.bottom() - std::clamp(v / top, -0.05, 1.05) * plot.height();
            const QPointF at(x0 + dx * double(k), y);
            if (k == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        p.setPen(QPen(kChannelColour[i], 1.5));
        p.drawPath(path);
    }
}

} // namespace qiro
