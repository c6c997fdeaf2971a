// The shape and keys the patient pick lists share: a banner, a search frame with a search-by list
// and an upper-case search box, the frame "Patient List" with the grid, and Select and Close at the
// bottom. Down arrow in the search box goes to the grid; a double click or Enter in the grid
// selects while Select is enabled; Escape and the close box close without a choice.
#pragma once

#include "lab/shared/formhelpers.h"
#include "platform/database.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace modGlobal {
class GridFeed;
}

namespace lab::patients {

// What a listing shows: the grid's column count, widths in twips (column 0 first) and headings, and
// the rows (texts by grid column, column 0 included).
struct RowsToShow {
    QVector<int> widths;
    QStringList headings;
    QVector<QStringList> rows;
};

// The texts by grid column (column 0 included) of one row of a listing's cursor.
using RowTexts = std::function<QStringList(const QVector<QVariant>& values)>;

class PatientPickList : public QDialog {
    Q_OBJECT
public:
    // The hospital or admission number of the chosen row; empty until a row is chosen.
    ~PatientPickList() override;
    QString ResultCode() const { return m_resultCode; }
    // True when the user chose a row with Select.
    bool Valid() const { return m_valid; }
    void setPatientRecord(const QString& text) { m_patientRecord = text; }
    // The rows the grid's listing has read so far (tests: what opening the list cost).
    qint64 rowsRead() const;

    // Loads the window (the subclass's Form_Load) and shows it modally.
    int Show();

    virtual void cmdSelect_Click();
    virtual void cmdClose_Click();
    void reject() override;

    QLabel* lblBanner = nullptr;
    QGroupBox* fraSearch = nullptr;
    QComboBox* cmbSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QGroupBox* fraList = nullptr;
    QTableWidget* grdTable = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // `searchItems`: the search-by entries; `selectColumn`: the grid column Select hands back.
    PatientPickList(const QString& objectName, const QStringList& searchItems, int selectColumn);
    virtual void Form_Load() = 0;
    // Enter in the search box, for a search not listed yet (once the list shows the box's search,
    // Enter picks its lit row, as Select).
    virtual void searchEntered() = 0;

    // Fills the grid from the listing, shape applied by `format`; Select follows whether rows came.
    void showRows(const RowsToShow& rows);
    // The same with the rows read from `rows` as the grid shows them: a batch now, more as the user
    // scrolls or moves down the list. `shown.rows` is not used; `decorate` may dress each row added.
    void showRows(const RowsToShow& shape, std::unique_ptr<platform::Cursor> rows, const RowTexts& texts,
                  const std::function<void(int row, const QStringList& texts)>& decorate = {});
    void setBanner(const QString& text);

    QVBoxLayout* listLayout = nullptr;     // inside fraList, below the grid
    QHBoxLayout* buttonsLayout = nullptr;  // the bottom row, Select and Close already at its right
    QVBoxLayout* searchLayout = nullptr;   // inside fraSearch, below the search line

    QString m_patientRecord;
    QString m_resultCode;
    bool m_valid = false;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the search box and the search-by list hold, as the list was last filled for them.
    QString searchKey() const;

    int m_selectColumn;
    std::unique_ptr<modGlobal::GridFeed> m_feed;
    modGlobal::SearchBoxEnter m_searchEnter;
};

}  // namespace lab::patients
