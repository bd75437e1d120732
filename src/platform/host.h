#pragma once

#include "platform/date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class Canvas;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Clipboard formats by name; the Qt host maps them to MIME types.
inline constexpr const char* kClipFormatCorvane = "CF_CORVANE";
inline constexpr const char* kClipFormatText = "CF_TEXT";

struct ClipItem {
    std::string format;
    std::string data; // 8-bit bytes as the program holds them
};

struct FileDialogRequest {
    std::string title;
    std::string filterName;                 // for example "Corvane Files"
    std::string filterPattern;              // for example "*.cor"
    std::string allFilesName = "All Files"; // the filter for every file, offered after it
    std::string defaultExtension;           // appended when the typed name has none
    std::string initialPath;
    bool promptCreate = false;    // ask before naming a file that does not exist
    bool promptOverwrite = false; // ask before naming one that does
};

struct FileChoice {
    std::string path;  // full path
    std::string title; // file name without folder
};

// One print job chosen in the print dialog: pages are drawn on its canvas. The canvas gives the
// printer's metrics as soon as the job exists, before the document starts.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual Canvas& canvas() = 0;
    virtual int pageWidth() const = 0; // printable area in device pixels
    virtual int pageHeight() const = 0;
    virtual int copies() const = 0;   // copies asked for; the driver makes them itself
    virtual bool collate() const = 0; // whole copies one after the other, not page by page
    virtual bool startDocument(const std::string& name) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    // False when the document did not go out whole (a file that could not be written).
    virtual bool endDocument() = 0;
    virtual void abort() = 0;

    // The pages chosen in the print dialog, 1-based with both ends included; 0 and 0 for all.
    virtual int fromPage() const { return 0; }
    virtual int toPage() const { return 0; }
    // The dialog's Reverse: the last page first.
    virtual bool lastPageFirst() const { return false; }
    // Sets the printer's font to factor times its first size, before the document starts, so
    // that a register too wide for the paper can be fitted; false when the font cannot change.
    virtual bool scaleFont(double factor) {
        (void)factor;
        return false;
    }
};

// Shown while long work runs: a busy pointer at once and, for work that can take several
// seconds, a progress window. Both go when it is destroyed.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void progress(std::uint64_t done, std::uint64_t total) = 0;
};

// Everything the program asks of the desktop goes through here, so that tests can script it.
class Host {
public:
    virtual ~Host() = default;

    virtual MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     MessageIcon icon = MessageIcon::None) = 0;

    // A question whose buttons say what they do. Returns the index of the button chosen;
    // Escape or closing the box chooses escapeButton. defaultButton is what Enter chooses, and
    // what a host without a screen answers.
    virtual int askChoice(const std::string& text, const std::string& caption,
                          const std::vector<std::string>& buttons, int defaultButton,
                          int escapeButton, MessageIcon icon = MessageIcon::Warning) {
        (void)text, (void)caption, (void)buttons, (void)escapeButton, (void)icon;
        return defaultButton;
    }

    virtual void help(int topic) = 0;
    virtual void helpContents() = 0;
    virtual void helpQuit() = 0;

    virtual Date today() = 0;

    // Replaces the whole clipboard with the given formats at once.
    virtual bool setClipboard(const std::vector<ClipItem>& items) = 0;
    virtual bool clipboardHas(const std::string& format) = 0;
    virtual std::optional<std::string> clipboardData(const std::string& format) = 0;

    virtual std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) = 0;
    virtual std::unique_ptr<PrintJob> printDialog() = 0;

    // Long work on a large account; withProgress asks for the progress window too (label: what
    // it says). Hosts without a pointer show nothing.
    virtual std::unique_ptr<BusyIndicator> busy(const std::string& /*label*/,
                                                bool /*withProgress*/) {
        return nullptr;
    }
};

} // namespace corvane
