/*
 * Change detection for the view works by snapshots. Each watched control keeps a copy of every
 * field it shows, taken as a tuple and compared with the live values when asked. entryFor picks
 * the field set from the control's kind, and takeChanged asks every entry in turn. The rest wraps
 * the platform's timers and port so that each callback they deliver ends with ChangeNotice::raise.
 * A port write marks that a reply is due, and a receive marks itself as the cause.
 */
#include "form/change_notice.h"

#include <tuple>
#include <type_traits>

#include "form/controls.h"

namespace qiro {
namespace {

// Every field a control shows, as references into the control.
auto shown(const Control &c) {
    // std::tie gives references, so comparing or copying this tuple reads the control's current
    // values.
    return std::tie(c.caption, c.hint, c.visible, c.enabled, c.present, c.tag);
}
// Each overload adds the kind's own fields to the common ones. Watched<T> picks the overload by
// the static type T.
template <typename... F> auto shownWith(const Control &c, const F &...fields) {
    return std::tuple_cat(shown(c), std::tie(fields...));
}
auto fieldsOf(const Control &c) {
    return shown(c);
}
auto fieldsOf(const Label &c) {
    return shownWith(c, c.fontColor);
}
auto fieldsOf(const Panel &c) {
    return shownWith(c, c.color, c.height, c.fontBold);
}
auto fieldsOf(const Button &c) {
    return shownWith(c, c.textOn, c.textOff, c.down);
}
auto fieldsOf(const CheckBox &c) {
    return shownWith(c, c.checked);
}
auto fieldsOf(const RadioButton &c) {
    return shownWith(c, c.checked);
}
auto fieldsOf(const ComboBox &c) {
    return shownWith(c, c.items, c.itemIndex);
}
auto fieldsOf(const Edit &c) {
    return shownWith(c, c.text, c.color);
}
auto fieldsOf(const Memo &c) {
    return shownWith(c, c.lines);
}
auto fieldsOf(const MenuItem &c) {
    return shownWith(c, c.checked, c.removed);
}
auto fieldsOf(const TabSheet &c) {
    return shownWith(c, c.tabVisible);
}
auto fieldsOf(const TabControl &c) {
    return shownWith(c, c.pages, c.activePage, c.dragAutomatic);
}
auto fieldsOf(const ToggleSwitch &c) {
    return shownWith(c, c.on, c.textOn, c.textOff, c.onColor, c.offColor);
}
auto fieldsOf(const Image &c) {
    return shownWith(c, c.resource);
}
auto fieldsOf(const Instrument &c) {
    return shownWith(c, c.style, c.value, c.valueFrom, c.valueTo, c.name1, c.name2, c.valueUnit,
                     c.text, c.decimals, c.sectorOffset, c.arrowShape, c.color);
}
auto fieldsOf(const Led &c) {
    return shownWith(c, c.lit, c.flashing, c.onColor, c.offColor);
}
auto fieldsOf(const Grid &c) {
    return shownWith(c, c.colCount, c.rowCount, c.revision, c.colWidth, c.rowHeight, c.topRow,
                     c.leftCol, c.drawSelection, c.selection, c.viewRevision);
}
auto fieldsOf(const Chart &c) {
    return shownWith(c, c.leftAxisTitle, c.rightAxisMax, c.bottomAxisMax, c.leftAxisMax);
}
auto fieldsOf(const Series &c) {
    return shownWith(c, c.title, c.points, c.colors, c.revision);
}
auto fieldsOf(const SpinEdit &c) {
    return shownWith(c, c.value, c.min, c.max, c.step, c.decimals, c.unit, c.dial, c.name1, c.name2,
                     c.keepsOffset);
}
auto fieldsOf(const Slider &c) {
    return shownWith(c, c.value, c.min, c.max, c.name1, c.name2);
}
auto fieldsOf(const ProgressBar &c) {
    return shownWith(c, c.min, c.max, c.step, c.position);
}
// The trend's revision is a returned value, so it is stored by value with make_tuple; a temporary
// cannot be tied.
auto fieldsOf(const MiniTrend &c) {
    const auto &ch = c.trend.channels;
    return std::tuple_cat(shownWith(c, ch[0].name1, ch[0].name2, ch[0].valueUnit, ch[0].valueTo,
                                    ch[1].name1, ch[1].name2, ch[1].valueUnit, ch[1].valueTo),
                          std::make_tuple(c.trend.revision()));
}
auto fieldsOf(const DateTimePicker &c) {
    return shownWith(c, c.value);
}

// Strips the references from the field tuple, so a snapshot holds values that compare element-wise
// against a tuple of live references.
template <typename Tuple> struct Values;
template <typename... F> struct Values<std::tuple<F...>> {
    using type = std::tuple<std::decay_t<F>...>;
};

} // namespace

class ControlWatch::Entry {
  public:
    virtual ~Entry() = default;
    // Compares the control with the copy; a changed control's copy follows it.
    virtual bool changed() = 0;
};

namespace {

// The entry keeps a reference to the control, so the control must outlive the watch.
template <typename T> class Watched final : public ControlWatch::Entry {
  public:
    explicit Watched(const T &c) : c_(c), copy_(fieldsOf(c)) {}
    // On a change the whole snapshot is replaced, so the next call compares against the latest
    // values.
    bool changed() override {
        const auto now = fieldsOf(c_);
        if (copy_ == now)
            return false;
        copy_ = now;
        return true;
    }

  private:
    const T &c_;
    typename Values<decltype(fieldsOf(std::declval<const T &>()))>::type copy_;
};

// The status bar's panels have no comparison of their own.
class WatchedStatusBar final : public ControlWatch::Entry {
  public:
    explicit WatchedStatusBar(const StatusBar &c) : c_(c), common_(shown(c)), panels_(c.panels) {}
    bool changed() override {
        // A different panel count counts as a change. Beyond that, only each panel's text, width
        // and ownerDrawn are compared, and the loop stops at the first difference.
        bool same = common_ == shown(c_) && panels_.size() == c_.panels.size();
        for (std::size_t i = 0; same && i < panels_.size(); ++i)
            same = panels_[i].text == c_.panels[i].text && panels_[i].width == c_.panels[i].width &&
                   panels_[i].ownerDrawn == c_.panels[i].ownerDrawn;
        if (same)
            return false;
        common_ = shown(c_);
        panels_ = c_.panels;
        return true;
    }

