#include "platform/qt_host.h"

#include "platform/qt_canvas.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_resources.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTemporaryFile>
#include <QTextBrowser>

namespace corvane {

QString ClipFormatMimeType(const std::string& format) {
    if (format == kClipFormatText)
        return QStringLiteral("text/plain");
    if (format == kClipFormatCorvane)
        return QStringLiteral("application/x-corvane");
    return QStringLiteral("application/x-corvane-") + QString::fromStdString(format);
}

FileChoice FileChoiceFromPath(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return FileChoice{QFile::encodeName(absolute).toStdString(),
                      QFile::encodeName(QFileInfo(absolute).fileName()).toStdString()};
}

QString PathForDisplay(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

QtHost::QtHost() {
    EnsureResources();
}

QtHost::~QtHost() {
    delete m_help;
}

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A message box as wide as its title needs: a short text in a box of its own size would leave
// the window manager no room for the caption. QMessageBox sizes itself to its contents, so
// the room is a spacer across its grid.
void MakeRoomForTitle(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(TitleRoomWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
}

// Runs the box over its owner and gives the focus back afterwards to the window that had it
// (a calculator's next keys belong to the calculator, not to the window under it).
int RunBox(QMessageBox& box) {
    QPointer<QWidget> had = QApplication::activeWindow();
    MakeRoomForTitle(box);
    const int result = box.exec();
    if (had && had->isVisible() && had != QApplication::activeWindow()) {
        had->raise();
        had->activateWindow();
    }
    return result;
}

} // namespace

QWidget* QtHost::dialogOwner() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Not the help window: what the program asks belongs to the program's own windows.
    if (QWidget* active = QApplication::activeWindow();
        active && active->isVisible() && active != m_help)
        return active;
    return m_mainWindow;
}

MessageAnswer QtHost::messageBox(const std::string& text, const std::string& caption,
                                 MessageButtons buttons, MessageIcon icon) {
    endBusyIndicators();
    QMessageBox box(dialogOwner());
    box.setWindowTitle(FromAnsi(caption));
    box.setText(FromAnsi(text));
    box.setIcon(BoxIcon(icon));
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (RunBox(box)) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    default:
        // Escape or the close box: the answer that changes nothing.
        return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
               : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                  : MessageAnswer::Cancel;
    }
}

int QtHost::askChoice(const std::string& text, const std::string& caption,
                      const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                      MessageIcon icon) {
    endBusyIndicators();
    QMessageBox box(dialogOwner());
    box.setWindowTitle(FromAnsi(caption));
    box.setText(FromAnsi(text));
    box.setIcon(BoxIcon(icon));
    std::vector<QPushButton*> made;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        QMessageBox::ButtonRole role = index == escapeButton ? QMessageBox::RejectRole
                                       : index == 0          ? QMessageBox::AcceptRole
                                                             : QMessageBox::ActionRole;
        made.push_back(box.addButton(FromAnsi(buttons[i]), role));
    }
    if (defaultButton >= 0 && defaultButton < static_cast<int>(made.size()))
        box.setDefaultButton(made[static_cast<std::size_t>(defaultButton)]);
    if (escapeButton >= 0 && escapeButton < static_cast<int>(made.size()))
        box.setEscapeButton(made[static_cast<std::size_t>(escapeButton)]);
    RunBox(box);
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return static_cast<int>(i);
    return escapeButton;
}

namespace {

// Help asked for from a dialog belongs to that dialog: a window of its own above it (and usable
// while the dialog holds the program), not one behind the frame. When the dialog goes, the help
// stays open on its own.
class HelpOwnerWatch : public QObject {
public:
    HelpOwnerWatch(QWidget* owner, QTextBrowser* help) : QObject(owner), m_help(help) {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Hide || event->type() == QEvent::Close) && m_help &&
            m_help->parent() == watched) {
            const QRect place = m_help->geometry();
            const bool shown = m_help->isVisible() || event->type() == QEvent::Hide;
            m_help->setParent(nullptr, Qt::Window);
            m_help->setGeometry(place);
            if (shown)
                m_help->show();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QTextBrowser> m_help;
};

} // namespace

