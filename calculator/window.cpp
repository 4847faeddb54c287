/*
 * Builds the calculator's window from a parsed window description and wires its controls to the
 * calculation. The TForm1 constructor applies Form1's own properties, then runs create for every
 * other object, which makes one Qt widget, stores it in its named member and styles and places it.
 * bindClick then connects the object's OnClick handler. Once every control exists, bindBuddies
 * links labels and up-downs to the fields they name, and the up-down buttons get names in the
 * language languageOf detects. Texts are decoded from the description's code page, with 1250 as
 * the fallback. Button1Click gathers the inputs, runs compute and shows the memo and result texts
 * with the locale's decimal separator.
 */
#include "window.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "codec/code_page.h"
#include "formula.h"
#include "language.h"

namespace kelm {
namespace {

// A property's numeric value, or fallback when the property is missing or holds a string.
int number(const Object &o, std::string_view prop, int fallback) {
    const Value *v = o.find(prop);
    return v && v->kind != Value::Kind::String ? v->number : fallback;
}

// An empty string stands for a missing or non-string property, so callers test emptiness to mean
// "not set".
std::string word(const Object &o, std::string_view prop) {
    const Value *v = o.find(prop);
    return v && v->kind == Value::Kind::String ? v->bytes : std::string{};
}

// Only "clYellow" is mapped; any other name, empty included, gives the palette's Button colour.
QColor colour(const std::string &name, const QPalette &p) {
    if (name == "clYellow")
        return QColor(255, 255, 0);
    return p.color(QPalette::Button);
}

// Uses the locale's decimal point only when it is a single ASCII character, because the formatter
// takes one char; otherwise it uses '.'.
char decimalSeparator() {
    const QString p = QLocale().decimalPoint();
    return p.size() == 1 && p[0].unicode() < 0x80 ? char(p[0].unicode()) : '.';
}

// The injector rail of Image1, drawn rather than shipped as a picture.
QPixmap railPicture() {
    QPixmap pm(150, 150);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(10, 40, 130, 26), 6, 6);
    // Four injectors at x 22, 52, 82 and 112, each a 14-wide dark body under the rail with a
    // 6-wide tip below it.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 22 + i * 30;
        p.setBrush(QColor(40, 40, 45));
        p.drawRect(QRectF(x, 66, 14, 36));
        p.setBrush(QColor(200, 160, 60));
        p.drawRect(QRectF(x + 4, 102, 6, 22));
    }
    p.setBrush(QColor(200, 160, 60));
    p.drawRect(QRectF(0, 47, 10, 12));
    return pm;
}

// The workbench's table of texts, carried to tell the language of the texts
// the workbench wrote; null when it cannot be read.
const qiro::SourceTable *carriedTexts() {
    // The table is built once, on the first call. A file that cannot be opened or parsed is cached
    // as nullopt and never retried.
    static const std::optional<qiro::SourceTable> texts = []() -> std::optional<qiro::SourceTable> {
        QFile f(QStringLiteral(":/kelm/translations.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray tsv = f.readAll();
        try {
            return qiro::parseSourceTable(
                std::string_view(tsv.constData(), std::size_t(tsv.size())));
        } catch (const qiro::TableFormatError &) {
            return std::nullopt;
        }
    }();
    return texts ? &*texts : nullptr;
}

} // namespace

UpDown::UpDown(QWidget *parent) : QWidget(parent) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The up button is added first, so it sits above the down button.
    for (int dir : {1, -1}) {
        auto *b = new QToolButton(this);
        b->setArrowType(dir > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setObjectName(dir > 0 ? "up" : "down");
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The buttons never take focus, so the keyboard stays in the buddy field, where
        // eventFilter handles the arrow keys.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setAccessibleName(dir > 0 ? QStringLiteral("Increase") : QStringLiteral("Decrease"));
        l->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, dir] { step(dir); });
    }
}

void UpDown::step(int direction) {
    // Worked example with min 0, max 100, increment 10 and position 95: a step up gives 105. That
    // becomes 100 without wrap and 0 with wrap.
    int p = position + direction * increment;
    if (p > max)
        p = wrap ? min : max;
    if (p < min)
        p = wrap ? max : min;
    position = p;
    // The signal fires after every step, even when the position was already held at a bound and
    // did not change.
    emit clicked(direction);
}

