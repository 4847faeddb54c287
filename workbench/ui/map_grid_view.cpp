#include "ui/map_grid_view.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "form/map_grid.h"
#include "platform/qt_text.h"
#include "ui/map_grid_model.h"

namespace qiro {
namespace {

constexpr QColor kSelected{0, 255, 255}; // aqua
constexpr int kLabelGap = 8;             // px between two labels side by side
constexpr int kLabelPad = 4;
// Labels go on multiples of the first of these steps that leaves room.
constexpr int kSteps[] = {1, 2, 5, 10, 20, 25, 50, 100};

// Section sizes that share out length px among n sections (at least 1 px each).
void shareOut(QHeaderView *h, int length, int fixed) {
    const int n = h->count();
    for (int s = 0; s < n; ++s) {
        const int size =
            fixed > 0
                ? fixed
                : std::max(1, int((long long)(s + 1) * length / n - (long long)s * length / n));
        if (h->sectionSize(s) != size)
            h->resizeSection(s, size);
    }
}

} // namespace

// ---- header --------------------------------------------------------------------------

MapGridHeader::MapGridHeader(Qt::Orientation o, std::function<int(int)> tickOf, QWidget *parent)
    : QHeaderView(o, parent), tickOf_(std::move(tickOf)) {
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
}

int MapGridHeader::widestLabel() const {
    if (widest_ >= 0 && widestFont_ == font())
        return widest_;
    const QFontMetrics fm(font());
    widest_ = 0;
    widestFont_ = font();
    for (int s = 0; model() && s < count(); ++s)
        widest_ = std::max(widest_,
                           fm.horizontalAdvance(
                               model()->headerData(s, orientation(), Qt::DisplayRole).toString()));
    return widest_;
}

void MapGridHeader::setModel(QAbstractItemModel *m) {
    QHeaderView::setModel(m);
    widest_ = -1;
    if (m)
        connect(m, &QAbstractItemModel::headerDataChanged, this, [this] { widest_ = -1; });
}

std::vector<MapGridHeader::Label> MapGridHeader::labels() const {
    std::vector<Label> out;
    const int n = count();
    if (n == 0 || !model())
        return out;
    const QFontMetrics fm(font());
    const bool across = orientation() == Qt::Horizontal;
    const int need = (across ? widestLabel() : fm.height()) + kLabelGap;
    const double perSection = double(length()) / n;
    int step = kSteps[std::size(kSteps) - 1];
    for (int s : kSteps)
        if (s * perSection >= need) {
            step = s;
            break;
        }
    const int extent = across ? viewport()->width() : viewport()->height();
    int first = visualIndexAt(0), last = visualIndexAt(extent - 1);
    first = std::max(first, 0);
    if (last < 0)
        last = n - 1;
    QRect kept;
    for (int v = first; v <= last; ++v) {
        const int s = logicalIndex(v);
        if (tickOf_(s) % step != 0)
            continue;
        const QString text = model()->headerData(s, orientation(), Qt::DisplayRole).toString();
        const int centre = sectionViewportPosition(s) + sectionSize(s) / 2;
        QRect r;
        if (across) {
            const int w = fm.horizontalAdvance(text) + kLabelPad;
            r = QRect(std::clamp(centre - w / 2, 0, std::max(0, extent - w)), 0, w,
                      viewport()->height());
        } else {
            const int h = fm.height();
            r = QRect(0, std::clamp(centre - h / 2, 0, std::max(0, extent - h)),
                      viewport()->width(), h);
        }
        // A label moved inside the view at its edge may meet its neighbour.
        if (!kept.isNull() && r.intersects(kept))
            continue;
        kept = r;
        out.push_back({s, r, text});
    }
    return out;
}

QSize MapGridHeader::sizeHint() const {
    const QFontMetrics fm(font());
    if (orientation() == Qt::Horizontal)
        return {length(), fm.height() + 2 * kLabelPad};
    return {widestLabel() + 2 * kLabelPad + 2, length()};
}

void MapGridHeader::paintEvent(QPaintEvent *e) {
    QPainter p(viewport());
    p.fillRect(e->rect(), palette().button());
    p.setPen(palette().mid().color());
    const QRect all = viewport()->rect();
    if (orientation() == Qt::Horizontal)
        p.drawLine(all.bottomLeft(), all.bottomRight());
    else
        p.drawLine(all.topRight(), all.bottomRight());
    p.setPen(palette().buttonText().color());
    for (const auto &l : labels())
        if (l.rect.intersects(e->rect()))
            p.drawText(l.rect, Qt::AlignCenter, l.text);
}

// ---- grid ------------------------------------------------------------------------------

MapGridView::MapGridView(Grid &g, QWidget *parent) : QTableView(parent), g_(g) {
    // Columns count in tenths of a ms (point i is (i + 9) / 10 ms), rows in
    // hundredths of the multiplier (row r is 256 - r).
    setHorizontalHeader(new MapGridHeader(
        Qt::Horizontal, [](int s) { return s + 10; }, this));
    setVerticalHeader(new MapGridHeader(
        Qt::Vertical, [](int s) { return mapgrid::valueOf(s + 1); }, this));
    model_ = new MapGridModel(g_, this);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    sync();
}

// Each cell that assistive technology has read keeps a persistent index until
// the view goes. QModelIndex's hash crowds the grid's indexes into few buckets,
// where each one removed alone costs more the more are left: thousands take
// minutes. The model lets go of them all at once first.
MapGridView::~MapGridView() {
    model_->dropPersistentIndexes();
}

bool MapGridView::zoomed() const {
    return mapgrid::zoomed(g_);
}

void MapGridView::layOut() {
    const bool z = zoomed();
    setShowGrid(z);
    // The overview shares the view out among the cells, at least 1 px each:
    // the columns fit its width; rows that need more than its height scroll.
    const auto across = z ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != across)
        setHorizontalScrollBarPolicy(across);
    const auto down = z                                           ? Qt::ScrollBarAsNeeded
                      : viewport()->height() < model_->rowCount() ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != down)
        setVerticalScrollBarPolicy(down);
    shareOut(horizontalHeader(), viewport()->width(), z ? g_.colWidth : 0);
    shareOut(verticalHeader(), viewport()->height(), z ? g_.rowHeight : 0);
}

