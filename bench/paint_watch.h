#pragma once
// Helpers of the benchmarks that show the window: a flag set when a widget has
// been painted, and an event loop left running for a while.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace qiro::bench {

// Sets a flag when the watched widget is painted.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    bool painted = false;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop for ms milliseconds.
inline void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace qiro::bench
