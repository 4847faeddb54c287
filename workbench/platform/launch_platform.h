#pragma once
// The calculator launch on the real system: environment, the user's private
// temporary folder, the written file, the detached start, the carried image.

#include <QString>

#include "form/env.h"

namespace qiro {

class SystemLongNames : public LongNames {
  public:
    // The shell's display name on Windows; elsewhere a component's name is its display name.
    std::optional<std::string> displayName(std::string_view path) override;
};

class SystemLaunchFiles : public LaunchFiles {
  public:
    std::optional<std::string> variable(std::string_view name) override;
    std::string systemTempDir() override;
    std::optional<std::string> privateFolder(const std::string &dir, std::string &error) override;
    Write writeProgram(const std::string &path, const std::vector<std::uint8_t> &bytes,
                       std::string &error) override;
};

class DetachedStarter : public ProgramStarter {
  public:
    std::unique_ptr<StartedProgram> start(const std::string &path, std::string &error) override;
};

// Reads the image and its field table from files or Qt resources.
class ResourceCalculatorImage : public CalculatorImage {
  public:
    explicit ResourceCalculatorImage(QString image = QStringLiteral(":/kelm/kelm.bin"),
                                     QString table = QStringLiteral(":/kelm/kelm_fields.txt"))
        : image_(std::move(image)), table_(std::move(table)) {}
    std::optional<std::string> load(std::vector<std::uint8_t> &image,
                                    std::string &fieldTable) override;

  private:
    QString image_, table_;
};

struct QtLaunchEnv {
    SystemLaunchFiles files;
    SystemLongNames names;
    DetachedStarter starter;
    ResourceCalculatorImage image;
    LaunchEnv env{files, names, starter, image};
};

} // namespace qiro
