/*
 * Builds the Serwis page from the window's controls, making each widget through the factory and
 * registering binder callbacks that keep colours, dates, enabled states and accessible names in
 * step with the controls on every sync. A grid of three columns holds the gas and petrol
 * running-time boxes and the correction box in its first row. The service-due group and the
 * adaptation dates take the second row, and the gas-share widget spans the third. Row 3 takes the
 * spare height.
 */
#include "ui/service_page.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "codec/date_time.h"
#include "codec/translation_table.h"
#include "ui/accessibility.h"
#include "ui/instruments.h"

namespace qiro {
namespace {

// Read-only, bold, on the ground the state gives (black, red when overdue).
QWidget *readOnlyEdit(WidgetFactory &f, Edit &e, QWidget *parent) {
    auto *w = f.make<QLineEdit>(e, parent);
    w->setReadOnly(true);
    QFont font = w->font();
    font.setBold(true);
    w->setFont(font);
    // shown starts at an arbitrary colour, so the first sync applies the control's colour unless
    // it happens to be exactly that value; afterwards the palette is touched only when the colour
    // changes, and the text is always white.
    f.binder.add([w, &e, shown = Rgb{1, 2, 3}]() mutable {
        if (e.color == shown)
            return;
        shown = e.color;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, toQColor(e.color));
        p.setColor(QPalette::Text, Qt::white);
        w->setPalette(p);
    });
    return w;
}

// A field named by a caption and what the field holds: "<caption>, <what>".
void nameAsPartOf(WidgetFactory &f, QWidget *field, const Control &caption, std::string_view key,
                  std::string_view english) {
    nameFollowing(f.binder, field, [&caption, &texts = f.texts, key, english] {
        // Rebuilt on each sync, so both the caption and the translated part follow the language: a
        // box captioned X with the English texts gives "X, Time".
        return caption.caption + ", " + texts.message(key, english);
    });
}

// Date only, in the long date format, up-down style.
QWidget *datePicker(WidgetFactory &f, DateTimePicker &p, QWidget *parent) {
    auto *d = new QDateEdit(parent);
    d->setCalendarPopup(false);
    // The format comes from the default QLocale when the picker is made.
    d->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    f.adopt(p, d);
    f.binder.add([d, &p] {
        // The control keeps its value as a day count; only the calendar date is shown, and the
        // date and enabled state are set only when they differ, so an unchanged picker is not
        // touched.
        const CivilDateTime t = fromDays(p.value);
        const QDate date(t.year, t.month, t.day);
        if (d->date() != date)
            d->setDate(date);
        if (d->isEnabled() != p.enabled)
            d->setEnabled(p.enabled);
    });
    return d;
}

// The interval fields take typed values too; each is reported once entered.
QWidget *typedSpin(WidgetFactory &f, SpinEdit &s, QWidget *parent) {
    auto *w = f.make(s, parent);
    // The factory's spin widget may make its text part read-only; here that inner line edit, when
    // there is one, is made editable again.
    if (auto *text = w->findChild<QLineEdit *>())
        text->setReadOnly(false);
    return w;
}

} // namespace

