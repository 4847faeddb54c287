/*
 * Draws a group box whose title is cut with an ellipsis to the box width less 8 pixels, so the box
 * may be narrower than its title. tipFullText gets the full and shown titles.
 */
#include "ui/caption_box.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include "ui/accessibility.h"

namespace qiro {

QString CaptionBox::shownTitle() const {
    return fontMetrics().elidedText(title(), Qt::ElideRight, width() - 8);
}

QSize CaptionBox::minimumSizeHint() const {
    // Width from the content alone, height from QGroupBox, which keeps room for the title row.
    return {QWidget::minimumSizeHint().width(), QGroupBox::minimumSizeHint().height()};
}

bool CaptionBox::event(QEvent *e) {
    if (tipFullText(this, e, title(), shownTitle()))
        return true;
    return QGroupBox::event(e);
}

void CaptionBox::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    opt.text = shownTitle();
    p.drawComplexControl(QStyle::CC_GroupBox, opt);
}

} // namespace qiro
