// Build step: finds the fourteen placeholder fields of the window description
// in the built calculator file, copies the file beside the table of their
// positions, and fails the build when a field cannot be placed exactly.
//
// Usage: kelm_locate <calculator file> <copy to write> <table to write>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "form_description.h"
#include "kelm_fields.h"

namespace {

// Search resumes one byte after each hit, so overlapping matches are all listed, in ascending
// order; the result is empty when there is none.
std::vector<std::size_t> findAll(const std::string &hay, const std::string &needle) {
    std::vector<std::size_t> at;
    for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1))
        at.push_back(p);
    return at;
}

// Returns 1 so that main can hand `return fail(...)` back as the exit status.
int fail(const std::string &what) {
    std::fprintf(stderr, "kelm_locate: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4)
        return fail("usage: kelm_locate <calculator file> <copy> <table>");
    const std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot read " + path);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The header must be unique so that base, the start of the window description, is unambiguous.
    const auto heads = findAll(file, std::string(kelm::kMagic));
    if (heads.size() != 1)
        return fail("the window description's header occurs " + std::to_string(heads.size()) +
                    " times in " + path + "; it must occur exactly once");
    const std::size_t base = heads[0];

    kelm::Form form;
    try {
        // The description is parsed from its header to the end of the file, so every Value::offset
        // is relative to base.
        form = kelm::parseForm(std::span(reinterpret_cast<const std::uint8_t *>(file.data()) + base,
                                         file.size() - base));
    } catch (const kelm::FormError &e) {
        return fail(std::string(e.what()) + " in " + path);
    }

    // Each distinct placeholder, with its type and length bytes, must occur in
    // the file exactly as often as fields carry it, and at those fields.
    std::map<std::string, std::vector<std::size_t>> expected;
    // Absolute positions in kTextFields order; the table numbers them from 1 in that same order.
    std::vector<std::size_t> offsets;
    for (const auto &f : kelm::kTextFields) {
        const std::string where = std::string(f.object) + "." + std::string(f.property) +
                                  (f.item >= 0 ? "[" + std::to_string(f.item) + "]" : "");
        const kelm::Object *o = form.find(f.object);
        const kelm::Value *v = o ? o->find(f.property) : nullptr;
        if (v && f.item >= 0)
            v = f.item < int(v->items.size()) ? &v->items[std::size_t(f.item)] : nullptr;
        if (!v || v->kind != kelm::Value::Kind::String)
            return fail("the window description has no text " + where + " in " + path);
        if (v->bytes != f.placeholder)
            return fail(where + " holds \"" + v->bytes + "\", not its placeholder \"" +
                        std::string(f.placeholder) + "\" in " + path);
        // The parsed offset points at the string's bytes, so adding base gives its position in the
        // whole file.
        const std::size_t at = base + v->offset;
        offsets.push_back(at);
        // The needle starts with the string type byte and a one-byte length, so it matches only a
        // string of exactly that length, not a longer text that merely contains the placeholder.
        std::string needle = {char(kelm::kString), char(f.placeholder.size())};
        needle += f.placeholder;
        // Each needle's list stores the position of the type byte, two bytes before the text, in
        // kTextFields order. Because findAll returns ascending positions, fields that share a
        // placeholder must also appear in the file in that order.
        expected[needle].push_back(at - 2);
    }
    // Each distinct placeholder is checked once against the whole file, not just inside the
    // description.
    for (const auto &[needle, at] : expected) {
        const auto found = findAll(file, needle);
        // Vector equality checks both the number of occurrences and their exact positions, so a
        // copy anywhere else in the file fails the build.
        if (found != at)
            return fail("placeholder \"" + needle.substr(2) + "\" occurs " +
                        std::to_string(found.size()) + " times in " + path + "; it must occur " +
                        (at.size() == 1 ? std::string("exactly once")
                                        : "exactly " + std::to_string(at.size()) + " times") +
                        ", in the window description");
    }

    // The copy and the table are written only after every field has been placed.
    std::ofstream copy(argv[2], std::ios::binary | std::ios::trunc);
    copy.write(file.data(), std::streamsize(file.size()));
    std::ofstream table(argv[3], std::ios::trunc);
    table << "kelm-fields 1\n";
    table << "size " << file.size() << "\n";
    // The absolute position of the description's code page, so a consumer can read or change it in
    // the copied file.
    table << "codepage " << base + kelm::kCodePageOffset << "\n";
    for (std::size_t i = 0; i < offsets.size(); ++i)
        table << "field " << i + 1 << " " << offsets[i] << " "
              << kelm::kTextFields[i].placeholder.size() << "\n";
    // Stream failure flags persist, so this one check after all the writes catches an open or
    // write failure on either file.
    if (!copy || !table)
        return fail(std::string("cannot write ") + argv[2] + " or " + argv[3]);
    return 0;
}
