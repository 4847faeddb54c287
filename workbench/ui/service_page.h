#pragma once
// The Serwis page: running times, the service reminder and the adaptation dates.
// Builds its widgets through the window's factory and hands the user's changes
// to the service handlers through `act`. The page lives on in its widgets; this
// builder may go once build() has returned.

#include <functional>

#include <QWidget>

#include "form/tqiro.h"
#include "ui/binder.h"

namespace qiro {

class ServicePage {
  public:
    using Make = std::function<QWidget *(Control &, QWidget *)>;
    using Act = std::function<void(const std::function<void()> &)>;

    ServicePage(TQIRO &q, Binder &binder, Make make, Act act)
        : q_(q), w_(q.w), binder_(binder), make_(std::move(make)), act_(std::move(act)) {}
    QWidget *build();

  private:
    QWidget *readOnlyEdit(Edit &e, QWidget *parent);
    QWidget *spin(SpinEdit &s, QWidget *parent, std::function<void()> handler);
    QWidget *datePicker(DateTimePicker &p, QWidget *parent);
    QWidget *button(Button &b, QWidget *parent);

    TQIRO &q_;
    Window &w_;
    Binder &binder_;
    Make make_;
    Act act_;
};

} // namespace qiro
