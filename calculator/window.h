#pragma once
// Form1: the calculator's one window, built from its window description.

#include <QComboBox>
#include <QWidget>

#include "form_description.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelm {

// Sets a text and shows it from its first character, however long it is.
void setShownText(QLineEdit *edit, const QString &text);

// Up-down buttons: a position between Min and Max, stepped by the arrows (and
// by the arrow keys in its buddy), wrapping round at the ends.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget *parent);
    int min = 0, max = 100, position = 0, increment = 1;
    bool wrap = false;
    void step(int direction); // +1 up, -1 down
    void setBuddy(QWidget *buddy);
    // Names the two step buttons for assistive technology.
    void nameSteps(const QString &up, const QString &down);

  signals:
    void clicked(int direction);

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

// A combo box with an edit field. Whatever put the text there (a pick from
// the list, typing, assistive technology), the item counted is the one whose
// text the box shows; -1 when the shown text is none of them.
class ComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ComboBox(QWidget *parent);
    int itemIndex() const;
};

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // Throws FormError when the description is damaged.
    explicit TForm1(const Form &description, QWidget *parent = nullptr);

    void UpDown1Click(QObject *sender, int direction);
    void UpDown2Click(QObject *sender, int direction);
    void Button1Click(QObject *sender);

    // Every text the window shows, one "name<TAB>text" line per control.
    QString texts() const;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Image1 = nullptr;
    QWidget *AbGradient1 = nullptr;
    QWidget *Image2 = nullptr; // published but never created
    QPlainTextEdit *Memo1 = nullptr;
    ComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    UpDown *UpDown1 = nullptr, *UpDown2 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *EditWynik = nullptr;
    QPushButton *Button1 = nullptr;

  private:
    QWidget *create(const Object &o);
    void bindClick(const Object &o, QWidget *w);
    // Labels name their fields, up-downs step theirs: both once every control exists.
    void bindBuddies(const Form &f);
    QString text(const Value *v) const;
    int codePage_ = 1250;
};

} // namespace kelm
