#pragma once

#include "platform/host.h"
#include "statement/statement.h"
#include "statement/statement_load.h"

#include <optional>
#include <string>

class QWidget;

namespace corvane {

// The column step and the account choice of LoadStatement as dialogs over parent.
class QtStatementLoadUi : public StatementLoadUi {
public:
    QtStatementLoadUi(QWidget* parent, Host& host) : m_parent(parent), m_host(host) {}
    std::optional<CsvChoice> mapCsv(std::string_view bytes, const CsvMapping& start,
                                    const std::string& profileName) override;
    std::optional<std::size_t> chooseAccount(const std::vector<std::string>& accounts) override;

private:
    QWidget* m_parent;
    Host& m_host;
};

// Reads a statement file for the active account's import: the checks of size and kind, the
// format, the CSV column step unless a remembered profile reads the file (the accepted
// mapping is remembered in configDirectory), the date order when the dates are ambiguous, and
// the account when the file has several; every failure shown through host with the caption
// "Import Statement". The statement with exactly the one chosen account, or nothing when
// cancelled or failed.
std::optional<Statement> LoadStatementInteractively(QWidget* parent, Host& host,
                                                    const std::string& path,
                                                    const std::string& configDirectory);

} // namespace corvane
