#pragma once
// A whole main window on faked platform, for one build.

#include <gtest/gtest.h>

#include <memory>

#include "form/tqiro.h"
#include "support/fakes.h"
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
    Core& core() { return q->core; }
};

} // namespace qiro::test
