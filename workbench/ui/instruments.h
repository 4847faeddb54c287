#pragma once
// Our own instrument widgets: bars, meters, dials, thermometers, read-outs,
// LEDs and the toggle switch. Each paints the plain state it is given, never
// writes it, and repaints only when what it shows has changed.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <QDial>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include "form/controls.h"

class QLabel;

namespace qiro {

class InstrumentWidget : public QWidget {
    Q_OBJECT
  public:
    using Style = InstrumentStyle;
    InstrumentWidget(Instrument &state, QWidget *parent = nullptr);
    Instrument &state() const { return s_; }
    Style style() const { return s_.style; }
    // The value as shown, with its unit.
    QString valueText() const;
    QString nameText() const;
    // The names as drawn: cut at the end where the widget is too narrow.
    QString shownNames() const;
    // The reading as drawn.
    QString shownReading() const;
    // A bar is wide enough for its names and for its reading at either end of its
    // range and at the furthest values its source can give.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Bars that show their value only keep their names for assistive technology.
    void setNamesShown(bool shown) { namesShown_ = shown; }

  protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;

  private:
    // What does not move with the value, kept as a picture: the ground, the
    // scale, the names.
    struct FaceKey {
        double from = 0, to = 0;
        QString names; // as drawn
        bool named = false;
        bool stopped = false;
        bool operator==(const FaceKey &) const = default;
    };
    FaceKey faceKey() const;
    void paintFace(QPainter &p);
    void paintReading(QPainter &p);
    void paintDialFace(QPainter &p);
    void paintDialReading(QPainter &p);
    QRectF dialFace() const;
    QFont nameFont() const;
    QString readingAt(double value) const;
    void keepFace();
    Instrument &s_;
    bool namesShown_ = true;
    QPixmap face_;
    FaceKey faceKey_;
    bool turning_ = false; // to opaque, right after the first paint
};

// A numeric setting drawn as a dial with its value, unit and name, for the
// builds whose settings are dials. Its integer positions count steps; while
// the hand moves it, it shows the value under the hand.
class SettingDial : public QDial {
    Q_OBJECT
  public:
    explicit SettingDial(SpinEdit &state, QWidget *parent = nullptr);
    SpinEdit &state() const { return s_; }
    // The value at the dial's position, in the control's unit.
    double shownValue() const;
    QString valueText() const;
    QString nameText() const;
    QSize sizeHint() const override { return {92, 100}; }
    // Where the position dot and the value text are drawn; they never meet.
    QRectF gripRect() const;
    QRectF valueRect() const;
    // Takes the state's range and value; repaints only on a change.
    void refresh();

  signals:
    void chosen(double value); // the user let go on a value

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    QRectF faceRect() const;
    SpinEdit &s_;
    double shown_ = -1e300;
};

class LedWidget : public QWidget {
    Q_OBJECT
  public:
    explicit LedWidget(Led &state, QWidget *parent = nullptr);
    Led &state() const { return s_; }
    bool shownLit() const; // what the eye sees now, flashing included
    QSize sizeHint() const override { return {18, 18}; }
    // Repaints when the state changed; blinks only while flashing.
    void refresh();

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *) override;
    void timerEvent(QTimerEvent *) override;

  private:
    void paintLed(QPainter &p, bool lit);
    const QPixmap &keepLook(bool lit);
    Led &s_;
    std::array<QPixmap, 2> looks_; // dark and lit, over the ground
    bool turning_ = false;
    int blink_ = 0;
    bool phase_ = true;
    struct Shown {
        bool lit = false, flashing = false;
        Rgb on, off;
        std::string caption;
        bool operator==(const Shown &) const = default;
    } shown_;
};

class ToggleSwitchWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ToggleSwitchWidget(ToggleSwitch &state, QWidget *parent = nullptr);
    ToggleSwitch &state() const { return s_; }
    QString shownText() const;
    // The text as drawn: cut at the end where the widget is too narrow.
    QString drawnText() const;
    QSize sizeHint() const override { return {150, 28}; }
    void refresh();

  signals:
    void clicked(); // the user's click or key; the switch itself stays as the state says

  protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

  private:
    void paintSwitch(QPainter &p, bool on);
    const QPixmap &keepLook(bool on);
    QRectF textRect() const;
    ToggleSwitch &s_;
    std::array<QPixmap, 2> looks_; // off and on, over the ground
    bool turning_ = false;
    struct Shown {
        bool on = false;
        std::string textOn, textOff;
        Rgb onColor, offColor;
        bool operator==(const Shown &) const = default;
    } shown_;
};

// Keeps the last looks of a label as pictures, so a label that blinks between
// two colours (the error banner) paints each look once. A look follows from
// the label's size, text, font, enabled state and palette.
class LookCache : public QObject {
  public:
    explicit LookCache(QLabel *label);

  protected:
    bool eventFilter(QObject *, QEvent *e) override;

  private:
    struct Key {
        QSize size;
        QString text, font;
        bool enabled = true;
        std::array<QRgb, QPalette::NColorRoles> colours{};
        bool operator==(const Key &) const = default;
    };
    Key keyNow() const;
    void keep();
    QLabel *label_;
    std::vector<std::pair<Key, QPixmap>> looks_; // the newest first
    bool rendering_ = false;
    bool keeping_ = false;
};

// The style named base, keeping the group box frames it draws as pictures, by
// size and state, instead of reading its frame picture anew for each paint.
std::unique_ptr<QStyle> keptFrameStyle(const QString &base);
// Makes that the application's style; call before any widget is made.
void keepGroupBoxFrames();

QColor toQColor(Rgb c);

} // namespace qiro