  private:
    const StatusBar &c_;
    Values<decltype(shown(std::declval<const Control &>()))>::type common_;
    std::vector<StatusPanel> panels_;
};

template <typename T> std::unique_ptr<ControlWatch::Entry> watched(const Control &c) {
    return std::make_unique<Watched<T>>(static_cast<const T &>(c));
}

// GroupBox and any control of kind Other that is not a DateTimePicker get only the common fields.
// The return after the switch covers a kind value outside the listed ones.
std::unique_ptr<ControlWatch::Entry> entryFor(const Control &c) {
    using K = Control::Kind;
    switch (c.kind()) {
    case K::Label:
        return watched<Label>(c);
    case K::Panel:
        return watched<Panel>(c);
    case K::Button:
        return watched<Button>(c);
    case K::CheckBox:
        return watched<CheckBox>(c);
    case K::RadioButton:
        return watched<RadioButton>(c);
    case K::ComboBox:
        return watched<ComboBox>(c);
    case K::Edit:
        return watched<Edit>(c);
    case K::SpinEdit:
        return watched<SpinEdit>(c);
    case K::Memo:
        return watched<Memo>(c);
    case K::MenuItem:
        return watched<MenuItem>(c);
    case K::TabSheet:
        return watched<TabSheet>(c);
    case K::TabControl:
        return watched<TabControl>(c);
    case K::StatusBar:
        return std::make_unique<WatchedStatusBar>(static_cast<const StatusBar &>(c));
    case K::ToggleSwitch:
        return watched<ToggleSwitch>(c);
    case K::Image:
        return watched<Image>(c);
    case K::Instrument:
        return watched<Instrument>(c);
    case K::Led:
        return watched<Led>(c);
    case K::Grid:
        return watched<Grid>(c);
    case K::Chart:
        return watched<Chart>(c);
    case K::Series:
        return watched<Series>(c);
    case K::Slider:
        return watched<Slider>(c);
    case K::ProgressBar:
        return watched<ProgressBar>(c);
    case K::Trend:
        return watched<MiniTrend>(c);
    case K::GroupBox:
        return watched<Control>(c);
    case K::Other:
        if (dynamic_cast<const DateTimePicker *>(&c))
            return watched<DateTimePicker>(c);
        return watched<Control>(c);
    }
    return watched<Control>(c);
}

} // namespace

ControlWatch::ControlWatch() = default;
ControlWatch::~ControlWatch() = default;

// The returned number is the entry's index. Entries are only appended here, so earlier numbers
// stay valid.
std::size_t ControlWatch::add(const Control &c) {
    entries_.push_back(entryFor(c));
    return entries_.size() - 1;
}

std::vector<std::size_t> ControlWatch::takeChanged() {
    std::vector<std::size_t> out;
    // Every entry is asked, even after a change is found. That brings every snapshot up to date,
    // and the numbers come out in ascending order.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->changed())
            out.push_back(i);
    return out;
}

namespace {

// raise runs even when no callback was set, and it hands over and clears the causes gathered since
// the last raise.
std::function<void()> noticing(std::function<void()> cb, ChangeNotice &n) {
    return [cb = std::move(cb), &n] {
        if (cb)
            cb();
        n.raise();
    };
}

// Only setCallback is wrapped; every other call goes straight to the inner timer.
class NoticingTimer : public Timer {
  public:
    NoticingTimer(std::unique_ptr<Timer> t, ChangeNotice &n) : t_(std::move(t)), n_(n) {}
    void setInterval(int ms) override { t_->setInterval(ms); }
    int interval() const override { return t_->interval(); }
    void start() override { t_->start(); }
    void stop() override { t_->stop(); }
    bool running() const override { return t_->running(); }
    void setCallback(std::function<void()> cb) override {
        t_->setCallback(noticing(std::move(cb), n_));
    }

