/*
 * Draws the workbench's instruments (bars, meters, dials, readouts, LEDs, a toggle switch and a
 * setting dial) as Qt widgets that read the state objects they hold by reference whenever they
 * refresh or paint. Most of them repaint cheaply: paintsThrough lets a widget's first paint draw
 * over what Qt painted beneath it, then turns it opaque and has keptLook build a picture of its
 * still parts over ground(), which cuts that area out of PaintedParent's cached painting of the
 * parents. Readings that change are drawn live over the kept face, and any event outdatesLook
 * lists clears the pictures. KeptFrameStyle keeps group box frames the same way, and LookCache
 * keeps a label's last two looks.
 */
#include "platform/qt_text.h"
#include "ui/instruments.h"

#include "ui/accessibility.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace qiro {

QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

namespace {

// The application's style, with the group box frames it drew kept as pictures.
class KeptFrameStyle : public QProxyStyle {
  public:
    // base names the style this one wraps; keepGroupBoxFrames passes the name of the application's
    // current style.
    explicit KeptFrameStyle(const QString &base) : QProxyStyle(base) {}

    // Only group box frames with a non-empty rect are kept. The key holds everything that changes
    // how the frame is drawn except its place, because the picture is drawn at the origin and
    // placed at the rect's top-left.
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                       const QWidget *w) const override {
        if (pe != PE_FrameGroupBox || !opt || opt->rect.isEmpty()) {
            QProxyStyle::drawPrimitive(pe, opt, p, w);
            return;
        }
        const auto *box = qobject_cast<const QGroupBox *>(w);
        // With no paint device the ratio falls back to 1. Pictures are sized in device pixels, so
        // a 200×100 frame at ratio 2 becomes a 400×200 pixmap that stays sharp.
        const qreal ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        const Key key{opt->rect.size(),
                      int(opt->state),
                      opt->palette.cacheKey(),
                      opt->fontMetrics.height(),
                      box && box->isCheckable(),
                      box && box->title().isEmpty(),
                      ratio};
        // A linear search over at most kKept entries; a hit is not moved to the front, so entries
        // leave in the order they were made.
        auto kept = std::find_if(frames_.begin(), frames_.end(),
                                 [&](const auto &f) { return f.first == key; });
        if (kept == frames_.end()) {
            // A frame is kept once it is drawn again: a window's first paint
            // draws each frame only once and makes no pictures.
            const auto seen = std::find(seen_.begin(), seen_.end(), key);
            if (seen == seen_.end()) {
                // seen_ keeps the newest key first and drops its oldest once it holds kKept.
                if (seen_.size() >= kKept)
                    seen_.pop_back();
                seen_.insert(seen_.begin(), key);
                QProxyStyle::drawPrimitive(pe, opt, p, w);
                return;
            }
            // The key leaves seen_ as it enters frames_, so it is never in both lists.
            seen_.erase(seen);
            QPixmap frame(opt->rect.size() * ratio);
            frame.setDevicePixelRatio(ratio);
            // Transparent, so whatever the style leaves undrawn shows what lies beneath when the
            // picture is drawn.
            frame.fill(Qt::transparent);
            QPainter fp(&frame);
            // The same option, drawn at the picture's origin.
            if (const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt)) {
                QStyleOptionFrame at(*f);
                at.rect.moveTo(0, 0);
                QProxyStyle::drawPrimitive(pe, &at, &fp, w);
            } else {
                QStyleOption at(*opt);
                at.rect.moveTo(0, 0);
                QProxyStyle::drawPrimitive(pe, &at, &fp, w);
            }
            fp.end();
            // Newest entries go to the front, so pop_back drops the oldest once kKept pictures are
            // held.
            if (frames_.size() >= kKept)
                frames_.pop_back();
            kept = frames_.insert(frames_.begin(), {key, frame});
        }
        p->drawPixmap(opt->rect.topLeft(), kept->second);
    }

  private:
    struct Key {
        QSize size;
        int state = 0;
        qint64 palette = 0;
        int fontHeight = 0;
        bool checkable = false, untitled = false;
        qreal ratio = 1;
        // The defaulted comparison checks every field, the ratio by exact equality.
        bool operator==(const Key &) const = default;
    };
    static constexpr std::size_t kKept = 64;
    mutable std::vector<std::pair<Key, QPixmap>> frames_; // the newest first
    mutable std::vector<Key> seen_;                       // drawn once, not kept yet
};

} // namespace

std::unique_ptr<QStyle> keptFrameStyle(const QString &base) {
    return std::make_unique<KeptFrameStyle>(base);
}

void keepGroupBoxFrames() {
    // QApplication::setStyle takes ownership of the style, hence the release.
    QApplication::setStyle(keptFrameStyle(QApplication::style()->name()).release());
}

// As a child of the label it is deleted with it; the filter sees each of the label's events first.
LookCache::LookCache(QLabel *label) : QObject(label), label_(label) {
    label->installEventFilter(this);
}

