/*
 * Picks a pathologist through the shared pathologist search and the code search's doctor listing,
 * then ticks his stored weekdays and shows a signature picture named after him from the Pictures
 * folder. Form_Load resets the doctor, the picture and the seven-day checklist on each opening.
 * txtDoctor_Enter fills the hidden code box that SignaturePath, LoadSchedule, IsScheduleTaken and
 * cmdSave_Click all read. Saving builds bar-joined code and name strings from the ticked days,
 * asks the database whether another doctor holds any of them, and only then stores them and
 * closes.
 */
#include "lab/buildfiles/reference/frmDefaultPatho.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/pricing/frmLabSearchPF.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace lab {

namespace {
// Each list item carries its weekday code ("1" to "7") under this role, so CodesText and
// LoadSchedule work from codes rather than from the shown day names.
constexpr int kWeekdayCodeRole = Qt::UserRole;
}

frmDefaultPatho::frmDefaultPatho(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmDefaultPatho"));
    setWindowTitle(QStringLiteral("Default Pathologist"));
    auto* root = new QVBoxLayout(this);
    QFrame* band = addHeaderBand(root, QStringLiteral("Set Default Pathologist"), false);
    // The title font is changed only when the band holds a label of that name; otherwise the
    // header keeps its default look.
    if (auto* title = band->findChild<QLabel*>(QStringLiteral("lblHeader(0)"))) {
        QFont f(QStringLiteral("Arial"), 14);
        f.setBold(true);
        title->setFont(f);
    }
    auto* body = new QHBoxLayout;
    auto* g = new QGridLayout;
    txtDoctor = buildfile::TextBox(this, QStringLiteral("txtDoctor"));
    txtDoctor->setFont(QFont(QStringLiteral("Verdana"), 9));
    txtDoctorID = buildfile::TextBox(this, QStringLiteral("txtDoctorID"));
    // The hidden box holds the chosen doctor's code; while it is empty no doctor is chosen, and
    // cmdSave_Click refuses to save.
    txtDoctorID->setReadOnly(true);
    txtDoctorID->setVisible(false);
    lstDate = new QListWidget(this);
    lstDate->setObjectName(QStringLiteral("lstDate"));
    lstDate->setFont(QFont(QStringLiteral("Verdana"), 8));
    g->addWidget(new QLabel(QStringLiteral(" Doctor Name :"), this), 0, 0);
    g->addWidget(txtDoctor, 0, 1);
    g->addWidget(new QLabel(QStringLiteral(" Schedule :"), this), 1, 0, Qt::AlignTop);
    g->addWidget(lstDate, 1, 1);
    body->addLayout(g, 1);
    auto* picture = new QVBoxLayout;
    imgPhoto = new QLabel(this);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setScaledContents(true);
    imgPhoto->setFrameShape(QFrame::StyledPanel);
    imgPhoto->setFixedSize(modGlobal::TwipsToPixels(2850), modGlobal::TwipsToPixels(1470));
    cmdAddPicture = buildfile::Button(this, QStringLiteral("cmdAddPicture"), QStringLiteral("Add Scanned Signature"));
    picture->addWidget(imgPhoto);
    picture->addWidget(cmdAddPicture);
    body->addLayout(picture);
    root->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save "));
    cmdClose = buildfile::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    resize(modGlobal::TwipsToPixels(8790), modGlobal::TwipsToPixels(3495) + 140);

    // The search opens whenever the name box is entered, by click or by tab, not only when a name
    // has been typed.
    buildfile::OnEnter(txtDoctor, [this] { txtDoctor_Enter(); });
    connect(cmdAddPicture, &QPushButton::clicked, this, platform::inSession([this] { cmdAddPicture_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

const QVector<QPair<QString, QString>>& frmDefaultPatho::Weekdays() {
    static const QVector<QPair<QString, QString>> days = {
        {QStringLiteral("Sunday"), QStringLiteral("1")},    {QStringLiteral("Monday"), QStringLiteral("2")},
        {QStringLiteral("Tuesday"), QStringLiteral("3")},   {QStringLiteral("Wednesday"), QStringLiteral("4")},
        {QStringLiteral("Thursday"), QStringLiteral("5")},  {QStringLiteral("Friday"), QStringLiteral("6")},
        {QStringLiteral("Saturday"), QStringLiteral("7")}};
    return days;
}

void frmDefaultPatho::Form_Load() {
    // Every opening starts afresh: no doctor, no day ticked, no picture.
    txtDoctor->clear();
    txtDoctorID->clear();
    imgPhoto->clear();
    m_picturePath.clear();
    lstDate->clear();
    // The items follow Weekdays() order, so position 0 is Sunday and position 6 is Saturday.
    for (const auto& [name, code] : Weekdays()) {
        auto* item = new QListWidgetItem(name, lstDate);
        item->setData(kWeekdayCodeRole, code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// A position outside the list has no item and counts as not ticked.
bool frmDefaultPatho::isTicked(int position) const {
    const QListWidgetItem* item = lstDate->item(position);
    return item && item->checkState() == Qt::Checked;
}

void frmDefaultPatho::setTicked(int position, bool on) {
    if (QListWidgetItem* item = lstDate->item(position)) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool frmDefaultPatho::hasPicture() const { return !imgPhoto->pixmap().isNull(); }

QString frmDefaultPatho::CodesText() const {
    QString text;
    // With Monday and Wednesday ticked this gives "|2|4" (NamesText gives "|Monday|Wednesday");
    // with nothing ticked both give an empty string.
    for (int i = 0; i < lstDate->count(); ++i)
        if (isTicked(i)) text += QLatin1Char('|') + lstDate->item(i)->data(kWeekdayCodeRole).toString();
    return text;
}

QString frmDefaultPatho::NamesText() const {
    QString text;
    for (int i = 0; i < lstDate->count(); ++i)
        if (isTicked(i)) text += QLatin1Char('|') + lstDate->item(i)->text();
    return text;
}

QString frmDefaultPatho::SignaturePath() const {
    // The name comes from the doctor's record: only a plain file name inside the Pictures folder is
    // read, never one that climbs out of it or names a folder of its own ("../", "/", "\\").
    const QString name = txtDoctor->text() + txtDoctorID->text() + QStringLiteral(".jpg");
    // For a doctor box reading "LastName,FirstName" and code "12", the name is
    // "LastName,FirstName12.jpg", which passes these checks.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)) ||
        name.startsWith(QLatin1Char('.')))
        return {};
    return QDir(platform::subfolder(platform::environment().programFolder(), QStringLiteral("Pictures"))).filePath(name);
}

void frmDefaultPatho::LoadSchedule(const QString& doctorCode) {
    const platform::Recordset rs =
        lab::db().call(QStringLiteral("LABORATORY..Lab_SearchDefaultPathologist"), {doctorCode});
    // A stored "|2|4" splits into "", "2" and "4"; the empty first piece matches no code, so
    // Monday and Wednesday end up ticked. When no row comes back, every day is unticked.
    const QStringList days = rs.eof() ? QStringList() : rs.text(QStringLiteral("DateCode")).split(QLatin1Char('|'));
    // Exactly the stored days, adjacent or not: a day is ticked when its code is among them.
    for (int i = 0; i < lstDate->count(); ++i) setTicked(i, days.contains(lstDate->item(i)->data(kWeekdayCodeRole).toString()));
}

bool frmDefaultPatho::IsScheduleTaken(const QString& codes) {
    // The doctor's own days never count against him.
    const platform::Recordset rs =
        lab::db().call(QStringLiteral("LABORATORY..Lab_CheckPatho"), {codes, txtDoctorID->text()});
    // Counted as taken only when a row comes back with a DocCount above zero; no row at all means
    // the days are free.
    return !rs.eof() && rs.value(QStringLiteral("DocCount")).toInt() > 0;
}

void frmDefaultPatho::txtDoctor_Enter() {
    frmLabSearchPF& search = frmLabSearchPF::instance();
    search.setIsPathologist(QStringLiteral("True"));
    search.setSearchText(txtDoctor->text());
    search.Show();
    // The chosen code is read as soon as Show returns; a blank result ends the lookup below.
    const QString code = search.ResultCode();
    // Left without a choice: the doctor, days and picture shown stay as they are.
    if (code.trimmed().isEmpty()) return;
    auto& codeSearch = lab::G().gobjCodeSearch;
    // Without the shared code search the chosen code can't be turned into a doctor, so this stops
    // with an exception instead.
    if (!codeSearch) throw std::runtime_error("The code search is not available.");
    codeSearch->setSearchMode(true);
    // A code the listing can't find also leaves the screen untouched.
    if (!codeSearch->SearchListing(code, platform::CodeSearch::Doctor)) return;
    const platform::Record& doctor = codeSearch->DoctorRecord();
    // The code and name are set before SignaturePath, which builds the file name from both boxes.
    txtDoctorID->setText(doctor.text(QStringLiteral("ResultCode")));
    txtDoctor->setText(doctor.text(QStringLiteral("LastName")) + QLatin1Char(',') + doctor.text(QStringLiteral("FirstName")));
    m_picturePath = SignaturePath();
    // Another doctor's picture never stays on screen.
    QString ignored;
    if (!buildfile::ShowPictureFile(imgPhoto, m_picturePath, &ignored)) imgPhoto->clear();
    LoadSchedule(txtDoctorID->text());
}

void frmDefaultPatho::cmdAddPicture_Click() {
    // Empty when the dialog is cancelled or the chosen name is refused.
    const QString file =
        platform::usableFile(platform::openFileName(this, QString(), QString(), QStringLiteral("JPEG Files (*.jpg)")));
    // A picked file resets the stored path to the doctor's own signature path, but it is the
    // picked file that is shown. With nothing picked, the stored path is shown again, and when
    // that is empty the picture is cleared.
    if (!file.isEmpty()) m_picturePath = SignaturePath();
    const QString shown = file.isEmpty() ? m_picturePath : file;
    if (shown.isEmpty()) {
        imgPhoto->clear();
        return;
    }
    QString error;
    // Failing to show the picture is reported with "ERROR: " in front.
    if (!buildfile::ShowPictureFile(imgPhoto, shown, &error)) platform::msgBox(QStringLiteral("ERROR: ") + error);
}

void frmDefaultPatho::cmdSave_Click() {
    // A schedule belongs to a pathologist: none chosen, nothing is sent.
    if (txtDoctorID->text().trimmed().isEmpty()) {
        platform::msgBox(QStringLiteral("Please choose the pathologist first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        if (txtDoctor->isVisible()) txtDoctor->setFocus();
        return;
    }
    // Both strings are built once: the code string is checked and then saved along with the names.
    // With no day ticked, both are empty and are sent as they are.
    const QString codes = CodesText();
    const QString names = NamesText();
    if (IsScheduleTaken(codes)) {
        platform::msgBox(QStringLiteral("Schedule is already filled up. Please change the schedule entered."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return;
    }
    // Saves the doctor code, the codes and the names, then confirms and closes the window.
    lab::db().call(QStringLiteral("LABORATORY..Lab_SaveDefaultPathologist"), {txtDoctorID->text(), codes, names});
    platform::msgBox(QStringLiteral("Default pathologist schedule saved."));
    close();
}

}  // namespace lab
