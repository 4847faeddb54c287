#include "ui/instruments.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace qiro {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
} // namespace

InstrumentWidget::InstrumentWidget(Instrument& state, Style style, QWidget* parent)
    : QWidget(parent), s_(state), style_(style)
{
    setObjectName(qs(state.name()));
    setFocusPolicy(Qt::TabFocus);
}

QString InstrumentWidget::valueText() const
{
    QString v = s_.text.empty() ? QString::number(s_.value, 'g', 4) : qs(s_.text);
    if (!s_.valueUnit.empty())
        v += ' ' + qs(s_.valueUnit);
    return v;
}

QString InstrumentWidget::nameText() const
{
    QStringList parts;
    if (!s_.name1.empty())
        parts << qs(s_.name1).trimmed();
    if (!s_.name2.empty())
        parts << qs(s_.name2).trimmed();
    return parts.join(' ');
}

QSize InstrumentWidget::sizeHint() const
{
    switch (style_) {
    case Style::VerticalBar:
        return {36, 120};
    case Style::HorizontalBar:
        return {160, 34};
    case Style::Meter:
    case Style::Dial:
        return {130, 130};
    case Style::Thermometer:
        return {46, 130};
    case Style::Readout:
        return {80, 26};
    }
    return {80, 80};
}

void InstrumentWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    const double span = s_.valueTo - s_.valueFrom;
    const double frac = span > 0 ? qBound(0.0, (s_.value - s_.valueFrom) / span, 1.0) : 0.0;
    const QColor fill = toQColor(s_.color);
    p.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setPointSizeF(qMax(6.0, font().pointSizeF() - 1));

    switch (style_) {
    case Style::VerticalBar:
    case Style::Thermometer: {
        QRectF track = r.adjusted(r.width() * 0.3, 14, -r.width() * 0.3, -14);
        p.fillRect(track, palette().color(QPalette::Base));
        p.drawRect(track);
        QRectF level = track;
        level.setTop(track.bottom() - track.height() * frac);
        p.fillRect(level, style_ == Style::Thermometer ? QColor(200, 30, 30) : fill);
        p.setFont(small);
        p.drawText(QRectF(r.left(), r.top(), r.width(), 14), Qt::AlignCenter, nameText());
        p.drawText(QRectF(r.left(), r.bottom() - 14, r.width(), 14), Qt::AlignCenter,
                   valueText());
        break;
    }
    case Style::HorizontalBar: {
        QRectF track = r.adjusted(2, 14, -2, -4);
        p.fillRect(track, palette().color(QPalette::Base));
        p.drawRect(track);
        QRectF level = track;
        level.setWidth(track.width() * frac);
        p.fillRect(level, fill);
        p.setFont(small);
        p.drawText(QRectF(r.left(), r.top(), r.width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                   nameText());
        p.drawText(QRectF(r.left(), r.top(), r.width(), 14), Qt::AlignRight | Qt::AlignVCenter,
                   valueText());
        break;
    }
    case Style::Meter:
    case Style::Dial: {
        const double side = qMin(r.width(), r.height());
        QRectF face(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        // The stopped look (sector offset 300) greys the face.
        const bool stopped = s_.sectorOffset == 300;
        p.setBrush(stopped ? palette().color(QPalette::Window) : palette().color(QPalette::Base));
        p.drawEllipse(face);
        const double start = 225, sweep = 270;
        p.setPen(QPen(stopped ? Qt::gray : fill, 4));
        p.drawArc(face.adjusted(6, 6, -6, -6), int(start * 16), int(-sweep * 16));
        p.setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i <= 10; ++i) {
            double a = qDegreesToRadians(start - sweep * i / 10.0);
            QPointF c = face.center();
            double ro = side / 2 - 8, ri = side / 2 - (i % 5 ? 12 : 16);
            p.drawLine(QPointF(c.x() + ri * qCos(a), c.y() - ri * qSin(a)),
                       QPointF(c.x() + ro * qCos(a), c.y() - ro * qSin(a)));
        }
        double a = qDegreesToRadians(start - sweep * frac);
        QPointF c = face.center();
        p.setPen(QPen(stopped ? Qt::darkGray : QColor(200, 0, 0), s_.arrowShape == 2 ? 2 : 3));
        p.drawLine(c, QPointF(c.x() + (side / 2 - 14) * qCos(a),
                              c.y() - (side / 2 - 14) * qSin(a)));
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(small);
        p.drawText(face.adjusted(0, side * 0.25, 0, 0), Qt::AlignCenter, nameText());
        p.drawText(face.adjusted(0, side * 0.55, 0, 0), Qt::AlignCenter, valueText());
        break;
    }
    case Style::Readout:
        p.fillRect(r, Qt::black);
        p.setPen(QColor(0, 230, 0));
        p.drawText(r, Qt::AlignCenter, valueText());
        break;
    }
}

LedWidget::LedWidget(Led& state, QWidget* parent) : QWidget(parent), s_(state)
{
    setObjectName(qs(state.name()));
    blink_ = startTimer(400);
}

bool LedWidget::shownLit() const { return s_.flashing ? phase_ : s_.lit; }

void LedWidget::timerEvent(QTimerEvent*)
{
    if (!s_.flashing)
        return;
    phase_ = !phase_;
    update();
}

void LedWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height()) - 2;
    QRectF c((width() - side) / 2, (height() - side) / 2, side, side);
    p.setPen(Qt::darkGray);
    p.setBrush(shownLit() ? toQColor(s_.onColor) : toQColor(s_.offColor).darker(130));
    p.drawEllipse(c);
}

void LedWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

ToggleSwitchWidget::ToggleSwitchWidget(ToggleSwitch& state, QWidget* parent)
    : QWidget(parent), s_(state)
{
    setObjectName(qs(state.name()));
    setFocusPolicy(Qt::StrongFocus);
}

QString ToggleSwitchWidget::shownText() const { return qs(s_.on ? s_.textOn : s_.textOff); }

void ToggleSwitchWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF track(1, 4, 44, height() - 8);
    p.setPen(Qt::darkGray);
    p.setBrush(s_.on ? QColor(0, 170, 0) : palette().color(QPalette::Mid));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    double d = track.height() - 4;
    QRectF knob(s_.on ? track.right() - d - 2 : track.left() + 2, track.top() + 2, d, d);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(52, 0, width() - 52, height()), Qt::AlignVCenter | Qt::AlignLeft,
               shownText());
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ToggleSwitchWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    s_.on = !s_.on;
    update();
    emit toggledByUser();
}

void ToggleSwitchWidget::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) {
        s_.on = !s_.on;
        update();
        emit toggledByUser();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qiro
