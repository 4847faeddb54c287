/*
 * Moves slots through the queue: put fills next and after-next, takeNext shifts them forward one
 * place, and takeMarkerAtFront drops a marker only while no frame is pending.
 */
#include "link/command_queue.h"

namespace qiro::link {

void CommandQueue::put(Slot next, Slot afterNext)
{
    if (!next.empty())
        next_ = std::move(next);
    if (!afterNext.empty())
        afterNext_ = std::move(afterNext);
}

Slot CommandQueue::takeNext()
{
    Slot taken = std::move(next_);
    next_ = std::move(afterNext_);
    afterNext_ = {};
    return taken;
}

bool CommandQueue::takeMarkerAtFront()
{
    if (!pending_.empty())
        return false;
    if (next_.isZapis()) {
        takeNext();
        return true;
    }
    // A marker standing behind an empty next slot counts as at the front too.
    if (next_.empty() && afterNext_.isZapis()) {
        afterNext_ = {};
        return true;
    }
    return false;
}

void CommandQueue::clear()
{
    pending_.clear();
    next_ = {};
    afterNext_ = {};
}

} // namespace qiro::link