LookCache::Key LookCache::keyNow() const {
    // Every colour role of the palette goes into the key, so a banner whose colours change gets
    // its own look.
    Key k{label_->size(), label_->text(), label_->font().key(), label_->isEnabled(), {}};
    const QPalette &pal = label_->palette();
    for (int r = 0; r < QPalette::NColorRoles; ++r)
        k.colours[std::size_t(r)] = pal.color(QPalette::ColorRole(r)).rgba();
    return k;
}

bool LookCache::eventFilter(QObject *, QEvent *e) {
    // rendering_ lets the paint that render() sends in keep() reach the label itself, and not a
    // kept look or another keep.
    if (e->type() != QEvent::Paint || rendering_)
        return false;
    const Key now = keyNow();
    for (const auto &[key, look] : looks_)
        if (key == now) {
            QPainter p(label_);
            p.drawPixmap(0, 0, look);
            // Returning true takes the paint event, so the label does not paint itself over the
            // picture.
            return true;
        }
    // A new look paints as usual now and is kept once the paint is over: a
    // widget cannot render itself while it paints.
    if (!keeping_) {
        keeping_ = true;
        // With this as context, the call is dropped if the cache is deleted first.
        QTimer::singleShot(0, this, [this] { keep(); });
    }
    return false;
}

void LookCache::keep() {
    keeping_ = false;
    const qreal ratio = label_->devicePixelRatioF();
    QPixmap look(label_->size() * ratio);
    // A label of zero size gives a null pixmap, and nothing is kept.
    if (look.isNull())
        return;
    look.setDevicePixelRatio(ratio);
    look.fill(Qt::transparent);
    rendering_ = true;
    // DrawWindowBackground without DrawChildren paints the label's background and its own drawing,
    // nothing of its children.
    label_->render(&look, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    rendering_ = false;
    // Newest first, two kept: two looks the label alternates between, such as the two phases of a
    // blink, both stay kept.
    looks_.insert(looks_.begin(), {keyNow(), look});
    if (looks_.size() > 2)
        looks_.pop_back();
}

// The Instrument is held by reference and must outlive the widget. TabFocus takes focus by Tab
// only, not by a click.
InstrumentWidget::InstrumentWidget(Instrument &state, QWidget *parent)
    : QWidget(parent), s_(state) {
    setObjectName(qs(state.name()));
    setFocusPolicy(Qt::TabFocus);
}

QString InstrumentWidget::valueText() const {
    // With no text of its own the instrument shows its value, formatted by readingAt.
    if (s_.text.empty())
        return readingAt(s_.value);
    QString v = qs(s_.text);
    if (!s_.valueUnit.empty())
        v += ' ' + qs(s_.valueUnit);
    return v;
}

QString InstrumentWidget::readingAt(double value) const {
    // Decimals of 0 or more give a fixed format with the locale's decimal point: 12.345 with 1
    // decimal shows 12.3, or 12,3 where the comma is the decimal point. A negative count gives
    // four significant digits in 'g' format, so 1234.56 shows 1235.
    QString v = s_.decimals >= 0 ? QString::number(value, 'f', s_.decimals)
                                       .replace('.', QLocale::system().decimalPoint())
                                 : QString::number(value, 'g', 4);
    if (!s_.valueUnit.empty())
        v += ' ' + qs(s_.valueUnit);
    return v;
}

QString InstrumentWidget::nameText() const {
    // Each name is trimmed and an empty one is skipped, so two empty names give an empty string.
    QStringList parts;
    if (!s_.name1.empty())
        parts << qs(s_.name1).trimmed();
    if (!s_.name2.empty())
        parts << qs(s_.name2).trimmed();
    return parts.join(' ');
}

QFont InstrumentWidget::nameFont() const {
    QFont small = font();
    // One point smaller, never under 6: 9 pt gives 8 pt and 6.5 pt gives 6. A font sized in pixels
    // reports -1 points and so also gets 6.
    small.setPointSizeF(qMax(6.0, font().pointSizeF() - 1));
    return small;
}

QString InstrumentWidget::shownNames() const {
    const QString names = nameText();
    // Nothing is shown when names are turned off or there are none.
    if (!namesShown_ || names.isEmpty())
        return {};
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    qreal room = width();
    switch (s_.style) {
    case Style::HorizontalBar: {
        // The value stands at the right end of the same line.
        QFont bold = nameFont();
        bold.setBold(true);
        // On a horizontal bar the bold value takes the right of the line plus a 4 px gap: at width
        // 160 with a 40 px value, the names get 116 px.
        room -= QFontMetricsF(bold).horizontalAdvance(valueText()) + 4;
        break;
    }
    case Style::Meter:
    case Style::Dial:
        // Meters and dials write their names inside the round face, so they get the face's smaller
        // side.
        room = qMin(r.width(), r.height());
        break;
    default:
        break;
    }
    // The room never goes below zero; names that do not fit end in an ellipsis.
    return QFontMetricsF(nameFont()).elidedText(names, Qt::ElideRight, qMax<qreal>(0, room));
}

QString InstrumentWidget::shownReading() const {
    const QString reading = valueText();
    // Only bars and thermometers shorten their reading; other styles always show it whole.
    if (s_.style != Style::VerticalBar && s_.style != Style::Thermometer)
        return reading;
    // A bar held narrower than its reading stands under a caption that carries
    // the unit; the accessible value keeps it too.
    if (QFontMetrics(nameFont()).horizontalAdvance(reading) > width() - 2)
        return reading.section(' ', 0, 0);
    return reading;
}

QSize InstrumentWidget::sizeHint() const {
    switch (s_.style) {
    case Style::VerticalBar:
    case Style::Thermometer: {
        // A vertical bar asks 36×120 and a thermometer 46×130, each widened to hold its widest
        // scale reading and, with names shown, its full name plus 2 px.
        QSize s = s_.style == Style::VerticalBar ? QSize(36, 120) : QSize(46, 130);
        s.setWidth(std::max(s.width(), minimumSizeHint().width()));
        if (namesShown_)
            s.setWidth(
                std::max(s.width(), QFontMetrics(nameFont()).horizontalAdvance(nameText()) + 2));
        return s;
    }
    case Style::HorizontalBar:
        return {160, 34};
    case Style::Meter:
    case Style::Dial:
        return {130, 130};
    case Style::Readout:
        return {80, 26};
    }
    return {80, 80};
}

QSize InstrumentWidget::minimumSizeHint() const {
    if (s_.style != Style::VerticalBar && s_.style != Style::Thermometer)
        return QWidget::minimumSizeHint();
    const QFontMetrics m(nameFont());
    int widest = 0;
    // The scale ends always count, lowest and highest only when they hold a value.
    for (auto v : {std::optional(s_.valueFrom), std::optional(s_.valueTo), s_.lowest, s_.highest})
        if (v)
            widest = std::max(widest, m.horizontalAdvance(readingAt(*v)));
    // A height of zero leaves the height to the layout; only the width is held to the widest
    // reading.
    return {widest + 2, 0};
}

namespace {
QString scaleText(double v) {
    // Four significant digits with the locale's decimal point, so 1000 shows 1000 and 0.12345
    // shows 0.1235.
    return QString::number(v, 'g', 4).replace('.', QLocale::system().decimalPoint());
}

// What outdates a kept picture of a widget over its parents' painting.
bool outdatesLook(QEvent::Type t) {
    // A move or a new parent changes what lies beneath; palette, style, font, enabled state and
    // locale change the widget's own drawing.
    switch (t) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::ParentChange:
    case QEvent::LocaleChange:
        return true;
    default:
        return false;
    }
}

// Whether a widget paints anything of its own: a plain container does not.
bool paintsItself(const QWidget *w) {
    // Any QWidget subclass counts as painting, so a group box or a label counts; only a plain
    // QWidget with no filled or styled background is taken as a container that paints nothing.
    return w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground) ||
           w->metaObject() != &QWidget::staticMetaObject;
}

