/*
 * Builds the calculator window from the kPlaces table: a read-only display above a grid of
 * buttons. Each button but Quit calls press, which hands the id to CalculatorForm::press and then
 * copies the form's display text into the line edit, so the form holds all the state and the
 * widgets only mirror it. Keys typed anywhere in the dialog are caught by an event filter, turned
 * into a character, mapped by ButtonForKey to a button and clicked, so typed and clicked input
 * take one path. Quit and the close button both end in reject, where the form is asked first.
 */
#include "tools/calc_dialog.h"

#include "platform/qt_dialog_parts.h"
#include "platform/qt_text.h"
#include "tools/qt_tool_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

using F = CalculatorForm;

// One key of the keypad: its control id, its label and the grid cell it sits in.
struct ButtonPlace {
    int id;
    const char* label;
    int row;
    int column;
};

// The keypad as a calculator has it: digits on the left, operations beside them.
constexpr ButtonPlace kPlaces[] = {
    {F::kId7, "7", 0, 0},          {F::kId8, "8", 0, 1},         {F::kId9, "9", 0, 2},
    {F::kIdDivide, "/", 0, 3},     {F::kIdClear, "Clear", 0, 4}, {F::kId4, "4", 1, 0},
    {F::kId5, "5", 1, 1},          {F::kId6, "6", 1, 2},         {F::kIdMultiply, "*", 1, 3},
    {F::kIdMemIn, "Mem in", 1, 4}, {F::kId1, "1", 2, 0},         {F::kId2, "2", 2, 1},
    {F::kId3, "3", 2, 2},          {F::kIdSubtract, "-", 2, 3},  {F::kIdMemOut, "Mem out", 2, 4},
    {F::kId0, "0", 3, 0},          {F::kIdPoint, ".", 3, 1},     {F::kIdSign, "+/-", 3, 2},
    {F::kIdAdd, "+", 3, 3},        {F::kIdEquals, "=", 3, 4},    {F::kIdQuit, "Quit", 4, 3},
    {F::kIdHelp, "Help", 4, 4},
};

} // namespace

CalcDialog::CalcDialog(Host& host, QWidget* parent) : QDialog(parent), m_form(host) {
    setObjectName(QStringLiteral("CalcDialog"));
    setWindowTitle(QStringLiteral("Calculator"));

    m_display = new QLineEdit(this);
    m_display->setObjectName(ControlName(F::kIdDisplay));
    m_display->setAccessibleName(QStringLiteral("Display"));
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);

    auto* grid = new QGridLayout;
    QWidget* previous = m_display;
    // Each button is chained after the one before it, so the tab order follows the table, starting
    // from the display.
    for (const ButtonPlace& place : kPlaces) {
        QPushButton* button = ControlButton(this, QString::fromLatin1(place.label), place.id);
        // Enter means "=" here, never the button that happens to have the focus.
        button->setAutoDefault(false);
        // Keys of one size, as wide as the widest label needs.
        button->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Mem out")) + 20);
        grid->addWidget(button, place.row, place.column);
        setTabOrder(previous, button);
        previous = button;
        // The id-to-button map lets typeKey click a button by id; button returns nullptr for any
        // id not in the table.
        m_buttons[place.id] = button;
        // Quit goes through reject, so the Quit button and the window's close button take the same
        // route.
        if (place.id == F::kIdQuit)
            connect(button, &QPushButton::clicked, this, &CalcDialog::reject);
        else
            connect(button, &QPushButton::clicked, this, [this, id = place.id] { press(id); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_display);
    layout->addLayout(grid);
    // The dialog is fixed at the size its layout asks for, so the keys never stretch.
    setFixedSize(sizeHint());

    installEventFilter(this);
    // Key events go to the focused widget, so the filter is set on every child that exists now as
    // well as on the dialog.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    KeepKeysFromFrame(this);
}

QPushButton* CalcDialog::button(int id) const {
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CalcDialog::press(int id) {
    m_form.press(id);
    showDisplay();
}

void CalcDialog::showDisplay() {
    // The form keeps 8-bit text. The line edit is set only when the text differs, so a press that
    // leaves the display unchanged does not reset it.
    QString text = FromAnsi(m_form.display());
    if (m_display->text() != text)
        m_display->setText(text);
}

// The form's Quit handling clears its memory and operands and returns true; the dialog closes only
// on that true.
void CalcDialog::reject() {
    if (m_form.press(F::kIdQuit))
        QDialog::reject();
}

bool CalcDialog::typeKey(int key, const QString& text) {
    if (key == Qt::Key_Backspace) {
        m_form.backspace();
        showDisplay();
        return true;
    }
    // Escape closes the calculator as it closes every dialog (its text would press Clear);
    // Delete is its Clear key.
    if (key == Qt::Key_Escape)
        return false;
    // Enter becomes '\r' (the "=" key) and Delete becomes '\x1b' (Clear); any other single ASCII
    // character is used as is. Anything else leaves c at 0, ButtonForKey gives 0, no button has
    // that id, and the key is passed on.
    char c = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        c = '\r';
    else if (key == Qt::Key_Delete)
        c = '\x1b';
    else if (text.size() == 1 && text[0].unicode() < 0x80)
        c = static_cast<char>(text[0].unicode());
    QPushButton* target = button(F::ButtonForKey(c));
    if (!target)
        return false;
    // click() emits clicked, so a typed key runs the same connection as a mouse click.
    target->click();
    return true;
}

bool CalcDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key held with Ctrl, Alt or Meta is never read as a calculator key and reaches the
        // dialog as usual.
        const auto chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!(key->modifiers() & chords) && typeKey(key->key(), key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvane
