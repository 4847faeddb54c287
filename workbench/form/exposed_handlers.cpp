// Each concern's handlers for its controls, keyed by the control. The view
// hands every intent of the user to Handlers::dispatch and nothing else.

#include "form/concerns.h"
#include "form/intent.h"

namespace qiro {
namespace {

// Copies the pointer position, the buttons and the modifier keys of an intent into the MouseClick
// the chart editors' mouse handlers take; the intent's value, series and key are left out.
MouseClick clickOf(const Intent &i) {
    MouseClick m;
    m.x = i.x;
    m.y = i.y;
    m.left = i.buttons.left;
    m.right = i.buttons.right;
    m.middle = i.buttons.middle;
    m.shift = i.modifiers.shift;
    m.ctrl = i.modifiers.ctrl;
    m.alt = i.modifiers.alt;
    return m;
}

// The arrows and Delete map one to one; None, Other and any other key all become KnotKey::Other,
// so the knot editor tells apart only these five keys.
KnotKey knotKey(Key k) {
    switch (k) {
    case Key::Left:
        return KnotKey::Left;
    case Key::Right:
        return KnotKey::Right;
    case Key::Up:
        return KnotKey::Up;
    case Key::Down:
        return KnotKey::Down;
    case Key::Delete:
        return KnotKey::Delete;
    default:
        return KnotKey::Other;
    }
}

} // namespace

// bind turns a no-argument member function into a handler, capturing this and the member pointer
// by value so the lambda still works after bind returns. Because dispatch writes the user's change
// into the control before any handler runs, each handler bound here already reads the new item,
// value or mark from its control.
void Commands::exposeHandlers(Handlers &h) {
    auto bind = [&](Control &c, Gesture g, void (Commands::*f)()) {
        h.on(c, g, [this, f] { (this->*f)(); });
    };
    bind(w_.Sel_Impuls, Gesture::Pick, &Commands::Sel_ImpulsChange);
    bind(w_.Sel_RPM_signal, Gesture::Pick, &Commands::Sel_RPM_signalChange);
    bind(w_.Sel_Typ_silnika, Gesture::Pick, &Commands::Sel_Typ_silnikaChange);
    bind(w_.P1_MAP_changer, Gesture::Pick, &Commands::P1_MAP_changerChange);
    bind(w_.T_RED_changer, Gesture::Pick, &Commands::T_RED_changerChange);
    bind(w_.T_GAZ_changer, Gesture::Pick, &Commands::T_GAZ_changerChange);
    bind(w_.Sel_cyl, Gesture::Pick, &Commands::Sel_cylChange);
    bind(w_.Sel_Typ_wtrysku, Gesture::Pick, &Commands::Sel_Typ_wtryskuChange);
    bind(w_.P_pracy_changer, Gesture::Set, &Commands::P_pracy_changerAValueChanged);
    bind(w_.P_min_changer, Gesture::Set, &Commands::P_min_changerAValueChanged);
    bind(w_.Temp_LPG_changer, Gesture::Set, &Commands::Temp_LPG_changerAValueChanged);
    bind(w_.RPM_Prog_przel, Gesture::Set, &Commands::RPM_Prog_przelAValueChanged);
    bind(w_.T_CYL_seqence, Gesture::Set, &Commands::T_CYL_seqenceAValueChanged);
    bind(w_.T_zwloki_changer, Gesture::Set, &Commands::T_zwloki_changerAValueChanged);
    bind(w_.RPM_Max_To_Petrol, Gesture::Set, &Commands::RPM_Max_To_PetrolAValueChanged);
    bind(w_.RPM_Min_To_Petrol, Gesture::Set, &Commands::RPM_Min_To_PetrolAValueChanged);
    bind(w_.Min_Temp_Petrol_changer, Gesture::Set, &Commands::Min_Temp_Petrol_changerValueChanged);
    bind(w_.T_przel_to_LPG, Gesture::Set, &Commands::T_przel_to_LPGAValueChanged);
    bind(w_.Check_Injector_plus, Gesture::Click, &Commands::Check_Injector_plusClick);
    bind(w_.Check_by_first, Gesture::Click, &Commands::Check_by_firstClick);
    bind(w_.Full_group_CheckBox, Gesture::Click, &Commands::Full_group_CheckBoxClick);
    // Both fuel-gas radios run one handler; by the time it runs, applyUserChange has marked the
    // clicked radio checked and unchecked the rest of its group, if it has one.
    bind(w_.LPG_RadioButton, Gesture::Click, &Commands::LPG_CNG_RadioButtonClick);
    bind(w_.CNG_RadioButton, Gesture::Click, &Commands::LPG_CNG_RadioButtonClick);
    bind(w_.Reset1, Gesture::Click, &Commands::Reset1Click);
    bind(w_.Button2, Gesture::Click, &Commands::Button2Click);
    // Every correction control runs the same kor_X_Change with no argument, so the handler is not
    // told which correction changed.
    for (auto *k : w_.corrections)
        bind(*k, Gesture::Set, &Commands::kor_X_Change);
    // The fuel switch's handler gets the switch itself; whether the click flips it is decided by
    // its togglesOnClick in applyUserChange.
    h.on(w_.paliwo_Switch, Gesture::Click, [this] { paliwo_SwitchClick(&w_.paliwo_Switch); });
    // Each lambda captures its own LED pointer, so Cyl_x_ledClick learns which cylinder's LED was
    // clicked.
    for (auto *led : w_.cylinderLeds)
        h.on(*led, Gesture::Click, [this, led] { Cyl_x_ledClick(led); });
}

// Every level-voltage edit and the sensor selector share one Enter handler, which is given the
// control that took the focus.
void Calibration::exposeHandlers(Handlers &h) {
    for (Edit *e : w_.levelVoltages)
        h.on(*e, Gesture::Enter, [this, e] { Ch_U_LPG_X_Enter(e); });
    auto &type = w_.Rodz_czuj_LPG;
    h.on(type, Gesture::Enter, [this, &type] { Ch_U_LPG_X_Enter(&type); });
    // The sensor selector and the slider share Ch_U_LPG_X_Change, and both run Ch_U_LPG_X_Exit
    // when the focus leaves.
    h.on(type, Gesture::Pick, [this, &type] { Ch_U_LPG_X_Change(&type); });
    h.on(type, Gesture::Leave, [this] { Ch_U_LPG_X_Exit(); });
    auto &slider = w_.Ch_U_LPG_changer;
    h.on(slider, Gesture::Set, [this] { Ch_U_LPG_changerValueChange(); });
    // Set runs on every value the slider passes through, but the shared change handler runs only
    // once the slider is let go.
    h.on(slider, Gesture::Release, [this, &slider] { Ch_U_LPG_X_Change(&slider); });
    h.on(slider, Gesture::Leave, [this] { Ch_U_LPG_X_Exit(); });
}

void LiveView::exposeHandlers(Handlers &h) {
    h.on(w_.Error_Led, Gesture::Click, [this] { Error_LedClick(&w_.Error_Led); });
    for (auto *r : w_.cylinderRadios)
        h.on(*r, Gesture::Click, [this, r] { RadioButtonxClick(r); });
}

// The four link labels share one click handler and one hover handler, each told which label was
// used.
void Startup::exposeHandlers(Handlers &h) {
    h.on(c_.w.Exit1, Gesture::Click, [this] { Exit1Click(); });
    for (Label *l :
         {&c_.w.QIRO_Linl_label, &c_.w.QIRO_Linl_new_label, &c_.w.Label23, &c_.w.Label45}) {
        h.on(*l, Gesture::Click, [this, l] { QIRO_Linl_labelClick(l); });
        h.on(*l, Gesture::Hover, [this, l] { QIRO_Linl_labelMouseMove(l); });
    }
    h.on(c_.w.Panel1, Gesture::Hover, [this] { Panel1MouseMove(); });
}

void Languages::exposeHandlers(Handlers &h) {
    for (auto *item : c_.w.JazykMenu.items)
        h.on(*item, Gesture::Click, [this, item] { Check_jazyk(item); });
    // Flags are looked up by the names in kAllLanguages; a language whose flag find does not
    // return gets no flag handler.
    for (const auto &lang : kAllLanguages)
        if (auto *flag = c_.w.find(lang.flag))
            h.on(*flag, Gesture::Click, [this, flag] { LangClick(flag); });
}

void Adaptation::exposeHandlers(Handlers &h) {
    h.on(w_.Button_start, Gesture::Click, [this] { Button_startClick(&w_.Button_start); });
    h.on(w_.Button_stop, Gesture::Click, [this] { Button_stopClick(&w_.Button_stop); });
}

void Oscilloscope::exposeHandlers(Handlers &h) {
    for (auto *radio : w_.oscilloscopeChannel.members)
        h.on(*radio, Gesture::Click, handlerFor(*radio));
}

void MapEditors::exposeHandlers(Handlers &h) {
    auto &w = c_.w;
    // Chart editor: the paint box lies over the map chart's plot area and counts
    // in its own 652 px.
    h.on(w.PaintBox1, Gesture::Press, [this](const Intent &i) { PaintBox1MouseDown(clickOf(i)); });
    h.on(w.PaintBox1, Gesture::Release, [this] { PaintBox1MouseUp(); });
    h.on(w.PaintBox1, Gesture::Hover, [this, &w] { Chart1MouseMove(&w.Chart1); });
    // One spin control serves both arrows: a negative value means the down arrow, zero or above
    // means the up arrow.
    h.on(w.AbSpinButton1, Gesture::Click, [this](const Intent &i) {
        if (i.value < 0)
            AbSpinButton1DownClick();
        else
            AbSpinButton1UpClick();
    });
    h.on(w.Button3, Gesture::Click, [this] { Button3Click(); });
    // Each pair of buttons runs the same handler, so either button of a pair does the same thing.
    for (Button *b : {&w.BitBtn1, &w.BitBtn1a})
        h.on(*b, Gesture::Click, [this] { BitBtn1Click(); });
    for (Button *b : {&w.BitBtn2, &w.BitBtn2a})
        h.on(*b, Gesture::Click, [this] { BitBtn2Click(); });
    for (Panel *p : {&w.zoom, &w.zoom_S}) {
        h.on(*p, Gesture::Click, [this, p] { zoomClick(p); });
        h.on(*p, Gesture::Hover, [this, p] { zoomMouseMove(p); });
    }
    for (Chart *c : {&w.Chart1, &w.Chart2})
        h.on(*c, Gesture::Hover, [this, c] { Chart1MouseMove(c); });

    // Grid editor: cells counted from 1, past the fixed row and column.
    h.on(w.MAPGrid, Gesture::Pick, [this](const Intent &i) { MAPGridSelectCell(i.x, i.y); });
    // The release tells the grid whether the left button was let go and which cells the user
    // selected.
    h.on(w.MAPGrid, Gesture::Release,
         [this](const Intent &i) { MAPGridMouseUp(i.buttons.left, i.cells); });
    h.on(w.lupa_button, Gesture::Click, [this] { lupa_button2Click(); });

    // Knot editor: the knot chart's pixel counts in its 42..699 px, its value is
    // the time under the pointer; the release is the chart's click.
    h.on(w.Chart2, Gesture::Press, [this](const Intent &i) {
        const MouseClick m = clickOf(i);
        Chart2MouseDown(m, i.value);
        Chart2ClickSeries(m, i.series == 1);
    });
    h.on(w.Chart2, Gesture::Release, [this] { Chart2Click(); });
    h.on(w.Ed_chart2, Gesture::Key, [this](const Intent &i) { Ed_chart2KeyDown(knotKey(i.key)); });
    // Leaving any of the three type pages runs the same TypSExit.
    for (TabSheet *page : {&w.Typ_E, &w.TypB, &w.TypS})
        h.on(*page, Gesture::Leave, [this] { TypSExit(); });
}

// Handlers::on replaces any earlier handler for the same control and gesture, so if two concerns
// registered the same pair, the one registered later here would be the one that runs.
void TQIRO::exposeHandlers(Handlers &h) {
    auto &q = *concerns_;
    q.startup.exposeHandlers(h);
    q.languages.exposeHandlers(h);
    q.liveView.exposeHandlers(h);
    q.commands.exposeHandlers(h);
    q.calibration.exposeHandlers(h);
    q.adaptation.exposeHandlers(h);
    q.oscilloscope.exposeHandlers(h);
    q.mapEditors.exposeHandlers(h);
    q.service.exposeHandlers(h);
    q.dataFile.exposeHandlers(h);
    h.on(w.polacz, Gesture::Click, [&q] { q.link.polaczClick(&q.w.polacz); });
    h.on(w.rozlacz1, Gesture::Click, [&q] { q.link.rozlacz1Click(); });
    // Every port menu item except connect and disconnect switches the port and is passed its own
    // item, so a port item added to PortCOMMenu is wired here with no further change.
    for (auto *item : w.PortCOMMenu.items)
        if (item != &w.polacz && item != &w.rozlacz1)
            h.on(*item, Gesture::Click, [&q, item] { q.link.zmien_port_COM(item); });
    // The connect switch always reports true, whatever state the click left it in.
    h.on(w.Polacz_switch, Gesture::Click, [&q] { q.link.Polacz_switchStatusChanged(true); });
    h.on(w.Dobor_Kelm_BitBtn, Gesture::Click, [&q] { q.launcher.Dobor_Kelm_BitBtnClick(); });
    // The user turned the page: its show handler, then the left page's hide
    // handler. Any other act may have changed the page too (the error banner
    // shows the Error page, a disconnect hides the Serwis tab).
    h.on(w.tab_control, Gesture::Pick, [this] { followPage(); });
    // afterEach holds only one follow-up, and this call sets it. It runs after every dispatched
    // intent that changed something, even when no handler was registered for that gesture.
    h.afterEach([this] { followPage(); });
}

} // namespace qiro