// What a parent and the parents beneath it paint over its whole area, kept
// with the parent while its size, place, palette, font and enabled state stay.
class PaintedParent : public QObject {
  public:
    static const QPixmap &of(QWidget *parent) {
        // The cache lives as a direct child of the parent named kName, found again on each call
        // and made on the first.
        auto *kept = static_cast<PaintedParent *>(
            parent->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
        if (!kept)
            kept = new PaintedParent(parent);
        const Key now = keyOf(parent);
        // The key holds the place in the window, so moving any ancestor redraws the picture. A
        // null picture, as from a zero size, is tried again on every call.
        if (kept->picture_.isNull() || !(now == kept->key_)) {
            kept->key_ = now;
            kept->picture_ = paint(parent);
        }
        // The reference stays valid until a later call for the same parent redraws the picture.
        return kept->picture_;
    }

  private:
    static constexpr const char *kName = "qiro_painted_parent";
    // As a child of the parent it is deleted with it.
    explicit PaintedParent(QWidget *parent) : QObject(parent) { setObjectName(kName); }
    struct Key {
        QSize size;
        QPoint at;
        qint64 palette = 0;
        QString font;
        bool enabled = true;
        bool operator==(const Key &) const = default;
    };
    static Key keyOf(const QWidget *w) {
        // The place is taken relative to the window, not to the parent, so a move of any ancestor
        // changes the key.
        return {w->size(), w->mapTo(w->window(), QPoint(0, 0)), w->palette().cacheKey(),
                w->font().key(), w->isEnabled()};
    }
    // The nearest parent that fills its own ground, then each one up to this one.
    static QPixmap paint(QWidget *top) {
        const qreal ratio = top->devicePixelRatioF();
        QPixmap pix(top->size() * ratio);
        // An empty widget gives a null pixmap, returned as it is.
        if (pix.isNull())
            return pix;
        pix.setDevicePixelRatio(ratio);
        std::vector<QWidget *> chain;
        // The walk goes up from top, never reaching the window itself, and stops at the first
        // widget that fills its own background, since that covers everything beneath it.
        for (QWidget *a = top; a && !a->isWindow(); a = a->parentWidget()) {
            if (paintsItself(a))
                chain.push_back(a);
            if (a->autoFillBackground())
                break;
        }
        const QWidget *window = top->window();
        // The window's background colour stands in for the window, which is never rendered.
        pix.fill(window->palette().color(window->backgroundRole()));
        // From the farthest ancestor down to top, so nearer ones paint over. Each renders only the
        // part lying under top, placed at the picture's origin, and without its children.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            (*it)->render(&pix, QPoint(),
                          QRegion(QRect(top->mapTo(*it, QPoint(0, 0)), top->size())),
                          QWidget::DrawWindowBackground);
        return pix;
    }
    Key key_;
    QPixmap picture_;
};

