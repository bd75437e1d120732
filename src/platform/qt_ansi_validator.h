#pragma once

#include <QValidator>

class QLineEdit;

namespace corvane {

// Refuses any character that has no Windows-1252 byte, so what is typed or pasted reaches the
// program's 8-bit texts unchanged.
class AnsiValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Gives the edit an AnsiValidator of its own.
void RefuseNonAnsi(QLineEdit* edit);

} // namespace corvane
