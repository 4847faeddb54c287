#pragma once
// The pages of the main window, one class each, built over the widget factory.

#include <QScrollArea>
#include <QWidget>

#include "ui/widget_factory.h"

class QVBoxLayout;

namespace qiro {

// The instrument panel above the pages.
class InstrumentPanel {
  public:
    InstrumentPanel(WidgetFactory &f, QWidget *panel, QVBoxLayout *outer);
};

// The petrol and gas time of every cylinder, side by side.
QWidget *cylinderBars(WidgetFactory &f, QWidget *parent);

class PanelPetrolPage : public QScrollArea {
  public:
    // adjusting gives the calibration edit being adjusted (0..3), or -1: the slider
    // stands under it.
    PanelPetrolPage(WidgetFactory &f, std::function<int()> adjusting);
};

class AdaptationPage : public QWidget {
  public:
    explicit AdaptationPage(WidgetFactory &f);
};

class ErrorsPage : public QWidget {
  public:
    explicit ErrorsPage(WidgetFactory &f);
};

class OscilloscopePage : public QWidget {
  public:
    explicit OscilloscopePage(WidgetFactory &f);
};

class HelpPage : public QWidget {
  public:
    explicit HelpPage(WidgetFactory &f);
};

class InfoPage : public QWidget {
  public:
    explicit InfoPage(WidgetFactory &f);
};

// The pages that show only a few controls of their own in this build.
class OtherPage : public QWidget {
  public:
    OtherPage(WidgetFactory &f, TabSheet &t);
};

} // namespace qiro
