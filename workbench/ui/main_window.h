#pragma once
// The Qt view of TQIRO: builds a widget for every control of the build, binds
// it to the window state and forwards the user's actions to the handlers.

#include <QMainWindow>
#include <functional>

#include "form/tqiro.h"
#include "ui/binder.h"

class QTabWidget;
class QVBoxLayout;
class QGridLayout;
class QGroupBox;

namespace qiro {

class QiroWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit QiroWindow(TQIRO& q, QWidget* parent = nullptr);
    TQIRO& model() { return q_; }
    // Copies the window state into the widgets.
    void sync();
    // Runs a handler for the user, then shows its effects.
    void act(const std::function<void()>& handler);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* make(Control& c, QWidget* parent);
    QWidget* labelled(QGridLayout* g, int row, int col, Label& label, Control& field,
                      QWidget* parent);
    void buildMenus();
    void buildInstrumentPanel(QWidget* panel, QVBoxLayout* outer);
    void buildPages();
    QWidget* buildPanelPetrol();
    QWidget* buildAdaptation();
    QWidget* buildMap();
    QWidget* buildErrors();
    QWidget* buildOscilloscope();
    QWidget* buildService();
    QWidget* buildHelp();
    QWidget* buildInfo();
    QWidget* buildPlaceholder(TabSheet& t);
    QGroupBox* panelBox(Panel& p, QWidget* parent, const QString& name);
    QWidget* buildCylinderBars(QWidget* parent);
    QWidget* buildCylinderLeds(QWidget* parent);
    QWidget* spinRow(QGridLayout* g, int row, Label* label, SpinEdit& spin, QWidget* parent);
    // User changes of the settings widgets reach the command handlers.
    void wireCommands();
    void applyGeometry();
    void applyFlags();

    TQIRO& q_;
    Window& w_;
    Binder binder_;
    QTabWidget* tabs_ = nullptr;
    bool closing_ = false;
    int lastLeft_ = -1, lastTop_ = -1;
};

} // namespace qiro
