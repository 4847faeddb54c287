// The nozzle calculator: one window, no arguments, no files, no settings.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <exception>

#include "form1.h"
#include "window.h"

namespace {

// For tests only: KELM_DUMP_TEXTS names a file that receives the window's
// texts once it is shown; the program then ends.
void dumpTextsOnRequest(kelm::TForm1 &w) {
    const QString path = qEnvironmentVariable("KELM_DUMP_TEXTS");
    if (path.isEmpty())
        return;
    QTimer::singleShot(0, &w, [&w, path] {
        QFile f(path + ".part");
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(w.texts().toUtf8());
            f.close();
            QFile::remove(path);
            f.rename(path);
        }
        w.close();
    });
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    try {
        kelm::TForm1 Form1(kelm::parseForm(kelm::form1Description()));
        Form1.show();
        dumpTextsOnRequest(Form1);
        app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QString(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QString(), QString());
    }
    return 0;
}
