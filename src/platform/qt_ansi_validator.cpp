/*
 * Rejects the whole input at its first character without a Windows-1252 byte; otherwise accepts
 * it.
 */
#include "platform/qt_ansi_validator.h"

#include "platform/qt_text.h"

#include <QLineEdit>

namespace corvane {

QValidator::State AnsiValidator::validate(QString& input, int& /*pos*/) const {
    for (QChar c : input)
        if (!IsAnsiChar(c))
            return Invalid;
    // Runs only after every character has passed, changing the input in place; DEL (0x7F) also
    // becomes a space.
    if (m_controls == ControlChars::ToSpace)
        for (QChar& c : input)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char(' ');
    return Acceptable;
}

void RefuseNonAnsi(QLineEdit* edit, ControlChars controls) {
    edit->setValidator(new AnsiValidator(edit, controls));
}

} // namespace corvane
