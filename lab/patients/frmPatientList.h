// The patient pick list of the cash and regular look-ups. It knows no procedure of its own: the
// caller gives it a command template ("Lab_SearchCashPatients '#1','#2','#3'"), a title and the
// first search text, and reads back the hospital number of the chosen row. The template names the
// procedure; "#1" (the check box's state), "#2" (the search-by position) and "#3" (the search text)
// go to it as bound values, in the order they stand in the template.
#pragma once

#include "lab/patients/picklist.h"

#include "platform/database.h"

class QCheckBox;

namespace lab {

class frmPatientList : public patients::PatientPickList {
    Q_OBJECT
public:
    static frmPatientList& instance();

    void setListCaption(const QString& caption) { m_listCaption = caption; }
    // Empty hides the check box (which then stays ticked).
    void setCurrentCaption(const QString& caption) { m_currentCaption = caption; }
    void setPatientQuery(const QString& query) { m_patientQuery = query; }
    void setAddWalkInVisible(bool visible);

    // Searches with the text and fills the grid; the walk-in registration calls it when it closes.
    void ShowList(const QString& strSearch);
    // The template with every "#1", then "#2", then "#3" replaced (the command as a reader sees it).
    QString spPatientList(const QString& strCurrent, const QString& strType, const QString& strCriteria) const;

    void Form_Load() override;
    void chkCurrent_Click();
    void cmdAddWalkIn_Click();

    QCheckBox* chkCurrent = nullptr;
    QPushButton* cmdAddWalkIn = nullptr;
    QLabel* lblHint = nullptr;

protected:
    void searchEntered() override;

private:
    frmPatientList();

    QString m_listCaption, m_currentCaption, m_patientQuery;
};

}  // namespace lab
