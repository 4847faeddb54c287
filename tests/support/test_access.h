#pragma once
// Test-only access to the concerns behind the composition root. The view and
// the platform reach them only through the handler table and the root's
// routes; a test reaches them here to set up a state or to check one
// concern's own state.

#include <memory>

#include "form/concerns.h"

namespace qiro {

struct TestAccess {
    using Concerns = TQIRO::Concerns;
    static Concerns& concerns(TQIRO& q) { return *q.concerns_; }
};

// The concerns of q, for tests only.
inline TestAccess::Concerns& concerns(TQIRO& q) { return TestAccess::concerns(q); }
template <typename Root> TestAccess::Concerns& concerns(const std::unique_ptr<Root>& q)
{
    return TestAccess::concerns(*q);
}

} // namespace qiro
