// The patient result inquiry: finds a patient's visits by charge slip, O.R. number, last name,
// hospital number or admission number, lists them, and hands the chosen one on. One window serves
// four uses, set by its opener: the results inquiry (the outside result viewer), result editing
// (the editing list), the LRA logbook per patient (its print-out, and the request form from the
// list's pop-up menu) and the crossmatch logbook (its print-out).
//
// One window for the run: its values survive closing, except `SearchType`, which closing resets.
#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lab {

class frmPatientResultInquiry : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString SearchType READ SearchType WRITE setSearchType)
    Q_PROPERTY(bool ExamMode READ ExamMode WRITE setExamMode)
public:
    // The indexes of the search boxes.
    enum SearchBox { LastName = 0, HospitalNumber = 1, AdmissionNumberBox = 2, ChargeSlip = 3, ORNumber = 4 };

    static frmPatientResultInquiry& instance();

    QString SearchType() const { return m_searchType; }
    void setSearchType(const QString& v);
    bool ExamMode() const { return m_examMode; }
    void setExamMode(bool v) { m_examMode = v; }
    QString AdmissionNumber() const { return m_admissionNumber; }
    QString HospNum() const { return m_hospNum; }
    bool Valid() const { return m_valid; }

    // The search (the "&Search" button, Enter in a search box, the strip's button and Enter there).
    void SearchPatients();
    void LoadPatients();
    // Reads the chosen visit's details; false (and nothing kept from an earlier visit) when the
    // visit is not found.
    bool LoadPatientDetails();
    // A double-click on the list; Enter in it chooses the current row the same way.
    void lvwLookUp_DblClick();
    void lvwLookUp_KeyEnter();
    // A mouse button released on the list: the right one opens the request form menu in the LRA use.
    void lvwLookUp_MouseUp(Qt::MouseButton button);
    void lvwLookUp_ColumnClick(int column);
    void ShowPatientResults();
    void PrintLRALogbook(const QString& hospitalNumber);
    void PrintCrossmatchLogbook(const QString& requestNumber);
    void ShowRequestForm();
    void txtSearchCategory_GotFocus(int index);
    void optPatientType_Click(int index);
    // Lays the panes out with the splitter at x twips (held 750 twips from either edge).
    void SizeControls(int xTwips);
    int SplitterTwips() const { return m_splitTwips; }

    // The icon name of a list row: "In", "Out" or "Cash".
    static QString RowIcon(const QString& admissionNumber, const QString& hospitalNumber);
    QString rowIconOf(const QTreeWidgetItem* item) const;
    // The header icon of a column: "ArrowUp", "ArrowDown" or "Blank".
    QString headerIconOf(int column) const;
    // The patient details of the last read (PatientName, Sex, ... RefNum, ORNum).
    QString detail(const QString& name) const;

    QLabel* lblHeader0 = nullptr;
    QGroupBox* fraPatientType = nullptr;
    std::array<QRadioButton*, 3> optPatientType{};
    std::array<QLineEdit*, 5> txtSearchCategory{};
    QPushButton* cmdSearch = nullptr;
    QProgressBar* prgLoad = nullptr;
    QLineEdit* txtSearchBy = nullptr;
    QComboBox* cboSearchBy = nullptr;
    QPushButton* cmdSearchBy = nullptr;
    QTreeWidget* lvwLookUp = nullptr;
    QWidget* picLeft = nullptr;
    QWidget* picRight = nullptr;
    QFrame* picSplitter = nullptr;
    QStatusBar* sbStatus = nullptr;
    QMenu* mnuPrint = nullptr;
    QAction* mnuRequestForm = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmPatientResultInquiry();
    void BuildColumns();
    void ChooseRow();
    void ClearDetails();
    int PatientTypeCode() const;
    QString box(int index) const;

    QString m_searchType;
    bool m_examMode = false;
    QString m_admissionNumber, m_hospNum;
    bool m_valid = false;
    int m_sortColumn = -1;
    bool m_sortDescending = true;
    int m_splitTwips = 4200;
    QFrame* m_splitBar = nullptr;
    QStringList m_detailNames;
    QStringList m_details;
};

}  // namespace lab
