// The exam search dialog: lists the laboratory exams that match a code (in modes "1" to "4" only
// the exams of one specimen), showing them a batch at a time, and hands the
// one the user picks, or the cancellation, to the window that the mode names. The receiving windows
// register themselves by mode.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace modGlobal {
class GridFeed;
}

namespace lab {

// The receiving side of a window that opens the exam search: the picked exam's description and
// code (GetSpecimen/GetSpecimenID, or GetExam/GetExamCode in the profile window) and Cancelled.
class ExamSearchReceiver {
public:
    virtual ~ExamSearchReceiver() = default;
    virtual void setExamPick(const QString& description, const QString& code) = 0;
    virtual void setCancelled(bool cancelled) = 0;
};

class frmSearchExam : public QDialog {
    Q_OBJECT
public:
    // The receivers by mode: "1" in-patient entry, "2" out-patient entry, "3" cash assessment,
    // "4" specimen build file, any other mode the exam profile window (key "0"). Not owned: a window
    // registers itself when it is created and sets nullptr when it is destroyed.
    static void setReceiver(const QString& mode, ExamSearchReceiver* receiver);

    // The one dialog of the program, created on first use.
    static frmSearchExam& instance();
    ~frmSearchExam() override;

    void setExamCode(const QString& code) { m_examCode = code; }
    void setSpecimenID(const QString& id) { m_specimenID = id; }
    void setMode(const QString& mode) { m_mode = mode; }

    // Opens the dialog (the search with ExamCode runs first; its failure reaches the caller) and
    // shows it modally.
    int Show();

    // The rows the list has read so far (tests: what showing it cost).
    qint64 rowsRead() const;

    // Handlers.
    void Form_Load();
    void Search(const QString& text);
    void cmdSelect_Click();
    void cmdCancel_Click();

    // Controls.
    QLabel* lblTitle = nullptr;
    QGroupBox* fraSearch = nullptr;
    QLineEdit* txtSearchCriteria = nullptr;
    QGroupBox* fraList = nullptr;
    QTreeWidget* lvwExams = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Escape and closing the window count as Cancel, so that the opener always learns the outcome.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmSearchExam(QWidget* parent = nullptr);
    ExamSearchReceiver* receiver() const;
    void pick();

    QString m_examCode, m_specimenID, m_mode;
    bool m_opening = false;
    std::unique_ptr<modGlobal::GridFeed> m_feed;  // the list's rows, shown a batch at a time
};

}  // namespace lab
