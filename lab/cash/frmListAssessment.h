// "List of Assessment Entries": the cash assessments that the cash window saved, found by the
// patient's name and sorted by a double click on a column heading. The window also holds a re-print
// of the selected assessment's slip and a revoke of an unpaid one; their buttons stay hidden.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmListAssessment : public QDialog {
    Q_OBJECT
public:
    static frmListAssessment& instance();

    void Form_Load();
    void cmdSearch_Click();
    // A double click on the heading of `column` sorts by it; on a data row (row >= 1) it does nothing.
    void mfgrdPatient_DblClick(int row, int column);
    void DoColumnSort(int column);
    void cmdPrint_Click();
    void cmdRevoke_Click();
    void cmdCancel_Click() { close(); }

    QLabel* Label1 = nullptr;
    QLineEdit* txtAssesNo = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableWidget* mfgrdPatient = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmListAssessment();
    // Shows the rows of a list command; false when it returned none (the list keeps what it had).
    bool bindList(const QString& procedure, const QVariantList& params);
    QString cell(int column) const;
};

}  // namespace lab
