#pragma once
// A whole main window on faked platform, for one build.

#include <gtest/gtest.h>

#include <memory>

#include "form/intent.h"
#include "form/tqiro.h"
#include "support/fakes.h"
#include "support/test_access.h"
#include "support/texts.h"

namespace qiro::test {

struct WindowHarness {
    // files: the platform's own in place of files in memory.
    explicit WindowHarness(const Variant& v = kVariant400, Files* files = nullptr)
        : env(withFiles(fake.env, files)), q(std::make_unique<TQIRO>(v, env, shippedTexts()))
    {
    }
    FakeEnv fake;
    Env env;
    std::unique_ptr<TQIRO> q;
    Window& w() { return q->w; }
    Core& core() { return concerns(q).core; }

    // The user's act on a control, handed to the handler table as the view
    // hands it on; false when it changed nothing.
    bool act(Control& c, Intent i = {})
    {
        if (!handlers_) {
            handlers_ = std::make_unique<Handlers>();
            q->exposeHandlers(*handlers_);
        }
        return handlers_->dispatch(c, i);
    }

private:
    static Env withFiles(const Env& e, Files* files)
    {
        if (!files)
            return e;
        return Env{e.store, e.ports,  e.dialogs, e.shell,  e.taskbar,
                   e.screen, e.timers, e.port,    e.locale, *files};
    }
    std::unique_ptr<Handlers> handlers_;
};

} // namespace qiro::test