void MapGridView::sync() {
    model_->refresh();
    if (toolTip() != qs(g_.hint))
        setToolTip(qs(g_.hint)); // shown where no cell has a hint of its own
    if (seenView_ == g_.viewRevision)
        return;
    seenView_ = g_.viewRevision;
    layOut();
    if (g_.selection == Grid::Rect{})
        clearSelection();
    if (zoomed()) {
        updateGeometries();
        verticalScrollBar()->setValue(g_.topRow - 1);
        horizontalScrollBar()->setValue(g_.leftCol - 1);
    }
    viewport()->update();
}

void MapGridView::mousePressEvent(QMouseEvent *e) {
    // A click on the current cell chooses it again: the current index is let
    // go quietly so that the press reports it as a change of cell.
    const QModelIndex at = indexAt(e->position().toPoint());
    if (zoomed() && at.isValid() && at == currentIndex()) {
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->clearCurrentIndex();
    }
    QTableView::mousePressEvent(e);
}

void MapGridView::mouseReleaseEvent(QMouseEvent *e) {
    QTableView::mouseReleaseEvent(e);
    // A drag near the edge leaves the view's auto-scroll running; once the
    // button is up (and the release may have zoomed) nothing of it may move
    // the view any more.
    stopAutoScroll();
}

void MapGridView::resizeEvent(QResizeEvent *e) {
    QTableView::resizeEvent(e);
    if (!zoomed())
        layOut();
}

void MapGridView::paintEvent(QPaintEvent *e) {
    QPainter p(viewport());
    const QRect dirty = e->rect();
    p.fillRect(dirty, Qt::white);
    const int rows = model_->rowCount(), cols = model_->columnCount();
    int r0 = rowAt(dirty.top()), r1 = rowAt(dirty.bottom());
    int c0 = columnAt(dirty.left()), c1 = columnAt(dirty.right());
    if (r0 < 0 || c0 < 0)
        return; // only the empty area past the last cell
    if (r1 < 0)
        r1 = rows - 1;
    if (c1 < 0)
        c1 = cols - 1;
    std::vector<int> x(std::size_t(c1 - c0 + 2)), y(std::size_t(r1 - r0 + 2));
    for (int c = c0; c <= c1 + 1; ++c)
        x[std::size_t(c - c0)] = c < cols
                                     ? columnViewportPosition(c)
                                     : columnViewportPosition(cols - 1) + columnWidth(cols - 1);
    for (int r = r0; r <= r1 + 1; ++r)
        y[std::size_t(r - r0)] =
            r < rows ? rowViewportPosition(r) : rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    const auto cellRect = [&](int c, int r) {
        const int xi = x[std::size_t(c - c0)], yi = y[std::size_t(r - r0)];
        return QRect(xi, yi, x[std::size_t(c - c0 + 1)] - xi, y[std::size_t(r - r0 + 1)] - yi);
    };
    if (g_.drawSelection)
        for (const QItemSelectionRange &s : selectionModel()->selection()) {
            const int left = std::max(s.left(), c0), right = std::min(s.right(), c1);
            const int top = std::max(s.top(), r0), bottom = std::min(s.bottom(), r1);
            if (left <= right && top <= bottom)
                p.fillRect(cellRect(left, top).united(cellRect(right, bottom)), kSelected);
        }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const Rgb k = g_.color(c + 1, r + 1);
            if (!(k == kWhite))
                p.fillRect(cellRect(c, r), QColor(k.r, k.g, k.b));
        }
    if (!zoomed())
        return;
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    p.setPen(
        QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this))));
    const int right = x.back() - 1, bottom = y.back() - 1;
    for (std::size_t i = 1; i < x.size(); ++i)
        p.drawLine(x[i] - 1, y.front(), x[i] - 1, bottom);
    for (std::size_t i = 1; i < y.size(); ++i)
        p.drawLine(x.front(), y[i] - 1, right, y[i] - 1);
    const QModelIndex cur = currentIndex();
    if (hasFocus() && cur.isValid()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = visualRect(cur).adjusted(1, 1, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
}

} // namespace qiro
