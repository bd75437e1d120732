// Printing through Qt's printer to real PDF files, read back with pdftotext.
#include "account/account_window.h"
#include "account/print_box_dialog.h"
#include "account/print_driver.h"
#include "model/account_file.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_host.h"
#include "program/commands.h"
#include "program/program.h"
#include "report/report_dialog.h"
#include "shell/frame_window.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

// Makes an A4 high-resolution printer writing a PDF to path; each call makes a new printer.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

// A real PDF job that lets the test look in at the end of every page.
class WatchedJob : public PrintJob {
public:
    // Forwards every call to the wrapped Qt job; only endPage adds anything.
    WatchedJob(std::unique_ptr<PrintJob> inner, std::function<void(int)> onEndPage)
        : m_inner(std::move(inner)), m_onEndPage(std::move(onEndPage)) {}
    Canvas& canvas() override { return m_inner->canvas(); }
    int pageWidth() const override { return m_inner->pageWidth(); }
    int pageHeight() const override { return m_inner->pageHeight(); }
    int copies() const override { return m_inner->copies(); }
    bool collate() const override { return m_inner->collate(); }
    bool startDocument(const std::string& name) override { return m_inner->startDocument(name); }
    bool startPage() override { return m_inner->startPage(); }
    // Calls the hook after the inner endPage, with the 1-based count of pages ended, whether or
    // not that endPage succeeded. This lets tests inspect the print box and the windows between
    // pages.
    bool endPage() override {
        const bool ok = m_inner->endPage();
        if (m_onEndPage)
            m_onEndPage(++m_pages);
        return ok;
    }
    bool endDocument() override { return m_inner->endDocument(); }
    void abort() override { m_inner->abort(); }
    int fromPage() const override { return m_inner->fromPage(); }
    int toPage() const override { return m_inner->toPage(); }
    bool lastPageFirst() const override { return m_inner->lastPageFirst(); }
    bool scaleFont(double factor) override { return m_inner->scaleFont(factor); }

private:
    std::unique_ptr<PrintJob> m_inner;
    std::function<void(int)> m_onEndPage;
    // Pages ended so far, counted from 1 by endPage.
    int m_pages = 0;
};

// Waits at most 30 seconds. A timeout or a nonzero exit returns a marker such as "<pdfinfo
// failed>" instead of output, so assertions fail on text.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the number after the 6 characters of pdfinfo's "Pages:" line; returns -1 when there is no
// such line, which includes a failed run.
int PdfPages(const std::string& path) {
    const QString info = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// -layout keeps table columns on their lines, -f and -l limit the output to one page, and "-"
// sends the text to standard output.
QString PdfPageText(const std::string& path, int page) {
    // The printer's font joins some letters (fl, fi) into one glyph; read them as letters.
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                QStringLiteral("-l"), QString::number(page), QString::fromStdString(path),
                QStringLiteral("-")})
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

// Returns the first visible top-level PrintBoxDialog, or null when none is shown.
PrintBoxDialog* ShownPrintBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<PrintBoxDialog*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

class PrintWindowTest : public ::testing::Test {
protected:
    // The frame gets the scripted host and a config directory inside the temp folder; then every
    // print option is turned on so the PDFs carry the file name line, bands and coloured headings.
    void SetUp() override {
        test::TestApp();
        program.configDirectory = dir.path().string() + "/";
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        // After the frame has read (or defaulted) the settings.
        program.settings.chronologicalDisplay = ChronologicalDisplay::ClearedAndUnclearedBalances;
        program.settings.printHeadingInformation = true;
        program.settings.printGrayBackground = true;
        program.settings.printBlueColumnHeadings = true;
        program.settings.headingColour = HeadingColour::Blue;
        frame->resize(900, 600);
        frame->show();
        pdf = dir.file("register.pdf");
    }

    // Entries for two full printed pages and a few more.
    int threePagesOfEntries() {
        // Opens a throwaway probe PDF job only to read its page metrics. Two full pages plus five
        // leaves exactly five entries for page 3.
        std::unique_ptr<PrintJob> probe = MakeQtPrintJob(PdfPrinter(dir.file("probe.pdf")));
        return 2 * LinesPerPage(ReadPageMetrics(*probe)) + 5;
    }

