// "Histopath Request": the picker of a visit's stored request forms of one form type. The caller sets
// `FormType` and `IdNum` and shows it modally; the search runs when it is shown. Typing in the search
// box finds the first form whose number begins with the text; Select (or a double-click, or Enter in
// the list) puts the chosen form's number into gstrHistopathRequestNum and closes the picker; Close
// (or Esc) closes it without touching that value.
#pragma once

#include "platform/database.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmSearchRequests : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchRequests(QWidget* parent = nullptr);

    void setFormType(const QString& v) { m_formType = v; }
    QString FormType() const { return m_formType; }
    void setIdNum(const QString& v) { m_idNum = v; }
    QString IdNum() const { return m_idNum; }

    // The search and the grid's arrangement; runs once, when the picker is first shown.
    void Form_Load();
    // Finds the row of the search text and brings it into view, selected.
    void txtSearch_Change();
    // Makes the first data row (from 1) whose number begins with the text, in either case, the
    // current row; an empty text takes the first row with a number. No match: the current row stays.
    void FindRequestRow();
    void cmdSelect_Click();
    void cmdClose_Click();

    QLineEdit* txtSearch = nullptr;
    QTableWidget* grdTable = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeGrid();
    void ShowCurrentRow();
    bool rowVisible(int tableRow) const;

    QString m_formType, m_idNum;
    bool m_loaded = false;
};

}  // namespace lab
