/*
 * Runs File > Export. A save dialog picks the file. A name ending in .cor, or one naming the open
 * account, is refused before anything is formatted. The format comes from the chosen name's
 * extension or, failing that, from a four-button question. The text is built by ExportTextOf and
 * handed to WriteExportFile, which also refuses a target that turns out to be an account once
 * links are followed. Every outcome except cancelling shows a message, and the result is 1 only
 * when the file was written.
 */
#include "export/export_command.h"

#include "export/account_export.h"
#include "export/export_file.h"
#include "model/file_identity.h"
#include "platform/ansi_text.h"
#include "platform/host.h"

#include <new>

namespace corvane {

namespace {

constexpr const char* kCaption = "Export";

// Replaces the last extension of the final path component, or adds one. "/a/b.cor" gives
// "/a/b.csv", and "/a.d/b" gives "/a.d/b.csv" because a dot before the last slash is ignored.
// "/a/.x" gives "/a/.x.csv" because a dot right after the slash starts the name rather than an
// extension.
std::string WithExtension(const std::string& path, const char* extension) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasDot ? path.substr(0, dot) : path) + "." + extension;
}

// Only the exact lowercase ".cor" ending counts here; links and file contents are checked later by
// WriteExportFile.
bool IsAccountFileName(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".cor") == 0;
}

} // namespace

namespace {

// Appended to the success message only for a password-protected account; the leading blank line
// sets it apart.
constexpr std::string_view kPlainExportNote =
    "\n\nThe export is plain text, not protected by the account's password: anyone with the "
    "file can read it.";

} // namespace

int ExportAccount(Host& host, const ExportRequest& request) {
    FileDialogRequest dialog;
    dialog.title = request.protectedAccount ? "Export (not encrypted)" : "Export";
    // The host writes each filter as "name (pattern)" and separates filters with ";;": the
    // three formats stand as three filters.
    dialog.filterName = "CSV for spreadsheets (*.csv);;QIF (*.qif);;Ledger journal";
    dialog.filterPattern = "*.journal *.ledger";
    dialog.defaultExtension = "csv";
    dialog.promptOverwrite = true;
    if (!request.accountPath.empty())
        dialog.initialPath = WithExtension(request.accountPath, "csv");
    // No choice means the dialog was cancelled: nothing is written and no message is shown.
    std::optional<FileChoice> choice = host.saveFileDialog(dialog);
    if (!choice)
        return 0;
    const std::string shownTitle = FileNameToAnsi(choice->title);
    // An export never takes the place of an account.
    if (IsAccountFileName(choice->path) ||
        (!request.accountPath.empty() && SameAccountFile(choice->path, request.accountPath))) {
        host.messageBox(shownTitle +
                            " is an account file.  An export is never written over an account; "
                            "please choose a name ending in .csv, .qif or .journal.",
                        kCaption, MessageButtons::Ok, MessageIcon::Warning);
        return 0;
    }
    std::optional<ExportFormat> format = ExportFormatOfPath(choice->path);
    if (!format) {
        // The values follow the order of the button labels below, so the returned index maps
        // straight to a format; Cancel or any other answer returns 0.
        enum { Csv, Qif, Ledger, Cancel };
        const int answer = host.askChoice("Which format should " + shownTitle + " be written in?",
                                          kCaption, {"&CSV", "&QIF", "&Ledger journal", "Cancel"},
                                          Csv, Cancel, MessageIcon::Question);
        if (answer == Csv)
            format = ExportFormat::Csv;
        else if (answer == Qif)
            format = ExportFormat::Qif;
        else if (answer == Ledger)
            format = ExportFormat::Ledger;
        else
            return 0;
    }
    const Date today = host.today();
    // An account never saved has no path, so its shown name names the ledger account; today's date
    // dates the opening balance of an account without entries.
    ExportSource source{request.entries, request.startingBalance,
                        request.accountPath.empty() ? request.shownName : request.accountPath,
                        Date{today.year, today.month, today.day}};
    ExportWrite written = ExportWrite::Failed;
    if (request.working)
        request.working(true);
    // Running out of memory while building the text counts as a failed write, and catching it
    // keeps the working(false) call below reached.
    try {
        written = WriteExportFile(choice->path, ExportTextOf(*format, source).view());
    } catch (const std::bad_alloc&) {
        written = ExportWrite::Failed;
    }
    if (request.working)
        request.working(false);
    if (written == ExportWrite::AccountFile) {
        // A name that leads to an account through a link.
        host.messageBox(shownTitle +
                            " leads to an account file.  An export is never written over an "
                            "account; please choose another name.",
                        kCaption, MessageButtons::Ok, MessageIcon::Warning);
        return 0;
    }
    if (written != ExportWrite::Written) {
        host.messageBox("Could not write file " + shownTitle +
                            ".  Nothing was exported.  Check that the folder exists, that you "
                            "may write in it and that the disk has room.",
                        kCaption, MessageButtons::Ok, MessageIcon::Warning);
        return 0;
    }
    const std::int32_t n = request.entries.count();
    host.messageBox("Exported " + std::to_string(n) + (n == 1 ? " entry" : " entries") + " to " +
                        shownTitle + "." +
                        (request.protectedAccount ? std::string(kPlainExportNote) : std::string()),
                    kCaption, MessageButtons::Ok, MessageIcon::Information);
    return 1;
}

} // namespace corvane