    // Writes count entries to sample.cor with an opening balance of 250000 and opens it through
    // the Open command and the scripted file choice. i % 5 == 3 gives a deposit and the rest are
    // checks numbered 1000 + i; i = 4 is a Cash check on 1/5/2026.
    AccountWindow& open(int count) {
        const char* payees[] = {"Rent", "Groceries", "Electric Co.", "Paycheck", "Cash"};
        for (int i = 1; i <= count; ++i) {
            int type = i % 5 == 3 ? Deposit : Check;
            list.Insert(list.count(),
                        MakeEntry(type, type == Check ? std::to_string(1000 + i) : "",
                                  std::to_string(1 + (i / 28) % 12), std::to_string(1 + i % 28),
                                  "2026", payees[i % 5], std::to_string(1500 + 37 * i), i % 2));
        }
        std::string path = dir.file("sample.cor");
        EXPECT_EQ(WriteAccountFile(path, list, 250000, "", 0), 1);
        host.openChoices.push_back(FileChoice{path, "sample.cor"});
        frame->onCommand(CmdOpen);
        AccountWindow* window = frame->activeAccountWindow();
        EXPECT_NE(window, nullptr);
        // Handles pending events before the window is handed back.
        QApplication::processEvents();
        return *window;
    }

    // Each job from the host's print dialog is a new PDF printer writing to pdf, wrapped so that
    // onEndPage runs after every page.
    void offerPdf(std::function<void(int)> onEndPage = {}) {
        host.printFactory = [this, onEndPage]() -> std::unique_ptr<PrintJob> {
            return std::make_unique<WatchedJob>(MakeQtPrintJob(PdfPrinter(pdf)), onEndPage);
        };
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
    DLL<Entry> list;
    std::string pdf;
};

TEST_F(PrintWindowTest, ThreePageRegisterToPdf) {
    const int count = threePagesOfEntries();
    AccountWindow& w = open(count);
    bool ownerDisabled = false;
    QString boxTitle, boxText;
    // At the end of page 1 the print is still running. Records whether the account window is
    // disabled and what the print box shows.
    offerPdf([&](int page) {
        if (page != 1)
            return;
        ownerDisabled = !w.isEnabled();
        if (PrintBoxDialog* box = ShownPrintBox()) {
            boxTitle = box->windowTitle();
            boxText = box->findChild<QLabel*>()->text();
        }
    });
    const std::vector<Entry> before = test::ToVector(w.state().entries);
    frame->onCommand(CmdPrint);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(boxTitle, "Corvane");
    EXPECT_EQ(boxText, "Printing . . .");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ShownPrintBox(), nullptr);
    EXPECT_EQ(test::ToVector(w.state().entries), before);
    EXPECT_EQ(w.state().modified, 0);

    ASSERT_EQ(PdfPages(pdf), 3);
    const QString first = PdfPageText(pdf, 1);
    EXPECT_TRUE(first.contains("sample.cor")) << first.left(400).toStdString();
    EXPECT_TRUE(first.contains("Description")) << first.left(400).toStdString();
    EXPECT_TRUE(first.contains("Cleared Balance"));
    EXPECT_TRUE(first.contains("Check (1001)"));
    // The balances run on to the last line of the last page.
    Cents balance = 250000, cleared = 250000;
    for (const Entry& e : before) {
        balance += EntryEffect(e);
        if (e.cleared)
            cleared += EntryEffect(e);
    }
    const QString last = PdfPageText(pdf, 3);
    QStringList lines = last.trimmed().split('\n');
    EXPECT_TRUE(lines.back().contains(QStringLiteral("Page 3 of 3"))) << lines.back().toStdString();
    // The page text ends with the footer. Once it and the blank lines before it are gone, the last
    // line is the final entry's row with both balances.
    lines.removeLast(); // the footer
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().contains(QString::fromStdString(FormatMoney(balance))))
        << lines.back().toStdString();
    EXPECT_TRUE(lines.back().contains(QString::fromStdString(FormatMoney(cleared))));
    EXPECT_TRUE(last.contains("sample.cor")); // every page has the file name line
    // Page 3 holds the 5 entries beyond the two full pages.
    EXPECT_EQ(last.count(QStringLiteral("Check (")) + last.count(QStringLiteral("Deposit")), 5);

    // Keeps a copy of the PDF in the artifacts folder named by CORVANE_ARTIFACTS.
    QDir().mkpath(QStringLiteral(CORVANE_ARTIFACTS));
    QFile::remove(QStringLiteral(CORVANE_ARTIFACTS "/register.pdf"));
    EXPECT_TRUE(QFile::copy(QString::fromStdString(pdf),
                            QStringLiteral(CORVANE_ARTIFACTS "/register.pdf")));
}

