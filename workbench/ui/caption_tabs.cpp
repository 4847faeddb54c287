#include "ui/caption_tabs.h"

#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <numeric>

namespace qiro {
namespace {

// Less padding beside each caption than the style's own.
class TightTabs : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const override {
        if (m == PM_TabBarTabHSpace)
            return std::min(QProxyStyle::pixelMetric(m, opt, w), 12);
        return QProxyStyle::pixelMetric(m, opt, w);
    }
};

// The first n letters (whole characters, marks included) of a text.
QString firstLetters(const QString &text, int n) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int at = 0;
    for (int i = 0; i < n && at >= 0; ++i)
        at = f.toNextBoundary();
    return at < 0 ? text : text.left(at);
}

int graphemes(const QString &text) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (f.toNextBoundary() >= 0)
        ++n;
    return n;
}

QString plain(QString caption) {
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

CaptionTabBar::CaptionTabBar(QWidget *parent) : QTabBar(parent) {}

QString CaptionTabBar::shownText(int index) const {
    QStyleOptionTab opt;
    initStyleOption(&opt, index); // elides the caption to the tab's text area
    return opt.text;
}

// For each tab the width that keeps its caption readable: the first word
// whole (with the ellipsis that follows it) for as many tabs as the row
// allows, the others at least five letters.
const std::vector<int> &CaptionTabBar::keptWidths() const {
    QString row = QString::number(width()) + u'|' + font().key();
    for (int i = 0; i < count(); ++i)
        row += (isTabVisible(i) ? u'\x1' : u'\x2') + tabText(i);
    if (row != kept_.row || kept_.widths.size() != std::size_t(count()))
        kept_ = {row, workOutKeptWidths()};
    return kept_.widths;
}

std::vector<int> CaptionTabBar::workOutKeptWidths() const {
    const QFontMetrics fm = fontMetrics();
    const QString ellipsis(QChar(0x2026));
    auto textWidth = [&](const QString &t) { return fm.size(Qt::TextShowMnemonic, t).width(); };
    std::vector<int> kept(std::size_t(count()), 0), word(std::size_t(count()), 0);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QString caption = plain(tabText(i)).trimmed();
        const int full = tabSizeHint(i).width();
        const int padding = full - textWidth(tabText(i));
        auto widthOf = [&](const QString &part) {
            return part == caption ? full : std::min(full, padding + textWidth(part + ellipsis));
        };
        const QString five = graphemes(caption) > 5 ? firstLetters(caption, 5) : caption;
        const QString first = caption.section(' ', 0, 0, QString::SectionSkipEmpty);
        const auto k = std::size_t(i);
        kept[k] = widthOf(five);
        word[k] = std::max(kept[k], widthOf(first));
    }
    // Whole first words, the cheapest first, while the row has room.
    int used = std::accumulate(kept.begin(), kept.end(), 0);
    std::vector<std::size_t> order(kept.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return word[a] - kept[a] < word[b] - kept[b];
    });
    for (std::size_t k : order)
        if (used + word[k] - kept[k] <= width()) {
            used += word[k] - kept[k];
            kept[k] = word[k];
        }
    return kept;
}

QSize CaptionTabBar::minimumTabSizeHint(int index) const {
    QSize s = QTabBar::minimumTabSizeHint(index);
    if (isTabVisible(index))
        s.setWidth(std::max(s.width(), keptWidths()[std::size_t(index)]));
    return s;
}

void CaptionTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    for (int i = 0; i < count(); ++i) {
        const bool cut = isTabVisible(i) && shownText(i) != tabText(i);
        const QString tip = cut ? plain(tabText(i)) : QString();
        if (tabToolTip(i) != tip)
            setTabToolTip(i, tip);
    }
}

namespace {
class TabControl : public QTabWidget {
  public:
    TabControl(QWidget *parent, bool narrow) : QTabWidget(parent) {
        auto *bar = new CaptionTabBar(this);
        if (narrow) {
            // Made after the bar, so it outlives it among the children.
            auto *style = new TightTabs;
            style->setParent(this);
            bar->setStyle(style);
            if (QFont f = bar->font(); f.pointSizeF() > 0) {
                f.setPointSizeF(f.pointSizeF() - 0.5);
                bar->setFont(f);
            }
        }
        setTabBar(bar);
        // Every tab stays in view: captions are cut, never scrolled.
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideRight);
    }
};
} // namespace

QTabWidget *makeTabControl(QWidget *parent, bool narrow) {
    return new TabControl(parent, narrow);
}

} // namespace qiro
