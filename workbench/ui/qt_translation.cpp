/*
 * Keeps one Qt base translation installed to match the ticked item of a language menu.
 * followQtLanguage hands the binder a callback that owns a shared QtTranslation. On each sync,
 * follow compares the ticked item with the last one it handled. Only on a change does it remove
 * the old translator and load qtbase_<code> from Qt's translations folder. kCodes maps menu item
 * names to the Qt language codes that make those file names.
 */
#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>
#include <memory>

#include "ui/binder.h"

namespace qiro {
namespace {

// Warnings and above by default, so the info message about a missing translation stays hidden
// unless the category is enabled.
Q_LOGGING_CATEGORY(lcTranslation, "qiro.translation", QtWarningMsg)

struct LanguageCode {
    std::string_view item;
    const char *qt;
};

constexpr LanguageCode kCodes[] = {
    {"NiemieckiDE", "de"}, {"AngielskiGB", "en"}, {"PolskiPL", "pl"}, {"Russian", "ru"},
    {"Ceski", "cs"},       {"Turkish", "tr"},     {"Thai", "th"},     {"Greek", "el"},
};

class QtTranslation {
  public:
    // The last present, checked item wins; with none ticked this is the empty string, which equals
    // the initial shown_, so such a first sync does nothing.
    void follow(const Menu &menu) {
        std::string ticked;
        for (const auto *item : menu.items)
            if (item->present && item->checked)
                ticked = item->name();
        if (ticked == shown_)
            return;
        shown_ = ticked;
        // The old translator is removed before any new one is loaded, so a failed load or a switch
        // to English leaves Qt's built-in English texts.
        if (translator_) {
            QCoreApplication::removeTranslator(translator_.get());
            translator_.reset();
        }
        const QString code = qtLanguageOf(ticked);
        if (code.isEmpty() || code == QLatin1String("en"))
            return;
        auto t = std::make_unique<QTranslator>();
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!t->load(QStringLiteral("qtbase_") + code, folder)) {
            qCInfo(lcTranslation, "no Qt translation qtbase_%s in %s: Qt's texts stay English",
                   qPrintable(code), qPrintable(folder));
            return;
        }
        QCoreApplication::installTranslator(t.get());
        // The translator is kept owned here for as long as it is installed; the destructor
        // uninstalls it before it is freed.
        translator_ = std::move(t);
    }
    ~QtTranslation() {
        if (translator_)
            QCoreApplication::removeTranslator(translator_.get());
    }

  private:
    std::string shown_;
    std::unique_ptr<QTranslator> translator_;
};

} // namespace

QString qtLanguageOf(std::string_view languageItem) {
    for (const auto &c : kCodes)
        if (c.item == languageItem)
            return QString::fromLatin1(c.qt);
    return {};
}

void followQtLanguage(Binder &binder, const Menu &languageMenu) {
    auto t = std::make_shared<QtTranslation>();
    // The binder's copy of the shared pointer keeps the QtTranslation alive as long as the
    // callback is kept; languageMenu is held by reference and must outlive it.
    binder.add([t, &languageMenu] { t->follow(languageMenu); });
}

} // namespace qiro
