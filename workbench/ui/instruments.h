#pragma once
// Our own instrument widgets: bars, meters, dials, thermometers, read-outs,
// LEDs and the toggle switch. Each paints the plain state it is given, never
// writes it, and repaints only when what it shows has changed.

#include <QDial>
#include <QWidget>

#include "form/controls.h"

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
    QSize sizeHint() const override;
    // Bars that show their value only keep their names for assistive technology.
    void setNamesShown(bool shown) { namesShown_ = shown; }

  protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;

  private:
    QFont nameFont() const;
    void paintDial(QPainter &p, const QRectF &r, double frac);
    Instrument &s_;
    bool namesShown_ = true;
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
    void mousePressEvent(QMouseEvent *) override;
    void timerEvent(QTimerEvent *) override;

  private:
    Led &s_;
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
    QRectF textRect() const;
    ToggleSwitch &s_;
    struct Shown {
        bool on = false;
        std::string textOn, textOff;
        Rgb onColor, offColor;
        bool operator==(const Shown &) const = default;
    } shown_;
};

QColor toQColor(Rgb c);

} // namespace qiro
