#include "platform/qt_host.h"

#include "platform/qt_canvas.h"
#include "platform/qt_resources.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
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

} // namespace

MessageAnswer QtHost::messageBox(const std::string& text, const std::string& caption,
                                 MessageButtons buttons, MessageIcon icon) {
    QMessageBox box(m_mainWindow);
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
    switch (box.exec()) {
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
    QMessageBox box(m_mainWindow);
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
    box.exec();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return static_cast<int>(i);
    return escapeButton;
}

void QtHost::showHelpPage(const QString& page) {
    if (!m_help) {
        m_help = new QTextBrowser;
        m_help->setAttribute(Qt::WA_DeleteOnClose);
        m_help->setWindowTitle(QStringLiteral("Corvane Help"));
        m_help->setOpenLinks(true);
        m_help->resize(560, 480);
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

CalendarDate QtHost::today() {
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
        : m_printer(std::move(printer)),
          m_canvas(m_painter, QFontMetrics(QGuiApplication::font(), m_printer.get())) {
        m_copies = std::max(1, m_printer->copyCount());
        m_collate = m_printer->collateCopies();
        m_printer->setCopyCount(1); // the driver prints the copies itself
    }
    ~QtPrintJob() override {
        if (m_painter.isActive())
            m_painter.end();
    }

    Canvas& canvas() override { return m_canvas; }
    int pageWidth() const override { return paintRect().width(); }
    int pageHeight() const override { return paintRect().height(); }
    int copies() const override { return m_copies; }
    bool collate() const override { return m_collate; }

    bool startDocument(const std::string& name) override {
        m_printer->setDocName(FromAnsi(name));
        if (!m_painter.begin(m_printer.get()))
            return false;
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
        return m_painter.end() && m_printer->printerState() != QPrinter::Error;
    }
    void abort() override {
        m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    QRect paintRect() const {
        return m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    }

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QtCanvas m_canvas; // the printer's metrics from the start, its pages once begun
    int m_copies = 1;
    bool m_collate = true;
    bool m_firstPage = true;
};

} // namespace

std::optional<FileChoice> QtHost::openFileDialog(const FileDialogRequest& request) {
    return runFileDialog(m_mainWindow, request, false);
}

std::optional<FileChoice> QtHost::saveFileDialog(const FileDialogRequest& request) {
    return runFileDialog(m_mainWindow, request, true);
}

std::unique_ptr<PrintJob> MakeQtPrintJob(std::unique_ptr<QPrinter> printer) {
    return std::make_unique<QtPrintJob>(std::move(printer));
}

std::unique_ptr<PrintJob> QtHost::printDialog() {
    // A new printer every time: the dialog offers the default printer, one copy, collated.
    // With no printer installed it still offers printing to a PDF file.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setCopyCount(1);
    printer->setCollateCopies(true);
    QPrintDialog dialog(printer.get(), m_mainWindow);
    // Every page is printed; there is no range or selection to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return MakeQtPrintJob(std::move(printer));
}

} // namespace corvane
