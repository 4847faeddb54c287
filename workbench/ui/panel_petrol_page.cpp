// The Panel Petrol page: the controller's settings.

#include "platform/qt_text.h"
#include <algorithm>
#include <vector>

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
#include "ui/caption_box.h"
#include "ui/instruments.h"
#include "ui/pages.h"

namespace qiro {
namespace {
// The side every setting dial is fixed at; each dial's caption is at least this wide, at most 16
// pixels wider, and is measured at this width.
constexpr int kDial = 60; // a setting dial's side in the narrow builds

// Puts a spin edit in one grid row: with a present label, the label goes in column 0 and the field
// in column 1; without one, the field spans both columns. Returns the field widget.
QWidget *spinRow(WidgetFactory &f, QGridLayout *g, int row, Label *label, SpinEdit &spin,
                 QWidget *parent) {
    auto *field = f.make(spin, parent);
    field->setMaximumWidth(96);
    if (label && label->present) {
        auto *l = f.make<QLabel>(*label, parent);
        l->setWordWrap(false);
        setBuddy(l, field);
        g->addWidget(l, row, 0);
        g->addWidget(field, row, 1);
    } else {
        g->addWidget(field, row, 0, 1, 2);
    }
    // The accessible name is replaced only while it is empty or still the control's plain name, so
    // a name given elsewhere is kept; name1 is preferred when it is set.
    if (field->accessibleName().isEmpty() || field->accessibleName() == qs(spin.name()))
        field->setAccessibleName(qs(spin.name1.empty() ? spin.name() : spin.name1));
    return field;
}
} // namespace

// Builds the page's group boxes, then lays them out in columns: five in the dial builds, four
// otherwise. adjusting is called on each sync and gives the index of the level voltage being
// adjusted; any value outside 0–3 leaves the slider where it is.
PanelPetrolPage::PanelPetrolPage(WidgetFactory &f, std::function<int()> adjusting) {
    auto &w = f.w;
    auto *page = new QWidget;
    auto *top = new QHBoxLayout(page);
    // The dial builds use a narrow layout throughout: caption boxes, dials instead of spin edits,
    // stacked rows and tighter spacing.
    const bool dials = w.variant.dialSettings;
    top->setContentsMargins(dials ? 2 : 4, dials ? 0 : 4, dials ? 2 : 4, dials ? 0 : 4);
    top->setSpacing(dials ? 3 : 4);
    auto compact = [](QLayout *l) {
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(2);
    };

    // Without dials the factory makes a plain group box; with them a CaptionBox is adopted for the
    // control and, when the factory left it unnamed, named by its caption or else the control's
    // name.
    auto group = [&](GroupBox &box) -> QGroupBox * {
        if (!dials)
            return f.make<QGroupBox>(box, page);
        auto *g = new CaptionBox(page);
        f.adopt(box, g);
        if (g->accessibleName().isEmpty())
            g->setAccessibleName(qs(box.caption.empty() ? box.name() : box.caption));
        return g;
    };

    auto *engine = group(w.GroupBox25);
    // Its caption, where the language gives it one.
    nameFollowing(f.binder, engine, [&w, &texts = f.texts] {
        return w.GroupBox25.caption.empty()
                   ? texts.message(own::NameEngineParameters, "Engine parameters")
                   : w.GroupBox25.caption;
    });
    auto *g = new QGridLayout(engine);
    compact(g);
    f.labelled(g, 0, 0, w.Label34, w.Sel_cyl, engine);
    f.labelled(g, 1, 0, w.Label35, w.Sel_Impuls, engine);
    f.labelled(g, 2, 0, w.Label36, w.Sel_RPM_signal, engine);
    f.labelled(g, 3, 0, w.Label37, w.Sel_Typ_silnika, engine);
    f.labelled(g, 4, 0, w.Label38, w.Sel_Typ_wtrysku_Petrol, engine);
    f.labelled(g, 5, 0, w.Label39, w.ComboBox17, engine);
    f.labelled(g, 6, 0, w.Label40, w.Check_Injector_plus, engine);
    // Relies on labelled having put the caption at column 0 and the check box at column 1 of row
    // 6; both are taken out and put side by side in one row spanning both columns.
    if (dials) {
        // Narrow: the long caption of the check box runs under both columns.
        auto *l = g->itemAtPosition(6, 0)->widget();
        auto *box = g->itemAtPosition(6, 1)->widget();
        g->removeWidget(l);
        g->removeWidget(box);
        auto *row = new QHBoxLayout;
        row->addWidget(l);
        row->addWidget(box);
        row->addStretch();
        g->addLayout(row, 6, 0, 1, 2);
    }
    // Row 7 takes the spare height, so rows 0–6 stay packed at the top.
    g->setRowStretch(7, 1);

    auto *injector = group(w.GroupBox12);
    auto *il = new QVBoxLayout(injector);
    compact(il);
    auto *injectorBox = f.make(w.Sel_Typ_wtrysku, injector);
    // The selector is named by its group's caption, or by the control's name while the caption is
    // empty; the binder then follows any later non-empty caption.
    injectorBox->setAccessibleName(qs(w.GroupBox12.caption).isEmpty()
                                       ? QStringLiteral("Sel_Typ_wtrysku")
                                       : qs(w.GroupBox12.caption));
    f.binder.add([&w, injectorBox] {
        const QString t = qs(w.GroupBox12.caption);
        if (!t.isEmpty() && injectorBox->accessibleName() != t)
            injectorBox->setAccessibleName(t);
    });
    il->addWidget(injectorBox);
    auto *fuel = group(w.GroupBox15);
    auto *fl = new QHBoxLayout(fuel);
    compact(fl);
    fl->addWidget(f.make(w.LPG_RadioButton, fuel));
    fl->addWidget(f.make(w.CNG_RadioButton, fuel));
    auto *sensors = group(w.GroupBox19);
    auto *sg = new QGridLayout(sensors);
    compact(sg);
    // Each caption and selector pair takes two rows of column 0, so the three pairs fill rows 0–5:
    // Label21 lands on row 2 and T_RED_changer on row 3.
    if (dials) {
        // Narrow: each caption over its selector.
        int r = 0;
        for (auto [label, box] :
             {std::pair{&w.Label20, &w.P1_MAP_changer}, std::pair{&w.Label21, &w.T_RED_changer},
              std::pair{&w.Label22, &w.T_GAZ_changer}}) {
            f.labelled(sg, r, 0, *label, *box, sensors);
            auto *l = sg->itemAtPosition(r, 0)->widget();
            auto *c = sg->itemAtPosition(r, 1)->widget();
            sg->removeWidget(l);
            sg->removeWidget(c);
            sg->addWidget(l, r++, 0);
            sg->addWidget(c, r++, 0);
        }
    } else {
        f.labelled(sg, 0, 0, w.Label20, w.P1_MAP_changer, sensors);
        f.labelled(sg, 1, 0, w.Label21, w.T_RED_changer, sensors);
        f.labelled(sg, 2, 0, w.Label22, w.T_GAZ_changer, sensors);
    }

    // Numeric settings: spin edits beside their unit labels, or dials in a row.
    auto settingsGroup = [&](GroupBox &box,
                             std::initializer_list<std::pair<Label *, SpinEdit *>> rows,
                             QWidget *extra = nullptr, QWidget *extraAtTop = nullptr) {
        // Builds one settings group: an optional widget across the top row, then the spin edits
        // (one per row) or dials (two per row), then an optional widget across both columns below
        // them, with the spare height taken by the row after.
        auto *gb = group(box);
        auto *grid = new QGridLayout(gb);
        compact(grid);
        int r = 0;
        if (extraAtTop) {
            extraAtTop->setParent(gb);
            grid->addWidget(extraAtTop, r++, 0, 1, 2);
        }
        int c = 0;
        for (auto [label, spin] : rows) {
            // Controls this build lacks are skipped and leave no gap.
            if (!spin->present)
                continue;
            if (dials) {
                // Two dials a row, each under its caption: its label where the
                // build has one, else the dial's own name.
                auto *d = static_cast<SettingDial *>(f.make(*spin, gb));
                d->setFixedSize(kDial, kDial);
                QLabel *l = nullptr;
                if (label && label->present) {
                    l = f.make<QLabel>(*label, gb);
                } else {
                    // A dial without a name of its own takes the name line of
                    // the unit label it stands for; it shows its unit itself.
                    l = new QLabel(gb);
                    // The last line of the unit label's caption, trimmed: a caption of two lines
                    // gives its second line. With no label the fallback is empty.
                    const QString fallback =
                        label ? qs(label->caption).split('\n').last().trimmed() : QString();
                    // Shown with its dial.
                    f.binder.add([l, d, gb, fallback] {
                        const QString t = d->nameText().isEmpty() ? fallback : d->nameText();
                        if (l->text() != t)
                            l->setText(t);
                        if (l->isVisibleTo(gb) != d->isVisibleTo(gb))
                            l->setVisible(d->isVisibleTo(gb));
                    });
                }
                l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
                l->setWordWrap(true);
                // At least as wide as its dial, so its lines are those it is
                // measured for below.
                l->setMinimumWidth(kDial);
                l->setMaximumWidth(kDial + 16);
                // Every line of the caption in view, captions of one row lined up
                // at their foot.
                f.binder.add([l, last = QString()]() mutable {
                    if (l->text() == last)
                        return;
                    last = l->text();
                    const int lines = 2 * l->fontMetrics().lineSpacing();
                    l->setMinimumHeight(std::max(lines, l->heightForWidth(kDial)));
                });
                setBuddy(l, d);
                grid->addWidget(l, r, c, Qt::AlignHCenter | Qt::AlignBottom);
                grid->addWidget(d, r + 1, c, Qt::AlignHCenter);
                // Dials fill columns 0 and 1 with their captions on row r and themselves on row
                // r+1. Three dials take rows 0–1 in both columns and rows 2–3 in column 0, ending
                // with c at 1.
                if (++c == 2) {
                    c = 0;
                    r += 2;
                }
            } else {
                spinRow(f, grid, r++, label, *spin, gb);
            }
        }
        // A half-filled last pair still takes its two rows, so the extra widget goes below it
        // rather than beside it. For three dials r moves from 2 to 4.
        if (dials && c)
            r += 2;
        if (extra) {
            extra->setParent(gb);
            grid->addWidget(extra, r, 0, 1, 2);
        }
        grid->setRowStretch(r + 1, 1);
        return gb;
    };

    auto *pressure = settingsGroup(w.GroupBox14, {{&w.P_pracy_changer_label, &w.P_pracy_changer},
                                                  {&w.P_min_changer_label, &w.P_min_changer}});

    // The first-drop check box and its wrapping caption share one row of their own, given to the
    // to-petrol group as its top widget.
    auto *firstDrop = new QWidget;
    auto *fdl = new QHBoxLayout(firstDrop);
    fdl->setContentsMargins(0, 0, 0, 0);
    auto *firstBox = f.make(w.Check_by_first, firstDrop);
    auto *firstLabel = f.make<QLabel>(w.Label24, firstDrop);
    firstLabel->setWordWrap(true);
    setBuddy(firstLabel, firstBox);
    fdl->addWidget(firstBox);
    fdl->addWidget(firstLabel, 1);
    auto *toPetrol = settingsGroup(w.GroupBox17,
                                   {{&w.T_zwloki_changer_Label, &w.T_zwloki_changer},
                                    {&w.RPM_Max_To_Petrol_Label, &w.RPM_Max_To_Petrol},
                                    {&w.RPM_Min_To_Petrol_Label, &w.RPM_Min_To_Petrol},
                                    {&w.Min_Temp_Petrol_changer_label, &w.Min_Temp_Petrol_changer}},
                                   nullptr, firstDrop);

    // Only builds with this check box get it; a null pointer adds no extra row to the to-gas
    // group.
    QWidget *fullGroup = nullptr;
    if (w.Full_group_CheckBox.present)
        fullGroup = f.make(w.Full_group_CheckBox, page);
    auto *toGas = settingsGroup(w.GroupBox13,
                                {{&w.Temp_LPG_changer_label, &w.Temp_LPG_changer},
                                 {&w.T_przel_to_LPG_label, &w.T_przel_to_LPG},
                                 {&w.T_CYL_seqence_label, &w.T_CYL_seqence},
                                 {&w.RPM_Prog_przel_Label, &w.RPM_Prog_przel}},
                                fullGroup);

    // Level group: the reserve LED with the sensor reading, then the four
    // level LEDs in a row, each with its calibration voltage beside it.
    auto *level = group(w.GroupBox18);
    auto *lg = new QGridLayout(level);
    compact(lg);
    lg->setHorizontalSpacing(2);
    auto *reserve = f.make(w.Rezerwa_led_panel, level);
    reserve->setFixedSize(18, 18);
    nameInLanguage(f.binder, reserve, f.texts, own::NameReserve, "Reserve");
    lg->addWidget(reserve, 0, 0);
    auto *readLabel = f.make<QLabel>(w.Label16, level);
    // Its caption wraps only in the narrow builds, where it shares the top row with the reading in
    // two columns.
    readLabel->setWordWrap(dials);
    auto *reading = f.make(w.U_zbiornika, level);
    // The factory's widget for U_zbiornika is taken to be a line edit; it shows a reading, so it
    // cannot be typed into.
    static_cast<QLineEdit *>(reading)->setReadOnly(true);
    reading->setMaximumWidth(44);
    setBuddy(readLabel, reading);
    // The narrow builds set the four in two rows of two, the type below its caption.
    const int perRow = dials ? 2 : 4;
    if (dials) {
        reading->setMaximumWidth(38);
        lg->addWidget(readLabel, 0, 1, 1, 2);
        lg->addWidget(reading, 0, 3);
    } else {
        lg->addWidget(readLabel, 0, 1, 1, 5, Qt::AlignRight);
        lg->addWidget(reading, 0, 6, 1, 2);
    }
    std::vector<QLineEdit *> edits;
    // LED i sits on row 1 + i / perRow at column 2 * (i % perRow), with its edit in the next
    // column. LED 4 (i = 3) goes to row 2, columns 2–3 in the narrow builds, and row 1, columns
    // 6–7 otherwise.
    for (int i = 0; i < 4; ++i) {
        auto *led = f.make(*w.levelLedsPanel[i], level);
        led->setFixedSize(18, 18);
        nameInLanguage(f.binder, led, f.texts, own::NameLevel, "Level %1", i + 1);
        lg->addWidget(led, 1 + i / perRow, 2 * (i % perRow));
        auto *edit = f.make<QLineEdit>(*w.levelVoltages[i], level);
        edit->setReadOnly(true); // adjusted with the slider only
        edit->setAccessibleName(QStringLiteral("U %1 [V]").arg(i + 1));
        edit->setFixedWidth(38);
        lg->addWidget(edit, 1 + i / perRow, 2 * (i % perRow) + 1);
        edits.push_back(edit);
    }
    auto *typeLabel = f.make<QLabel>(w.Label17, level);
    auto *type = f.make(w.Rodz_czuj_LPG, level);
    setBuddy(typeLabel, type);
    // The row below the LEDs: 3 in the narrow builds, 2 otherwise.
    const int typeRow = 1 + 4 / perRow;
    if (dials) {
        lg->addWidget(typeLabel, typeRow, 0, 1, 2 * perRow);
        lg->addWidget(type, typeRow + 1, 0, 1, 2 * perRow);
    } else {
        lg->addWidget(typeLabel, typeRow, 0, 1, 4);
        lg->addWidget(type, typeRow, 4, 1, 4);
    }
    // The calibration slider lies outside the group, over the page, shown
    // while an edit is being adjusted, just below that edit.
    auto *adjust = f.make(w.Ch_U_LPG_changer, page);
    adjust->setAccessibleName(QStringLiteral("U [V]"));
    adjust->setFixedSize(22, 64);
    // On each sync a visible slider is centred under the edit being adjusted, one pixel below it,
    // but raised when needed so it stays inside the page. An edit spanning page x 100–138 with its
    // foot at 200 gives the point (119, 201) and an x of 108. On a 240-pixel page the top is
    // min(201, 176) = 176.
    f.binder.add([adjusting = std::move(adjusting), adjust, edits, page] {
        const int n = adjusting();
        if (!adjust->isVisibleTo(page) || n < 0 || n >= int(edits.size()))
            return;
        QWidget *e = edits[std::size_t(n)];
        const QPoint below = e->mapTo(page, QPoint(e->width() / 2, e->height() + 1));
        const int top = std::min(below.y(), page->height() - adjust->height());
        adjust->move(below.x() - adjust->width() / 2, top);
        adjust->raise();
    });
    // Stays null in builds without a correction panel; column skips null widgets.
    QWidget *corr = nullptr;
    if (w.Panel_korekta.present) {
        QGroupBox *box = nullptr;
        if (dials) {
            box = new CaptionBox(page);
            f.adopt(w.Panel_korekta, box);
            box->setAccessibleName(qs(w.Panel_korekta.name()));
        } else {
            box = f.panelBox(w.Panel_korekta, page, qs(w.Panel_korekta.caption));
        }
        corr = box;
        // The box's accessible name follows the caption, whitespace simplified, whenever that
        // caption is not empty.
        f.binder.add([&w, box] {
            const QString t = qs(w.Panel_korekta.caption).simplified();
            if (!t.isEmpty() && box->accessibleName() != t)
                box->setAccessibleName(t);
        });
        auto *cg = new QGridLayout(box);
        compact(cg);
        cg->setHorizontalSpacing(dials ? 1 : 2);
        // Two columns of four, or in the narrow builds two rows of four.
        const int half = (w.variant.cylinders + 1) / 2;
        for (int i = 0; i < w.variant.cylinders; ++i) {
            auto &k = *w.corrections[i];
            // A missing correction leaves its grid cell empty.
            if (!k.present)
                continue;
            auto *cap = new QLabel(QString::number(i + 1), box);
            auto *spin = f.make(k, box);
            spin->setMaximumWidth(dials ? 40 : 56);
            setBuddy(cap, spin);
            nameInLanguage(f.binder, spin, f.texts, own::NameCylinder, "Cylinder %1", i + 1);
            const int row = dials ? i / half : i % half;
            const int col = 2 * (dials ? i % half : i / half);
            cg->addWidget(cap, row, col);
            cg->addWidget(spin, row, col + 1);
        }
    }
    QWidget *kelm = w.Dobor_Kelm_BitBtn.present ? f.make(w.Dobor_Kelm_BitBtn, page) : nullptr;

    // A column stacks the boxes that exist, top first, and a trailing stretch keeps them at the
    // top.
    auto column = [&](std::initializer_list<QWidget *> boxes, int stretch = 0) {
        auto *c = new QVBoxLayout;
        if (dials)
            c->setSpacing(2);
        for (QWidget *b : boxes)
            if (b)
                c->addWidget(b);
        c->addStretch();
        top->addLayout(c, stretch);
    };
    if (dials) {
        // Five columns, so the page fits under the instruments without scrolling.
        column({engine, corr});
        column({injector, fuel, sensors});
        column({level, pressure});
        column({toPetrol});
        column({toGas, kelm});
    } else {
        column({engine, injector});
        column({fuel, sensors, pressure});
        column({toPetrol, corr});
        // The level near the top of its column, so the slider has room below the edits.
        column({level, toGas, kelm});
    }
    if (w.wykres_CheckBox.present) {
        // Made so the control has its widget and accessible name, but hidden when the page is
        // built.
        auto *lock = f.make(w.wykres_CheckBox, page);
        lock->setAccessibleName(QStringLiteral("Petrol map locked"));
        lock->hide();
    }

    if (dials) {
        // Narrow selectors; their lists still open as wide as their items.
        for (auto *box : page->findChildren<QComboBox *>()) {
            // In the narrow builds each selector's width is sized for four characters instead of
            // its longest item.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(4);
        }
    }
    // The page goes into this scroll area without a frame and is resized with it.
    setWidget(page);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

} // namespace qiro
