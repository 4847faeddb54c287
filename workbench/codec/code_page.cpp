/*
 * Converts text between UTF-8 and the Windows code pages 874 and 1250..1254 through iconv,
 * replacing what cannot be converted instead of failing. Each public function checks the page,
 * opens a Converter for one direction and runs it once over the whole input. A Converter owns its
 * descriptor and closes it only when opening succeeded.
 */
#include "codec/code_page.h"

#include <cerrno>
#include <iconv.h>

namespace qiro::codepage {
namespace {

class Converter {
  public:
    Converter(const std::string &to, const std::string &from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input; an input sequence the target cannot take is
    // skipped (`skip` bytes, or one UTF-8 character) and `replacement` written.
    std::string run(std::string_view in, bool utf8In, std::string_view replacement) {
        std::string out;
        char buf[256];
        char *src = const_cast<char *>(in.data());
        std::size_t left = in.size();
        while (left > 0) {
            char *dst = buf;
            std::size_t room = sizeof buf;
            // Each pass fills at most the 256-byte buffer; whatever it produced is kept before the
            // error is examined.
            std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, std::size_t(dst - buf));
            if (r != std::size_t(-1))
                continue;
            // E2BIG only means the buffer filled; the next pass continues with an empty one.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: drop one character of the input.
            std::size_t n = 1;
            if (utf8In) {
                // For UTF-8 input the lead byte and its 10xxxxxx continuation bytes go together,
                // so a three-byte character is skipped as one and gets one replacement.
                while (n < left && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
                    ++n;
            }
            src += n;
            left -= n;
            out += replacement;
            // Resets the conversion state so that the skipped bytes leave no partial sequence
            // behind.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    iconv_t cd_;
};

std::string pageName(int codePage) {
    return "CP" + std::to_string(codePage);
}

} // namespace

bool supported(int codePage) {
    return codePage == 874 || (codePage >= 1250 && codePage <= 1254);
}

std::optional<std::string> fromUtf8(std::string_view text, int codePage) {
    if (!supported(codePage))
        return std::nullopt;
    Converter c(pageName(codePage), "UTF-8");
    if (!c.ok())
        return std::nullopt;
    return c.run(text, true, "?");
}

std::optional<std::string> toUtf8(std::string_view bytes, int codePage) {
    if (!supported(codePage))
        return std::nullopt;
    Converter c("UTF-8", pageName(codePage));
    if (!c.ok())
        return std::nullopt;
    // These bytes are U+FFFD in UTF-8.
    return c.run(bytes, false, "\xEF\xBF\xBD");
}

} // namespace qiro::codepage
