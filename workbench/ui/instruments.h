#pragma once
// Our own instrument widgets: bars, meters, dials, thermometers, read-outs,
// LEDs and the toggle switch. Each paints the plain state it is given.

#include <QDial>
#include <QWidget>

#include "form/controls.h"

namespace qiro {

class InstrumentWidget : public QWidget {
    Q_OBJECT
public:
    enum class Style { VerticalBar, HorizontalBar, Meter, Dial, Thermometer, Readout };
    InstrumentWidget(Instrument& state, Style style, QWidget* parent = nullptr);
    Instrument& state() const { return s_; }
    Style style() const { return style_; }
    // The value as shown, with its unit.
    QString valueText() const;
    QString nameText() const;
    QSize sizeHint() const override;
    // Bars that show their value only keep their names for assistive technology.
    void setNamesShown(bool shown) { namesShown_ = shown; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintDial(QPainter& p, const QRectF& r, double frac);
    Instrument& s_;
    Style style_;
    bool namesShown_ = true;
};

// A numeric setting drawn as a dial with its value, unit and name, for the
// builds whose settings are dials. Its integer positions count steps.
class SettingDial : public QDial {
    Q_OBJECT
public:
    explicit SettingDial(SpinEdit& state, QWidget* parent = nullptr);
    SpinEdit& state() const { return s_; }
    QString valueText() const;
    QString nameText() const;
    QSize sizeHint() const override { return {92, 100}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SpinEdit& s_;
};

class LedWidget : public QWidget {
    Q_OBJECT
public:
    explicit LedWidget(Led& state, QWidget* parent = nullptr);
    Led& state() const { return s_; }
    bool shownLit() const; // what the eye sees now, flashing included
    QSize sizeHint() const override { return {18, 18}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    Led& s_;
    int blink_ = 0;
    bool phase_ = true;
};

class ToggleSwitchWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToggleSwitchWidget(ToggleSwitch& state, QWidget* parent = nullptr);
    ToggleSwitch& state() const { return s_; }
    QString shownText() const;
    QSize sizeHint() const override { return {150, 28}; }

signals:
    void toggledByUser(); // the user's toggle; the program's settings raise nothing

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    ToggleSwitch& s_;
};

QColor toQColor(Rgb c);

} // namespace qiro
