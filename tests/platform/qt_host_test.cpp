/*
 * Tests QtHost and the Qt print job against real Qt widgets, the clipboard, the help window and
 * PDF printers. Modal windows are driven by QTimer::singleShot callbacks queued just before the
 * blocking call: they fire inside that window's event loop, find it as the active modal widget,
 * set its controls and close it. Print jobs write PDFs into a temporary folder, which lets the
 * tests check their files, their failures and what a failed write leaves behind. Some tests change
 * process state, such as a folder's permissions or the file size limit, and set it back before
 * they end.
 */
#include "platform/qt_canvas.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <unistd.h>

#include "support/test_app.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace corvane;

namespace {

// Each test calls this first so an application object exists before any widget is made.
QApplication& App() {
    return corvane::test::TestApp();
}

// Filled by the timer callback from the box it answers; the callback keeps a reference to it, so
// it must outlive the blocking call.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next message box by pressing the button with the given text, and records it.
void AnswerNextBox(SeenBox& seen, const QString& press) {
    // A zero-delay timer runs only once an event loop runs, that is inside the box's own loop, so
    // the active modal widget is then the box. Ampersands are removed so mnemonic marks do not
    // stop a match. Every button's text is recorded, even after the pressed one, and if no text
    // matches, nothing is clicked.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            QString text = b->text().remove('&');
            seen.buttons << text;
            if (text == press)
                b->click();
        }
    });
}

} // namespace

// Each row pairs a button set and icon with the Qt icon and button count expected; an Error icon
// is expected to show as Critical.
TEST(QtHost, MessageBoxShowsExactTextsAndReturnsTheAnswer) {
    App();
    QtHost host;
    struct Row {
        MessageButtons buttons;
        MessageIcon icon;
        QString press;
        MessageAnswer answer;
        QMessageBox::Icon qtIcon;
        int buttonCount;
    };
    const Row rows[] = {
        {MessageButtons::Ok, MessageIcon::None, "OK", MessageAnswer::Ok, QMessageBox::NoIcon, 1},
        {MessageButtons::YesNo, MessageIcon::Question, "No", MessageAnswer::No,
         QMessageBox::Question, 2},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, "Cancel", MessageAnswer::Cancel,
         QMessageBox::Warning, 3},
        {MessageButtons::OkCancel, MessageIcon::Error, "OK", MessageAnswer::Ok,
         QMessageBox::Critical, 2},
    };
    for (const Row& r : rows) {
        SeenBox seen;
        // The answer has to be queued before messageBox, which blocks until the box closes.
        AnswerNextBox(seen, r.press);
        MessageAnswer answer =
            host.messageBox("Please enter a password ", "Need Password", r.buttons, r.icon);
        EXPECT_EQ(answer, r.answer);
        EXPECT_EQ(seen.title, "Need Password");
        EXPECT_EQ(seen.text, "Please enter a password "); // trailing blank kept
        EXPECT_EQ(seen.icon, r.qtIcon);
        EXPECT_EQ(seen.buttons.size(), r.buttonCount);
    }
}

TEST(QtHost, ClipboardCarriesBothFormatsAtOnce) {
    App();
    QtHost host;
    // The private format carries raw bytes with carriage-return separators and byte 0xE9; they
    // must come back unchanged.
    const std::string corvane = " 11\r1043\r6\r3\r1996\rCaf\xe9\r1234\r9";
    ASSERT_TRUE(
        host.setClipboard({{kClipFormatCorvane, corvane},
                           {kClipFormatText, " Check (1043) \t12.34\t\t6/3/96\tCaf\xe9\r\n"}}));
    EXPECT_TRUE(host.clipboardHas(kClipFormatCorvane));
    EXPECT_TRUE(host.clipboardHas(kClipFormatText));
    EXPECT_EQ(host.clipboardData(kClipFormatCorvane), corvane);
    // Other programs see Unicode text.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Caf\u00e9")));
    // The private format travels under its own MIME type beside the plain text.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-corvane"));

    // Setting text from elsewhere replaces all clipboard data, so the private format is gone while
    // the text format reads the new text.
    QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
    EXPECT_FALSE(host.clipboardHas(kClipFormatCorvane));
    EXPECT_EQ(host.clipboardData(kClipFormatCorvane), std::nullopt);
    EXPECT_EQ(host.clipboardData(kClipFormatText), "from another program");
}

