#pragma once

#include <QValidator>

class QLineEdit;

namespace corvane {

enum class ControlChars { ToSpace, Keep };

// Refuses any character that has no Windows-1252 byte, so what is typed or pasted reaches the
// program's 8-bit texts unchanged. Control characters (a pasted line feed, TAB or 0x1A) would
// break the files the texts go to: they become spaces, unless the edit's form refuses them
// itself with a message (Keep).
class AnsiValidator : public QValidator {
public:
    explicit AnsiValidator(QObject* parent, ControlChars controls = ControlChars::ToSpace)
        : QValidator(parent), m_controls(controls) {}
    State validate(QString& input, int& pos) const override;

private:
    ControlChars m_controls;
};

// Gives the edit an AnsiValidator of its own.
void RefuseNonAnsi(QLineEdit* edit, ControlChars controls = ControlChars::ToSpace);

} // namespace corvane
