#include "form/change_notice.h"

namespace qiro {
namespace {

std::function<void()> noticing(std::function<void()> cb, ChangeNotice &n) {
    return [cb = std::move(cb), &n] {
        if (cb)
            cb();
        n.raise();
    };
}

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
        return p_.write(bytes);
    }
    std::vector<std::uint8_t> readAll() override { return p_.readAll(); }
    void clearError() override { p_.clearError(); }
    void setReceiveHandler(std::function<void(int)> cb) override {
        p_.setReceiveHandler([cb = std::move(cb), this](int waiting) {
            if (cb)
                cb(waiting);
            n_.raise();
        });
    }
    void setErrorHandler(std::function<void(std::string)> cb) override {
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

NoticingEnv::NoticingEnv(Env &e, ChangeNotice &n)
    : timers_(std::make_unique<Timers>(e.timers, n)), port_(std::make_unique<Port>(e.port, n)),
      env_(std::make_unique<Env>(Env{e.store, e.ports, e.dialogs, e.shell, e.taskbar, e.screen,
                                     *timers_, *port_, e.locale, e.files})) {}

NoticingEnv::~NoticingEnv() = default;

} // namespace qiro
