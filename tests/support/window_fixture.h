#pragma once
// A whole main window on faked platform, for one build.

#include <gtest/gtest.h>

#include <memory>

#include "form/tqiro.h"
#include "support/fakes.h"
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
    Core& core() { return q->core; }

private:
    static Env withFiles(const Env& e, Files* files)
    {
        if (!files)
            return e;
        return Env{e.store, e.ports,  e.dialogs, e.shell,  e.taskbar,
                   e.screen, e.timers, e.port,    e.locale, *files};
    }
};

} // namespace qiro::test
