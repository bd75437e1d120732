#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "report/report_pages.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

class Host;

// Prints a report's pages owned by a window: on a printer chosen in the print dialog, or into
// the PDF file pdfPath when it is not empty. False when printing failed.
using ReportPrinter =
    std::function<bool(QWidget* owner, const TablePages& pages, const std::string& pdfPath)>;

struct ReportRequest {
    const DLL<Entry>& entries;
    Cents startingBalance = 0;
    std::string accountName;     // 8-bit, as the title shows it
    std::string configDirectory; // where the choices are remembered
    ReportPrinter print;
};

// Entries > Report...: the by-comment table and the entries by comment over a range chosen in
// the dialog. The entries are read, never changed.
class ReportDialog : public QDialog {
public:
    ReportDialog(QWidget* parent, Host& host, const ReportRequest& request);
    ~ReportDialog() override;

    // The entry chosen with Go to Entry (its position), if any.
    std::optional<std::int32_t> chosenEntry() const { return m_chosen; }
    const ReportChoices& choices() const { return m_choices; }

    QTreeWidget* table() const { return m_table; }
    QTreeWidget* entryList() const { return m_list; }
    QTabWidget* tabs() const { return m_tabs; }
    const ByCommentReport& report() const { return *m_report; }
    void setChoices(const ReportChoices& choices);
    // A double-click on a figure of the table: the entries behind it.
    std::vector<std::int32_t> entriesBehind(QTreeWidgetItem* item, int column) const;

    void copyTable();
    bool exportCsv();
    bool printReport(bool pdf);

private:
    void choicesEdited();
    void compute();
    void fillTree(QTreeWidget* tree, const ReportTable& table);
    void showEntriesBehind(QTreeWidgetItem* item, int column);
    const ReportTable& shownTable() const;
    void goTo(std::int32_t position);

    Host& m_host;
    ReportRequest m_request;
    ReportChoices m_choices;
    std::unique_ptr<ByCommentReport> m_report;
    ReportTable m_byComment;
    ReportTable m_entries;
    bool m_entriesBuilt = false;
    std::optional<std::int32_t> m_chosen;
    bool m_setting = false;

    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_by = nullptr;
    QCheckBox* m_cleared = nullptr;
    QLabel* m_problem = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_table = nullptr;
    QTreeWidget* m_list = nullptr;
};

// The entries behind a figure, in the audit's style (date, check, comment, amount, cleared),
// with Go to Entry. Returns the chosen entry's position.
std::optional<std::int32_t> RunEntriesBehindDialog(QWidget* parent, const DLL<Entry>& entries,
                                                   const std::vector<std::int32_t>& positions,
                                                   const QString& title);

// Runs the dialog; the position of the entry to go to in the register, if one was chosen.
std::optional<std::int32_t> RunReportDialog(QWidget* parent, Host& host,
                                            const ReportRequest& request);

} // namespace corvane
