#include "platform/qt_platform.h"

namespace qiro {

QtTimer::QtTimer()
{
    t_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&t_, &QTimer::timeout, [this] {
        if (cb_)
            cb_();
    });
}

} // namespace qiro
