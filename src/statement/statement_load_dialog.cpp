/*
 * Adapts StatementLoadUi to Qt dialogs over the parent widget, and LoadStatementInteractively runs
 * LoadStatement with that adapter. Each method runs a modal dialog with exec and turns a rejected
 * dialog into an empty result.
 */
#include "statement/statement_load_dialog.h"

#include "statement/csv_mapping_dialog.h"
#include "statement/statement_account_dialog.h"

namespace corvane {

std::optional<StatementLoadUi::CsvChoice>
QtStatementLoadUi::mapCsv(std::string_view bytes, const CsvMapping& start,
                          const std::string& profileName) {
    CsvMappingDialog dialog(m_host, std::string(bytes), start, profileName, m_parent);
    // The mapping and profile name are read from the dialog's form only after it was accepted.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return CsvChoice{dialog.form().mapping(), dialog.form().profileName()};
}

std::optional<std::size_t>
QtStatementLoadUi::chooseAccount(const std::vector<std::string>& accounts) {
    StatementAccountDialog dialog(accounts, m_parent);
    // An accepted dialog with no row chosen, shown by a negative index, counts as cancelled, so
    // the cast below never sees a negative value.
    if (dialog.exec() != QDialog::Accepted || dialog.chosen() < 0)
        return std::nullopt;
    return static_cast<std::size_t>(dialog.chosen());
}

std::optional<Statement> LoadStatementInteractively(QWidget* parent, Host& host,
                                                    const std::string& path,
                                                    const std::string& configDirectory) {
    QtStatementLoadUi ui(parent, host);
    return LoadStatement(host, ui, path, configDirectory);
}

} // namespace corvane