void QtHost::showHelpPage(const QString& page) {
    if (!m_help) {
        m_help = new QTextBrowser;
        m_help->setAttribute(Qt::WA_DeleteOnClose);
        m_help->setWindowTitle(QStringLiteral("Corvane Help"));
        m_help->setOpenLinks(true);
        m_help->resize(560, 480);
    }
    QWidget* owner = QApplication::activeModalWidget();
    if (owner && m_help->parentWidget() != owner) {
        const QRect place = m_help->geometry();
        const bool placed = m_help->isVisible();
        m_help->setParent(owner, Qt::Window);
        if (placed)
            m_help->setGeometry(place);
        new HelpOwnerWatch(owner, m_help);
    }
    m_help->setSource(QUrl(page));
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void QtHost::help(int topic) {
    QString page = QStringLiteral("qrc:/help/topic_%1.html").arg(topic);
    if (!QFile::exists(QStringLiteral(":/help/topic_%1.html").arg(topic)))
        page = QStringLiteral("qrc:/help/contents.html");
    showHelpPage(page);
}

void QtHost::helpContents() {
    showHelpPage(QStringLiteral("qrc:/help/contents.html"));
}

void QtHost::helpQuit() {
    if (m_help)
        m_help->close();
}

Date QtHost::today() {
    QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

bool QtHost::setClipboard(const std::vector<ClipItem>& items) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    for (const ClipItem& item : items) {
        if (item.format == kClipFormatText)
            data->setText(FromAnsi(item.data));
        else
            data->setData(ClipFormatMimeType(item.format),
                          QByteArray(item.data.data(), static_cast<qsizetype>(item.data.size())));
    }
    clipboard->setMimeData(data);
    return true;
}

bool QtHost::clipboardHas(const std::string& format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (format == kClipFormatText)
        return data->hasText();
    return data->hasFormat(ClipFormatMimeType(format));
}

std::optional<std::string> QtHost::clipboardData(const std::string& format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    if (format == kClipFormatText) {
        if (!data->hasText())
            return std::nullopt;
        return ToAnsiLossy(data->text());
    }
    if (!data->hasFormat(ClipFormatMimeType(format)))
        return std::nullopt;
    QByteArray bytes = data->data(ClipFormatMimeType(format));
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

namespace {

QString nameFilter(const FileDialogRequest& request) {
    QString filter;
    if (!request.filterPattern.empty())
        filter = FromAnsi(request.filterName) + " (" + FromAnsi(request.filterPattern) + ");;";
    return filter + FromAnsi(request.allFilesName) + QStringLiteral(" (*)");
}

std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        bool save) {
    QFileDialog dialog(parent, FromAnsi(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || request.promptCreate ? QFileDialog::AnyFile
                                                    : QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(request));
    dialog.setDefaultSuffix(FromAnsi(request.defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    if (!request.initialPath.empty())
        dialog.selectFile(PathForDisplay(request.initialPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().first();
    if (!save && request.promptCreate && !QFileInfo::exists(path)) {
        QMessageBox::StandardButton answer = QMessageBox::question(
            parent, FromAnsi(request.title),
            QStringLiteral("%1\nThis file does not exist.\nCreate the file?").arg(path));
        if (answer != QMessageBox::Yes)
            return std::nullopt;
    }
    return FileChoiceFromPath(path);
}

class QtPrintJob : public PrintJob {
public:
    explicit QtPrintJob(std::unique_ptr<QPrinter> printer)
        : m_printer(std::move(printer)), m_font(QGuiApplication::font()) {
        m_canvas = std::make_unique<QtCanvas>(m_painter, QFontMetrics(m_font, m_printer.get()));
        m_copies = std::max(1, m_printer->copyCount());
        m_collate = m_printer->collateCopies();
        m_printer->setCopyCount(1); // the driver prints the copies itself
        if (m_printer->printRange() == QPrinter::PageRange) {
            m_from = std::max(0, m_printer->fromPage());
            m_to = std::max(0, m_printer->toPage());
        }
        m_reverse = m_printer->pageOrder() == QPrinter::LastPageFirst;
    }
    ~QtPrintJob() override {
        if (m_painter.isActive())
            m_painter.end();
        restoreOutputName();
    }

    Canvas& canvas() override { return *m_canvas; }
    int pageWidth() const override { return paintRect().width(); }
    int pageHeight() const override { return paintRect().height(); }
    int copies() const override { return m_copies; }
    bool collate() const override { return m_collate; }
    int fromPage() const override { return m_from; }
    int toPage() const override { return m_to; }
    bool lastPageFirst() const override { return m_reverse; }

    bool scaleFont(double factor) override {
        if (m_painter.isActive() || factor <= 0)
            return false;
        // The size the font really has (it may have been asked for in pixels).
        QFont font = QGuiApplication::font();
        const qreal points = QFontInfo(font).pointSizeF();
        if (points <= 0)
            return false;
        font.setPointSizeF(points * factor);
        m_font = font;
        m_canvas.reset();
        m_canvas = std::make_unique<QtCanvas>(m_painter, QFontMetrics(m_font, m_printer.get()));
        return true;
    }

    bool startDocument(const std::string& name) override {
        m_printer->setDocName(FromAnsi(name));
        if (!redirectOutput())
            return false;
        if (!m_painter.begin(m_printer.get()))
            return false;
        m_painter.setFont(m_font);
        m_firstPage = true;
        return true;
    }
    bool startPage() override {
        if (!m_painter.isActive())
            return false;
        if (!m_firstPage && !m_printer->newPage())
            return false;
        m_firstPage = false;
        return true;
    }
    bool endPage() override {
        return m_painter.isActive() && m_printer->printerState() != QPrinter::Error;
    }
    bool endDocument() override {
        const bool ended = m_painter.end() && m_printer->printerState() != QPrinter::Error;
        return deliverOutput(ended);
    }
    void abort() override {
        m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
        m_temporary.reset(); // the file asked for is left as it was
        restoreOutputName();
    }

private:
    QRect paintRect() const {
        return m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    }

    // A file chosen as the output (a PDF) is written in a temporary file first: the printer
    // does not tell when its writes fail (a full disk), so a file is only known whole once it
    // was copied out with every write checked, beside the target and renamed over it. A failed
    // print then leaves the old file as it was, and no truncated one.
    bool redirectOutput() {
        m_target = m_printer->outputFileName();
        if (m_target.isEmpty())
            return true;
        const QFileInfo target(m_target);
        const QFileInfo folder(target.absolutePath());
        // One that could not be written at the end fails before the pages go out.
        // Only an ordinary file is replaced: never a device or a folder.
        if (target.exists() ? !target.isWritable() || !target.isFile()
                            : !folder.isDir() || !folder.isWritable())
            return false;
        m_temporary = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                       QStringLiteral("/corvane-print-XXXXXX.pdf"));
        if (!m_temporary->open())
            return false;
        m_temporary->close();
        m_printer->setOutputFileName(m_temporary->fileName());
        return true;
    }

    bool deliverOutput(bool ended) {
        if (!m_temporary)
            return ended;
        const bool ok = ended && ReplaceFileWithCopy(m_temporary->fileName(), m_target);
        m_temporary.reset();
        restoreOutputName();
        return ok;
    }

    void restoreOutputName() {
        if (!m_target.isEmpty())
            m_printer->setOutputFileName(m_target);
    }

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font;
    std::unique_ptr<QtCanvas>
        m_canvas; // the printer's metrics from the start, its pages once begun
    int m_copies = 1;
    bool m_collate = true;
    int m_from = 0;
    int m_to = 0;
    bool m_reverse = false;
    bool m_firstPage = true;
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_temporary;
};

} // namespace

std::optional<FileChoice> QtHost::openFileDialog(const FileDialogRequest& request) {
    return runFileDialog(m_mainWindow, request, false);
}

std::optional<FileChoice> QtHost::saveFileDialog(const FileDialogRequest& request) {
    return runFileDialog(m_mainWindow, request, true);
}

bool ReplaceFileWithCopy(const QString& source, const QString& target) {
    QFile from(source);
    QSaveFile to(target);
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly))
        return false;
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(1 << 16);
        if (chunk.isEmpty() || to.write(chunk) != chunk.size()) {
            to.cancelWriting();
            break;
        }
    }
    // commit() flushes the file to disk, then renames it over the target; after a failure or
    // cancelWriting() it removes it and the target is untouched.
    return to.commit();
}

std::unique_ptr<PrintJob> MakeQtPrintJob(std::unique_ptr<QPrinter> printer) {
    return std::make_unique<QtPrintJob>(std::move(printer));
}

namespace {

// The print dialog's page numbers go up to here: more than any register has.
constexpr int kMostPrintedPages = 99999;

} // namespace

std::unique_ptr<PrintJob> QtHost::printDialog() {
    // A new printer every time: the dialog offers the default printer, one copy, collated.
    // With no printer installed it still offers printing to a PDF file.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setCopyCount(1);
    printer->setCollateCopies(true);
    QPrintDialog dialog(printer.get(), dialogOwner());
    // A range of pages and Reverse are honoured by the driver (pages beyond the last are
    // none); there is no selection or current page to print.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, kMostPrintedPages);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return MakeQtPrintJob(std::move(printer));
}

} // namespace corvane
