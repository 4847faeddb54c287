#pragma once
// Saving a controller's settings to a data file and loading them into another
// controller of the same firmware (menu "Plik": Odczyt1, Zapis1).

#include <string>

#include "form/core.h"
#include "form/intent.h"
#include "form/link.h"

namespace qiro {

class DataFile {
  public:
    DataFile(Core &c, Link &link) : c_(c), link_(link) {}

    // Open dialog, header check, then the settings part back to the controller and
    // a read of the block.
    void Odczyt1Click();
    // With the menu item as sender: ask for the name and read the block back with
    // the save marker. With no sender (the link, once the read-back is decoded):
    // write the file.
    void Zapis1Click(Control *sender);
    void exposeHandlers(Handlers &h);

  private:
    std::string version() const;
    // Settings bytes sent back: 540 or 554, 0 when no generation is known.
    std::size_t sendCount() const;
    void startTransfer();
    void writeFile();

    Core &c_;
    Link &link_;
    std::string fileName_; // named by a save's menu step, written by its second step
};

} // namespace qiro
