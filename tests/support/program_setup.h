#pragma once
// The application set up as the program sets it up (its style, font and name)
// for the life of one object; the application's own set-up comes back with its
// end, so that a later test in the same process meets the set-up it started with.

#include <QApplication>
#include <QFont>
#include <QStyle>

#include "ui/app.h"

namespace qiro::test {

class ProgramSetUp {
  public:
    ProgramSetUp()
        : style_(QApplication::style()->name()), font_(QApplication::font()),
          name_(QApplication::applicationName()) {
        setUpApplication();
    }
    ~ProgramSetUp() {
        QApplication::setStyle(style_);
        QApplication::setFont(font_);
        QApplication::setApplicationName(name_);
    }
    ProgramSetUp(const ProgramSetUp &) = delete;
    ProgramSetUp &operator=(const ProgramSetUp &) = delete;

  private:
    QString style_;
    QFont font_;
    QString name_;
};

} // namespace qiro::test
