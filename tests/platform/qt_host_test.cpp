#include "platform/qt_canvas.h"
#include "platform/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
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

#include "support/test_app.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane;

namespace {

QApplication& App() {
    return corvane::test::TestApp();
}

struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next message box by pressing the button with the given text, and records it.
void AnswerNextBox(SeenBox& seen, const QString& press) {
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
    const std::string corvane = " 11\r1043\r6\r3\r1996\rCaf\xe9\r1234\r9";
    ASSERT_TRUE(
        host.setClipboard({{kClipFormatCorvane, corvane},
                           {kClipFormatText, " Check (1043) \t12.34\t\t6/3/96\tCaf\xe9\r\n"}}));
    EXPECT_TRUE(host.clipboardHas(kClipFormatCorvane));
    EXPECT_TRUE(host.clipboardHas(kClipFormatText));
    EXPECT_EQ(host.clipboardData(kClipFormatCorvane), corvane);
    // Other programs see Unicode text.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Caf\u00e9")));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-corvane"));

    QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
    EXPECT_FALSE(host.clipboardHas(kClipFormatCorvane));
    EXPECT_EQ(host.clipboardData(kClipFormatCorvane), std::nullopt);
    EXPECT_EQ(host.clipboardData(kClipFormatText), "from another program");
}

TEST(QtHost, HelpOpensTheTopicPageAndQuitCloses) {
    App();
    QtHost host;
    host.help(650);
    ASSERT_NE(host.helpWindow(), nullptr);
    EXPECT_TRUE(host.helpWindow()->isVisible());
    EXPECT_EQ(host.helpWindow()->source().toString(), "qrc:/help/topic_650.html");
    EXPECT_TRUE(host.helpWindow()->toPlainText().contains("not encryption"));
    host.help(99999); // no such page: the contents
    EXPECT_EQ(host.helpWindow()->source().toString(), "qrc:/help/contents.html");
    host.helpQuit();
    QApplication::processEvents();
    EXPECT_TRUE(host.helpWindow() == nullptr || !host.helpWindow()->isVisible());
}

TEST(QtHost, TodayIsTheClockDate) {
    App();
    QtHost host;
    CalendarDate today = host.today();
    QDate now = QDate::currentDate();
    EXPECT_EQ(today, (CalendarDate{now.year(), now.month(), now.day()}));
}

// The open dialog gives the file system's bytes of what was chosen, whatever its characters.
TEST(QtHost, FileDialogGivesTheBytesOfAnAccentedPath) {
    App();
    corvane::test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "D\xc3\xa9penses");
    corvane::test::WriteBytes(dir.path() / "D\xc3\xa9penses" / "Caf\xc3\xa9.cor", "corvane\n0\n");
    const QString chosen = QString::fromStdString(dir.path().string()) +
                           QStringLiteral("/D\u00e9penses/Caf\u00e9.cor");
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
    EXPECT_EQ(choice->title, "Caf\xc3\xa9.cor");
}

TEST(QtHost, PrintJobHasThePrintersMetricsBeforeTheDocumentStarts) {
    App();
    corvane::test::TempDir dir;
    auto pdfPrinter = [&](const char* name) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(dir.file(name)));
        return printer;
    };
    std::unique_ptr<PrintJob> job = MakeQtPrintJob(pdfPrinter("a.pdf"));
    Canvas& before = job->canvas();
    const int height = before.fontHeight(), widest = before.widestChar(),
              advance = before.charAdvance('W');
    EXPECT_GT(height, 40); // 1200 dots an inch, not the screen's
    EXPECT_GT(job->pageHeight(), 10000);

    auto reference = pdfPrinter("b.pdf");
    QPainter painter(reference.get());
    QtCanvas drawn(painter);
    EXPECT_EQ(height, drawn.fontHeight());
    EXPECT_EQ(widest, drawn.widestChar());
    EXPECT_EQ(advance, drawn.charAdvance('W'));
    painter.end();

    ASSERT_TRUE(job->startDocument(""));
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
    EXPECT_EQ(job->copies(), 3);
    EXPECT_FALSE(job->collate());
    ASSERT_TRUE(job->startDocument(""));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(job->startPage());
        job->canvas().textOut(0, 0, "page");
        ASSERT_TRUE(job->endPage());
    }
    EXPECT_TRUE(job->endDocument());
    EXPECT_TRUE(QFileInfo::exists(out));
}