ServicePage::ServicePage(WidgetFactory &f) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QGridLayout(page);
    // One running-time box: two read-only bold fields stacked, named "<box caption>, Time" and
    // "<box caption>, Distance".
    const auto box = [&](GroupBox &g, Edit &time, Edit &km) {
        auto *b = f.make<QGroupBox>(g, page);
        auto *bl = new QVBoxLayout(b);
        auto *timeField = readOnlyEdit(f, time, b);
        nameAsPartOf(f, timeField, g, own::NameTime, "Time");
        bl->addWidget(timeField);
        auto *kmField = readOnlyEdit(f, km, b);
        nameAsPartOf(f, kmField, g, own::NameDistance, "Distance");
        bl->addWidget(kmField);
        return b;
    };
    l->addWidget(box(w.Praca_na_gazie_Box, w.Czas_gazu_Edit, w.km_gaz_Edit), 0, 0);
    l->addWidget(box(w.Praca_na_benzynie_Box, w.Czas_benzyny_Edit, w.km_benzyna_Edit), 0, 1);
    auto *corr = f.make<QGroupBox>(w.Korekcja_box, page);
    auto *cl = new QHBoxLayout(corr);
    cl->addWidget(f.make(w.godz_Label, corr));
    auto *factor = f.make(w.przelicznik, corr); // its arrows only
    nameFollowing(f.binder, factor, [&w] { return w.Korekcja_box.caption; });
    // A yellow base marks the correction factor among the read-only fields.
    QPalette yellow = factor->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    factor->setPalette(yellow);
    cl->addWidget(factor);
    cl->addWidget(f.make(w.km_Label, corr));
    l->addWidget(corr, 0, 2, Qt::AlignTop);

    auto *due = f.make<QGroupBox>(w.Do_przegladu_Box, page);
    auto *dl = new QGridLayout(due);
    auto *dueTime = readOnlyEdit(f, w.Do_Przeglad_Edit, due);
    nameAsPartOf(f, dueTime, w.Do_przegladu_Box, own::NameTime, "Time");
    dl->addWidget(dueTime, 0, 0);
    auto *dueKm = readOnlyEdit(f, w.km_Do_Przeglad_Edit, due);
    nameAsPartOf(f, dueKm, w.Do_przegladu_Box, own::NameDistance, "Distance");
    dl->addWidget(dueKm, 1, 0);
    // Caption in column 1 and field in column 2, beside the due time and distance in column 0.
    const auto labelled = [&](int row, Label &label, QWidget *field) {
        auto *lw = f.make<QLabel>(label, due);
        setBuddy(lw, field);
        dl->addWidget(lw, row, 1);
        dl->addWidget(field, row, 2);
    };
    labelled(0, w.Za_godz_Label, typedSpin(f, w.za_godz, due));
    labelled(1, w.Za_km_Label, typedSpin(f, w.za_km, due));
    dl->addWidget(f.make(w.Ustaw_przeglad_Button, due), 2, 0);
    auto *reset = f.make<QPushButton>(w.Kasuj_alarm_BitBtn, due);
    dl->addWidget(reset, 2, 1, 1, 2);
    // Column 0, holding the due fields and the set button, takes the spare width.
    dl->setColumnStretch(0, 1);
    // The window's cancel button: Esc clicks it while it is on view and enabled.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), reset);
    QObject::connect(esc, &QShortcut::activated, reset, [reset] {
        if (reset->isVisible() && reset->isEnabled())
            reset->click();
    });
    l->addWidget(due, 1, 0, 1, 2);

    auto *dates = new QGridLayout;
    // Each date takes two grid rows: its caption across both columns, then the date picker and
    // time field beneath, so the two calls use rows 0 and 2.
    const auto date = [&](int row, Label &label, DateTimePicker &pick, Edit &time) {
        dates->addWidget(f.make(label, page), row, 0, 1, 2);
        // The date is named by the caption above it, the time beside it as its time of day.
        auto *day = datePicker(f, pick, page);
        nameFollowing(f.binder, day, [&label] { return label.caption; });
        dates->addWidget(day, row + 1, 0);
        auto *clock = f.make(time, page);
        nameAsPartOf(f, clock, label, own::NameTimeOfDay, "Time of day");
        dates->addWidget(clock, row + 1, 1);
    };
    date(0, w.Data_pierwsza_adapt_Label, w.Data_Pierwsza_Pick, w.Data_Pierwsza_time);
    date(2, w.Data_ostatnia_adapt_Label, w.Data_Ostatnia_Pick, w.Data_Ostatnia_time);
    l->addLayout(dates, 1, 2, Qt::AlignTop);

    auto *share = f.make(w.gaz_na_benzyna, page);
    nameInLanguage(f.binder, share, f.texts, own::NameGasShare, "Gas share of running time");
    l->addWidget(share, 2, 0, 1, 3);
    l->setRowStretch(3, 1);
}

} // namespace qiro
