#include "platform/qt_text.h"
#include "ui/instruments.h"

#include "ui/accessibility.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace qiro {

QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

InstrumentWidget::InstrumentWidget(Instrument &state, QWidget *parent)
    : QWidget(parent), s_(state) {
    setObjectName(qs(state.name()));
    setFocusPolicy(Qt::TabFocus);
}

QString InstrumentWidget::valueText() const {
    QString v = !s_.text.empty()   ? qs(s_.text)
                : s_.decimals >= 0 ? QString::number(s_.value, 'f', s_.decimals)
                                         .replace('.', QLocale::system().decimalPoint())
                                   : QString::number(s_.value, 'g', 4);
    if (!s_.valueUnit.empty())
        v += ' ' + qs(s_.valueUnit);
    return v;
}

QString InstrumentWidget::nameText() const {
    QStringList parts;
    if (!s_.name1.empty())
        parts << qs(s_.name1).trimmed();
    if (!s_.name2.empty())
        parts << qs(s_.name2).trimmed();
    return parts.join(' ');
}

QFont InstrumentWidget::nameFont() const {
    QFont small = font();
    small.setPointSizeF(qMax(6.0, font().pointSizeF() - 1));
    return small;
}

QString InstrumentWidget::shownNames() const {
    const QString names = nameText();
    if (!namesShown_ || names.isEmpty())
        return {};
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    qreal room = width();
    switch (s_.style) {
    case Style::HorizontalBar: {
        // The value stands at the right end of the same line.
        QFont bold = nameFont();
        bold.setBold(true);
        room -= QFontMetricsF(bold).horizontalAdvance(valueText()) + 4;
        break;
    }
    case Style::Meter:
    case Style::Dial:
        room = qMin(r.width(), r.height());
        break;
    default:
        break;
    }
    return QFontMetricsF(nameFont()).elidedText(names, Qt::ElideRight, qMax<qreal>(0, room));
}

bool InstrumentWidget::event(QEvent *e) {
    if (tipFullText(this, e, nameText(), shownNames()))
        return true;
    return QWidget::event(e);
}