// The hook clicks the box's "id2" button when page 1 ends. The driver then closes the document, so
// the PDF has one page, and reports the stop as a failure.
TEST_F(PrintWindowTest, CancelInTheBoxAfterTheFirstPage) {
    AccountWindow& w = open(threePagesOfEntries());
    bool pressed = false;
    offerPdf([&](int page) {
        PrintBoxDialog* box = ShownPrintBox();
        if (page == 1 && box) {
            box->findChild<QPushButton*>(QStringLiteral("id2"))->click();
            pressed = true;
        }
    });
    frame->onCommand(CmdPrint);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ShownPrintBox(), nullptr);
    EXPECT_EQ(PdfPages(pdf), 1); // the document is closed after the current page
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (test::ShownMessage{"Could not print file sample.cor", "Corvane 95",
                                                    MessageButtons::Ok, MessageIcon::Warning}));
}

// The PDF's folder does not exist, so the job fails, one message is shown and the window is
// enabled again.
TEST_F(PrintWindowTest, AnUnwritableFileIsReportedAsAFailure) {
    AccountWindow& w = open(3);
    pdf = dir.file("missing-folder/out.pdf");
    offerPdf();
    frame->onCommand(CmdPrint);
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Could not print file sample.cor");
}

// Prints two graphs from the graph dialog, one per button, each to its own PDF.
TEST_F(PrintWindowTest, GraphDialogPrintsThePieAndTheLineGraphToPdf) {
    AccountWindow& w = open(40);
    struct Printed {
        int buttonId;
        std::string path;
        QString text;
        int pages = 0;
        bool ownerDisabled = false;
    };
    std::vector<Printed> printed = {{123, dir.file("pie.pdf"), {}, 0, false},
                                    {117, dir.file("line.pdf"), {}, 0, false}};
    QWidget* graphDialog = nullptr;
    std::size_t jobs = 0;
    // Each job takes the next path from printed; any job beyond the list reuses the last path.
    host.printFactory = [&]() -> std::unique_ptr<PrintJob> {
        const std::string path = printed.at(std::min(jobs++, printed.size() - 1)).path;
        return std::make_unique<WatchedJob>(MakeQtPrintJob(PdfPrinter(path)), [&](int) {
            // At each page end, records whether the graph dialog was disabled.
            for (Printed& p : printed)
                p.ownerDisabled = p.ownerDisabled || (graphDialog && !graphDialog->isEnabled());
        });
    };
    // onCommand(CmdGraph) runs the dialog modally and returns only when it closes, so the clicks
    // are queued to run inside its event loop.
    QTimer::singleShot(0, [&] {
        graphDialog = QApplication::activeModalWidget();
        ASSERT_NE(graphDialog, nullptr);
        auto click = [&](int id) {
            graphDialog->findChild<QPushButton*>(QStringLiteral("id%1").arg(id))->click();
        };
        click(128); // nothing drawn yet
        for (Printed& p : printed) {
            // Picks the graph, prints it and reads the PDF back before the next graph.
            click(p.buttonId);
            click(128);
            p.pages = PdfPages(p.path);
            p.text = PdfPageText(p.path, 1);
        }
        click(110);
    });
    frame->onCommand(CmdGraph);
    // The only message comes from printing before any graph was drawn.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Nothing to Print Yet");
    for (const Printed& p : printed) {
        EXPECT_EQ(p.pages, 1) << p.buttonId;
        EXPECT_TRUE(p.ownerDisabled) << p.buttonId;
    }
    EXPECT_TRUE(printed[0].text.contains(QStringLiteral("Check"))) << printed[0].text.toStdString();
    EXPECT_TRUE(printed[0].text.contains(QStringLiteral("%")));
    EXPECT_TRUE(printed[1].text.contains(QStringLiteral("26"))) << printed[1].text.toStdString();
    // The graph pages carry the footer too: the account, the page number and the date.
    for (const Printed& p : printed) {
        EXPECT_TRUE(p.text.contains(QStringLiteral("sample.cor"))) << p.buttonId;
        EXPECT_TRUE(p.text.contains(QStringLiteral("Page 1 of 1"))) << p.buttonId;
        EXPECT_TRUE(p.text.contains(QStringLiteral("12/12/2026"))) << p.buttonId;
    }
    EXPECT_TRUE(w.isEnabled());
    QDir().mkpath(QStringLiteral(CORVANE_ARTIFACTS));
    QFile::remove(QStringLiteral(CORVANE_ARTIFACTS "/graph.pdf"));
    EXPECT_TRUE(QFile::copy(QString::fromStdString(printed[0].path),
                            QStringLiteral(CORVANE_ARTIFACTS "/graph.pdf")));
}