TEST(QtHost, HelpOpensTheTopicPageAndQuitCloses) {
    App();
    QtHost host;
    // Topic numbers map to qrc:/help/topic_<n>.html, and the page text is checked as well, so the
    // page is known to have loaded.
    host.help(650);
    ASSERT_NE(host.helpWindow(), nullptr);
    EXPECT_TRUE(host.helpWindow()->isVisible());
    EXPECT_EQ(host.helpWindow()->source().toString(), "qrc:/help/topic_650.html");
    EXPECT_TRUE(host.helpWindow()->toPlainText().contains("not encryption"));
    host.help(99999); // no such page: the contents
    EXPECT_EQ(host.helpWindow()->source().toString(), "qrc:/help/contents.html");
    host.helpQuit();
    // Processing events lets the close take effect; a deleted window and a hidden one both pass.
    QApplication::processEvents();
    EXPECT_TRUE(host.helpWindow() == nullptr || !host.helpWindow()->isVisible());
}

TEST(QtHost, TodayIsTheClockDate) {
    App();
    QtHost host;
    Date today = host.today();
    QDate now = QDate::currentDate();
    EXPECT_EQ(today, (Date{now.year(), now.month(), now.day()}));
}

// The open dialog gives the file system's bytes of what was chosen, whatever its characters.
TEST(QtHost, FileDialogGivesTheBytesOfAnAccentedPath) {
    App();
    corvane::test::TempDir dir;
    // The folder and file names hold non-ASCII bytes, so the path cannot pass through a conversion
    // that drops or changes them.
    std::filesystem::create_directory(dir.path() / "D\xc3\xa9penses");
    corvane::test::WriteBytes(dir.path() / "D\xc3\xa9penses" / "Caf\xc3\xa9.cor", "corvane\n0\n");
    const QString chosen = QString::fromStdString(dir.path().string()) +
                           QStringLiteral("/D\u00e9penses/Caf\u00e9.cor");
    // The dialog is given the path as Unicode text, while the result is expected back as the file
    // system's bytes.
    QTimer::singleShot(0, [chosen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog makes it protected
    });
    QtHost host;
    FileDialogRequest request;
    request.filterName = "Corvane Files";
    request.filterPattern = "*.cor";
    request.promptCreate = true;
    std::optional<FileChoice> choice = host.openFileDialog(request);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, dir.path().string() + "/D\xc3\xa9penses/Caf\xc3\xa9.cor");
    // The title is only the file name, without its folder.
    EXPECT_EQ(choice->title, "Caf\xc3\xa9.cor");
}

TEST(QtHost, PrintJobHasThePrintersMetricsBeforeTheDocumentStarts) {
    App();
    corvane::test::TempDir dir;
    // Each printer is a high-resolution PDF printer writing into the temporary folder.
    auto pdfPrinter = [&](const char* name) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(dir.file(name)));
        return printer;
    };
    std::unique_ptr<PrintJob> job = MakeQtPrintJob(pdfPrinter("a.pdf"));
    Canvas& before = job->canvas();
    // Metrics are read before any document is started.
    const int height = before.fontHeight(), widest = before.widestChar(),
              advance = before.charAdvance('W');
    EXPECT_GT(height, 40); // 1200 dots an inch, not the screen's
    EXPECT_GT(job->pageHeight(), 10000);

    // A painter opened directly on a second printer gives the reference metrics; equality means
    // the job's early canvas measures as the printer would.
    auto reference = pdfPrinter("b.pdf");
    QPainter painter(reference.get());
    QtCanvas drawn(painter);
    EXPECT_EQ(height, drawn.fontHeight());
    EXPECT_EQ(widest, drawn.widestChar());
    EXPECT_EQ(advance, drawn.charAdvance('W'));
    // Painting on the reference printer ends here, finishing its file.
    painter.end();

    ASSERT_TRUE(job->startDocument(""));
    // Starting the document keeps the same canvas object, so references taken earlier stay valid.
    EXPECT_EQ(&job->canvas(), &before);
    ASSERT_TRUE(job->startPage());
    job->canvas().textOut(100, 100, "caf\xE9");
    EXPECT_TRUE(job->endPage());
    EXPECT_TRUE(job->endDocument());
    EXPECT_GT(QFileInfo(QString::fromStdString(dir.file("a.pdf"))).size(), 0);
}

TEST(QtHost, PrintDialogPrintsToPdfWithCopiesMadeByTheProgram) {
    App();
    corvane::test::TempDir dir;
    const QString out = QString::fromStdString(dir.file("dialog.pdf"));
    QtHost host;
    QStringList printers;
    // The callback records every printer name offered, then picks PDF output, a file name, three
    // copies and no collation.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            printers << combo->itemText(i);
        combo->setCurrentIndex(combo->findText(QStringLiteral("Print to File (PDF)")));
        dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(out);
        dialog->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(3);
        dialog->findChild<QCheckBox*>(QStringLiteral("collate"))->setChecked(false);
        dialog->accept();
    });
    std::unique_ptr<PrintJob> job = host.printDialog();
    EXPECT_TRUE(printers.contains(QStringLiteral("Print to File (PDF)")))
        << printers.join(',').toStdString();
    ASSERT_NE(job, nullptr);
    // The choices made in the dialog are expected on the job.
    EXPECT_EQ(job->copies(), 3);
    EXPECT_FALSE(job->collate());
    ASSERT_TRUE(job->startDocument(""));
    // Two pages are printed, so the three copies and the collation choice have more than one page
    // to apply to.
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(job->startPage());
        job->canvas().textOut(0, 0, "page");
        ASSERT_TRUE(job->endPage());
    }
    EXPECT_TRUE(job->endDocument());
    EXPECT_TRUE(QFileInfo::exists(out));
}

