/*
 * Edits the turnaround time of a single exam: how many hours and minutes until the result is due
 * for out-patients and in-patients, whether the entry is active, and two optional times of day.
 * The code box, the "..." button and Enter all lead to cmdSearchExam_Click, which resolves the
 * exam through the shared look-up, clears the previous values and fills the boxes from the
 * tbBuildTAT row of that code. Typing in the code box clears the times at once, so values from
 * another exam are never shown. Save sends every box to "Lab_Save_TAT" as text and resets the
 * window for the next exam.
 */
#include "lab/buildfiles/catalogue/frmBuildTAT.h"

#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QLocale>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lab {

namespace {

// A stored time of day ("02:30 PM", "14:30", "1900-01-01 14:30:00"); invalid when it reads as none.
QTime readTime(const QString& text) {
    // Each format is tried in turn and the first valid parse wins, so "02:30 PM" matches the first
    // pattern and "14:30" matches "HH:mm". An empty or unreadable text yields an invalid QTime,
    // which callers treat as "no time stored".
    const QString t = text.trimmed();
    for (const char* f : {"hh:mm AP", "h:mm AP", "hh:mm:ss AP", "HH:mm", "HH:mm:ss"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(f));
        if (time.isValid()) return time;
    }
    // The text is cut to 19 characters so that a datetime text carrying fractional seconds still
    // parses: "1900-01-01 14:30:00.000" becomes "1900-01-01 14:30:00". Only the time part is kept
    // and the date is dropped.
    const QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? dt.time() : QTime();
}

}  // namespace