void UpDown::nameSteps(const QString &up, const QString &down) {
    // The buttons are found by the object names the constructor gave them.
    findChild<QToolButton *>(QStringLiteral("up"))->setAccessibleName(up);
    findChild<QToolButton *>(QStringLiteral("down"))->setAccessibleName(down);
}

void UpDown::setBuddy(QWidget *buddy) {
    buddy->installEventFilter(this);
}

// Only Up and Down key presses are consumed and turned into steps; every other event reaches the
// buddy unchanged.
bool UpDown::eventFilter(QObject *, QEvent *e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    step(key == Qt::Key_Up ? 1 : -1);
    return true;
}

void setShownText(QLineEdit *edit, const QString &text) {
    // Setting an identical text is skipped, but the cursor still moves to 0 so that a long text
    // shows its beginning.
    if (edit->text() != text)
        edit->setText(text);
    edit->setCursorPosition(0);
}

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    // With NoInsert, typed text never becomes a new item, so itemIndex can only match items from
    // the description.
    setInsertPolicy(QComboBox::NoInsert);
    // A chosen item, padded with blanks or too long, shows from its start.
    connect(this, &QComboBox::currentIndexChanged, this,
            [this] { lineEdit()->setCursorPosition(0); });
}

int ComboBox::itemIndex() const {
    const QString shown = currentText();
    // The fast path trusts currentIndex only while its item's text is still shown. Otherwise it
    // searches, and among duplicate texts the first one wins.
    if (currentIndex() >= 0 && itemText(currentIndex()) == shown)
        return currentIndex();
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == shown)
            return i;
    return -1;
}

