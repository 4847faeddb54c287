// The instrument panel above the pages.

#include "platform/qt_text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "codec/translation_table.h"
#include "ui/accessibility.h"
#include "ui/instruments.h"
#include "ui/pages.h"

namespace qiro {
namespace {
// cylinderLeds builds one row: a caption, then for each cylinder its radio and a 20×20 gas
// injector LED. Accessible names count from 1, so index 0 is named Cylinder 1. cylinderRadios and
// cylinderLeds must hold at least variant.cylinders entries, as both are read by index up to that
// count.
QWidget *cylinderLeds(WidgetFactory &f, QWidget *parent) {
    auto &w = f.w;
    auto *box = new QWidget(parent);
    auto *l = new QHBoxLayout(box);
    // No margins, so the row lines up with the layouts that take it.
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    auto *caption = f.make<QLabel>(w.aaa, box);
    l->addWidget(caption);
    for (int i = 0; i < w.variant.cylinders; ++i) {
        auto *radio = f.make(*w.cylinderRadios[i], box);
        nameInLanguage(f.binder, radio, f.texts, own::NameCylinder, "Cylinder %1", i + 1);
        l->addWidget(radio);
        auto *led = f.make(*w.cylinderLeds[i], box);
        led->setFixedSize(20, 20);
        nameInLanguage(f.binder, led, f.texts, own::NameGasInjector, "Gas injector %1", i + 1);
        l->addWidget(led);
    }
    // The stretch keeps the radios and LEDs packed at the left of a wide row.
    l->addStretch();
    return box;
}
} // namespace

// The grid has captions in row 0, bars in row 1 and cylinder numbers in row 2. Cylinder i owns
// columns 2i and 2i + 1: petrol in 2i, gas in 2i + 1 if present. Cylinder 3 (i = 2) has petrol in
// column 4, gas in 5, and its number spans both.
QWidget *cylinderBars(WidgetFactory &f, QWidget *parent) {
    auto &w = f.w;
    // Petrol (red) and gas (green) time of every cylinder, side by side.
    auto *box = f.panelBox(w.Panel5, parent, QString());
    // Named by the captions over its bars.
    nameFollowing(f.binder, box, [&w] {
        // Both captions appear only when the first gas bar exists; otherwise the name is the
        // petrol caption alone.
        return w.gaz_slupek_1.present ? w.Label3.caption + " / " + w.Label4.caption
                                      : w.Label3.caption;
    });
    auto *g = new QGridLayout(box);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(2);
    auto *petrolLabel = f.make(w.Label3, box);
    auto *gasLabel = f.make(w.Label4, box);
    auto *captions = new QHBoxLayout;
    captions->addWidget(petrolLabel);
    captions->addStretch();
    captions->addWidget(gasLabel);
    // The caption row spans 16 columns, the two columns each of eight cylinders.
    g->addLayout(captions, 0, 0, 1, 16);
    // The window of the newest build shows each bar's value only; the others
    // show the gas bar's correction text too.
    const bool namesShown = w.variant.decode.largeBarsShown;
    for (int i = 0; i < w.variant.cylinders; ++i) {
        const bool gas = w.gasBars[i]->present;
        auto *petrol = f.make<InstrumentWidget>(*w.petrolBars[i], box);
        petrol->setNamesShown(namesShown);
        petrol->setMinimumSize(22, 100);
        g->addWidget(petrol, 1, 2 * i);
        if (gas) {
            auto *gw = f.make<InstrumentWidget>(*w.gasBars[i], box);
            gw->setNamesShown(namesShown);
            gw->setMinimumSize(22, 100);
            g->addWidget(gw, 1, 2 * i + 1);
        }
        auto *number = new QLabel(QString::number(i + 1), box);
        number->setAlignment(Qt::AlignCenter);
        // The number spans two columns under a petrol and gas pair, one under a lone petrol bar.
        g->addWidget(number, 2, 2 * i, 1, gas ? 2 : 1);
    }
    return box;
}

// The panel is laid out in a row of instruments, a right-hand column, the cylinder LED row and the
// error banner. Wide builds put the right column in the row and the LEDs and banner under it in
// outer. Narrow builds nest the row in main, which sits beside the right column in top, so that
// column reaches down past the LEDs placed under the row.
InstrumentPanel::InstrumentPanel(WidgetFactory &f, QWidget *panel, QVBoxLayout *outer) {
    auto &w = f.w;
    // Builds under 900 wide take the narrow layout and smaller instruments.
    const bool small = w.variant.width < 900;
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    // The narrow builds keep their pages tall enough: the right-hand column
    // reaches down beside the cylinder row, and the instruments are smaller.
    QBoxLayout *rightHost = row;
    // Without the narrow layout, the right column goes in the instrument row and the LED row
    // straight into outer.
    QBoxLayout *ledHost = outer;
    if (small) {
        outer->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->setSpacing(4);
        outer->addLayout(top);
        auto *main = new QVBoxLayout;
        main->setSpacing(2);
        // main takes stretch 9 against the right column's 2, so it gets 9/11 of the spare width in
        // top.
        top->addLayout(main, 9);
        main->addLayout(row);
        rightHost = top;
        ledHost = main;
    } else {
        outer->addLayout(row);
    }

    // Lambda probes and pressures.
    auto *left = new QVBoxLayout;
    // Stretch factors share the row's spare width. Wide, with large bars shown: left 3,
    // temperatures 1, RPM 2, large bars 2, right 2, so the left column gets 3/10.
    row->addLayout(left, 3);
    auto *lambda = f.make<QGroupBox>(w.GroupBox4, panel);
    auto *ll = new QVBoxLayout(lambda);
    ll->setContentsMargins(4, 2, 4, 2);
    ll->addWidget(f.make(w.lambda_1, lambda));
    ll->addWidget(f.make(w.lambda_2, lambda));
    left->addWidget(lambda);
    auto *pressures = new QGridLayout;
    pressures->setColumnStretch(0, 1);
    // Each pressure fills row r: the meter in column 0, which alone stretches, and its readout in
    // column 1.
    auto addPressure = [&](int r, Instrument &meter, Instrument &readout) {
        auto *m = f.make(meter, panel);
        m->setMinimumWidth(small ? 120 : 150);
        pressures->addWidget(m, r, 0);
        auto *v = f.make(readout, panel);
        v->setMinimumWidth(small ? 66 : 80);
        pressures->addWidget(v, r, 1);
    };
    addPressure(0, w.Slala_P_MAP, w.P_MAP_edit);
    addPressure(1, w.Skala_P1_MAP, w.P1_MAP_edit);
    left->addLayout(pressures);
    left->addStretch();

    auto *temps = f.make<QGroupBox>(w.GroupBox8, panel);
    auto *tl = new QHBoxLayout(temps);
    tl->setContentsMargins(2, 2, 2, 2);
    tl->addWidget(f.make(w.TempWoda, temps));
    tl->addWidget(f.make(w.TempGaz, temps));
    row->addWidget(temps, 1);

    auto *rpm = new QVBoxLayout;
    auto *dial = f.make(w.RPM_zegar, panel);
    dial->setMinimumSize(small ? 112 : 165, small ? 112 : 165);
    rpm->addWidget(dial, 1);
    auto *rpmValue = f.make(w.RPM_Edit, panel);
    rpmValue->setMinimumHeight(small ? 30 : 40);
    rpm->addWidget(rpmValue);
    row->addLayout(rpm, 2);

    // The large bars: on view with the cylinder radios in the builds that show them,
    // else kept hidden for the oscilloscope and the curves.
    auto *large = f.make<QGroupBox>(w.GroupBox6, panel);
    auto *gl = new QHBoxLayout(large);
    gl->setContentsMargins(2, 2, 2, 2);
    gl->addWidget(f.make(w.Skala_PB_time, large));
    gl->addWidget(f.make(w.Skala_LPG_time, large));
    if (w.Skala_LPG_time1.present)
        gl->addWidget(f.make(w.Skala_LPG_time1, large));
    // Stays null when the LEDs already sit under the cylinder bars.
    QWidget *ledRow = nullptr;
    if (w.variant.decode.largeBarsShown) {
        row->addWidget(large, 2);
        ledRow = cylinderLeds(f, panel);
    } else {
        auto *col = new QVBoxLayout;
        // The cylinder bars take the space; the LED row under them keeps its natural height.
        col->addWidget(cylinderBars(f, panel), 1);
        col->addWidget(cylinderLeds(f, panel));
        row->addLayout(col, 4);
        // Kept owned by the panel though no layout holds it, so it lives as long as the panel
        // does.
        large->setParent(panel);
        large->hide();
    }

    auto *right = new QVBoxLayout;
    if (small)
        right->setSpacing(2);
    // rightHost is row in wide builds and top in narrow ones.
    rightHost->addLayout(right, 2);
    auto *port = f.make<QGroupBox>(w.GroupBox5, panel);
    auto *pl = new QVBoxLayout(port);
    pl->setContentsMargins(4, 2, 4, 2);
    auto *sw = f.make<ToggleSwitchWidget>(w.Polacz_switch, port);
    pl->addWidget(sw);
    right->addWidget(port);

    auto *zap = f.panelBox(w.Zaplon_panel, panel, QStringLiteral("Przełącznik"));
    auto *zl = new QVBoxLayout(zap);
    zl->setContentsMargins(4, 2, 4, 2);
    auto *fuel = f.make(w.paliwo_Switch, zap);
    nameFollowing(f.binder, fuel, [&w] { return w.Zaplon_panel.caption; });
    zl->addWidget(fuel);
    auto *levels = new QHBoxLayout;
    // Index 0 is the reserve LED; 1 to 4 are named Level 1 to Level 4.
    Led *top[] = {&w.rezerwa_led_gora, &w.Gaz_led_1g, &w.Gaz_led_2g, &w.Gaz_led_3g, &w.Gaz_led_4g};
    for (int i = 0; i < 5; ++i) {
        auto *lw = f.make(*top[i], zap);
        lw->setFixedSize(20, 20);
        if (i == 0)
            nameInLanguage(f.binder, lw, f.texts, own::NameReserve, "Reserve");
        else
            nameInLanguage(f.binder, lw, f.texts, own::NameLevel, "Level %1", i);
        levels->addWidget(lw);
    }
    levels->addStretch();
    zl->addLayout(levels);
    right->addWidget(zap);
    auto *battery = f.make(w.BATERY_vpp, panel);
    battery->setMinimumHeight(small ? 30 : 40);
    right->addWidget(battery);
    right->addStretch();
    auto *rate = f.make(w.szybkosc, panel);
    // These are made but hidden and placed in no layout, so they take no room.
    rate->hide();
    if (w.ComComboBox1.present) {
        auto *box = f.make(w.ComComboBox1, panel);
        box->hide();
    }

    // Added after everything else in its host, so it sits under the instrument row, and in wide
    // builds above the banner.
    if (ledRow)
        ledHost->addWidget(ledRow);

    // The banner runs across the window above the pages.
    auto *err = f.make(w.Error_Led, panel);
    err->setMinimumHeight(24);
    // Its place stays while it is hidden, so nothing moves when it comes.
    QSizePolicy keep = err->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    err->setSizePolicy(keep);
    QFont bold = err->font();
    bold.setBold(true);
    err->setFont(bold);
    // It blinks at every live frame while errors are active.
    if (auto *banner = qobject_cast<QLabel *>(err))
        new LookCache(banner);
    outer->addWidget(err);
}

} // namespace qiro
