#include "platform/qt_ansi_validator.h"

#include "platform/qt_text.h"

#include <QLineEdit>

namespace corvane {

QValidator::State AnsiValidator::validate(QString& input, int& /*pos*/) const {
    for (QChar c : input)
        if (!IsAnsiChar(c))
            return Invalid;
    return Acceptable;
}

void RefuseNonAnsi(QLineEdit* edit) {
    edit->setValidator(new AnsiValidator(edit));
}

} // namespace corvane
