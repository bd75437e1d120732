#pragma once

#include "account/account_state.h"

#include <QWidget>

namespace corvane {

class FrameContext;

// The window of one open account inside the frame's MDI area.
class AccountWindow : public QWidget {
    Q_OBJECT

public:
    explicit AccountWindow(FrameContext& frame, QWidget* parent = nullptr);

    // Takes the frame's open request: creates or reads the account. False when the file could
    // not be read (the window is then to be closed at once).
    bool create();
    // After the window is shown: a new account goes straight to adding entries.
    void started();

    void activated();
    void deactivated();
    void onCommand(int command);
    // The save prompt; true when the window may close.
    bool queryClose();

    AccountState& state() { return m_state; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTitle();
    void writeStatus();
    void checkSortMode();

    FrameContext& m_frame;
    AccountState m_state;
    bool m_created = false;
    bool m_isNew = false;
};

} // namespace corvane
