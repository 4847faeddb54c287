#include "ui/service_page.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "codec/date_time.h"
#include "ui/instruments.h"

namespace qiro {
namespace {

// Runs a callback each time the watched page is shown.
class ShowWatcher : public QObject {
  public:
    ShowWatcher(QWidget *w, std::function<void()> onShow) : QObject(w), onShow_(std::move(onShow)) {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Show)
            onShow_();
        return false;
    }

  private:
    std::function<void()> onShow_;
};

QDate toQDate(double days) {
    const CivilDateTime t = fromDays(days);
    return QDate(t.year, t.month, t.day);
}

} // namespace

QWidget *ServicePage::readOnlyEdit(Edit &e, QWidget *parent) {
    auto *w = static_cast<QLineEdit *>(make_(e, parent));
    w->setReadOnly(true);
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    binder_.add([w, &e, shown = Rgb{1, 2, 3}]() mutable {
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

QWidget *ServicePage::spin(SpinEdit &s, QWidget *parent, std::function<void()> handler) {
    auto *w = make_(s, parent);
    if (auto *sb = qobject_cast<QDoubleSpinBox *>(w)) {
        QObject::connect(sb, &QDoubleSpinBox::valueChanged, sb,
                         [act = act_, &s, handler](double v) {
                             act([&] {
                                 s.setValue(v);
                                 handler();
                             });
                         });
    }
    return w;
}

QWidget *ServicePage::datePicker(DateTimePicker &p, QWidget *parent) {
    auto *d = new QDateEdit(parent);
    d->setCalendarPopup(false); // up-down style
    d->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    binder_.bind(p, d);
    d->setAccessibleName(QString::fromStdString(p.name()));
    binder_.add([d, &p] {
        const QDate date = toQDate(p.value);
        if (d->date() != date)
            d->setDate(date);
        if (d->isEnabled() != p.enabled)
            d->setEnabled(p.enabled);
    });
    return d;
}

QWidget *ServicePage::button(Button &b, QWidget *parent) {
    auto *w = make_(b, parent);
    if (auto *pb = qobject_cast<QPushButton *>(w))
        QObject::connect(pb, &QPushButton::clicked, pb, [act = act_, &service = q_.service, &b] {
            act([&] { service.Ustaw_Click(&b); });
        });
    return w;
}

QWidget *ServicePage::build() {
    auto &s = q_.service;
    auto *page = new QWidget;
    auto *l = new QGridLayout(page);
    const auto box = [&](GroupBox &g, Edit &time, Edit &km) {
        auto *b = static_cast<QGroupBox *>(make_(g, page));
        auto *bl = new QVBoxLayout(b);
        bl->addWidget(readOnlyEdit(time, b));
        bl->addWidget(readOnlyEdit(km, b));
        return b;
    };
    l->addWidget(make_(w_.gaz_na_benzyna, page), 0, 0, 1, 2);
    l->addWidget(box(w_.Praca_na_gazie_Box, w_.Czas_gazu_Edit, w_.km_gaz_Edit), 1, 0);
    l->addWidget(box(w_.Praca_na_benzynie_Box, w_.Czas_benzyny_Edit, w_.km_benzyna_Edit), 1, 1);

    auto *due = static_cast<QGroupBox *>(make_(w_.Do_przegladu_Box, page));
    auto *dl = new QGridLayout(due);
    dl->addWidget(readOnlyEdit(w_.Do_Przeglad_Edit, due), 0, 0, 1, 2);
    dl->addWidget(readOnlyEdit(w_.km_Do_Przeglad_Edit, due), 1, 0, 1, 2);
    const auto labelled = [&](int row, Label &label, QWidget *field) {
        auto *lw = static_cast<QLabel *>(make_(label, due));
        setBuddy(lw, field);
        dl->addWidget(lw, row, 0);
        dl->addWidget(field, row, 1);
    };
    labelled(2, w_.Za_godz_Label, spin(w_.za_godz, due, [&s] { s.za_godzValueChanged(); }));
    labelled(3, w_.Za_km_Label, spin(w_.za_km, due, [&s] { s.za_kmValueChanged(); }));
    dl->addWidget(button(w_.Ustaw_przeglad_Button, due), 4, 0);
    auto *reset = button(w_.Kasuj_alarm_BitBtn, due);
    dl->addWidget(reset, 4, 1);
    // The window's cancel button: Esc clicks it while it is on view and enabled.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), reset);
    QObject::connect(esc, &QShortcut::activated, reset, [reset] {
        if (reset->isVisible() && reset->isEnabled())
            static_cast<QPushButton *>(reset)->click();
    });
    l->addWidget(due, 2, 0);

    auto *corr = static_cast<QGroupBox *>(make_(w_.Korekcja_box, page));
    auto *cl = new QHBoxLayout(corr);
    cl->addWidget(make_(w_.godz_Label, corr));
    auto *factor = spin(w_.przelicznik, corr, [&s] { s.przelicznikChange(); });
    if (auto *text = factor->findChild<QLineEdit *>())
        text->setReadOnly(true); // its arrows only
    cl->addWidget(factor);
    cl->addWidget(make_(w_.km_Label, corr));
    l->addWidget(corr, 2, 1, Qt::AlignTop);

    auto *dates = new QGridLayout;
    dates->addWidget(make_(w_.Data_pierwsza_adapt_Label, page), 0, 0);
    dates->addWidget(datePicker(w_.Data_Pierwsza_Pick, page), 0, 1);
    dates->addWidget(make_(w_.Data_Pierwsza_time, page), 0, 2);
    dates->addWidget(make_(w_.Data_ostatnia_adapt_Label, page), 1, 0);
    dates->addWidget(datePicker(w_.Data_Ostatnia_Pick, page), 1, 1);
    dates->addWidget(make_(w_.Data_Ostatnia_time, page), 1, 2);
    l->addLayout(dates, 3, 0, 1, 2);
    l->setRowStretch(4, 1);

    // Showing the page reads the block, once the show itself is over.
    new ShowWatcher(page, [act = act_, page, &s] {
        QTimer::singleShot(0, page, [act, &s] { act([&] { s.TabSheet10Show(); }); });
    });
    return page;
}

} // namespace qiro