  private:
    std::unique_ptr<Timer> t_;
    ChangeNotice &n_;
};

} // namespace

class NoticingEnv::Timers : public TimerFactory {
  public:
    Timers(TimerFactory &inner, ChangeNotice &n) : inner_(inner), n_(n) {}
    // Every timer created through this factory is wrapped, so all timer callbacks end in a raise.
    std::unique_ptr<Timer> create() override {
        return std::make_unique<NoticingTimer>(inner_.create(), n_);
    }

  private:
    TimerFactory &inner_;
    ChangeNotice &n_;
};

class NoticingEnv::Port : public SerialPort {
  public:
    Port(SerialPort &inner, ChangeNotice &n) : p_(inner), n_(n) {}
    void setPortName(std::string_view name) override { p_.setPortName(name); }
    std::string portName() const override { return p_.portName(); }
    std::optional<std::string> open(int baud) override { return p_.open(baud); }
    void close() override { p_.close(); }
    bool isOpen() const override { return p_.isOpen(); }
    std::optional<std::string> write(const std::vector<std::uint8_t> &bytes) override {
        // The mark is set before the write and does not depend on its result. It stays pending
        // until the next raise.
        n_.requestSent();
        return p_.write(bytes);
    }
    std::vector<std::uint8_t> readAll() override { return p_.readAll(); }
    void clearError() override { p_.clearError(); }
    void setReceiveHandler(std::function<void(int)> cb) override {
        // The wrapper captures this, so the Port must outlive the inner port's use of the handler.
        // received is set before raise, so the listener's cause reports it.
        p_.setReceiveHandler([cb = std::move(cb), this](int waiting) {
            if (cb)
                cb(waiting);
            n_.received();
            n_.raise();
        });
    }
    void setErrorHandler(std::function<void(std::string)> cb) override {
        // An error sets no cause of its own. The listener sees only a requestSent mark left
        // pending from earlier.
        p_.setErrorHandler([cb = std::move(cb), this](std::string text) {
            if (cb)
                cb(std::move(text));
            n_.raise();
        });
    }
    void pauseMs(int ms) override { p_.pauseMs(ms); }

  private:
    SerialPort &p_;
    ChangeNotice &n_;
};

// env_ refers to *timers_ and *port_, so those two members must be built first; their declaration
// order ensures this. The other platform members pass through unchanged.
NoticingEnv::NoticingEnv(Env &e, ChangeNotice &n)
    : timers_(std::make_unique<Timers>(e.timers, n)), port_(std::make_unique<Port>(e.port, n)),
      env_(std::make_unique<Env>(Env{e.store, e.ports, e.dialogs, e.shell, e.taskbar, e.screen,
                                     *timers_, *port_, e.locale, e.files})) {}

// The destructor is defined here because Timers and Port are complete only in this file.
NoticingEnv::~NoticingEnv() = default;

} // namespace qiro