frmBuildTAT::frmBuildTAT(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildTAT"));
    setWindowTitle(QStringLiteral("Laboratory Set-up"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    auto* root = new QVBoxLayout(this);
    QFrame* band = addHeaderBand(root, QStringLiteral("Build File - Laboratory Turn Around Time"), false);
    Image2 = new QToolButton(band);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setText(QStringLiteral("X"));
    Image2->setToolTip(QStringLiteral("Close"));
    // Beside the title, after the band's stretch: the window is as wide as both need.
    static_cast<QBoxLayout*>(band->layout())->addWidget(Image2, 0, Qt::AlignTop);

    auto* g = new QGridLayout;
    txtExamID = buildfile::TextBox(this, QStringLiteral("txtExamID"));
    cmdSearchExam = new QPushButton(QStringLiteral("..."), this);
    cmdSearchExam->setObjectName(QStringLiteral("cmdSearchExam"));
    cmdSearchExam->setAutoDefault(false);
    txtExam = buildfile::TextBox(this, QStringLiteral("txtExam"));
    txtExam->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("Exam Code"), this), 0, 0);
    g->addWidget(txtExamID, 0, 1);
    g->addWidget(cmdSearchExam, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("EXAMINATION"), this), 1, 0);
    g->addWidget(txtExam, 1, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Result Availabilty"), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Hours"), this), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Minutes"), this), 2, 2);
    txtOutHours = buildfile::TextBox(this, QStringLiteral("txtOutHours"));
    txtOutMinutes = buildfile::TextBox(this, QStringLiteral("txtOutMinutes"), 2);
    txtInHours = buildfile::TextBox(this, QStringLiteral("txtInHours"));
    txtInMinutes = buildfile::TextBox(this, QStringLiteral("txtInMinutes"), 2);
    g->addWidget(new QLabel(QStringLiteral("Out Patient"), this), 3, 0);
    g->addWidget(txtOutHours, 3, 1);
    g->addWidget(txtOutMinutes, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("In Patient"), this), 4, 0);
    g->addWidget(txtInHours, 4, 1);
    g->addWidget(txtInMinutes, 4, 2);
    g->addWidget(new QLabel(QStringLiteral("Options:"), this), 2, 3);
    chkIncludeCutOff = new QCheckBox(QStringLiteral("Cut Off Time"), this);
    chkIncludeCutOff->setObjectName(QStringLiteral("chkIncludeCutOff"));
    chkResultCutOff = new QCheckBox(QStringLiteral("Result Cut Off"), this);
    chkResultCutOff->setObjectName(QStringLiteral("chkResultCutOff"));
    chkStatus = new QCheckBox(QStringLiteral("Active"), this);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    lblCutOff = new QLabel(QStringLiteral("Cut Off Time"), this);
    lblResultCutOff = new QLabel(QStringLiteral("Result Cut Off"), this);
    dtCutOff = new DateBox(this, DateBox::Kind::Time);
    dtCutOff->setObjectName(QStringLiteral("dtCutOff"));
    dtResultCutOff = new DateBox(this, DateBox::Kind::Time);
    dtResultCutOff->setObjectName(QStringLiteral("dtResultCutOff"));
    g->addWidget(chkIncludeCutOff, 3, 3);
    g->addWidget(lblCutOff, 3, 4);
    g->addWidget(dtCutOff, 3, 5);
    g->addWidget(chkResultCutOff, 4, 3);
    g->addWidget(lblResultCutOff, 4, 4);
    g->addWidget(dtResultCutOff, 4, 5);
    g->addWidget(chkStatus, 5, 3);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setAutoDefault(false);
    g->addWidget(cmdSave, 6, 5);
    root->addLayout(g);
    resize(modGlobal::TwipsToPixels(8805), modGlobal::TwipsToPixels(4395));
    setTabOrder(txtExamID, cmdSearchExam);
    setTabOrder(cmdSearchExam, txtOutHours);
    setTabOrder(txtOutHours, txtOutMinutes);
    setTabOrder(txtOutMinutes, txtInHours);
    setTabOrder(txtInHours, txtInMinutes);
    setTabOrder(txtInMinutes, chkStatus);
    setTabOrder(chkStatus, cmdSave);
    setTabOrder(cmdSave, dtCutOff);
    setTabOrder(dtCutOff, chkIncludeCutOff);
    setTabOrder(chkIncludeCutOff, dtResultCutOff);
    setTabOrder(dtResultCutOff, chkResultCutOff);

    // The four duration boxes accept digits only, and Enter moves focus to the next control
    // instead of triggering a default button.
    for (QLineEdit* e : {txtOutHours, txtOutMinutes, txtInHours, txtInMinutes}) {
        buildfile::AllowOnly(e, QStringLiteral("1234567890"));
        buildfile::EnterAsTab(e);
    }
    // Every key in the code box, Enter included, first calls ClearTimes. Enter is then consumed
    // and starts the search, and any other key passes through to the box.
    buildfile::OnKey(txtExamID, [this](QKeyEvent* e) {
        ClearTimes();
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        platform::runInSession([this] { cmdSearchExam_Click(); });
        return true;
    });
    // The result cut-off depends on the cut-off: unticking the cut-off also unticks and disables
    // the result cut-off, so the result cut-off can never be saved on its own.
    connect(chkIncludeCutOff, &QCheckBox::toggled, this, platform::inSession([this](bool on) {
        showCutOff(on);
        if (!on) chkResultCutOff->setChecked(false);
        chkResultCutOff->setEnabled(on);
    }));
    connect(chkResultCutOff, &QCheckBox::toggled, this, platform::inSession([this](bool on) { showResultCutOff(on); }));
    connect(cmdSearchExam, &QPushButton::clicked, this, platform::inSession([this] { cmdSearchExam_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(Image2, &QToolButton::clicked, this, &QWidget::close);
}

// Returns the key when it is allowed, otherwise 0. Both sides are upper-cased, and code 8
// (Backspace) joins the allowed set only when editable. Example: 'a' (97) against "ABC" gives 97;
// Backspace against "ABC" with editable false gives 0.
int frmBuildTAT::ValiText(int keyIn, const QString& validateString, bool editable) {
    QString allowed = validateString.toUpper();
    if (editable) allowed += QChar(8);
    return allowed.contains(QString(QChar(keyIn)).toUpper()) ? keyIn : 0;
}

// Uses the C locale so that the AM/PM marker does not depend on the system language: 14:30 is
// written as "02:30 PM", which is also the first format readTime accepts.
QString frmBuildTAT::TimeText(const QTime& time) { return QLocale::c().toString(time, QStringLiteral("hh:mm AP")); }

void frmBuildTAT::showCutOff(bool on) {
    lblCutOff->setVisible(on);
    dtCutOff->setVisible(on);
}

void frmBuildTAT::showResultCutOff(bool on) {
    lblResultCutOff->setVisible(on);
    dtResultCutOff->setVisible(on);
}

void frmBuildTAT::Form_Load() {
    // Opening state: all boxes empty, status active, both times set to midnight and hidden. The
    // result cut-off is left enabled here, unlike in ClearTimes.
    for (QLineEdit* e : {txtExamID, txtExam, txtOutHours, txtOutMinutes, txtInHours, txtInMinutes}) e->clear();
    chkIncludeCutOff->setChecked(false);
    chkResultCutOff->setChecked(false);
    chkResultCutOff->setEnabled(true);
    chkStatus->setChecked(true);
    dtCutOff->setTime(QTime(0, 0));
    dtResultCutOff->setTime(QTime(0, 0));
    showCutOff(false);
    showResultCutOff(false);
    txtExamID->setFocus();
}

void frmBuildTAT::ClearTimes() {
    // Durations are reset to "0" rather than emptied, so a code without a stored row is saved with
    // zero times. Unticking chkIncludeCutOff also fires its toggled handler.
    for (QLineEdit* e : {txtOutHours, txtOutMinutes, txtInHours, txtInMinutes}) e->setText(QStringLiteral("0"));
    chkIncludeCutOff->setChecked(false);
    chkResultCutOff->setChecked(false);
    chkResultCutOff->setEnabled(false);
    showCutOff(false);
    showResultCutOff(false);
}

void frmBuildTAT::SearchTATExam(const QString& text) {
    if (const auto found = buildfile::LookUpExam(text)) {
        txtExamID->setText(found->text(QStringLiteral("LabExamID")));
        txtExam->setText(found->text(QStringLiteral("LabExam")));
    }
}

void frmBuildTAT::cmdSearchExam_Click() {
    // When the look-up finds an exam, the code box is overwritten with its code; when it finds
    // none, the typed text stays and is used as the key of the query below.
    SearchTATExam(txtExamID->text());
    // Every look-up starts from nothing: no cut-off of the exam shown before stays.
    ClearTimes();
    // When no row exists, the function returns with the cleared defaults, so saving creates a new
    // entry with zero times.
    const platform::Recordset rs =
        lab::db().query(QStringLiteral("Select * from Laboratory..tbBuildTAT  where itemid = ?"), {txtExamID->text()});
    if (rs.eof()) return;
    txtInHours->setText(rs.text(QStringLiteral("InHours")));
    txtInMinutes->setText(rs.text(QStringLiteral("InMinutes")));
    txtOutHours->setText(rs.text(QStringLiteral("OutHours")));
    txtOutMinutes->setText(rs.text(QStringLiteral("OutMinutes")));
    // A NULL Active column counts as active. Any non-zero value also ticks the box.
    chkStatus->setChecked(rs.isNull(QStringLiteral("Active")) || rs.value(QStringLiteral("Active")).toInt() != 0);
    // The row comes back as it was stored: each cut-off ticked exactly when it holds a time.
    const QTime cutOff = readTime(rs.text(QStringLiteral("cutoff")));
    const QTime resultCutOff = readTime(rs.text(QStringLiteral("resultcutoff")));
    // Setting the check fires the toggled handler, which shows the time box and enables the result
    // cut-off.
    if (cutOff.isValid()) {
        dtCutOff->setTime(cutOff);
        chkIncludeCutOff->setChecked(true);
    }
    // Enabled here even when no cut-off was stored, because ClearTimes disabled it earlier.
    chkResultCutOff->setEnabled(true);
    if (resultCutOff.isValid()) {
        dtResultCutOff->setTime(resultCutOff);
        chkResultCutOff->setChecked(true);
    }
}

void frmBuildTAT::cmdSave_Click() {
    // When SaveAllowed refuses, nothing is checked or saved.
    if (!buildfile::SaveAllowed(this)) return;
    if (txtExamID->text().isEmpty()) {
        platform::msgBox(QStringLiteral("No Data to be saved!"));
        return;
    }
    // A ticked time is saved as the box shows it: a text that is no time is named, nothing saved.
    if (chkIncludeCutOff->isChecked() && !DatesAccepted({dtCutOff}, QString())) return;
    if (chkResultCutOff->isChecked() && !DatesAccepted({dtResultCutOff}, QString())) return;
    // An unticked time is sent as an empty string rather than the midnight value the hidden box
    // still holds.
    const QString cutOff = chkIncludeCutOff->isChecked() ? TimeText(dtCutOff->time()) : QString();
    const QString resultCutOff = chkResultCutOff->isChecked() ? TimeText(dtResultCutOff->time()) : QString();
    // The argument order is fixed: exam code, in-patient hours and minutes, out-patient hours and
    // minutes, active "1"/"0", employee code, cut-off, result cut-off. Durations are sent as
    // typed, for example "" when a box was emptied.
    lab::db().call(QStringLiteral("Lab_Save_TAT"),
                   {txtExamID->text(), txtInHours->text(), txtInMinutes->text(), txtOutHours->text(),
                    txtOutMinutes->text(), chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                    buildfile::EmployeeCode(), cutOff, resultCutOff});
    platform::msgBox(QStringLiteral("Record has been successfully saved. Press OK to continue."));
    // After a save, the window is reset for the next exam; the confirmation is shown before the
    // reset.
    for (QLineEdit* e : {txtOutHours, txtOutMinutes, txtInHours, txtInMinutes}) e->setText(QStringLiteral("0"));
    txtExamID->clear();
    txtExam->clear();
    txtExamID->setFocus();
    showCutOff(false);
    showResultCutOff(false);
    // Unticking here also fires the toggled handler, which unticks and disables the result
    // cut-off.
    chkIncludeCutOff->setChecked(false);
}

}  // namespace lab
