#pragma once
// The Serwis page: running times, the service reminder and the adaptation dates.

#include <QWidget>

#include "ui/widget_factory.h"

namespace qiro {

class ServicePage : public QWidget {
  public:
    explicit ServicePage(WidgetFactory &f);
};

} // namespace qiro
