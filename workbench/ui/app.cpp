#include "ui/app.h"

#include <QApplication>
#include <QMessageBox>

#include "codec/translation_table.h"
#include "form/tqiro.h"
#include "platform/launch_platform.h"
#include "platform/qt_platform.h"
#include "platform/termination.h"
#include "ui/accessibility.h"
#include "ui/instruments.h"
#include "ui/view_host.h"

static void initResources() {
    Q_INIT_RESOURCE(qiro);
}

namespace qiro {

void setUpApplication() {
    // The application's title only: a display name would be appended to the
    // window's caption.
    QApplication::setApplicationName(QStringLiteral("QIRO"));
    QFont f = QApplication::font();
    f.setPointSize(8);
    QApplication::setFont(f);
    keepGroupBoxFrames();
    installInstrumentAccessibility();
}

int runWorkbench(int argc, char **argv, const Variant &variant) {
    failWritesPastFileSizeLimit();
    initResources();
    QApplication app(argc, argv);
    setUpApplication();

    SourceTable texts;
    try {
        texts = parseSourceTable(loadResourceText(QStringLiteral(":/translations.tsv")));
    } catch (const TableFormatError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("QIRO"), QString::fromStdString(e.what()));
        return 1;
    }

    QtEnv env;
    env.ports.listAhead();
    QtLaunchEnv launch;
    // The window paints first; the pages not in view are built right after.
    ViewHost host(variant, env.env, texts, &launch.env, QiroWindow::Pages::AfterFirstPaint);
    env.dialogs.setParent(&host.window());
    closeOnTerminate(&host.window());
    host.model().FormCreate();
    host.show();
    return app.exec();
}

} // namespace qiro