QSize InstrumentWidget::sizeHint() const {
    switch (s_.style) {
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

namespace {
QString scaleText(double v) {
    return QString::number(v, 'g', 4).replace('.', QLocale::system().decimalPoint());
}
} // namespace

void InstrumentWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    const double span = s_.valueTo - s_.valueFrom;
    const double frac = span > 0 ? qBound(0.0, (s_.value - s_.valueFrom) / span, 1.0) : 0.0;
    const QColor fill = toQColor(s_.color);
    p.setPen(palette().color(QPalette::WindowText));
    const QFont small = nameFont();
    p.setFont(small);
    // Cut at the end where too long, the whole text in the tooltip.
    const QString names = shownNames();
    const bool named = namesShown_ && !nameText().isEmpty();

    switch (s_.style) {
    case Style::VerticalBar:
    case Style::Thermometer: {
        const double top = named ? 16 : 6;
        // Narrow bars carry ticks only; wider ones number their scale.
        const bool numbered = r.width() >= 44;
        QRectF track = numbered ? r.adjusted(r.width() * 0.5, top, -r.width() * 0.12, -15)
                                : r.adjusted(r.width() * 0.3, top, -r.width() * 0.3, -15);
        p.fillRect(track, palette().color(QPalette::Base));
        p.drawRect(track);
        QRectF level = track;
        level.setTop(track.bottom() - track.height() * frac);
        p.fillRect(level, fill);
        for (int i = 0; i <= 4; ++i) {
            double y = track.bottom() - track.height() * i / 4;
            p.drawLine(QPointF(track.left() - 3, y), QPointF(track.left(), y));
            if (numbered && i % 2 == 0)
                p.drawText(QRectF(r.left(), y - 6, track.left() - r.left() - 4, 12),
                           Qt::AlignRight | Qt::AlignVCenter,
                           scaleText(s_.valueFrom + (s_.valueTo - s_.valueFrom) * i / 4));
        }
        if (named)
            p.drawText(QRectF(0, r.top(), width(), 13), Qt::AlignCenter, names);
        // The unit stays in the accessible value where the bar is too narrow for it.
        QString shown = valueText();
        if (p.fontMetrics().horizontalAdvance(shown) > r.width())
            shown = shown.section(' ', 0, 0);
        p.drawText(QRectF(r.left() - 4, r.bottom() - 13, r.width() + 8, 13), Qt::AlignCenter,
                   shown);
        break;
    }
    case Style::HorizontalBar: {
        QRectF track = r.adjusted(2, 14, -2, -12);
        p.fillRect(track, palette().color(QPalette::Base));
        p.drawRect(track);
        QRectF level = track;
        level.setWidth(track.width() * frac);
        p.fillRect(level, fill);
        for (int i = 0; i <= 4; ++i) {
            double x = track.left() + track.width() * i / 4;
            p.drawLine(QPointF(x, track.bottom()), QPointF(x, track.bottom() + 3));
        }
        QRectF below(r.left(), track.bottom() + 1, r.width(), 11);
        p.drawText(below, Qt::AlignLeft | Qt::AlignVCenter, scaleText(s_.valueFrom));
        p.drawText(below, Qt::AlignRight | Qt::AlignVCenter, scaleText(s_.valueTo));
        p.drawText(QRectF(r.left(), r.top(), r.width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                   names);
        QFont bold = small;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRectF(r.left(), r.top(), r.width(), 14), Qt::AlignRight | Qt::AlignVCenter,
                   valueText());
        break;
    }
    case Style::Meter:
    case Style::Dial:
        paintDial(p, r, frac);
        break;
    case Style::Readout: {
        QRectF box = r;
        if (named) {
            p.drawText(QRectF(r.left(), r.top(), r.width(), 13), Qt::AlignLeft | Qt::AlignVCenter,
                       names);
            box.setTop(r.top() + 14);
        }
        p.fillRect(box, Qt::black);
        p.setPen(QColor(0, 230, 0));
        QFont big = font();
        big.setBold(true);
        p.setFont(big);
        p.drawText(box, Qt::AlignCenter, valueText());
        break;
    }
    }
}

void InstrumentWidget::paintDial(QPainter &p, const QRectF &r, double frac) {
    const double side = qMin(r.width(), r.height());
    QRectF face(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    // The stopped look draws the bands in a rectangle shrunk by the sector offset: gone.
    const bool stopped = s_.sectorOffset > 0;
    p.setBrush(stopped ? palette().color(QPalette::Window) : palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawEllipse(face);
    const double start = 225, sweep = 270;
    const double span = s_.valueTo - s_.valueFrom;
    auto angleOf = [&](double v) {
        return start - sweep * (span > 0 ? qBound(0.0, (v - s_.valueFrom) / span, 1.0) : 0.0);
    };
    if (!stopped && s_.style == Style::Dial) {
        struct Band {
            double from, to;
            QColor color;
        };
        const Band bands[] = {{1, 6, QColor(0, 170, 0)},
                              {6, 7.5, QColor(230, 200, 0)},
                              {7.5, s_.valueTo, QColor(220, 0, 0)}};
        QRectF arc = face.adjusted(7, 7, -7, -7);
        for (const auto &b : bands) {
            p.setPen(QPen(b.color, 5, Qt::SolidLine, Qt::FlatCap));
            double a0 = angleOf(b.from), a1 = angleOf(b.to);
            p.drawArc(arc, int(a0 * 16), int((a1 - a0) * 16));
        }
    }
    p.setPen(palette().color(stopped ? QPalette::Mid : QPalette::WindowText));
    const QPointF c = face.center();
    for (int i = 0; i <= 10; ++i) {
        double a = qDegreesToRadians(start - sweep * i / 10.0);
        double ro = side / 2 - 10, ri = side / 2 - (i % 2 ? 14 : 18);
        p.drawLine(QPointF(c.x() + ri * qCos(a), c.y() - ri * qSin(a)),
                   QPointF(c.x() + ro * qCos(a), c.y() - ro * qSin(a)));
        if (i % 2 == 0) {
            double rt = side / 2 - 27;
            QPointF t(c.x() + rt * qCos(a), c.y() - rt * qSin(a));
            p.drawText(QRectF(t.x() - 12, t.y() - 7, 24, 14), Qt::AlignCenter,
                       scaleText(s_.valueFrom + span * i / 10.0));
        }
    }
    double a = qDegreesToRadians(start - sweep * frac);
    const double len = s_.arrowShape == 2 ? side / 2 - 30 : side / 2 - 12;
    p.setPen(QPen(stopped ? Qt::darkGray : QColor(200, 0, 0), s_.arrowShape == 2 ? 2 : 4,
                  Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + len * qCos(a), c.y() - len * qSin(a)));
    p.setBrush(stopped ? Qt::darkGray : QColor(200, 0, 0));
    p.drawEllipse(c, 4, 4);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(face.adjusted(0, side * 0.55, 0, -side * 0.22), Qt::AlignCenter, shownNames());
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(face.adjusted(0, side * 0.72, 0, -side * 0.04), Qt::AlignCenter, valueText());
}

LedWidget::LedWidget(Led &state, QWidget *parent) : QWidget(parent), s_(state) {
    setObjectName(qs(state.name()));
    refresh();
}

void LedWidget::refresh() {
    const Shown now{s_.lit, s_.flashing, s_.onColor, s_.offColor, s_.caption};
    if (now == shown_)
        return;
    shown_ = now;
    // The blink timer runs only while the LED flashes, so a still window costs nothing.
    if (s_.flashing && !blink_) {
        blink_ = startTimer(400);
    } else if (!s_.flashing && blink_) {
        killTimer(blink_);
        blink_ = 0;
        phase_ = true;
    }
    update();
}

// A flashing LED blinks while it is lit; dark stays dark.
bool LedWidget::shownLit() const {
    return s_.lit && (!s_.flashing || phase_);
}

void LedWidget::timerEvent(QTimerEvent *) {
    if (!s_.flashing)
        return;
    phase_ = !phase_;
    update();
}

void LedWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height()) - 2;
    QRectF c((width() - side) / 2, (height() - side) / 2, side, side);
    p.setPen(Qt::darkGray);
    p.setBrush(shownLit() ? toQColor(s_.onColor) : toQColor(s_.offColor).darker(130));
    p.drawEllipse(c);
    if (!s_.caption.empty()) {
        QFont f = font();
        f.setPointSizeF(qMax(6.0, side * 0.45));
        f.setBold(true);
        p.setFont(f);
        p.setPen(shownLit() ? Qt::black : Qt::white);
        p.drawText(c, Qt::AlignCenter, qs(s_.caption));
    }
}

void LedWidget::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

ToggleSwitchWidget::ToggleSwitchWidget(ToggleSwitch &state, QWidget *parent)
    : QWidget(parent), s_(state) {
    setObjectName(qs(state.name()));
    setFocusPolicy(Qt::StrongFocus);
    refresh();
}

QString ToggleSwitchWidget::shownText() const {
    return qs(s_.on ? s_.textOn : s_.textOff);
}

QRectF ToggleSwitchWidget::textRect() const {
    return QRectF(52, 0, qMax(0, width() - 52), height());
}

QString ToggleSwitchWidget::drawnText() const {
    return fontMetrics().elidedText(shownText(), Qt::ElideRight, int(textRect().width()));
}

bool ToggleSwitchWidget::event(QEvent *e) {
    if (tipFullText(this, e, shownText(), drawnText()))
        return true;
    return QWidget::event(e);
}

void ToggleSwitchWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF track(1, 4, 44, height() - 8);
    p.setPen(Qt::darkGray);
    const Rgb shown = s_.on ? s_.onColor : s_.offColor;
    p.setBrush(shown == kButtonFace ? palette().color(QPalette::Mid) : toQColor(shown));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    double d = track.height() - 4;
    QRectF knob(s_.on ? track.right() - d - 2 : track.left() + 2, track.top() + 2, d, d);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft, drawnText());
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ToggleSwitchWidget::refresh() {
    const Shown now{s_.on, s_.textOn, s_.textOff, s_.onColor, s_.offColor};
    if (now == shown_)
        return;
    shown_ = now;
    update();
}

