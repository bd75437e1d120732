#pragma once

#include "statement/csv_mapping_form.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace corvane {

// The Qt face of CsvMappingForm: the choices on the left, the file's first rows and the rows
// as they would be imported below, updated after every change.
class CsvMappingDialog : public QDialog {
    Q_OBJECT
public:
    CsvMappingDialog(Host& host, std::string bytes, const CsvMapping& start,
                     const std::string& profileName, QWidget* parent = nullptr);

    CsvMappingForm& form() { return m_form; }

    void accept() override;

private:
    QComboBox* addCombo(int id, const std::vector<std::string>& items, int current);
    void refill();  // after a change that splits the file anew
    void refresh(); // the previews and which column choices apply
    QWidget* control(int id) const;

    CsvMappingForm m_form;
    QComboBox* m_encoding = nullptr;
    QComboBox* m_delimiter = nullptr;
    QSpinBox* m_skip = nullptr;
    QCheckBox* m_header = nullptr;
    QComboBox* m_amountMode = nullptr;
    QComboBox* m_dateOrder = nullptr;
    QComboBox* m_decimalMark = nullptr;
    QLineEdit* m_name = nullptr;
    std::map<CsvMappingForm::Column, QComboBox*> m_columns;
    std::map<CsvMappingForm::Column, QLabel*> m_columnLabels;
    QTableWidget* m_file = nullptr;
    QTableWidget* m_preview = nullptr;
    QLabel* m_notice = nullptr;
    bool m_filling = false; // combos being filled send no changes to the form
};

} // namespace corvane
