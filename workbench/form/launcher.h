#pragma once
// The "Dobór kelm" button: writes the carried calculator, in the current
// language, into the user's private temporary folder and starts it.

#include <memory>
#include <string>
#include <string_view>

#include "form/core.h"
#include "form/kelm_patch.h"

namespace qiro {

// Long form of a path with 8.3 components, one component at a time from the
// last; the drive stays as it is.
std::string Dluga_sciezka(std::string_view path, LongNames &names);
// Display name of the last component, or the component itself.
std::string Dluga_nazwa(std::string_view path, LongNames &names);

class Launcher {
  public:
    // Without a launch platform (builds without the calculator) the button does nothing.
    Launcher(Core &c, LaunchEnv *env) : c_(c), env_(env) {}

    void Dobor_Kelm_BitBtnClick();

    // The code page of the language whose calculator texts column 0 holds.
    int currentCodePage() const;
    // The folder the copy is written into, before the private folder is added.
    std::string temporaryDirectory() const;
    static constexpr std::string_view kTarget = "x.exe";

  private:
    Core &c_;
    LaunchEnv *env_;
    std::unique_ptr<StartedProgram> started_;
};

} // namespace qiro