// Calls PrintDocument directly in graph mode, with a Qt progress box owned by a plain widget. The
// callback draws a frame and a line of text that pdftotext must find, and the owner must be
// enabled again afterwards.
TEST_F(PrintWindowTest, GraphPageToPdf) {
    QWidget owner;
    owner.show();
    offerPdf();
    QtPrintProgress progress(&owner);
    PrintRequest request;
    request.graph = true;
    request.documentText = "Printing Graph";
    int width = 0, half = 0;
    request.graphPage = [&](Canvas& canvas, int w, int h) {
        width = w;
        half = h;
        canvas.frameRect(Rect{0, 0, w, h}, Pen{});
        canvas.textOut(w / 4, h / 2, "Balance from 1/1/26 to 3/1/26");
    };
    ColumnWidths widths{};
    EXPECT_TRUE(PrintDocument(host, progress, request, widths));
    EXPECT_GT(width, 0);
    EXPECT_GT(half, 0);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfPageText(pdf, 1).contains("Balance from 1/1/26 to 3/1/26"));
    EXPECT_TRUE(owner.isEnabled());
}

// 40 entries cycle through three 30-character comments, 14, 13 and 13 of each, hence at least 13
// copies of each.
TEST_F(PrintWindowTest, LongCommentsAreFittedToThePaperWhole) {
    // Thirty characters each, the longest comment an entry holds, in wide letters.
    const char* comments[] = {"WWWWWWWWWWMMMMMMMMMMWWWWWWWWWW", "Monthly rent for the flat, June",
                              "Groceries, hardware and garden"};
    for (int i = 0; i < 40; ++i)
        list.Insert(list.count(),
                    MakeEntry(i % 2 ? Deposit : Check, i % 2 ? "" : std::to_string(2000 + i), "3",
                              std::to_string(1 + i % 28), "2026",
                              std::string(comments[i % 3]).substr(0, 30), "123456789", i % 2));
    // Chronological display with a comments column, so the long comments are printed in the
    // register.
    program.settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    // The entries are already in list, so open adds none and only writes and opens them.
    AccountWindow& w = open(0);
    (void)w;
    offerPdf();
    frame->onCommand(CmdPrint);
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 1);
    QString all;
    for (int p = 1; p <= pages; ++p)
        all += PdfPageText(pdf, p);
    for (const char* comment : comments) {
        const QString cut = QString::fromLatin1(comment).left(30);
        // Every entry's comment is on paper whole (as "Cleared ..." or "Uncleared ...").
        EXPECT_GE(all.count(cut), 13) << comment << "\n" << all.left(3000).toStdString();
    }
    // No cell may be cut short with "...".
    EXPECT_EQ(all.count(QStringLiteral("...")), 0);
}

// On each page the last text line is the footer, carrying the page number, the host date and the
// file name.
TEST_F(PrintWindowTest, EveryPageCarriesNameNumberAndDate) {
    const int count = threePagesOfEntries();
    host.date = Date{2026, 4, 9};
    open(count);
    offerPdf();
    frame->onCommand(CmdPrint);
    ASSERT_EQ(PdfPages(pdf), 3);
    for (int p = 1; p <= 3; ++p) {
        const QStringList lines = PdfPageText(pdf, p).trimmed().split('\n');
        const QString footer = lines.back();
        EXPECT_TRUE(footer.contains(QStringLiteral("Page %1 of 3").arg(p))) << footer.toStdString();
        EXPECT_TRUE(footer.contains(QStringLiteral("4/9/2026"))) << footer.toStdString();
        EXPECT_TRUE(footer.contains(QStringLiteral("sample.cor"))) << footer.toStdString();
    }
}

// Asks Qt's printer itself for pages 2 to 3, last page first, so PDF page 1 must be document page
// 3.
TEST_F(PrintWindowTest, AChosenRangeInReverseOrder) {
    const int count = threePagesOfEntries();
    open(count);
    host.printFactory = [this]() -> std::unique_ptr<PrintJob> {
        auto printer = PdfPrinter(pdf);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        printer->setPageOrder(QPrinter::LastPageFirst);
        return MakeQtPrintJob(std::move(printer));
    };
    frame->onCommand(CmdPrint);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(PdfPages(pdf), 2);
    EXPECT_TRUE(PdfPageText(pdf, 1).contains(QStringLiteral("Page 3 of 3")));
    EXPECT_TRUE(PdfPageText(pdf, 2).contains(QStringLiteral("Page 2 of 3")));
}

