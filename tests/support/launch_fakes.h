/*
 * Fakes for the calculator launch. MemoryLaunchFiles answers the TMP variable and the private
 * folder, and records each program it is told to write. FakeStarter records the paths it starts
 * and returns a program whose running state is a flag the test can clear. BuiltImage reads the
 * image and its field table from KELM_IMAGE_DIR, and can report them missing or flip one byte.
 * FakeLaunchEnv holds one of each and binds them into a LaunchEnv.
 */
#pragma once
// The calculator launch's platform, faked: files kept in memory, starts
// recorded, the carried image read from the build tree.

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "form/env.h"

namespace qiro::test {

// Reads the whole file as binary; a file that cannot be opened gives an empty vector, since the
// failed stream yields no characters.
inline std::vector<std::uint8_t> readBytes(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class FakeNames : public LongNames {
  public:
    std::map<std::string, std::string> names; // whole path -> display name
    // Looks up the exact path string; any path not in the map gives nullopt.
    std::optional<std::string> displayName(std::string_view path) override {
        auto it = names.find(std::string(path));
        if (it == names.end())
            return std::nullopt;
        return it->second;
    }
};

class MemoryLaunchFiles : public LaunchFiles {
  public:
    std::optional<std::string> tmp = "/tmp";
    std::string systemTemp = "/system-tmp";
    std::optional<std::string> folderError;
    std::vector<std::string> folderDirs; // every dir asked for
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> written;
    Write outcome = Write::Written;
    std::string writeError;

    // Only "TMP" is answered; setting tmp to nullopt makes it look unset.
    std::optional<std::string> variable(std::string_view name) override {
        return name == "TMP" ? tmp : std::nullopt;
    }
    std::string systemTempDir() override { return systemTemp; }
    // Records every dir asked for, even when failing; on success appends "/qiro-1000", so "/tmp"
    // gives "/tmp/qiro-1000".
    std::optional<std::string> privateFolder(const std::string &dir, std::string &error) override {
        folderDirs.push_back(dir);
        if (folderError) {
            error = *folderError;
            return std::nullopt;
        }
        return dir + "/qiro-1000";
    }
    // The program is recorded only when outcome is Written, but error is set to writeError on
    // every call, success included.
    Write writeProgram(const std::string &path, const std::vector<std::uint8_t> &bytes,
                       std::string &error) override {
        if (outcome == Write::Written)
            written.emplace_back(path, bytes);
        error = writeError;
        return outcome;
    }
};

class FakeStarter : public ProgramStarter {
  public:
    struct Program : StartedProgram {
        explicit Program(std::shared_ptr<bool> r) : alive(std::move(r)) {}
        bool running() override { return *alive; }
        std::shared_ptr<bool> alive;
    };
    std::vector<std::string> started;
    bool fail = false;
    // Shared with the returned Program: setting *alive to false makes that program's running()
    // false.
    std::shared_ptr<bool> alive; // of the last started program

    std::unique_ptr<StartedProgram> start(const std::string &path, std::string &error) override {
        // A failed start records nothing and leaves alive pointing at the previous program.
        if (fail) {
            error = "Cannot start " + path;
            return nullptr;
        }
        started.push_back(path);
        alive = std::make_shared<bool>(true);
        return std::make_unique<Program>(alive);
    }
};

// The calculator's file and field table as the build located them.
class BuiltImage : public CalculatorImage {
  public:
    bool missing = false;
    std::optional<std::size_t> damageAt; // a byte changed in the image

    std::optional<std::string> load(std::vector<std::uint8_t> &image,
                                    std::string &fieldTable) override {
        if (missing)
            return std::string("The calculator is missing from the program's resources");
        image = readBytes(KELM_IMAGE_DIR "/kelm.bin");
        auto t = readBytes(KELM_IMAGE_DIR "/kelm_fields.txt");
        fieldTable.assign(t.begin(), t.end());
        // XOR with 0xFF flips every bit of the byte, so 0x12 becomes 0xED; at() throws if the
        // offset lies past the image.
        if (damageAt)
            image.at(*damageAt) ^= 0xFF;
        return std::nullopt;
    }
};

struct FakeLaunchEnv {
    MemoryLaunchFiles files;
    FakeNames names;
    FakeStarter starter;
    BuiltImage image;
    // Members are initialized in declaration order, so the four fakes exist before env is built
    // from them.
    LaunchEnv env{files, names, starter, image};
};

} // namespace qiro::test
