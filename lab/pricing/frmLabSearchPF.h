// The reader search dialog: lists doctors (or only pathologists) that match a text and returns the
// code of the one the user picks, showing the list a batch at a time. Each showing
// starts without a pick.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace modGlobal {
class GridFeed;
}

namespace lab {

class frmLabSearchPF : public QDialog {
    Q_OBJECT
public:
    // The one dialog of the program, created on first use.
    static frmLabSearchPF& instance();
    ~frmLabSearchPF() override;

    void setSearchText(const QString& text) { m_searchText = text; }
    // Set from the text of a truth value ("True", "False"), as the openers pass it.
    void setIsPathologist(const QString& truthText);
    void setIsPathologist(bool pathologist) { m_isPathologist = pathologist; }
    bool IsPathologist() const { return m_isPathologist; }

    // The picked doctor's code; empty when the last showing ended without a pick.
    QString ResultCode() const { return m_resultCode; }
    // "PF: " & third column & ", " & fourth & " " & fifth of the picked row.
    QString ResultText() const { return m_resultText; }

    // Clears the results, runs the search with SearchText (its failure reaches the caller) and
    // shows the dialog modally.
    int Show();

    // The rows the list has read so far (tests: what showing it cost).
    qint64 rowsRead() const;

    // Handlers.
    void Search(const QString& text);
    void cmdSelect_Click();
    void cmdClose_Click();

    QLabel* lblHeader = nullptr;
    QGroupBox* fraSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QGroupBox* fraResults = nullptr;
    QTableWidget* grdResults = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmLabSearchPF(QWidget* parent = nullptr);

    QString m_searchText;
    bool m_isPathologist = false;
    QString m_resultCode, m_resultText;
    std::unique_ptr<modGlobal::GridFeed> m_feed;  // the list's rows, shown a batch at a time
};

}  // namespace lab
