// The smaller pages of the main window.

#include "platform/qt_text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "codec/translation_table.h"
#include "ui/accessibility.h"
#include "ui/instruments.h"
#include "ui/pages.h"

namespace qiro {
AdaptationPage::AdaptationPage(WidgetFactory &f) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QVBoxLayout(page);
    l->addWidget(f.make(w.Label28, page));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(f.make(w.Button_start, page));
    buttons->addWidget(f.make(w.Button_stop, page));
    buttons->addStretch();
    l->addLayout(buttons);
    auto *progress = f.make<QProgressBar>(w.Adaptacja_progres, page);
    // The bar has no text of its own, so it is named after the TabSheet3 caption, read through the
    // lambda each time it is called.
    nameFollowing(f.binder, progress, [&w] { return w.TabSheet3.caption; });
    l->addWidget(progress);
    // The information text grows by a line at the end of a run.
    auto *info = f.make<QLabel>(w.Adaptacja_info, page);
    // PlainText keeps controller text from being taken as rich text.
    info->setTextFormat(Qt::PlainText);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Read as its text; named by what it is while it has none.
    nameFollowing(f.binder, info, [&w, &texts = f.texts] {
        return w.Adaptacja_info.caption.empty()
                   ? texts.message(own::NameCalibrationInfo, "Calibration information")
                   : w.Adaptacja_info.caption;
    });
    l->addWidget(info);
    l->addStretch();
}

ErrorsPage::ErrorsPage(WidgetFactory &f) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QGridLayout(page);
    auto *activeLabel = f.make<QLabel>(w.Label19, page);
    auto *registeredLabel = f.make<QLabel>(w.Label18, page);
    l->addWidget(activeLabel, 0, 0);
    l->addWidget(registeredLabel, 0, 1);
    auto *active = f.make(w.Actual_errors_Memo, page);
    // Active errors show in bold red; registered ones keep the default style.
    active->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    setBuddy(activeLabel, active);
    auto *registered = f.make(w.Register_errors_memo, page);
    setBuddy(registeredLabel, registered);
    l->addWidget(active, 1, 0);
    l->addWidget(registered, 1, 1);
    // Clears the controller's registered-error log; centred between the two lists.
    auto *clearLog = f.make(w.Button2, page);
    describeInLanguage(f.binder, clearLog, f.texts, own::DescribeClearErrors,
                       "Clears the registered errors in the controller");
    l->addWidget(clearLog, 2, 0, 1, 2, Qt::AlignHCenter);
    // Only row 1, the two lists, takes spare height.
    l->setRowStretch(1, 1);
}

OscilloscopePage::OscilloscopePage(WidgetFactory &f) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QGridLayout(page);
    // One pick at a time is the model's rule: the view shows none checked after a connect.
    int row = 0;
    for (RadioButton *r :
         {&w.OSC_PETROL_LPG, &w.TEMP_LPG_RED, &w.RPM_LAMBDA1, &w.RPM_LAMBDA2, &w.OSC_MAP_P1}) {
        auto *radio = f.make<QRadioButton>(*r, page);
        // With auto-exclusion off Qt neither unchecks siblings nor insists on one checked, so all
        // five can show unchecked and exclusivity stays with the model.
        radio->setAutoExclusive(false);
        l->addWidget(radio, row++, 0);
    }
    auto *trend = f.make(w.Oscyloskop, page);
    nameFollowing(f.binder, trend, [&w] { return w.TabSheet7.caption; });
    // The trend fills row 5 across both columns, below the radios in rows 0 to 4; the stretch on
    // row 5 gives it the spare height.
    l->addWidget(trend, 5, 0, 1, 2);
    l->addWidget(f.make(w.Label6, page), 0, 1);
    l->addWidget(f.make(w.Label5, page), 1, 1);
    l->setRowStretch(5, 1);
}

HelpPage::HelpPage(WidgetFactory &f) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QVBoxLayout(page);
    auto *memo = f.make(w.Help_Memo, page);
    nameInLanguage(f.binder, memo, f.texts, own::NameHelp, "Help");
    l->addWidget(memo);
}

InfoPage::InfoPage(WidgetFactory &f) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QHBoxLayout(page);
    auto *panel = f.make(w.Panel1, page);
    panel->setMouseTracking(true);
    nameFollowing(f.binder, panel, [&w] { return w.TabSheet12.caption; });
    auto *pl = new QHBoxLayout(panel);
    auto *picture = new QLabel(panel);
    // The picture is loaded from ":/pictures/" plus Image1's resource name.
    picture->setPixmap(QPixmap(":/pictures/" + qs(w.Image1.resource)));
    f.adopt(w.Image1, picture);
    picture->setAccessibleName(QStringLiteral("QIRO"));
    pl->addWidget(picture);

    auto *links = new QVBoxLayout;
    for (Label *link : {&w.QIRO_Linl_label, &w.QIRO_Linl_new_label, &w.Label23, &w.Label45}) {
        // Links the variant lacks are skipped and leave no gap.
        if (!link->present)
            continue;
        auto *lw = f.make(*link, panel);
        lw->setCursor(Qt::PointingHandCursor);
        lw->setMouseTracking(true);
        // TabFocus lets the keyboard reach each link while clicks take no focus.
        lw->setFocusPolicy(Qt::TabFocus);
        links->addWidget(lw);
    }
    links->addStretch();
    auto *flags = new QGridLayout;
    static const char *pictures[] = {"de", "gb", "pl", "ru", "cz", "tr", "th", "gr"};
    int i = 0;
    for (const auto &lang : w.variant.languages) {
        auto *btn = new QToolButton(panel);
        // lang.flag has to name a Button in w; the static_cast does not check it.
        auto &state = *static_cast<Button *>(w.find(lang.flag));
        f.adopt(state, btn);
        // The i-th language takes the i-th picture name, so the order of the languages list
        // decides each flag.
        btn->setIcon(QIcon(QString(":/pictures/flag_%1.png").arg(pictures[i])));
        btn->setIconSize(QSize(36, 24));
        btn->setAutoRaise(true);
        btn->setAccessibleName(qs(std::string(lang.caption)));
        btn->setToolTip(qs(std::string(lang.caption)));
        // Four flags a row: the sixth (i = 5) lands in row 1, column 1.
        flags->addWidget(btn, i / 4, i % 4);
        ++i;
    }
    links->addLayout(flags);
    pl->addLayout(links);
    l->addWidget(panel);
}

OtherPage::OtherPage(WidgetFactory &f, TabSheet &t) {
    auto &w = f.w;
    auto *page = this;
    auto *l = new QVBoxLayout(page);
    // Only TabSheet8 in builds with largeBarsShown gets the cylinder bars, with stretch 1, and
    // only TabSheet6 the OBD group; any other sheet holds just the stretch.
    if (&t == &w.TabSheet8 && w.variant.decode.largeBarsShown)
        l->addWidget(cylinderBars(f, page), 1);
    if (&t == &w.TabSheet6) {
        auto *obd = f.make<QGroupBox>(w.ParametryOBD2, page);
        auto *ol = new QVBoxLayout(obd);
        ol->addWidget(f.make(w.Label26, obd));
        ol->addWidget(f.make(w.GroupBox20, obd));
        ol->addWidget(f.make(w.GroupBox21, obd));
        ol->addWidget(f.make(w.Label25, obd));
        l->addWidget(obd);
    }
    // The stretch keeps the controls at the top of the page.
    l->addStretch();
}

} // namespace qiro