TForm1::TForm1(const Form &f, QWidget *parent) : QWidget(parent) {
    // An unsupported code page in the description falls back to 1250 for every text of the window.
    codePage_ = qiro::codepage::supported(f.codePage) ? f.codePage : 1250;
    const Object *form = f.find("Form1");
    if (!form)
        throw FormError("window description has no Form1");
    setObjectName("Form1");
    setWindowTitle(text(form->find("Caption")));
    // Fixed client size, 332 by 341 when the description gives none.
    setFixedSize(number(*form, "ClientWidth", 332), number(*form, "ClientHeight", 341));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QString::fromStdString(word(*form, "Font.Name")));
    font.setPixelSize(number(*form, "Font.Height", 11));
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour(word(*form, "Color"), pal));
    setPalette(pal);
    setAutoFillBackground(true);

    // Controls are created in description order; Form1's own object is skipped because it was
    // applied above.
    for (const auto &o : f.objects)
        if (&o != form)
            bindClick(o, create(o));
    // Runs after every control exists, because FocusControl and Associate may name a control
    // described later.
    bindBuddies(f);
    // The step buttons speak the language of the texts the workbench wrote.
    if (const qiro::SourceTable *texts = carriedTexts()) {
        // Language 0 means no field matched, and ownText then gives the English names.
        const int language = languageOf(f, *texts);
        auto name = [&](std::string_view key, std::string_view english) {
            return QString::fromStdString(ownText(*texts, language, key, english));
        };
        // Either up-down can be null when the description lacks it.
        for (UpDown *u : {UpDown1, UpDown2})
            if (u)
                u->nameSteps(name(qiro::own::NameIncrease, "Increase"),
                             name(qiro::own::NameDecrease, "Decrease"));
    }

    // Centres the window in the primary screen's available area.
    if (auto *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QString TForm1::text(const Value *v) const {
    if (!v || v->kind != Value::Kind::String)
        return {};
    auto utf8 = qiro::codepage::toUtf8(v->bytes, codePage_);
    // When the code page cannot decode the bytes, they are shown as they are, read as UTF-8.
    return QString::fromStdString(utf8.value_or(v->bytes));
}

QWidget *TForm1::create(const Object &o) {
    QWidget *w = nullptr;
    const QString name = QString::fromStdString(o.name);
    if (o.kind == "TLabel") {
        auto *l = new QLabel(text(o.find("Caption")), this);
        (o.name == "Label1"   ? Label1
         : o.name == "Label2" ? Label2
         : o.name == "Label3" ? Label3
         : o.name == "Label4" ? Label4
         : o.name == "Label5" ? Label5
                              : Label6) = l;
        w = l;
    } else if (o.kind == "TImage") {
        Image1 = new QLabel(this);
        Image1->setPixmap(railPicture());
        Image1->setAlignment(Qt::AlignCenter);
        w = Image1;
    } else if (o.kind == "TAbGradient") {
        // The gradient is switched off: the background shows through.
        AbGradient1 = new QWidget(this);
        w = AbGradient1;
    } else if (o.kind == "TMemo") {
        Memo1 = new QPlainTextEdit(this);
        QStringList lines;
        if (const Value *v = o.find("Lines"))
            for (const auto &item : v->items)
                lines << text(&item);
        Memo1->setPlainText(lines.join('\n'));
        w = Memo1;
    } else if (o.kind == "TComboBox") {
        auto *c = new ComboBox(this);
        if (const Value *v = o.find("Items"))
            for (const auto &item : v->items)
                c->addItem(text(&item));
        // Index -1 first lets the Text property fill the edit field. A non-negative ItemIndex then
        // replaces it with that item, while -1 keeps Text.
        c->setCurrentIndex(-1);
        c->setEditText(text(o.find("Text")));
        // Selecting the item on load replaces the text field.
        c->setCurrentIndex(number(o, "ItemIndex", -1));
        c->lineEdit()->setCursorPosition(0);
        (o.name == "ComboBox1" ? ComboBox1 : o.name == "ComboBox2" ? ComboBox2 : ComboBox3) = c;
        w = c;
    } else if (o.kind == "TUpDown") {
        auto *u = new UpDown(this);
        u->min = number(o, "Min", 0);
        u->max = number(o, "Max", 100);
        u->position = number(o, "Position", 0);
        u->increment = number(o, "Increment", 1);
        u->wrap = number(o, "Wrap", 0) != 0;
        (o.name == "UpDown1" ? UpDown1 : UpDown2) = u;
        w = u;
    } else if (o.kind == "TEdit") {
        auto *e = new QLineEdit(this);
        setShownText(e, text(o.find("Text")));
        e->setReadOnly(number(o, "ReadOnly", 0) != 0);
        (o.name == "Edit1" ? Edit1 : o.name == "Edit2" ? Edit2 : EditWynik) = e;
        w = e;
    } else if (o.kind == "TButton") {
        Button1 = new QPushButton(text(o.find("Caption")), this);
        w = Button1;
    } else {
        // Throwing here makes the constructor fail, as its declaration documents for a damaged
        // description.
        throw FormError("window description has a control of unknown kind " + o.kind);
    }
    // bindBuddies finds controls by this object name, and texts() prints it.
    w->setObjectName(name);

    const std::string fontName = word(o, "Font.Name");
    if (!fontName.empty()) {
        QFont f(QString::fromStdString(fontName));
        f.setPixelSize(number(o, "Font.Height", 11));
        f.setBold(word(o, "Font.Style") == "fsBold");
        w->setFont(f);
    }
    // The colour goes to Base, the field background, not to the Window role the form itself uses.
    if (const std::string c = word(o, "Color"); !c.empty()) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, colour(c, p));
        w->setPalette(p);
    }
    const int left = number(o, "Left", 0), top = number(o, "Top", 0);
    const int width = number(o, "Width", -1), height = number(o, "Height", -1);
    // With a width the description's height is used as given; without one the control is sized to
    // its contents and only moved.
    if (width >= 0)
        w->setGeometry(left, top, width, height);
    else {
        w->adjustSize();
        w->move(left, top);
    }
    return w;
}

