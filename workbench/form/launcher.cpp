/*
 * Prepares and starts the carried calculator. The button handler loads the image and its field
 * table, and fills the fields with column 0's calculator texts in the code page of the language
 * those texts came from. It writes the copy into a private folder under the temporary directory
 * and starts it. The started program is kept, so a click does nothing while it runs. The path
 * helpers lengthen 8.3 components of the TMP folder.
 */
#include "form/launcher.h"

namespace qiro {
namespace {

// Source columns 4, 6, 7 and 8 have their own code pages; every other column uses 1250.
int codePageOfColumn(int sourceColumn) {
    switch (sourceColumn) {
    case 4:
        return 1251;
    case 6:
        return 1254;
    case 7:
        return 874;
    case 8:
        return 1253;
    default:
        return 1250;
    }
}

std::string trimBlanks(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string Dluga_nazwa(std::string_view path, LongNames &names) {
    if (auto name = names.displayName(path); name && !name->empty())
        return *name;
    // Without a display name, the result is the text after the last backslash, or the whole path
    // when it has none.
    const auto cut = path.rfind('\\');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string Dluga_sciezka(std::string_view path, LongNames &names) {
    std::string result;
    std::string_view rest = path;
    // Each pass names the whole remaining prefix and then strips its last component. C:\AB~1\CD~2
    // asks for C:\AB~1\CD~2, then for C:\AB~1, and keeps C: as it is.
    for (auto cut = rest.rfind('\\'); cut != std::string_view::npos; cut = rest.rfind('\\')) {
        std::string part(1, '\\');
        part += Dluga_nazwa(rest, names);
        part += result;
        result = std::move(part);
        rest = rest.substr(0, cut);
    }
    return std::string(rest) + result;
}

int Launcher::currentCodePage() const {
    // Column 0's calculator rows are copied from one language column at each
    // switch; before any switch they hold the Polish start texts.
    const auto &langs = c_.variant().languages;
    const auto &t = c_.Translation_table;
    auto holds = [&](int col) {
        for (int r : kKelmFieldRows)
            if (r >= 0 && t.text(r) != t.cell(r, col))
                return false;
        return true;
    };
    // The first pass accepts only the current language's column, the second any column whose rows
    // match. The result is 1250 when none does.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < langs.size(); ++i)
            if ((pass == 1 || langs[i].item == c_.Current_language) && holds(int(i) + 1))
                return codePageOfColumn(langs[i].sourceColumn);
    return 1250;
}

std::string Launcher::temporaryDirectory() const {
    auto &files = env_->files;
    auto tmp = files.variable("TMP");
    // The system's own folder when TMP is unset, empty or too long to be a path.
    if (!tmp || tmp->size() > 255)
        return files.systemTempDir();
    std::string dir = *tmp;
    if (dir.find('~') != std::string::npos)
        dir = Dluga_sciezka(dir, env_->names);
    dir = trimBlanks(dir);
    return dir.empty() ? files.systemTempDir() : dir;
}

void Launcher::Dobor_Kelm_BitBtnClick() {
    if (!env_)
        return;
    // One calculator started from here at a time.
    if (started_ && started_->running())
        return;
    // A finished program's handle is dropped so the next start can replace it.
    started_.reset();

    // What failed, under a line in the window's language.
    const auto fail = [this](const std::string &what) {
        c_.env.dialogs.error(
            c_.Translation_table.message("msg.calculator_not_started",
                                         "The nozzle selection program could not be started:") +
            "\n" + what);
    };
    std::string error;
    auto folder = env_->files.privateFolder(temporaryDirectory(), error);
    if (!folder)
        return fail(error);

    std::vector<std::uint8_t> image;
    std::string tableText;
    if (auto err = env_->image.load(image, tableText))
        return fail(*err);
    auto table = parseKelmFieldTable(tableText, image);
    if (auto *err = std::get_if<std::string>(&table))
        return fail(*err);

    std::array<std::string, kKelmFields> texts;
    // Fields with row -1 keep an empty text, which the patch pads to blanks.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (kKelmFieldRows[i] >= 0)
            texts[i] = c_.text(kKelmFieldRows[i]);
    auto copy = KelmTextPatch(image, std::get<KelmFieldTable>(table), texts, currentCodePage());
    if (auto *err = std::get_if<std::string>(&copy))
        return fail(*err);
    image.clear();

    const std::string target = *folder + "/" + std::string(kTarget);
    switch (env_->files.writeProgram(target, std::get<std::vector<std::uint8_t>>(copy), error)) {
    // A copy that is in use is left alone without a message.
    case LaunchFiles::Write::InUse:
        return;
    case LaunchFiles::Write::Failed:
        return fail(error);
    case LaunchFiles::Write::Written:
        break;
    }
    started_ = env_->starter.start(target, error);
    // A failed start shows a fixed message; the error text it returned is not shown.
    if (!started_)
        c_.env.dialogs.message("otwarty");
}

} // namespace qiro
