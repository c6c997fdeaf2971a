// "Verification": the exams of one section whose results wait for verification within the date range
// of the date dialog. The chosen exam goes to the result-entry component in verify mode; while the
// component is open the window shows the request's header in place of the list, and when it returns
// the list is read again. The window closes itself when no exam is left.
#pragma once

#include "platform/components.h"

#include <QColor>
#include <QDialog>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace lab {

class frmResultVerification : public QDialog {
    Q_OBJECT
public:
    static frmResultVerification& instance();

    void Form_Load();
    void Form_Activate();
    void LoadExamsToVerify();
    // Verifies the list's current item (double-click, Enter).
    void grdResults_DblClick();
    QColor headerColour() const { return m_headerColour; }

    QLabel* lblHeader0 = nullptr;
    QLabel* lblStat = nullptr;
    QFrame* shpHeader = nullptr;
    QFrame* fraPatientDemo = nullptr;
    QLabel *lblRequestNum = nullptr, *lblIdNum = nullptr, *lblDoctor = nullptr, *lblExam = nullptr,
           *lblHospNum = nullptr, *lblAge = nullptr, *lblName = nullptr, *lblSex = nullptr, *lblRequestDate = nullptr,
           *lblCSNum = nullptr, *lblRoom = nullptr, *lblStation = nullptr, *lblTransplant = nullptr,
           *lblDialysis = nullptr;
    QGroupBox* fraList = nullptr;
    QTreeWidget* grdResults = nullptr;
    QPushButton* cmdExit = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmResultVerification();
    bool ShowRequestHeader(const QString& requestNumber);
    void ShowList();
    void setHeaderColour(const QColor& colour);

    bool m_loaded = false;
    QColor m_headerColour;
    std::unique_ptr<platform::ResultEntry> m_entry;
};

}  // namespace lab
