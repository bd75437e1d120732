#include "platform/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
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