TEST(QtHost, PrintDialogRangeAndReverseReachTheJob) {
    App();
    corvane::test::TempDir dir;
    const QString out = QString::fromStdString(dir.file("range.pdf"));
    QtHost host;
    QStringList missing;
    // If any range or reverse control is missing, the callback records it and rejects the dialog,
    // so the assertion below reports it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("Print to File (PDF)")));
        dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(out);
        auto* range = dialog->findChild<QAbstractButton*>(QStringLiteral("printRange"));
        auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        auto* reverse = dialog->findChild<QCheckBox*>(QStringLiteral("reverse"));
        if (!range || !from || !to || !reverse) {
            missing << QStringLiteral("a widget");
            dialog->reject();
            return;
        }
        // Offered, and usable: the program honours them.
        if (!range->isEnabled() || !reverse->isEnabled())
            missing << QStringLiteral("enabled");
        // Clicking the range button selects printing a page range, here pages 2 to 3, last page
        // first.
        range->click();
        from->setValue(2);
        to->setValue(3);
        reverse->setChecked(true);
        dialog->accept();
    });
    std::unique_ptr<PrintJob> job = host.printDialog();
    ASSERT_TRUE(missing.isEmpty()) << missing.join(',').toStdString();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->fromPage(), 2);
    EXPECT_EQ(job->toPage(), 3);
    EXPECT_TRUE(job->lastPageFirst());
}

namespace {

// Makes a print job writing a high-resolution PDF to the given path.
std::unique_ptr<PrintJob> PdfJob(const std::string& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    return MakeQtPrintJob(std::move(printer));
}

// A document of a few pages: what the job's end says of it.
bool PrintPages(PrintJob& job, int pages) {
    if (!job.startDocument(""))
        return false;
    // The first failing step ends the run with false; later steps are not attempted.
    for (int page = 0; page < pages; ++page) {
        if (!job.startPage())
            return false;
        // Each page carries 60 lines, 150 dots apart from y 100.
        for (int line = 0; line < 60; ++line)
            job.canvas().textOut(100, 100 + line * 150,
                                 "A line of text on the page " + std::to_string(line));
        if (!job.endPage())
            return false;
    }
    return job.endDocument();
}

} // namespace

TEST(QtHost, APdfThatCannotBeWrittenWholeIsAFailure) {
    App();
    corvane::test::TempDir dir;
    struct Row {
        const char* name;
        std::string path;
        bool ok;
    };
    // With only read and search rights the folder refuses new files, except to root, which ignores
    // them; hence root's row expects success.
    std::filesystem::create_directory(dir.path() / "locked");
    std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    const bool root = ::geteuid() == 0;
    // The full-disk row writes to /dev/full, where every write fails for lack of space.
    const Row rows[] = {
        {"a writable folder", dir.file("fine.pdf"), true},
        {"a full disk", "/dev/full", false},
        {"a read-only folder", dir.file("locked/out.pdf"), root},
        {"a missing folder", dir.file("missing/out.pdf"), false},
    };
    for (const Row& row : rows) {
        std::unique_ptr<PrintJob> job = PdfJob(row.path);
        EXPECT_EQ(PrintPages(*job, 3), row.ok) << row.name;
    }
    // The writable row's PDF has to hold real content, more than 1000 bytes.
    EXPECT_GT(QFileInfo(QString::fromStdString(dir.file("fine.pdf"))).size(), 1000);
    // A cancelled or failed job leaves nothing where the document was to go.
    std::unique_ptr<PrintJob> job = PdfJob(dir.file("aborted.pdf"));
    ASSERT_TRUE(job->startDocument(""));
    ASSERT_TRUE(job->startPage());
    // Aborting after a page has started must leave no file at the path.
    job->abort();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.file("aborted.pdf"))));
    // Full owner rights come back on the locked folder before the test ends.
    std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_all);
}

