#include "link/reply_assembler.h"

#include "link/frames.h"

namespace qiro::link {

ReplyAssembler::Status ReplyAssembler::add(const Bytes& chunk)
{
    const bool first = bytes_.empty();
    bytes_.insert(bytes_.end(), chunk.begin(), chunk.end());
    // A first chunk declares its length whatever its head; later the length is
    // read again only from a headed buffer.
    if (first)
        expected_ = declaredLength(bytes_).value_or(0);
    else if (bytes_.size() > 3 && headed())
        expected_ = *declaredLength(bytes_);
    else
        expected_ = 0;
    return status();
}

void ReplyAssembler::clear()
{
    bytes_.clear();
    expected_ = 0;
}

bool ReplyAssembler::headed() const
{
    return !bytes_.empty() && bytes_[0] == kHead;
}

ReplyAssembler::Status ReplyAssembler::status() const
{
    const int size = int(bytes_.size());
    if (size > 0 && size == expected_)
        return Status::complete;
    if (size <= 3)
        return Status::needsMore;
    if (!headed())
        return Status::badHead;
    return *declaredLength(bytes_) > size ? Status::needsMore : Status::cannotComplete;
}

} // namespace qiro::link
