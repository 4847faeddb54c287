// The instrument panel above the pages and the Panel Petrol page.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/instruments.h"
#include "ui/main_window.h"

namespace qiro {
namespace {
// Local conversion from std::string to QString for captions and names.
QString qs(const std::string& s) { return QString::fromStdString(s); }
} // namespace

// Binds panel state p to a new group box through binder_ and gives it the accessible name.
QGroupBox* QiroWindow::panelBox(Panel& p, QWidget* parent, const QString& name)
{
    auto* box = new QGroupBox(parent);
    binder_.bind(p, box);
    box->setAccessibleName(name);
    return box;
}

QWidget* QiroWindow::buildCylinderBars(QWidget* parent)
{
    // Petrol (red) and gas (green) time of every cylinder, side by side.
    auto* box = panelBox(w_.Panel5, parent, QStringLiteral("Petrol / Gaz [ms]"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(2);
    auto* petrolLabel = make(w_.Label3, box);
    auto* gasLabel = make(w_.Label4, box);
    auto* captions = new QHBoxLayout;
    captions->addWidget(petrolLabel);
    captions->addStretch();
    // The gas caption is made either way, but shown only when the first gas bar exists.
    if (w_.gaz_slupek_1.present)
        captions->addWidget(gasLabel);
    else
        gasLabel->hide();
    // The caption row spans 16 grid columns, two per cylinder slot.
    g->addLayout(captions, 0, 0, 1, 16);
    // The window of the newest build shows each bar's value only; the others
    // show the gas bar's correction text too.
    const bool namesShown = w_.variant.decode.largeBarsShown;
    // Cylinder i uses column 2i for petrol and 2i+1 for gas; e.g. cylinder 3 (i = 2) sits in
    // columns 4 and 5, its number spanning both when it has a gas bar and only column 4 when not.
    for (int i = 0; i < w_.variant.cylinders; ++i) {
        const bool gas = w_.gasBars[i]->present;
        // make returns a QWidget; the cast relies on bar instruments being built as
        // InstrumentWidget.
        auto* petrol = static_cast<InstrumentWidget*>(make(*w_.petrolBars[i], box));
        petrol->setNamesShown(namesShown);
        petrol->setMinimumSize(22, 100);
        g->addWidget(petrol, 1, 2 * i);
        if (gas) {
            auto* gw = static_cast<InstrumentWidget*>(make(*w_.gasBars[i], box));
            gw->setNamesShown(namesShown);
            gw->setMinimumSize(22, 100);
            g->addWidget(gw, 1, 2 * i + 1);
        }
        auto* number = new QLabel(QString::number(i + 1), box);
        number->setAlignment(Qt::AlignCenter);
        g->addWidget(number, 2, 2 * i, 1, gas ? 2 : 1);
    }
    return box;
}

QWidget* QiroWindow::buildCylinderLeds(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    auto* caption = static_cast<QLabel*>(make(w_.aaa, box));
    l->addWidget(caption);
    for (int i = 0; i < w_.variant.cylinders; ++i) {
        auto* radio = make(*w_.cylinderRadios[i], box);
        radio->setAccessibleName(QStringLiteral("Cyl %1").arg(i + 1));
        // i is captured by value, so each radio passes its own cylinder's radio to
        // RadioButtonxClick through act.
        connect(static_cast<QRadioButton*>(radio), &QRadioButton::clicked, this,
                [this, i] { act([&] { q_.liveView.RadioButtonxClick(w_.cylinderRadios[i]); }); });
        l->addWidget(radio);
        auto* led = make(*w_.cylinderLeds[i], box);
        led->setFixedSize(20, 20);
        led->setAccessibleName(QStringLiteral("LED %1").arg(i + 1));
        l->addWidget(led);
    }
    l->addStretch();
    return box;
}

void QiroWindow::buildInstrumentPanel(QWidget* panel, QVBoxLayout* outer)
{
    // Windows under 900 px wide get smaller minimums: meters 120 instead of 150, readouts 66
    // instead of 80, the rpm dial 130 instead of 165 square.
    const bool small = w_.variant.width < 900;
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    outer->addLayout(row);

    // Lambda probes and pressures.
    auto* left = new QVBoxLayout;
    // Stretch factors share the row: lambda column 3, temperatures 1, rpm 2, large bars 2 or the
    // cylinder column 4, port column 2.
    row->addLayout(left, 3);
    auto* lambda = static_cast<QGroupBox*>(make(w_.GroupBox4, panel));
    auto* ll = new QVBoxLayout(lambda);
    ll->setContentsMargins(4, 2, 4, 2);
    ll->addWidget(make(w_.lambda_1, lambda));
    ll->addWidget(make(w_.lambda_2, lambda));
    left->addWidget(lambda);
    auto* pressures = new QGridLayout;
    // Column 0, the meters, takes spare width; the readouts keep their minimum.
    pressures->setColumnStretch(0, 1);
    auto addPressure = [&](int r, Instrument& meter, Instrument& readout) {
        auto* m = make(meter, panel);
        m->setMinimumWidth(small ? 120 : 150);
        pressures->addWidget(m, r, 0);
        auto* v = make(readout, panel);
        v->setMinimumWidth(small ? 66 : 80);
        pressures->addWidget(v, r, 1);
    };
    addPressure(0, w_.Slala_P_MAP, w_.P_MAP_edit);
    addPressure(1, w_.Skala_P1_MAP, w_.P1_MAP_edit);
    left->addLayout(pressures);
    left->addStretch();

    auto* temps = static_cast<QGroupBox*>(make(w_.GroupBox8, panel));
    auto* tl = new QHBoxLayout(temps);
    tl->setContentsMargins(2, 2, 2, 2);
    tl->addWidget(make(w_.TempWoda, temps));
    tl->addWidget(make(w_.TempGaz, temps));
    row->addWidget(temps, 1);

    auto* rpm = new QVBoxLayout;
    auto* dial = make(w_.RPM_zegar, panel);
    dial->setMinimumSize(small ? 130 : 165, small ? 130 : 165);
    rpm->addWidget(dial, 1);
    auto* rpmValue = make(w_.RPM_Edit, panel);
    rpmValue->setMinimumHeight(40);
    rpm->addWidget(rpmValue);
    row->addLayout(rpm, 2);

    // The large bars: on view with the cylinder radios in the builds that show them,
    // else kept hidden for the oscilloscope and the curves.
    auto* large = static_cast<QGroupBox*>(make(w_.GroupBox6, panel));
    auto* gl = new QHBoxLayout(large);
    gl->setContentsMargins(2, 2, 2, 2);
    gl->addWidget(make(w_.Skala_PB_time, large));
    gl->addWidget(make(w_.Skala_LPG_time, large));
    // The second LPG time bar appears only in builds that have it.
    if (w_.Skala_LPG_time1.present)
        gl->addWidget(make(w_.Skala_LPG_time1, large));
    QWidget* ledRow = nullptr;
    // With largeBarsShown the large group sits in the row and the LED row goes below the whole
    // row; otherwise the per-cylinder bars and LEDs share a column and the large group is still
    // built but hidden.
    if (w_.variant.decode.largeBarsShown) {
        row->addWidget(large, 2);
        ledRow = buildCylinderLeds(panel);
    } else {
        auto* col = new QVBoxLayout;
        col->addWidget(buildCylinderBars(panel), 1);
        col->addWidget(buildCylinderLeds(panel));
        row->addLayout(col, 4);
        large->setParent(panel);
        large->hide();
    }

    auto* right = new QVBoxLayout;
    row->addLayout(right, 2);
    auto* port = static_cast<QGroupBox*>(make(w_.GroupBox5, panel));
    auto* pl = new QVBoxLayout(port);
    pl->setContentsMargins(4, 2, 4, 2);
    auto* sw = static_cast<ToggleSwitchWidget*>(make(w_.Polacz_switch, port));
    // Only a toggle by the user reaches the link handler, and it is always passed true.
    connect(sw, &ToggleSwitchWidget::toggledByUser, this,
            [this] { act([&] { q_.link.Polacz_switchStatusChanged(true); }); });
    pl->addWidget(sw);
    right->addWidget(port);

    auto* zap = panelBox(w_.Zaplon_panel, panel, QStringLiteral("Przełącznik"));
    auto* zl = new QVBoxLayout(zap);
    zl->setContentsMargins(4, 2, 4, 2);
    auto* fuel = make(w_.paliwo_Switch, zap);
    fuel->setAccessibleName(QStringLiteral("PB / LPG"));
    zl->addWidget(fuel);
    auto* levels = new QHBoxLayout;
    // The reserve LED comes first, then four level LEDs, named "Rezerwa" or "Poziom" plus the
    // LED's caption.
    Led* top[] = {&w_.rezerwa_led_gora, &w_.Gaz_led_1g, &w_.Gaz_led_2g, &w_.Gaz_led_3g,
                  &w_.Gaz_led_4g};
    for (auto* led : top) {
        auto* lw = make(*led, zap);
        lw->setFixedSize(20, 20);
        lw->setAccessibleName(led == &w_.rezerwa_led_gora ? QStringLiteral("Rezerwa")
                                                         : QStringLiteral("Poziom %1")
                                                               .arg(qs(led->caption)));
        levels->addWidget(lw);
    }
    levels->addStretch();
    zl->addLayout(levels);
    right->addWidget(zap);
    auto* battery = make(w_.BATERY_vpp, panel);
    battery->setMinimumHeight(40);
    right->addWidget(battery);
    right->addStretch();
    auto* rate = make(w_.szybkosc, panel);
    // The rate selector and, where present, the COM combo are made but kept hidden.
    rate->hide();
    if (w_.ComComboBox1.present) {
        auto* box = make(w_.ComComboBox1, panel);
        box->hide();
    }

    // Added straight to outer, the LED row sits below the instrument row at full panel width.
    if (ledRow)
        outer->addWidget(ledRow);

    // The banner runs across the window above the pages.
    auto* err = make(w_.Error_Led, panel);
    err->setMinimumHeight(24);
    QFont f = err->font();
    f.setBold(true);
    err->setFont(f);
    auto* errLabel = static_cast<QLabel*>(err);
    // This window becomes the banner's event filter, so its eventFilter sees the banner's events
    // first.
    errLabel->installEventFilter(this);
    outer->addWidget(err);
}

// With a present label, the label takes column 0 and the field column 1 as its buddy; without one
// the field spans both. The accessible name is replaced only when empty or still the spin's own
// name, and then with name1 when that is non-empty.
QWidget* QiroWindow::spinRow(QGridLayout* g, int row, Label* label, SpinEdit& spin,
                              QWidget* parent)
{
    auto* field = make(spin, parent);
    field->setMaximumWidth(96);
    if (label && label->present) {
        auto* l = static_cast<QLabel*>(make(*label, parent));
        l->setWordWrap(false);
        setBuddy(l, field);
        g->addWidget(l, row, 0);
        g->addWidget(field, row, 1);
    } else {
        g->addWidget(field, row, 0, 1, 2);
    }
    if (field->accessibleName().isEmpty() || field->accessibleName() == qs(spin.name()))
        field->setAccessibleName(qs(spin.name1.empty() ? spin.name() : spin.name1));
    return field;
}

QWidget* QiroWindow::buildPanelPetrol()
{
    auto* page = new QWidget;
    auto* top = new QHBoxLayout(page);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);
    // dialSettings turns every settings group into dials and restacks the selector and pressure
    // groups.
    const bool dials = w_.variant.dialSettings;
    auto compact = [](QLayout* l) {
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(2);
    };

    auto* engine = static_cast<QGroupBox*>(make(w_.GroupBox25, page));
    auto* g = new QGridLayout(engine);
    compact(g);
    labelled(g, 0, 0, w_.Label34, w_.Sel_cyl, engine);
    labelled(g, 1, 0, w_.Label35, w_.Sel_Impuls, engine);
    labelled(g, 2, 0, w_.Label36, w_.Sel_RPM_signal, engine);
    labelled(g, 3, 0, w_.Label37, w_.Sel_Typ_silnika, engine);
    labelled(g, 4, 0, w_.Label38, w_.Sel_Typ_wtrysku_Petrol, engine);
    labelled(g, 5, 0, w_.Label39, w_.ComboBox17, engine);
    labelled(g, 6, 0, w_.Label40, w_.Check_Injector_plus, engine);
    g->setRowStretch(7, 1);
    auto* first = new QVBoxLayout;
    top->addLayout(first);
    first->addWidget(engine);

    auto* mid = new QVBoxLayout;
    top->addLayout(mid);
    auto* injector = static_cast<QGroupBox*>(make(w_.GroupBox12, page));
    auto* il = new QVBoxLayout(injector);
    compact(il);
    auto* injectorBox = make(w_.Sel_Typ_wtrysku, injector);
    // Named after the GroupBox12 caption, or "Sel_Typ_wtrysku" while it is empty; the binder
    // callback renames it whenever the caption is non-empty and differs, and never clears the
    // name.
    injectorBox->setAccessibleName(qs(w_.GroupBox12.caption).isEmpty()
                                       ? QStringLiteral("Sel_Typ_wtrysku")
                                       : qs(w_.GroupBox12.caption));
    binder_.add([this, injectorBox] {
        const QString t = qs(w_.GroupBox12.caption);
        if (!t.isEmpty() && injectorBox->accessibleName() != t)
            injectorBox->setAccessibleName(t);
    });
    il->addWidget(injectorBox);
    first->addWidget(injector);
    auto* fuel = static_cast<QGroupBox*>(make(w_.GroupBox15, page));
    auto* fl = new QHBoxLayout(fuel);
    compact(fl);
    fl->addWidget(make(w_.LPG_RadioButton, fuel));
    fl->addWidget(make(w_.CNG_RadioButton, fuel));
    // The dial builds stack the selectors in one column to keep their narrow window.
    QVBoxLayout* selectors = dials ? first : mid;
    selectors->addWidget(fuel);
    auto* sensors = static_cast<QGroupBox*>(make(w_.GroupBox19, page));
    auto* sg = new QGridLayout(sensors);
    compact(sg);
    labelled(sg, 0, 0, w_.Label20, w_.P1_MAP_changer, sensors);
    labelled(sg, 1, 0, w_.Label21, w_.T_RED_changer, sensors);
    labelled(sg, 2, 0, w_.Label22, w_.T_GAZ_changer, sensors);
    selectors->addWidget(sensors);

    // Numeric settings: spin edits beside their unit labels, or dials in a row.
    auto settingsGroup = [&](GroupBox& box, std::initializer_list<std::pair<Label*, SpinEdit*>> rows,
                             QWidget* extra = nullptr, QWidget* extraAtTop = nullptr) {
        // Each present spin becomes a spin row or a dial, with extraAtTop above them and extra
        // below, both reparented into the group and spanning two columns.
        auto* gb = static_cast<QGroupBox*>(make(box, page));
        auto* grid = new QGridLayout(gb);
        compact(grid);
        int r = 0;
        if (extraAtTop) {
            extraAtTop->setParent(gb);
            grid->addWidget(extraAtTop, r++, 0, 1, 2);
        }
        int c = 0;
        for (auto [label, spin] : rows) {
            // Absent spins are skipped and leave no gap.
            if (!spin->present)
                continue;
            // c counts the column; each dial takes two grid rows, its label in row r and the dial
            // in r + 1.
            if (dials) {
                // Two dials a row, each under its label where the build has one.
                auto* d = make(*spin, gb);
                d->setFixedSize(84, 84);
                if (label && label->present) {
                    auto* l = static_cast<QLabel*>(make(*label, gb));
                    l->setAlignment(Qt::AlignCenter);
                    setBuddy(l, d);
                    grid->addWidget(l, r, c, Qt::AlignHCenter | Qt::AlignBottom);
                }
                grid->addWidget(d, r + 1, c, Qt::AlignHCenter);
                if (++c == 2) {
                    c = 0;
                    r += 2;
                }
            } else {
                // In spin mode each spin takes one row.
                spinRow(grid, r++, label, *spin, gb);
            }
        }
        // After an odd count r steps past the half-filled pair; e.g. three dials fill rows 0 to 3
        // with c = 1, so r becomes 4, extra lands in row 4 and the stretch in row 5.
        if (dials && c)
            r += 2;
        if (extra) {
            extra->setParent(gb);
            grid->addWidget(extra, r, 0, 1, 2);
        }
        // The stretch row below keeps the rows at the top of the group.
        grid->setRowStretch(r + 1, 1);
        return gb;
    };

    auto* pressure = settingsGroup(w_.GroupBox14, {{&w_.P_pracy_changer_label, &w_.P_pracy_changer},
                                                   {&w_.P_min_changer_label, &w_.P_min_changer}});

    // The first-drop checkbox with its wrapping label, placed at the top of the to-petrol group.
    auto* firstDrop = new QWidget;
    auto* fdl = new QHBoxLayout(firstDrop);
    fdl->setContentsMargins(0, 0, 0, 0);
    auto* firstBox = make(w_.Check_by_first, firstDrop);
    auto* firstLabel = static_cast<QLabel*>(make(w_.Label24, firstDrop));
    firstLabel->setWordWrap(true);
    setBuddy(firstLabel, firstBox);
    fdl->addWidget(firstBox);
    fdl->addWidget(firstLabel, 1);
    auto* toPetrol = settingsGroup(
        w_.GroupBox17,
        {{&w_.T_zwloki_changer_Label, &w_.T_zwloki_changer},
         {&w_.RPM_Max_To_Petrol_Label, &w_.RPM_Max_To_Petrol},
         {&w_.RPM_Min_To_Petrol_Label, &w_.RPM_Min_To_Petrol},
         {&w_.Min_Temp_Petrol_changer_label, &w_.Min_Temp_Petrol_changer}},
        nullptr, firstDrop);

    QWidget* fullGroup = nullptr;
    // The full-group checkbox exists only where the build has it and goes at the bottom of the
    // to-gas group.
    if (w_.Full_group_CheckBox.present)
        fullGroup = make(w_.Full_group_CheckBox, page);
    auto* toGas = settingsGroup(w_.GroupBox13,
                                {{&w_.Temp_LPG_changer_label, &w_.Temp_LPG_changer},
                                 {&w_.T_przel_to_LPG_label, &w_.T_przel_to_LPG},
                                 {&w_.T_CYL_seqence_label, &w_.T_CYL_seqence},
                                 {&w_.RPM_Prog_przel_Label, &w_.RPM_Prog_przel}},
                                fullGroup);

    first->addStretch();
    // The columns run first, mid, third, fourth in the order of addLayout; the pressure group goes
    // to third in dial builds, otherwise to mid.
    auto* third = new QVBoxLayout;
    top->addLayout(third);
    (dials ? third : mid)->addWidget(pressure);
    mid->addStretch();
    third->addWidget(toPetrol);
    auto* fourth = new QVBoxLayout;
    top->addLayout(fourth);
    fourth->addWidget(toGas);

    // Level group: LEDs with the calibration voltage of each step beside them.
    auto* level = static_cast<QGroupBox*>(make(w_.GroupBox18, page));
    auto* lg = new QGridLayout(level);
    compact(lg);
    auto* reserve = make(w_.Rezerwa_led_panel, level);
    reserve->setFixedSize(20, 20);
    reserve->setAccessibleName(QStringLiteral("Rezerwa"));
    lg->addWidget(reserve, 0, 0);
    // Rows 1 to 4 hold a level LED in column 0 and its voltage edit in column 1; row 0 holds the
    // reserve LED and the tank reading.
    for (int i = 0; i < 4; ++i) {
        auto* led = make(*w_.levelLedsPanel[i], level);
        led->setFixedSize(20, 20);
        led->setAccessibleName(QStringLiteral("Poziom %1").arg(i + 1));
        lg->addWidget(led, i + 1, 0);
        auto* edit = make(*w_.levelVoltages[i], level);
        edit->setAccessibleName(QStringLiteral("U %1 [V]").arg(i + 1));
        edit->setMaximumWidth(48);
        lg->addWidget(edit, i + 1, 1);
    }
    // The calibration slider, shown while an edit is being adjusted.
    auto* adjust = make(w_.Ch_U_LPG_changer, level);
    adjust->setAccessibleName(QStringLiteral("U [V]"));
    adjust->setMinimumHeight(80);
    // The slider sits in column 2, spanning rows 1 to 4 beside the four voltage edits.
    lg->addWidget(adjust, 1, 2, 4, 1);
    auto* readLabel = static_cast<QLabel*>(make(w_.Label16, level));
    auto* reading = make(w_.U_zbiornika, level);
    // The cast relies on the reading being built as a QLineEdit; read-only, it only displays.
    static_cast<QLineEdit*>(reading)->setReadOnly(true);
    reading->setMaximumWidth(48);
    setBuddy(readLabel, reading);
    lg->addWidget(readLabel, 0, 1);
    lg->addWidget(reading, 0, 2);
    auto* typeLabel = static_cast<QLabel*>(make(w_.Label17, level));
    auto* type = make(w_.Rodz_czuj_LPG, level);
    setBuddy(typeLabel, type);
    // Sensor type label and box take rows 5 and 6 across all three columns; row 7 stretches.
    lg->addWidget(typeLabel, 5, 0, 1, 3);
    lg->addWidget(type, 6, 0, 1, 3);
    lg->setRowStretch(7, 1);
    fourth->addWidget(level);

    // The correction panel, when present, goes at the bottom of the third column.
    QVBoxLayout* last = third;
    if (w_.Panel_korekta.present) {
        auto* corr = panelBox(w_.Panel_korekta, page, qs(w_.Panel_korekta.caption));
        // simplified collapses runs of whitespace before the caption is compared and used.
        binder_.add([this, corr] {
            const QString t = qs(w_.Panel_korekta.caption).simplified();
            if (!t.isEmpty() && corr->accessibleName() != t)
                corr->setAccessibleName(t);
        });
        auto* cg = new QGridLayout(corr);
        compact(cg);
        for (int i = 0; i < w_.variant.cylinders; ++i) {
            auto& k = *w_.corrections[i];
            // An absent correction is skipped but still keeps its slot by index i.
            if (!k.present)
                continue;
            auto* cap = new QLabel(QString::number(i + 1), corr);
            auto* spin = make(k, corr);
            spin->setMaximumWidth(56);
            setBuddy(cap, spin);
            spin->setAccessibleName(QStringLiteral("Korekta %1").arg(i + 1));
            // perColumn = (cylinders + 1) / 2 splits the spins into two column pairs; e.g. 5
            // cylinders give 3 rows, so i = 3 lands in row 0, columns 2 and 3.
            const int perColumn = (w_.variant.cylinders + 1) / 2;
            cg->addWidget(cap, i % perColumn, (i / perColumn) * 2);
            cg->addWidget(spin, i % perColumn, (i / perColumn) * 2 + 1);
        }
        last->addWidget(corr);
    }
    last->addStretch();
    if (w_.Dobor_Kelm_BitBtn.present)
        fourth->addWidget(make(w_.Dobor_Kelm_BitBtn, page));
    fourth->addStretch();
    // The lock checkbox is made and named but kept hidden.
    if (w_.wykres_CheckBox.present) {
        auto* lock = make(w_.wykres_CheckBox, page);
        lock->setAccessibleName(QStringLiteral("Petrol map locked"));
        lock->hide();
    }

    // widgetResizable lets the page grow with the viewport and scroll once the window is smaller
    // than its minimum size.
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

} // namespace qiro
