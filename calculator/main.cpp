// The nozzle calculator: one window, no arguments, no files, no settings.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "form1.h"
#include "window.h"

namespace {

// Writes the bytes into a file that this call creates (O_CREAT | O_EXCL): an
// existing file, or a link of any kind in its place, is left alone.
void writeNewFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(bytes) != bytes.size() || !f.flush())
        std::fprintf(stderr, "Kelm: cannot write the texts to a new file %s: %s\n",
                     qPrintable(path), qPrintable(f.errorString()));
}

// For tests only: KELM_DUMP_TEXTS names a new file that receives the window's
// texts once it is shown; the program then ends.
void dumpTextsOnRequest(kelm::TForm1 &w) {
    const QString path = qEnvironmentVariable("KELM_DUMP_TEXTS");
    if (path.isEmpty())
        return;
    QTimer::singleShot(0, &w, [&w, path] {
        writeNewFile(path, w.texts().toUtf8());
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
