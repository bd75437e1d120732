#pragma once

#include "platform/host.h"

#include <QPointer>
#include <QTextBrowser>

#include <string_view>
#include <vector>

class QPrinter;
class QWidget;

namespace corvane {

class QtBusy;

// The desktop as Qt provides it.
class QtHost : public Host {
public:
    QtHost();
    ~QtHost() override;

    // Message boxes and file dialogs are centred on this window.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

    MessageAnswer messageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons, MessageIcon icon) override;
    int askChoice(const std::string& text, const std::string& caption,
                  const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                  MessageIcon icon) override;

    void help(int topic) override;
    void helpContents() override;
    void helpQuit() override;

    Date today() override;

    bool setClipboard(const std::vector<ClipItem>& items) override;
    bool clipboardHas(const std::string& format) override;
    std::optional<std::string> clipboardData(const std::string& format) override;

    std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) override;
    std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) override;
    std::unique_ptr<PrintJob> printDialog() override;
    std::unique_ptr<BusyIndicator> busy(const std::string& label, // in qt_busy.cpp
                                        bool withProgress) override;

    // The help window, once help was asked for; for tests.
    QTextBrowser* helpWindow() const { return m_help; }

    // The window a message or help belongs over: the dialog being run, else the program's
    // window that has the focus (a calculator, say), else the main window.
    QWidget* dialogOwner() const;

private:
    friend class QtBusy;
    void showHelpPage(const QString& page);
    // A message ends the work a busy indicator reports on (or interrupts it): its progress
    // window must neither stay over the message nor appear later (qt_busy.cpp).
    void endBusyIndicators();

    QPointer<QWidget> m_mainWindow;
    QPointer<QTextBrowser> m_help;
    std::vector<QtBusy*> m_busy; // alive now
};

// A file named by the user, as the open path takes it: the absolute path in the file system's
// own bytes (never converted to the 8-bit set, so any file can be opened and saved again) and
// the file name in the same bytes (decoded only where it is shown).
FileChoice FileChoiceFromPath(const QString& path);
// A path in the file system's bytes, decoded for showing.
QString PathForDisplay(std::string_view path);

// A print job on a printer already set up (the print dialog's, or a PDF file's in tests).
std::unique_ptr<PrintJob> MakeQtPrintJob(std::unique_ptr<QPrinter> printer);

// Replaces target with a copy of source as a save does (a temporary file beside it, flushed,
// renamed over it; a link is followed). False when any write failed: target is then as it was.
bool ReplaceFileWithCopy(const QString& source, const QString& target);

// The MIME type that carries a clipboard format between running copies of the program.
QString ClipFormatMimeType(const std::string& format);

} // namespace corvane
