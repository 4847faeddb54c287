#pragma once
// The main window's composition root: builds every concern and wires them in
// one place. Two routes lead in: the user's acts through the handler table
// (exposeHandlers), and the window's, the timers' and the port's events
// through the root's own Events. The view gets the handler table, the
// window's controls and read-only snapshots; the concerns stay private.

#include <memory>

#include "codec/translation_table.h"
#include "form/env.h"
#include "form/window.h"

namespace qiro {

class Handlers;
class LinkEvents;
struct CurveSeries;
struct KnotChart;

class TQIRO {
  private:
    // The concerns, and what one tells another; defined with the wiring.
    struct Concerns;
    class Events;
    std::unique_ptr<Concerns> concerns_;

  public:
    TQIRO(const Variant& v, Env& env, const SourceTable& texts, LaunchEnv* launch = nullptr);
    // With linkEvents in place of the concerns behind the link (a test's recorder).
    TQIRO(const Variant& v, Env& env, const SourceTable& texts, LinkEvents& linkEvents);
    ~TQIRO();
    TQIRO(const TQIRO&) = delete;
    TQIRO& operator=(const TQIRO&) = delete;

    // The window's controls: the view shows them and hands the user's changes
    // to the handler table.
    Window& w;

    // Every concern's handlers of its controls, for the view to dispatch to. A
    // change of the page runs the new page's show handler, then the old page's
    // hide handler, once per real change of the current page.
    void exposeHandlers(Handlers& h);

    // The window's own events.
    void FormCreate();
    void FormPaint();
    void FormClose();

    // Where the program last moved the focus; the view follows each new request.
    struct FocusRequest {
        const Control* target = nullptr;
        int revision = 0;
    };
    FocusRequest focusRequest() const;
    // The calibration voltage being adjusted, 0..3, or -1.
    int calibrationTarget() const;

    // What the Mapa page draws beyond the window's controls, read only: the
    // knot chart, the key receiver's focus requests (a counter bumped whenever
    // Ed_chart2 takes the focus), the curves on both map charts and the texts
    // of the window's language.
    struct MapSnapshot {
        const KnotChart& knotChart;
        const int& keyFocus;
        const CurveSeries& curves1;
        const CurveSeries& curves2;
        const TranslationTable& texts;
    };
    MapSnapshot mapSnapshot() const;
    // The texts of the window's language, read only.
    const TranslationTable& texts() const;

  private:
    TQIRO(const Variant& v, Env& env, const SourceTable& texts, LinkEvents* linkEvents,
          LaunchEnv* launch);
    void followPage();

    // Reaches the concerns in tests only (tests/support/test_access.h).
    friend struct TestAccess;
};

} // namespace qiro