// The painting of w's parents under w, as a picture of w's size (a group box
// draws its frame and its shaded inside). The widgets that paint over it are
// opaque, so an update of one no longer repaints the parents beneath.
QPixmap ground(const QWidget *w) {
    QWidget *parent = w->parentWidget();
    QPoint at = w->pos();
    // Plain containers paint nothing: what lies under them is what counts.
    while (parent && !parent->isWindow() && !paintsItself(parent)) {
        at += parent->pos();
        parent = parent->parentWidget();
    }
    const qreal ratio = w->devicePixelRatioF();
    // With nothing painting between w and the window, the ground is the window's flat background
    // colour.
    if (!parent || parent->isWindow()) {
        QPixmap pix(w->size() * ratio);
        if (pix.isNull())
            return pix;
        pix.setDevicePixelRatio(ratio);
        const QWidget *window = w->window();
        pix.fill(window->palette().color(window->backgroundRole()));
        return pix;
    }
    const QPixmap &under = PaintedParent::of(parent);
    // The cut is taken in device pixels: (15, 23) at ratio 2 starts at (30, 46).
    QPixmap pix = under.copy(QRect(at * ratio, w->size() * ratio));
    pix.setDevicePixelRatio(ratio);
    return pix;
}

// A widget over its parents' painting paints through at first, over what Qt
// has just painted beneath it. Right after its first paint it turns opaque and
// keeps its looks, so the window's first paint makes no pictures and later
// updates repaint no parents. Whether w still paints through.
bool paintsThrough(QWidget *w, bool &turning, std::function<void()> keep) {
    // Once opaque, Qt no longer paints the parents before w's paint, so w draws every pixel from
    // its kept picture.
    if (w->testAttribute(Qt::WA_OpaquePaintEvent))
        return false;
    // turning queues the change once; it is never reset, so each widget turns opaque only once.
    if (!turning) {
        turning = true;
        // Bound to w, the call is dropped if w is deleted first. keep builds the picture before
        // the next paint needs it.
        QTimer::singleShot(0, w, [w, keep = std::move(keep)] {
            w->setAttribute(Qt::WA_OpaquePaintEvent);
            keep();
        });
    }
    return true;
}

// A look of w over its ground, made once into slot; it is drawn in w's font,
// as a paint on w itself is.
const QPixmap &keptLook(QWidget *w, QPixmap &slot, const std::function<void(QPainter &)> &paint) {
    // A picture is made only into an empty slot; callers empty the slot to have it remade.
    if (slot.isNull()) {
        slot = ground(w);
        // A null ground, as from a zero size, leaves the slot empty, and the next call tries
        // again.
        if (!slot.isNull()) {
            QPainter p(&slot);
            // A painter on a pixmap starts with the application's default font, not the widget's.
            p.setFont(w->font());
            paint(p);
        }
    }
    return slot;
}

void setUpPainter(QPainter &p, const QWidget &w, const QFont &font) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(w.palette().color(QPalette::WindowText));
    p.setFont(font);
}

// Where a bar draws its track.
struct BarLayout {
    QRectF r, track;
    bool numbered = false;
};

// A horizontal track is inset 2 px at each side, 14 px at the top for the names and value and 12
// px at the bottom for ticks and scale numbers. A vertical track keeps 16 px at the top for a name
// line (6 px without one) and 15 px at the bottom for the reading.
BarLayout barLayout(const QRectF &r, InstrumentStyle style, bool named) {
    BarLayout l{r, {}, false};
    if (style == InstrumentStyle::HorizontalBar) {
        l.track = r.adjusted(2, 14, -2, -12);
        return l;
    }
    const double top = named ? 16 : 6;
    // Narrow bars carry ticks only; wider ones number their scale.
    l.numbered = r.width() >= 44;
    l.track = l.numbered ? r.adjusted(r.width() * 0.5, top, -r.width() * 0.12, -15)
                         : r.adjusted(r.width() * 0.3, top, -r.width() * 0.3, -15);
    return l;
}
} // namespace

bool InstrumentWidget::event(QEvent *e) {
    // The face is dropped here and remade on the next opaque paint.
    if (outdatesLook(e->type()))
        face_ = QPixmap();
    // tipFullText gets both the whole names and the shown ones; when it returns true it has taken
    // the event.
    if (tipFullText(this, e, nameText(), shownNames()))
        return true;
    return QWidget::event(e);
}

InstrumentWidget::FaceKey InstrumentWidget::faceKey() const {
    // Names cut at the end where too long, the whole text in the tooltip.
    return {s_.valueFrom, s_.valueTo, shownNames(), namesShown_ && !nameText().isEmpty(),
            s_.sectorOffset > 0};
}

void InstrumentWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // While painting through there is no face picture, so faceKey_ is set here for paintFace and
    // paintReading to read.
    if (paintsThrough(this, turning_, [this] { keepFace(); })) {
        faceKey_ = faceKey();
        setUpPainter(p, *this, nameFont());
        // save and restore keep paintFace's pen, brush and font from reaching paintReading.
        p.save();
        paintFace(p);
        p.restore();
        paintReading(p);
        return;
    }
    // Called on every opaque paint, so a change of names or scale range remakes the face before it
    // is drawn.
    keepFace();
    if (face_.isNull())
        return;
    p.drawPixmap(0, 0, face_);
    setUpPainter(p, *this, nameFont());
    paintReading(p);
}

void InstrumentWidget::keepFace() {
    const FaceKey key = faceKey();
    if (!face_.isNull() && key == faceKey_)
        return;
    faceKey_ = key;
    // Emptied so keptLook makes the picture anew.
    face_ = QPixmap();
    keptLook(this, face_, [&](QPainter &p) {
        setUpPainter(p, *this, nameFont());
        paintFace(p);
    });
}

void InstrumentWidget::paintFace(QPainter &p) {
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    const QString &names = faceKey_.names;
    switch (s_.style) {
    case Style::VerticalBar:
    case Style::Thermometer: {
        const BarLayout l = barLayout(r, s_.style, faceKey_.named);
        p.fillRect(l.track, palette().color(QPalette::Base));
        p.drawRect(l.track);
        // Five ticks at 0, 25, 50, 75 and 100 % of the track; numbered bars label the even ones,
        // so a 0 to 20 scale shows 0, 10 and 20.
        for (int i = 0; i <= 4; ++i) {
            double y = l.track.bottom() - l.track.height() * i / 4;
            p.drawLine(QPointF(l.track.left() - 3, y), QPointF(l.track.left(), y));
            if (l.numbered && i % 2 == 0)
                p.drawText(QRectF(r.left(), y - 6, l.track.left() - r.left() - 4, 12),
                           Qt::AlignRight | Qt::AlignVCenter,
                           scaleText(s_.valueFrom + (s_.valueTo - s_.valueFrom) * i / 4));
        }
        if (faceKey_.named)
            p.drawText(QRectF(0, r.top(), width(), 13), Qt::AlignCenter, names);
        break;
    }
    case Style::HorizontalBar: {
        const QRectF track = barLayout(r, s_.style, false).track;
        p.fillRect(track, palette().color(QPalette::Base));
        p.drawRect(track);
        for (int i = 0; i <= 4; ++i) {
            double x = track.left() + track.width() * i / 4;
            p.drawLine(QPointF(x, track.bottom()), QPointF(x, track.bottom() + 3));
        }
        // The scale ends are written under the ticks, valueFrom at the left and valueTo at the
        // right.
        QRectF below(r.left(), track.bottom() + 1, r.width(), 11);
        p.drawText(below, Qt::AlignLeft | Qt::AlignVCenter, scaleText(s_.valueFrom));
        p.drawText(below, Qt::AlignRight | Qt::AlignVCenter, scaleText(s_.valueTo));
        p.drawText(QRectF(r.left(), r.top(), r.width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                   names);
        break;
    }
    case Style::Meter:
    case Style::Dial:
        paintDialFace(p);
        break;
    case Style::Readout: {
        QRectF box = r;
        if (faceKey_.named) {
            p.drawText(QRectF(r.left(), r.top(), r.width(), 13), Qt::AlignLeft | Qt::AlignVCenter,
                       names);
            box.setTop(r.top() + 14);
        }
        // The readout's dark field lies below the name line when there is one; paintReading writes
        // the value into the same box.
        p.fillRect(box, Qt::black);
        break;
    }
    }
}

void InstrumentWidget::paintReading(QPainter &p) {
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    const double span = s_.valueTo - s_.valueFrom;
    // The fill fraction is clamped to 0..1, and is 0 when the scale is empty or reversed: on a 0
    // to 20 scale a value of 5 gives 0.25 and a value of 25 gives 1.
    const double frac = span > 0 ? qBound(0.0, (s_.value - s_.valueFrom) / span, 1.0) : 0.0;
    const QColor fill = toQColor(s_.color);
    switch (s_.style) {
    case Style::VerticalBar:
    case Style::Thermometer: {
        // The track is laid out again with the same function, so the level falls inside the frame
        // paintFace drew.
        const QRectF track = barLayout(r, s_.style, !faceKey_.names.isEmpty()).track;
        QRectF level = track;
        // The level rises from the track's bottom: a fraction of 0.25 fills the lowest quarter.
        level.setTop(track.bottom() - track.height() * frac);
        p.fillRect(level, fill);
        // The reading's box reaches 4 px past each side, so a reading slightly wider than the bar
        // is not cut.
        p.drawText(QRectF(r.left() - 4, r.bottom() - 13, r.width() + 8, 13), Qt::AlignCenter,
                   shownReading());
        break;
    }
    case Style::HorizontalBar: {
        const QRectF track = barLayout(r, s_.style, false).track;
        QRectF level = track;
        // The level grows from the left end of the track.
        level.setWidth(track.width() * frac);
        p.fillRect(level, fill);
        QFont bold = p.font();
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRectF(r.left(), r.top(), r.width(), 14), Qt::AlignRight | Qt::AlignVCenter,
                   valueText());
        break;
    }
    case Style::Meter:
    case Style::Dial:
        paintDialReading(p);
        break;
    case Style::Readout: {
        QRectF box = r;
        if (faceKey_.named)
            box.setTop(r.top() + 14);
        // The value is drawn in green on the black field.
        p.setPen(QColor(0, 230, 0));
        QFont big = font();
        big.setBold(true);
        p.setFont(big);
        p.drawText(box, Qt::AlignCenter, valueText());
        break;
    }
    }
}

