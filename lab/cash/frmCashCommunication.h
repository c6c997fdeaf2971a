// "Cash Communication": the paid cash assessments whose lines the laboratory has not yet posted,
// from which one official receipt's lines go to the cash assessment window in paid mode. Nothing
// in the program opens this window: paid cash requests are acknowledged through the paid cash list.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmCashCommunication : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString OrNumber READ OrNumber)
public:
    static frmCashCommunication& instance();

    QString OrNumber() const { return m_orNumber; }

    // "..." or Enter in the search box; a search that finds nothing keeps the list shown.
    void cmdSearch_Click();
    // "&Process" or a double-click: the current row's receipt, unless it was processed meanwhile, to
    // the cash window in paid mode; the list is then read again.
    void cmdProcess_Click();
    // The exam codes of the receipt's rows in list order, each after a "|".
    QString ItemList(const QString& orNumber) const;

    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableWidget* grdListing = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    frmCashCommunication();
    // Reads the list for a search text; true when it holds rows. With `keepWhenNone` a search that
    // finds nothing keeps the list shown. Raises on a failure.
    bool LoadListing(const QString& searchText, bool keepWhenNone);
    QString cell(int row, int column) const;

    QString m_orNumber;
};

}  // namespace lab