// A PDF printed over an old one replaces it whole or not at all: on a full disk (a file size
// limit here) the old one stays byte for byte, and no stub or temporary file is left.
TEST(QtHost, AFailedPrintLeavesTheOldPdfAsItWas) {
    App();
    corvane::test::TempDir dir;
    const std::string old = dir.file("old.pdf");
    // A one-page PDF is the old file; the 40-page one must be over 8 KB larger so a limit can fall
    // between them.
    ASSERT_TRUE(PrintPages(*PdfJob(old), 1));
    const std::string before = corvane::test::ReadBytes(old);
    const std::string big = dir.file("big.pdf");
    ASSERT_TRUE(PrintPages(*PdfJob(big), 40));
    ASSERT_GT(std::filesystem::file_size(big), before.size() + 8192);
    const auto countFiles = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.path()),
                             std::filesystem::directory_iterator());
    };
    // Entries in the folder are counted so a stub or temporary file left by the failed copy would
    // show.
    const auto files = countFiles();

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // For example, an old file of 30000 bytes gives a limit of 34096, while the big file is at
    // least 38193, so its copy fails partway.
    small.rlim_cur = before.size() + 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool copied =
        ReplaceFileWithCopy(QString::fromStdString(big), QString::fromStdString(old));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(corvane::test::ReadBytes(old), before);
    EXPECT_EQ(countFiles(), files);
    // Given room, the same copy replaces it.
    EXPECT_TRUE(ReplaceFileWithCopy(QString::fromStdString(big), QString::fromStdString(old)));
    EXPECT_EQ(corvane::test::ReadBytes(old), corvane::test::ReadBytes(big));
}

TEST(QtHost, AMessageEndsTheBusyWindowBeforeItShows) {
    App();
    QWidget main;
    main.show();
    QtHost host;
    host.setMainWindow(&main);
    // A busy window with progress is open when the message box is asked for.
    auto busy = host.busy("Opening huge.cor...", true);
    bool messageOnTop = false;
    bool progressVisible = true;
    // Fifty milliseconds later, inside the box's loop, it checks that the box is on top and that
    // no BusyProgress window is visible, then presses OK.
    QTimer::singleShot(50, [&] {
        QWidget* shownOver = QApplication::activeModalWidget();
        messageOnTop = qobject_cast<QMessageBox*>(shownOver) != nullptr;
        progressVisible = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("BusyProgress") && w->isVisible())
                progressVisible = true;
        if (auto* box = qobject_cast<QMessageBox*>(shownOver))
            box->button(QMessageBox::Ok)->click();
    });
    host.messageBox("This file is far larger than any account file; Corvane did not read it.",
                    "Error", MessageButtons::Ok, MessageIcon::None);
    EXPECT_TRUE(messageOnTop);
    EXPECT_FALSE(progressVisible);
    // The busy cursor has to be cleared by the time the message returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Nor does it come back later, when the work it reported on has ended.
    busy->progress(1, 2);
    // Progress sent after the message is processed here, so a reshown window would be visible to
    // the loop below.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("BusyProgress") && w->isVisible());
    // Dropping the busy handle must not bring back an override cursor.
    busy.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtHost, AShortMessageIsWideEnoughForItsTitle) {
    App();
    QWidget main;
    main.show();
    QtHost host;
    host.setMainWindow(&main);
    // An empty caption and a short one are both tried, each with a short message.
    for (const char* caption : {"", "Error"}) {
        int width = 0, room = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            room = TitleRoomWidth(box);
            box->button(QMessageBox::Ok)->click();
        });
        host.messageBox("Nothing to Print Yet", caption, MessageButtons::Ok, MessageIcon::None);
        EXPECT_GE(width, room) << caption;
        // For both captions, the room is expected to be wider than the word Corvane in the
        // application font.
        EXPECT_GT(room, QFontMetrics(QApplication::font()).horizontalAdvance("Corvane"));
    }
}

TEST(QtHost, HelpAskedForInADialogOpensOverItAndStaysAfterIt) {
    App();
    QWidget main;
    main.show();
    QtHost host;
    host.setMainWindow(&main);
    QDialog dialog(&main);
    QWidget* helpParent = nullptr;
    bool helpShown = false;
    QTimer::singleShot(0, [&] {
        // Help is opened while the dialog's loop is running, so it is expected to take the dialog
        // as its parent and still show as its own window.
        host.help(150);
        helpParent = host.helpWindow()->parentWidget();
        helpShown = host.helpWindow()->isVisible() && host.helpWindow()->isWindow();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(helpParent, &dialog);
    EXPECT_TRUE(helpShown);
    ASSERT_NE(host.helpWindow(), nullptr);
    // Once the dialog has closed, the help window is expected to have no parent and still be
    // visible.
    EXPECT_EQ(host.helpWindow()->parentWidget(), nullptr);
    EXPECT_TRUE(host.helpWindow()->isVisible());
    host.helpQuit();
}