QRectF InstrumentWidget::dialFace() const {
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    const double side = qMin(r.width(), r.height());
    // The largest square centred in the inner rect, so meters and dials stay round in any widget
    // shape.
    return {r.center().x() - side / 2, r.center().y() - side / 2, side, side};
}

namespace {
// Angles are in degrees counterclockwise from three o'clock: valueFrom sits at 225 (lower left)
// and valueTo 270 degrees clockwise at -45 (lower right).
constexpr double kDialStart = 225, kDialSweep = 270;
}

void InstrumentWidget::paintDialFace(QPainter &p) {
    const QRectF face = dialFace();
    const double side = face.width();
    // The stopped look draws the bands in a rectangle shrunk by the sector offset: gone.
    const bool stopped = faceKey_.stopped;
    // The stopped face takes the window colour and has no bands.
    p.setBrush(stopped ? palette().color(QPalette::Window) : palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawEllipse(face);
    const double span = s_.valueTo - s_.valueFrom;
    auto angleOf = [&](double v) {
        // Clamped like the reading, so values outside the scale sit at its ends.
        return kDialStart -
               kDialSweep * (span > 0 ? qBound(0.0, (v - s_.valueFrom) / span, 1.0) : 0.0);
    };
    if (!stopped && s_.style == Style::Dial) {
        struct Band {
            double from, to;
            QColor color;
        };
        // The bands stand in scale units, not fractions, and only the Dial style draws them.
        const Band bands[] = {{1, 6, QColor(0, 170, 0)},
                              {6, 7.5, QColor(230, 200, 0)},
                              {7.5, s_.valueTo, QColor(220, 0, 0)}};
        QRectF arc = face.adjusted(7, 7, -7, -7);
        for (const auto &b : bands) {
            p.setPen(QPen(b.color, 5, Qt::SolidLine, Qt::FlatCap));
            double a0 = angleOf(b.from), a1 = angleOf(b.to);
            // drawArc takes 1/16 degrees, and a negative span runs clockwise. On a 0 to 8 scale
            // the first band runs from 191.25 to 22.5 degrees, a span of -168.75, passed as -2700.
            p.drawArc(arc, int(a0 * 16), int((a1 - a0) * 16));
        }
    }
    p.setPen(palette().color(stopped ? QPalette::Mid : QPalette::WindowText));
    const QPointF c = face.center();
    // Eleven ticks every tenth of the scale; the even ones reach 18 px in from the rim instead of
    // 14 and carry a number, so six numbers are written.
    for (int i = 0; i <= 10; ++i) {
        double a = qDegreesToRadians(kDialStart - kDialSweep * i / 10.0);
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
    p.setPen(palette().color(QPalette::WindowText));
    // The names sit in the band from 55 % of the face down to 22 % above its bottom.
    p.drawText(face.adjusted(0, side * 0.55, 0, -side * 0.22), Qt::AlignCenter, faceKey_.names);
}

void InstrumentWidget::paintDialReading(QPainter &p) {
    const QRectF face = dialFace();
    const double side = face.width();
    const bool stopped = faceKey_.stopped;
    const double span = s_.valueTo - s_.valueFrom;
    const double frac = span > 0 ? qBound(0.0, (s_.value - s_.valueFrom) / span, 1.0) : 0.0;
    const QPointF c = face.center();
    // The pointer as a filled outline with a rounded tip: cheaper to fill than
    // a wide pen is to stroke.
    const double a = qDegreesToRadians(kDialStart - kDialSweep * frac);
    // An arrowShape of 2 gives a shorter, thinner pointer; any other value gives a pointer
    // reaching 12 px short of the rim, 4 px wide.
    const double len = s_.arrowShape == 2 ? side / 2 - 30 : side / 2 - 12;
    const double half = s_.arrowShape == 2 ? 1 : 2;
    // along points toward the angle, its y turned over because screen y grows downward; across is
    // square to it.
    const QPointF along(qCos(a), -qSin(a)), across(qSin(a), qCos(a));
    const QPointF tip = c + along * len;
    // Both sides of the shaft and a point half a width past the tip, so the end is blunt rather
    // than sharp.
    const QPointF pointer[] = {c + across * half, tip + across * half, tip + along * half,
                               tip - across * half, c - across * half};
    const QColor colour = stopped ? QColor(Qt::darkGray) : QColor(200, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(pointer, 5);
    // A hub over the pointer's root, 4 px wider in radius than the pointer's half width.
    p.drawEllipse(c, 4 + half, 4 + half);
    p.setPen(palette().color(QPalette::WindowText));
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    // The value is written below the centre, from 72 % of the face down to 4 % above its bottom.
    p.drawText(face.adjusted(0, side * 0.72, 0, -side * 0.04), Qt::AlignCenter, valueText());
}

// The Led is held by reference and must outlive the widget; refresh fills in what is shown and
// starts the blink timer if it flashes.
LedWidget::LedWidget(Led &state, QWidget *parent) : QWidget(parent), s_(state) {
    setObjectName(qs(state.name()));
    refresh();
}

bool LedWidget::event(QEvent *e) {
    if (outdatesLook(e->type()))
        looks_ = {};
    return QWidget::event(e);
}

void LedWidget::refresh() {
    const Shown now{s_.lit, s_.flashing, s_.onColor, s_.offColor, s_.caption};
    if (now == shown_)
        return;
    // Colours and caption change the pictures, so both are dropped; a change of lit or flashing
    // only picks the other kept picture.
    if (now.on != shown_.on || now.off != shown_.off || now.caption != shown_.caption)
        looks_ = {};
    shown_ = now;
    // The blink timer runs only while the LED flashes, so a still window costs nothing.
    if (s_.flashing && !blink_) {
        // Each tick flips the phase, so a flashing LED is lit 400 ms and dark 400 ms.
        blink_ = startTimer(400);
    } else if (!s_.flashing && blink_) {
        killTimer(blink_);
        blink_ = 0;
        // Reset so a lit LED that stops flashing shows lit.
        phase_ = true;
    }
    update();
}

// A flashing LED blinks while it is lit; dark stays dark.
bool LedWidget::shownLit() const {
    // Lit and flashing with phase_ false shows dark; not lit is always dark.
    return s_.lit && (!s_.flashing || phase_);
}

void LedWidget::timerEvent(QTimerEvent *) {
    if (!s_.flashing)
        return;
    phase_ = !phase_;
    update();
}

void LedWidget::paintEvent(QPaintEvent *) {
    const bool lit = shownLit();
    QPainter p(this);
    // The keep callback asks shownLit again when it runs, since the phase may have flipped by
    // then.
    if (paintsThrough(this, turning_, [this] { keepLook(shownLit()); })) {
        paintLed(p, lit);
        return;
    }
    const QPixmap &look = keepLook(lit);
    if (!look.isNull())
        p.drawPixmap(0, 0, look);
}

const QPixmap &LedWidget::keepLook(bool lit) {
    // Slot 0 holds the dark look and slot 1 the lit one, so a blink only swaps pictures.
    return keptLook(this, looks_[lit ? 1 : 0], [&](QPainter &p) { paintLed(p, lit); });
}

void LedWidget::paintLed(QPainter &p, bool lit) {
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller side less 2 px for the pen, centred: a 20×20 LED draws an 18 px circle.
    const double side = qMin(width(), height()) - 2;
    QRectF c((width() - side) / 2, (height() - side) / 2, side, side);
    p.setPen(Qt::darkGray);
    // darker(130) divides the off colour's brightness by 1.3, so an unlit LED looks dimmer than
    // its colour.
    p.setBrush(lit ? toQColor(s_.onColor) : toQColor(s_.offColor).darker(130));
    p.drawEllipse(c);
    if (!s_.caption.empty()) {
        QFont f = font();
        // The caption's font is 45 % of the circle, never under 6 points: 8.1 points on an 18 px
        // LED.
        f.setPointSizeF(qMax(6.0, side * 0.45));
        f.setBold(true);
        p.setFont(f);
        p.setPen(lit ? Qt::black : Qt::white);
        p.drawText(c, Qt::AlignCenter, qs(s_.caption));
    }
}

void LedWidget::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

// The ToggleSwitch is held by reference and must outlive the widget; StrongFocus takes focus by
// Tab and by click.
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
    // Text starts 52 px in, right of the 44 px track that starts at x = 1.
    return QRectF(52, 0, qMax(0, width() - 52), height());
}

QString ToggleSwitchWidget::drawnText() const {
    return fontMetrics().elidedText(shownText(), Qt::ElideRight, int(textRect().width()));
}

bool ToggleSwitchWidget::event(QEvent *e) {
    if (outdatesLook(e->type()))
        looks_ = {};
    // tipFullText gets the whole text and the elided one; when it returns true it has taken the
    // event.
    if (tipFullText(this, e, shownText(), drawnText()))
        return true;
    return QWidget::event(e);
}

void ToggleSwitchWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (paintsThrough(this, turning_, [this] { keepLook(s_.on); })) {
        p.save();
        paintSwitch(p, s_.on);
        p.restore();
    } else {
        const QPixmap &look = keepLook(s_.on);
        if (look.isNull())
            return;
        p.drawPixmap(0, 0, look);
    }
    // The focus frame is drawn over every paint and kept out of the pictures, since a focus change
    // does not drop them.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

const QPixmap &ToggleSwitchWidget::keepLook(bool on) {
    // Slot 0 holds the off look and slot 1 the on look, so flipping the switch only picks the
    // other picture.
    return keptLook(this, looks_[on ? 1 : 0], [&](QPainter &p) { paintSwitch(p, on); });
}

void ToggleSwitchWidget::paintSwitch(QPainter &p, bool on) {
    p.setRenderHint(QPainter::Antialiasing);
    // A 44 px track inset 4 px top and bottom, its ends round. At height 24 the track is 16 px
    // high and the knob 12 px across.
    QRectF track(1, 4, 44, height() - 8);
    p.setPen(Qt::darkGray);
    const Rgb shown = on ? s_.onColor : s_.offColor;
    // A state colour equal to kButtonFace is drawn in the palette's Mid colour instead.
    p.setBrush(shown == kButtonFace ? palette().color(QPalette::Mid) : toQColor(shown));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    double d = track.height() - 4;
    // The knob sits 2 px inside the right end when on, 2 px inside the left end when off.
    QRectF knob(on ? track.right() - d - 2 : track.left() + 2, track.top() + 2, d, d);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(qs(on ? s_.textOn : s_.textOff), Qt::ElideRight,
                                        int(textRect().width())));
}

void ToggleSwitchWidget::refresh() {
    const Shown now{s_.on, s_.textOn, s_.textOff, s_.onColor, s_.offColor};
    if (now == shown_)
        return;
    // Only text and colour changes drop the pictures; a flip alone only repaints.
    if (now.textOn != shown_.textOn || now.textOff != shown_.textOff ||
        now.onColor != shown_.onColor || now.offColor != shown_.offColor)
        looks_ = {};
    shown_ = now;
    update();
}

void ToggleSwitchWidget::mousePressEvent(QMouseEvent *e) {
    // A disabled switch ignores clicks; only the left button counts.
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    emit clicked();
}

void ToggleSwitchWidget::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) {
        emit clicked();
        return;
    }
    // Other keys go to QWidget, so Tab still moves focus.
    QWidget::keyPressEvent(e);
}

