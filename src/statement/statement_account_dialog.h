#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace corvane {

// Which account of a statement file with several to import: one row per account with its
// description and number of lines.
class StatementAccountDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdList = 731;

    StatementAccountDialog(const std::vector<std::string>& accounts, QWidget* parent = nullptr);

    // The row chosen (from 0).
    int chosen() const;

private:
    QListWidget* m_list;
};

} // namespace corvane
