// "Cash Assessment Printing": the out-patient request lines of a search, the lines whose request
// form was printed shaded; printing a line's request form marks its laboratory master rows printed.
// The window also holds a charge-slip print in the request format, whose button stays hidden.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmPrintOPDRequest : public QDialog {
    Q_OBJECT
public:
    static frmPrintOPDRequest& instance();

    void LoadRequestList(const QString& searchText);
    void SetUpRequestList();
    void ShadePrintedRows();
    void MarkMasterPrinted(const QString& referenceNumber);

    void cmdPrintRequest_Click();
    void cmdPrint_Click();
    void cmdClose_Click() { close(); }

    // The colour of the legend and of the printed lines.
    static QColor PrintedColour();

    QLineEdit* txtSearch = nullptr;
    QTableWidget* grdList = nullptr;
    QPushButton* cmdPrintRequest = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrint = nullptr;
    QLabel* Shape2 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPrintOPDRequest();
    QString cell(int column) const;
};

}  // namespace lab
