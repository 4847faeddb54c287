// Grabs every page of every build's window, offscreen, in the build's longest
// language, into a folder of PNG files for review. Run by tools/screenshots.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <cstdio>

#include "form/tqiro.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"
#include "ui/app.h"
#include "ui/main_window.h"

namespace {

using namespace qiro;

// The width the window's texts take in the language now shown.
int textWidth(const QWidget &root) {
    // Adds the pixel widths of every label text, button text and group box title, each in its
    // widget's own font; the sum is only compared across languages.
    int sum = 0;
    for (auto *l : root.findChildren<QLabel *>())
        sum += l->fontMetrics().horizontalAdvance(l->text());
    for (auto *b : root.findChildren<QAbstractButton *>())
        sum += b->fontMetrics().horizontalAdvance(b->text());
    for (auto *g : root.findChildren<QGroupBox *>())
        sum += g->fontMetrics().horizontalAdvance(g->title());
    return sum;
}

// Every character that is not a letter or digit becomes '_': "a b.c" gives "a_b_c".
QString fileSafe(QString s) {
    for (auto &ch : s)
        if (!ch.isLetterOrNumber())
            ch = '_';
    return s;
}

int shoot(const Variant &v, const QDir &out) {
    test::FakeEnv fake;
    TQIRO q(v, fake.env, test::shippedTexts());
    q.FormCreate();
    QiroWindow view(q);
    view.sync();
    view.show();

    // With a strict comparison a tie keeps the earlier language; if no language item is present,
    // the build fails with 1.
    MenuItem *longest = nullptr;
    int widest = -1;
    for (auto *item : q.w.JazykMenu.items) {
        if (!item->present)
            continue;
        // Events run before measuring so the widths are those of the language just switched to.
        view.act([&] { concerns(q).languages.Check_jazyk(item); });
        QApplication::processEvents();
        if (const int width = textWidth(view); width > widest) {
            widest = width;
            longest = item;
        }
    }
    if (!longest)
        return 1;
    // The loop leaves the last language tried in place, so the longest is chosen again.
    view.act([&] { concerns(q).languages.Check_jazyk(longest); });

    auto &tabs = q.w.tab_control;
    int shots = 0;
    for (int i = 0; i < int(tabs.pages.size()); ++i) {
        TabSheet &page = *tabs.pages[i];
        const bool shown = page.tabVisible;
        // The earlier visibility is kept in shown and restored after the grab.
        page.tabVisible = true; // hidden pages are shown for the picture only
        tabs.activePage = i;
        view.sync();
        QApplication::processEvents();
        // The page index is padded to two digits, so page 3 gives "03" and the files sort in page
        // order.
        const QString name = QStringLiteral("%1_%2_%3_%4.png")
                                 .arg(fileSafe(QString::fromUtf8(v.program.data(),
                                                                 int(v.program.size()))))
                                 .arg(QString::fromStdString(longest->name()))
                                 .arg(i, 2, 10, QChar('0'))
                                 .arg(fileSafe(QString::fromStdString(page.name())));
        // A failed save stops this build; its remaining pages are not grabbed.
        if (!view.grab().save(out.filePath(name))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
        ++shots;
        page.tabVisible = shown;
    }
    std::printf("%.*s: %d pages in %s, window %dx%d\n", int(v.program.size()), v.program.data(),
                shots, longest->name().c_str(), view.width(), view.height());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // The offscreen platform is set only when none is given, so a caller can still choose a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(qiro);
    QApplication app(argc, argv);
    setUpApplication();
    // QApplication has taken its own options out of argc and argv by now, so the folder must be
    // the first argument left.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    int failed = 0;
    // Every build is grabbed even after a failure; the exit code is 1 if any failed and 2 for a
    // missing folder.
    for (const Variant *v : {&kVariant400, &kVariant301, &kVariant303, &kVariant105})
        failed |= shoot(*v, out);
    return failed;
}