void TForm1::bindBuddies(const Form &f) {
    // An empty name returns null, because findChild with an empty name would match any child of
    // that type.
    auto named = [this](const std::string &name) {
        return name.empty() ? nullptr : findChild<QWidget *>(QString::fromStdString(name));
    };
    // A field described by several labels (one caption over two lines) is
    // named by all of them, top to bottom.
    std::vector<std::pair<QWidget *, QLabel *>> labels;
    for (const auto &o : f.objects)
        if (auto *l = qobject_cast<QLabel *>(named(o.name)))
            if (QWidget *field = named(word(o, "FocusControl"))) {
                // When several labels name one field, the first becomes its buddy, but all of them
                // contribute to its name.
                if (!l->buddy())
                    l->setBuddy(field);
                labels.emplace_back(field, l);
            }
    // Sorting by the labels' y makes a caption split over two labels read top to bottom;
    // stable_sort keeps description order when y is equal.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto &a, const auto &b) { return a.second->y() < b.second->y(); });
    for (const auto &[field, label] : labels) {
        const QString part = label->text().simplified();
        const QString name = field->accessibleName();
        // Two labels "Max." and "time" above one field give it the name "Max. time".
        field->setAccessibleName(name.isEmpty() ? part : name + ' ' + part);
    }
    for (const auto &o : f.objects)
        if (auto *u = qobject_cast<UpDown *>(named(o.name)))
            if (QWidget *buddy = named(word(o, "Associate"))) {
                u->setBuddy(buddy);
                // The up-down takes its buddy's accessible name, which is why this loop runs after
                // the labels loop.
                u->setAccessibleName(buddy->accessibleName());
            }
}

void TForm1::bindClick(const Object &o, QWidget *w) {
    const std::string handler = word(o, "OnClick");
    if (handler.empty())
        return;
    if (auto *u = qobject_cast<UpDown *>(w)) {
        // A pointer to the member handler, chosen by name; an unknown name connects nothing.
        void (TForm1::*h)(QObject *, int) = handler == "UpDown1Click"   ? &TForm1::UpDown1Click
                                            : handler == "UpDown2Click" ? &TForm1::UpDown2Click
                                                                        : nullptr;
        if (h)
            connect(u, &UpDown::clicked, this, [this, u, h](int dir) { (this->*h)(u, dir); });
    } else if (auto *b = qobject_cast<QPushButton *>(w); b && handler == "Button1Click") {
        connect(b, &QPushButton::clicked, this, [this, b] { Button1Click(b); });
    }
}

void TForm1::UpDown1Click(QObject *, int) {
    // The position is shown as a 16-bit signed number, so 40000 would show as -25536.
    setShownText(Edit1, QString::number(static_cast<std::int16_t>(UpDown1->position)));
}

void TForm1::UpDown2Click(QObject *, int) {
    // Same 16-bit display as UpDown1, with " ms" appended.
    setShownText(Edit2, QString::number(static_cast<std::int16_t>(UpDown2->position)) + " ms");
}

void TForm1::Button1Click(QObject *) {
    Inputs in;
    // itemIndex is -1 when the typed text matches no item, and that -1 goes to compute unchanged.
    in.cylinderItem = ComboBox2->itemIndex();
    in.enginePower = UpDown1->position;
    in.maxInjectionTime = UpDown2->position;
    in.systemTypeIndex = ComboBox3->itemIndex();
    in.injectorTypeIndex = ComboBox1->itemIndex();
    const Terms t = compute(in);
    // The separator is read on every click, so a change of locale shows on the next calculation.
    const char sep = decimalSeparator();
    Memo1->setPlainText(QString::fromStdString(memoText(t, sep)));
    setShownText(EditWynik, QString::fromStdString(resultText(t, sep)));
}

// The lines come in a fixed order. Each combo box gives two lines, its shown text and its items
// joined with '|'.
QString TForm1::texts() const {
    QStringList out;
    out << "Form1\t" + windowTitle();
    for (auto *l : {Label1, Label2, Label3, Label4, Label5, Label6})
        out << l->objectName() + "\t" + l->text();
    out << "Memo1\t" + Memo1->toPlainText();
    out << "Button1\t" + Button1->text();
    for (auto *c : {ComboBox1, ComboBox2, ComboBox3}) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        out << c->objectName() + "\t" + c->currentText();
        out << c->objectName() + ".Items\t" + items.join('|');
    }
    for (auto *e : {Edit1, Edit2, EditWynik})
        out << e->objectName() + "\t" + e->text();
    // The output ends with a newline after the last line.
    return out.join('\n') + '\n';
}

} // namespace kelm
