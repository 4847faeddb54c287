/*
 * Turns a window description into a Form. A bounds-checked Reader walks the bytes, readValue
 * decodes one typed value, and parseForm reads the header and then objects until the closing 00.
 * Any overrun or unknown byte throws FormError naming its offset. String values keep the offset of
 * their first character within the input. Lookups by name scan in order and return the first
 * match, or null.
 */
#include "form_description.h"

namespace kelm {
namespace {

// Every read checks before advancing, so pos_ never passes d_.size() and the subtraction in
// bytes() cannot wrap.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> d) : d_(d) {}
    std::size_t pos() const { return pos_; }
    std::uint8_t byte() {
        if (pos_ >= d_.size())
            throw FormError("window description ends early at byte " + std::to_string(pos_));
        return d_[pos_++];
    }
    std::uint8_t peek() const {
        if (pos_ >= d_.size())
            throw FormError("window description ends early at byte " + std::to_string(pos_));
        return d_[pos_];
    }
    std::string bytes(std::size_t n) {
        if (d_.size() - pos_ < n)
            throw FormError("window description ends early at byte " + std::to_string(pos_));
        std::string s(reinterpret_cast<const char *>(d_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    std::string shortString() { return bytes(byte()); }
    // Reads a little-endian value and sign-extends it: FF FF gives -1, and E8 03 gives 1000.
    int int16() {
        const unsigned lo = byte();
        const unsigned hi = byte();
        return static_cast<std::int16_t>(lo | (hi << 8));
    }
    void skip(std::size_t n) { bytes(n); }

  private:
    std::span<const std::uint8_t> d_;
    std::size_t pos_ = 0;
};

// depth counts the enclosing lists, starting at 0 from parseForm. Lists may nest three deep; a
// fourth level throws.
Value readValue(Reader &r, int depth) {
    Value v;
    const std::size_t at = r.pos();
    const std::uint8_t type = r.byte();
    switch (type) {
    case kString:
        v.kind = Value::Kind::String;
        {
            const std::size_t n = r.byte();
            // Taken after the length byte, so it points at the first character; this is where the
            // characters can be overwritten in place.
            v.offset = r.pos();
            v.bytes = r.bytes(n);
        }
        break;
    case kInt:
        v.number = r.int16();
        break;
    case kFalse:
    case kTrue:
        v.kind = Value::Kind::Bool;
        v.number = type == kTrue ? 1 : 0;
        break;
    case kList:
        if (depth > 2)
            throw FormError("window description nests lists too deep at byte " +
                            std::to_string(at));
        v.kind = Value::Kind::List;
        while (r.peek() != kEnd)
            v.items.push_back(readValue(r, depth + 1));
        // Consumes the 00 that was peeked above. A list that starts with 00 has no items.
        r.byte();
        break;
    default:
        throw FormError("window description has an unknown value type at byte " +
                        std::to_string(at));
    }
    return v;
}

} // namespace

const Value *Object::find(std::string_view property) const {
    for (const auto &p : properties)
        if (p.name == property)
            return &p.value;
    return nullptr;
}

const Object *Form::find(std::string_view name) const {
    for (const auto &o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

Form parseForm(std::span<const std::uint8_t> d) {
    Reader r(d);
    Form f;
    // The magic is skipped; only its presence is required.
    r.skip(kMagicSize);
    if (r.byte() != kInt)
        throw FormError("window description has no code page");
    // The cast back to unsigned keeps code pages above 32767 from turning negative. E2 04 gives
    // 1250.
    f.codePage = static_cast<std::uint16_t>(r.int16());
    while (r.peek() != kEnd) {
        if (r.byte() != kObject)
            throw FormError("window description expects an object at byte " +
                            std::to_string(r.pos() - 1));
        Object o;
        o.kind = r.shortString();
        o.name = r.shortString();
        while (r.peek() != kEnd) {
            Property p;
            p.name = r.shortString();
            p.value = readValue(r, 0);
            o.properties.push_back(std::move(p));
        }
        // Consumes the 00 that closes this object's properties.
        r.byte();
        f.objects.push_back(std::move(o));
    }
    return f;
}

} // namespace kelm
