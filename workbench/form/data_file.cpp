#include "form/data_file.h"

#include <algorithm>

#include "codec/settings_file.h"
#include "link/frames.h"

namespace qiro {
namespace {

constexpr std::string_view kFileError = "Data file error";
constexpr int kSettingRetries = 5;
constexpr std::uint8_t kWriteSettings = 0x1A;
// Block byte [21] is T's byte 17.
constexpr std::size_t kFirstSent = 21 - datafile::kFirstStored;
// The oldest build knows one firmware and always writes its version.
constexpr std::string_view kOnlyVersion = "3.07.07";
// Far above any settings block (at most 65535 bytes) in file form.
constexpr std::size_t kLargestFile = 1 << 20;

} // namespace

std::string DataFile::version() const {
    if (!c_.variant().generations)
        return std::string(kOnlyVersion);
    return link_.firmwareVersion().substr(0, datafile::kVersionLength);
}

std::size_t DataFile::sendCount() const {
    if (!c_.variant().generations)
        return 540;
    if (c_.Controller_generation == Generation::ver_1)
        return 540;
    if (c_.Controller_generation == Generation::ver_2)
        return 554;
    return 0;
}

void DataFile::startTransfer() {
    link_.enterSlowMode();
    link_.holdWindow(true);
}

void DataFile::Odczyt1Click() {
    auto name = c_.env.dialogs.openFile(datafile::kFilter);
    if (!name)
        return;
    // A pipe or a device named *.qir holds no data file, and opening it may block.
    if (c_.env.files.isSpecialFile(*name)) {
        c_.env.dialogs.message(kFileError);
        return;
    }
    Bytes file;
    if (auto err = c_.env.files.read(*name, kLargestFile, file)) {
        c_.env.dialogs.error(*err);
        return;
    }
    const std::size_t count = sendCount();
    // Nothing to send to: leave the window as it is.
    if (count == 0 || !link_.linkUp())
        return;
    const auto settings =
        file.size() <= kLargestFile ? datafile::decode(file, version()) : std::nullopt;
    // A file too short for what is sent is refused like one of another kind.
    if (!settings || settings->size() < kFirstSent + count) {
        c_.env.dialogs.message(kFileError);
        return;
    }
    startTransfer();
    Bytes command(1 + count);
    command[0] = kWriteSettings;
    std::copy_n(settings->begin() + kFirstSent, count, command.begin() + 1);
    link_.Dodaj_rozkaz(kSettingRetries, command, link::kReadBlock);
}

void DataFile::Zapis1Click(Control *sender) {
    if (!sender) {
        writeFile();
        return;
    }
    auto name = c_.env.dialogs.saveFile(datafile::kSaveFilter);
    // The link may have dropped while the dialog was open: nothing to read from.
    if (!name || !link_.linkUp())
        return;
    fileName_ = datafile::withExtension(*name);
    startTransfer();
    link_.Dodaj_rozkaz(kSettingRetries, link::kReadBlock, {}, link::kZapis);
}

void DataFile::exposeHandlers(Handlers &h) {
    h.on(c_.w.Odczyt1, Gesture::Click, [this] { Odczyt1Click(); });
    h.on(c_.w.Zapis1, Gesture::Click, [this] { Zapis1Click(&c_.w.Zapis1); });
}

void DataFile::writeFile() {
    if (fileName_.empty())
        return;
    const int t = c_.env.locale.now().second;
    const auto file = datafile::encode(c_.Settings_block, version(), t);
    if (!file) {
        c_.env.dialogs.message(kFileError);
        return;
    }
    if (auto err = c_.env.files.write(fileName_, *file))
        c_.env.dialogs.error(*err);
}

} // namespace qiro
