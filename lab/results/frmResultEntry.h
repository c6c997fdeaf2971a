// "Result Entry": the header of one request and its hand-off to the outside result-entry component,
// the instrument's own for an exam that an instrument reports, the plain one otherwise. A request
// whose result is verified is handed over only after a supervisor's clearance. The window itself
// enters and stores no result.
//
// One window for the run: `RequestNum`, `EditMode` and `EntryMode` keep their values after it
// closes (the editing list sets only the first two, so its hand-offs pass the entry mode that a
// worklist set last). The window loads (header and components) when the exam-id label is written
// or when it is shown, whichever comes first; closing it releases the components and the shared
// header record.
#pragma once

#include "platform/components.h"

#include <QColor>
#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace lab {

class frmResultEntry : public QDialog {
    Q_OBJECT
public:
    static frmResultEntry& instance();

    void setRequestNum(const QString& number) { m_requestNum = number; }
    QString RequestNum() const { return m_requestNum; }
    void setEditMode(bool edit) { m_editMode = edit; }
    bool EditMode() const { return m_editMode; }
    void setEntryMode(int mode) { m_entryMode = mode; }
    int EntryMode() const { return m_entryMode; }
    // Writes the exam-id label, loading the window first when it is not loaded.
    void setExamId(const QString& examId);

    // Loads the header of `RequestNum` and creates both components; nothing when already loaded.
    void Form_Load();
    // Releases both components and the shared header record.
    void Form_Unload();
    bool isLoaded() const { return m_loaded; }
    // True when the header look-up found the request.
    bool requestFound() const { return m_found; }
    // The colour of the header shape: dark blue, light red for a STAT request.
    QColor headerColour() const;

    void cmdEnterExam_Click();
    void cmdExit_Click();

    QLabel* lblHeader0 = nullptr;  // the section's name
    QLabel* lblStat = nullptr;
    QFrame* shpHeader = nullptr;
    QLabel *lblRequestNum = nullptr, *lblIdNum = nullptr, *lblDoctor = nullptr, *lblExam = nullptr,
           *lblHospNum = nullptr, *lblAge = nullptr, *lblSex = nullptr, *lblName = nullptr, *lblBirthDate = nullptr,
           *lblRequestDate = nullptr, *lblCSNum = nullptr, *lblRoom = nullptr, *lblStation = nullptr,
           *lblDialysis = nullptr, *lblTransplant = nullptr, *lblExamID = nullptr;
    QPushButton* cmdEnterExam = nullptr;
    QPushButton* cmdExit = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmResultEntry();
    void LoadRequestHeader();
    void CreateComponents();
    void setHeaderColour(const QColor& colour);

    QString m_requestNum;
    bool m_editMode = false;
    int m_entryMode = 0;
    bool m_loaded = false;
    bool m_found = false;
    bool m_verified = false;
    QColor m_headerColour;
    std::unique_ptr<platform::ResultEntry> m_entry;
    std::unique_ptr<platform::LISResultEntry> m_instrumentEntry;
};

}  // namespace lab