void ToggleSwitchWidget::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    emit clicked();
}

void ToggleSwitchWidget::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(e);
}

SettingDial::SettingDial(SpinEdit &state, QWidget *parent) : QDial(parent), s_(state) {
    setObjectName(qs(state.name()));
    setNotchesVisible(true);
    setWrapping(false);
    refresh();
}

void SettingDial::refresh() {
    QSignalBlocker block(this);
    setRange(0, s_.positions());
    if (value() != s_.position())
        setValue(s_.position());
    if (s_.value != shown_) {
        shown_ = s_.value;
        update();
    }
}

double SettingDial::shownValue() const {
    // At the state's own position the state's value, half steps included.
    if (value() == s_.position())
        return s_.value;
    return s_.valueAt(value());
}

QString SettingDial::valueText() const {
    QString v = QString::number(shownValue(), 'f', s_.decimals)
                    .replace('.', QLocale::system().decimalPoint());
    if (!s_.unit.empty())
        v += ' ' + qs(s_.unit);
    return v;
}

QString SettingDial::nameText() const {
    return qs(s_.name1.empty() ? s_.name2 : s_.name1).simplified();
}

QRectF SettingDial::faceRect() const {
    const qreal side = qMin(width(), height()) - 2;
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

QRectF SettingDial::gripRect() const {
    // The dot runs on the rim: 240 degrees at the first position, -60 at the last.
    const QRectF face = faceRect();
    const qreal r = face.width() / 2 - 3.5;
    const int span = maximum() - minimum();
    const qreal frac = span > 0 ? qreal(value() - minimum()) / span : 0;
    const qreal a = qDegreesToRadians(240 - 300 * frac);
    const QPointF at = face.center() + QPointF(r * qCos(a), -r * qSin(a));
    return {at.x() - 2.5, at.y() - 2.5, 5, 5};
}

QRectF SettingDial::valueRect() const {
    // Inside the ring the dot leaves free, the number over its unit.
    const QRectF face = faceRect();
    const qreal free = face.width() / 2 - 7;
    const qreal h = qMin<qreal>(free, 24);
    const qreal w = 2 * qSqrt(qMax<qreal>(0, free * free - h * h / 4));
    return {face.center().x() - w / 2, face.center().y() - h / 2, w, h};
}

void SettingDial::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect();
    const QPointF c = face.center();
    const qreal R = face.width() / 2;
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::Button));
    p.drawEllipse(face);
    // Notches on the rim, no closer than 4 px apart.
    const int span = maximum() - minimum();
    const int notches = qMax(1, qMin(span, int(qDegreesToRadians(300.0) * R / 4)));
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    for (int n = 0; n <= notches; ++n) {
        const qreal a = qDegreesToRadians(240 - 300.0 * n / notches);
        const QPointF dir(qCos(a), -qSin(a));
        p.drawLine(c + dir * (R - 1), c + dir * (R - 3));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? palette().color(QPalette::Highlight)
                           : palette().color(QPalette::Dark));
    p.drawEllipse(gripRect());

    // The value and its unit, the font made smaller until both fit.
    const QRectF box = valueRect();
    QString number = QString::number(shownValue(), 'f', s_.decimals)
                         .replace('.', QLocale::system().decimalPoint());
    const QString unit = qs(s_.unit);
    QFont f = font();
    f.setBold(true);
    for (qreal pt = f.pointSizeF(); pt >= 5; pt -= 0.5) {
        f.setPointSizeF(pt);
        const QFontMetricsF m(f);
        const qreal lines = unit.isEmpty() ? 1 : 2;
        if (m.horizontalAdvance(number) <= box.width() &&
            m.horizontalAdvance(unit) <= box.width() && m.height() * lines <= box.height() + 2)
            break;
    }
    p.setFont(f);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(box, Qt::AlignCenter, unit.isEmpty() ? number : number + '\n' + unit);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(face.adjusted(1, 1, -1, -1));
    }
}

} // namespace qiro