// The SpinEdit is held by reference and must outlive the dial; without wrapping, turning stops at
// either end.
SettingDial::SettingDial(SpinEdit &state, QWidget *parent) : QDial(parent), s_(state) {
    setObjectName(qs(state.name()));
    setNotchesVisible(true);
    setWrapping(false);
    refresh();
}

void SettingDial::refresh() {
    // Signals are blocked so setting the range and position from the state does not report a
    // change back as if the user turned the dial.
    QSignalBlocker block(this);
    setRange(0, s_.positions());
    if (value() != s_.position())
        setValue(s_.position());
    // A value that changes without the position moving still repaints, so a half step shows.
    if (s_.value != shown_) {
        shown_ = s_.value;
        update();
    }
}

double SettingDial::shownValue() const {
    // At the state's own position the state's value, half steps included.
    if (value() == s_.position())
        return s_.value;
    // While the dial is being turned its position differs from the state's, and the value is read
    // from that position.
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
    // A square 2 px smaller than the widget's smaller side, centred.
    const qreal side = qMin(width(), height()) - 2;
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

QRectF SettingDial::gripRect() const {
    // The dot runs on the rim: 240 degrees at the first position, -60 at the last.
    const QRectF face = faceRect();
    const qreal r = face.width() / 2 - 3.5;
    const int span = maximum() - minimum();
    const qreal frac = span > 0 ? qreal(value() - minimum()) / span : 0;
    // A 300 degree sweep from 240 down to -60: on a 0..10 range, position 5 gives a fraction of
    // 0.5 and an angle of 90, the top of the dial.
    const qreal a = qDegreesToRadians(240 - 300 * frac);
    const QPointF at = face.center() + QPointF(r * qCos(a), -r * qSin(a));
    // A 5 px dot centred 3.5 px inside the rim.
    return {at.x() - 2.5, at.y() - 2.5, 5, 5};
}

QRectF SettingDial::valueRect() const {
    // Inside the ring the dot leaves free, the number over its unit.
    const QRectF face = faceRect();
    const qreal free = face.width() / 2 - 7;
    const qreal h = qMin<qreal>(free, 24);
    // The box is as wide as the circle of radius free allows at half the box's height: free 30 and
    // h 24 give a width of 2·√(900 − 144) ≈ 55 px.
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
    // Notches are at most one per position, at least one, and never closer than 4 px along the 300
    // degree arc: a radius of 40 allows 52, so a 100-step range gets 52 notches.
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
    // Steps down by half a point until the number and the unit fit side by side and the lines fit
    // in height; when nothing fits the font ends at 5 points. A font sized in pixels reports -1
    // points and keeps its size.
    for (qreal pt = f.pointSizeF(); pt >= 5; pt -= 0.5) {
        f.setPointSizeF(pt);
        const QFontMetricsF m(f);
        const qreal lines = unit.isEmpty() ? 1 : 2;
        // The height may overrun the box by 2 px, which still looks fitted.
        if (m.horizontalAdvance(number) <= box.width() &&
            m.horizontalAdvance(unit) <= box.width() && m.height() * lines <= box.height() + 2)
            break;
    }
    p.setFont(f);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // With a unit the number stands over it on two lines, as the height test counted.
    p.drawText(box, Qt::AlignCenter, unit.isEmpty() ? number : number + '\n' + unit);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The focus ring is drawn 1 px inside the face.
        p.drawEllipse(face.adjusted(1, 1, -1, -1));
    }
}

} // namespace qiro