// Writes to /dev/full always fail. A folder with only read and execute for its owner refuses new
// files, except for root, so root skips that target.
TEST_F(PrintWindowTest, APdfThatCannotBeWrittenIsReportedNotPrinted) {
    std::filesystem::create_directory(dir.path() / "locked");
    std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    std::vector<std::string> targets = {"/dev/full"};
    if (::geteuid() != 0) // root writes into any folder
        targets.push_back(dir.file("locked/out.pdf"));
    AccountWindow& w = open(threePagesOfEntries());
    for (const std::string& target : targets) {
        host.messages.clear();
        pdf = target;
        offerPdf();
        frame->onCommand(CmdPrint);
        EXPECT_TRUE(w.isEnabled());
        ASSERT_EQ(host.messages.size(), 1u) << target;
        EXPECT_EQ(host.messages[0].text, "Could not print file sample.cor") << target;
    }
    // The graph says its own message.
    host.messages.clear();
    pdf = "/dev/full";
    offerPdf();
    QTimer::singleShot(0, [&] {
        QWidget* graph = QApplication::activeModalWidget();
        ASSERT_NE(graph, nullptr);
        graph->findChild<QPushButton*>(QStringLiteral("id123"))->click(); // the debits pie
        graph->findChild<QPushButton*>(QStringLiteral("id128"))->click(); // Print
        graph->findChild<QPushButton*>(QStringLiteral("id110"))->click();
    });
    // A graph printed to /dev/full fails with the graph's own message and an empty caption.
    frame->onCommand(CmdGraph);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Could not print.  If you have just reset a printer option, "
                                     "please print another graph and try again.");
    EXPECT_EQ(host.messages[0].caption, "");
    // Gives the owner full permissions on the locked folder again.
    std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_all);
}

// While a page ends the print box is open, and its width must be at least the room TitleRoomWidth
// measures for its title.
TEST_F(PrintWindowTest, ThePrintingBoxShowsItsTitle) {
    AccountWindow& w = open(3);
    int width = 0, room = 0;
    offerPdf([&](int) {
        if (PrintBoxDialog* box = ShownPrintBox()) {
            width = box->width();
            room = TitleRoomWidth(box);
        }
    });
    frame->onCommand(CmdPrint);
    EXPECT_GT(room, 0);
    EXPECT_GE(width, room);
    (void)w;
}

} // namespace

// Entries > Report...: its PDF has money out, money in and the totals on pages of their own,
// each with the register's footer; Go to Entry selects the entry in the register.
TEST_F(PrintWindowTest, TheReportPrintsItsSectionsToPdfAndGoesToAnEntry) {
    AccountWindow& w = open(40);
    const std::string reportPdf = dir.file("report.pdf");
    host.saveChoices.push_back(FileChoice{reportPdf, "report.pdf"});
    bool ran = false;
    // The report dialog is modal, so this runs inside its event loop. It prints the report to the
    // saved choice report.pdf, switches to the second tab and activates the first entry under
    // Cash.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<ReportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        EXPECT_TRUE(dialog->printReport(true));
        dialog->tabs()->setCurrentIndex(1);
        QTreeWidget* list = dialog->entryList();
        QTreeWidgetItem* cash = list->topLevelItem(0);
        ASSERT_EQ(cash->text(0), "Cash");
        emit list->itemActivated(cash->child(0), 0);
    });
    frame->onCommand(CmdReport);
    ASSERT_TRUE(ran);
    // Money out, money in and the totals each take a page.
    ASSERT_EQ(PdfPages(reportPdf), 3);
    const QString out = PdfPageText(reportPdf, 1);
    EXPECT_TRUE(out.contains("By comment and period - sample.cor: 1/1/2026 to 12/31/2026"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Money out")) << out.toStdString();
    EXPECT_FALSE(out.contains("Money in")) << out.toStdString();
    EXPECT_TRUE(out.contains("Page 1 of 3")) << out.toStdString();
    EXPECT_TRUE(out.contains("12/12/2026")) << out.toStdString();
    EXPECT_TRUE(PdfPageText(reportPdf, 2).contains("Money in"));
    const QString totals = PdfPageText(reportPdf, 3);
    EXPECT_TRUE(totals.contains("Net")) << totals.toStdString();
    EXPECT_TRUE(totals.contains("Page 3 of 3")) << totals.toStdString();

    // The first Cash entry by date, alone selected.
    ASSERT_EQ(w.state().selection.count(), 1);
    const Entry chosen = w.state().entries.Get(w.state().selection.Get(1));
    EXPECT_EQ(chosen.comment.str(), "Cash");
    EXPECT_EQ(chosen.selected, 1);
    // The first Cash entry is i = 4 in open, dated month 1, day 5.
    EXPECT_EQ(chosen.month.str() + "/" + chosen.day.str(), "1/5");
}
