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
    explicit WindowHarness(const Variant& v = kVariant400)
        : q(std::make_unique<TQIRO>(v, fake.env, shippedTexts()))
    {
    }
    FakeEnv fake;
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
    std::unique_ptr<Handlers> handlers_;
};

} // namespace qiro::test
