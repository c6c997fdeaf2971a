// "Current Result Entries": the section worklist. Lists the current result entries of one section
// for a patient searched by last name or by ID number, and hands the chosen request to the result
// entry hand-off window. Every activation (its opening, and each return from the hand-off) runs
// the last search again, so an entry whose result was stored meanwhile leaves the list.
//
// One window for the run: the opener's values and the last search text survive its closing.
#pragma once

#include "lab/shared/formhelpers.h"
#include "platform/database.h"

#include <QDialog>
#include <QVector>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lab {

class frmRandomEntry : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString SectionID READ SectionID WRITE setSectionID)
    Q_PROPERTY(int mode READ mode WRITE setMode)
    Q_PROPERTY(QString SectionHeading READ SectionHeading WRITE setSectionHeading)
    Q_PROPERTY(bool UnloadForm READ UnloadForm WRITE setUnloadForm)
public:
    static frmRandomEntry& instance();
    // Repaints the worklist when it is open (the hand-off window does so before it closes).
    static void RepaintIfOpen();

    QString SectionID() const { return m_sectionId; }
    void setSectionID(const QString& v) { m_sectionId = v; }
    int mode() const { return m_mode; }
    void setMode(int v) { m_mode = v; }
    QString SectionHeading() const { return m_sectionHeading; }
    void setSectionHeading(const QString& v) { m_sectionHeading = v; }
    bool UnloadForm() const { return m_unloadForm; }
    void setUnloadForm(bool v) { m_unloadForm = v; }

    // Binds the grid to the rows and lays it out (widths; the type and Lab # columns exchanged).
    void setSQLRecordset(const platform::Recordset& rows);
    void Set_ColWidths(const QVector<int>& widthsTwips);

    void cmdSearch_Click();
    void cmdRefresh_Click();
    void cmdSelect_Click();
    void Form_Activate();

    QString LastSearchText() const { return m_lastSearch; }
    int RowCount() const { return m_rowCount; }
    int RepaintCount() const { return m_repaints; }

    QLabel* lblHeader0 = nullptr;
    QLabel* lblSection = nullptr;
    std::array<QLabel*, 2> lblResultEntries{};
    QLineEdit* txtLastName = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableWidget* grdEntries = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSelect = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRandomEntry();
    platform::Recordset OpenEntries(const QString& text);
    void ClearGrid();
    void SwapTypeAndLabColumns();

    QString m_sectionId, m_sectionHeading, m_lastSearch;
    int m_mode = 0;
    bool m_unloadForm = false;
    int m_rowCount = 0;
    int m_repaints = 0;
    modGlobal::SearchBoxEnter m_searchEnter;
};

}  // namespace lab
