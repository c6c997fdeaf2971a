// The outlook-bar menu, the sub-menu dispatcher and the menu-bar items that reach its entries.
#include "lab/shell/frmLABMain.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/reportout.h"
#include "lab/shell/frmAutoLock.h"
#include "platform/components.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"
#include "platform/vb.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace lab {

namespace {


int px(int twips) { return modGlobal::TwipsToPixels(twips); }

// The entry a menu-bar item reaches, kept on the item so that the entry can be named as shown.
constexpr const char* kEntryMode = "entryMode";
constexpr const char* kEntryIndex = "entryIndex";

QString report(const char* file) { return QStringLiteral("report:") + QString::fromLatin1(file); }

// Entry 1.1: a section from the code search, whatever the user's station; nothing opens after it.
void PickAnySection() {
    auto& g = lab::G();
    if (!g.gobjCodeSearch) throw std::runtime_error("Object variable or With block variable not set");
    g.gobjCodeSearch->setSearchMode(true);
    if (g.gobjCodeSearch->SearchListing(QString(), platform::CodeSearch::LabSection))
        g.gstrSectionID = g.gobjCodeSearch->LABSectionRecord().text(QStringLiteral("ResultCode"));
}

// A window of the menus shown without a modal loop hands the keyboard back to the main window as it
// goes (closed by any of its ways, or hidden by the program), as a window manager would: without one
// (a bare X server) nothing gives it to any window, and the main window's keys do nothing until it
// is clicked. A window of the program that has the keyboard by then keeps it.
class KeyboardBackOnHide : public QObject {
public:
    KeyboardBackOnHide(QWidget* window, QWidget* main) : QObject(window), m_main(main) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // (A window minimized by the user is his to bring back.)
        if (watched != parent() || event->type() != QEvent::Hide || event->spontaneous()) return false;
        const QWidget* active = QApplication::activeWindow();
        if (active && active != watched && active->isVisible()) return false;
        if (m_main && m_main->isVisible()) m_main->activateWindow();
        return false;
    }

private:
    QPointer<QWidget> m_main;
};

}  // namespace

// ---- captions and key tips --------------------------------------------------------------------------

QStringList frmLABMain::SubMenuCaptions(int mode) {
    switch (mode) {
    case 0:
        return {QStringLiteral("INPATIENT Request Entry"), QStringLiteral("CHARGE PATIENTS"),
                QStringLiteral("CASH PATIENTS"), QStringLiteral("PAID CASH PATIENTS"), QStringLiteral("Request Form"),
                QStringLiteral("Random Result Entry (per Batch)"), QStringLiteral("Random Result Entry (per Exam)")};
    case 1:
        return {QStringLiteral("Result Editing/Verification"), QStringLiteral("Cancel Request (By Section)"),
                QStringLiteral("Verification"), QStringLiteral("List of Items/Exams"), QStringLiteral("Patients Ledger"),
                QStringLiteral("Request Cancellation/Reprint Chargeslip"), QStringLiteral("In-Patient Census"),
                QStringLiteral("Edit Request Infomation"), QStringLiteral("Walk-In Master File"),
                QStringLiteral("Credit Memo")};
    case 2:
        return {QStringLiteral("Results Inquiry"), QStringLiteral("Results Verification"),
                QStringLiteral("Communication File"), QStringLiteral("Machine Interface")};
    case 3:
        return {QStringLiteral("Daily Transaction Report"), QStringLiteral("Monthly Statistical Report"),
                QStringLiteral("Daily Statistical Report"), QStringLiteral("Doctors Contribution"),
                QStringLiteral("Audit Report"), QStringLiteral("Philhealth Logbook"),
                QStringLiteral("Laboratory Price List"), QStringLiteral("Daily Assessment Report")};
    case 4:
        return {QStringLiteral("Build Laboratory Form Formats"), QStringLiteral("Laboratory Profile"),
                QStringLiteral("List of Antibiotics (C/S)"), QStringLiteral("Build Specimen"),
                QStringLiteral("Build Laboratory Exams"), QStringLiteral("Build Reagent Normal Values"),
                QStringLiteral("Build Age Normal Values"), QStringLiteral("Build Instrument Values"),
                QStringLiteral("Build Laboratory Sections"), QStringLiteral("Build Exam Reagents"),
                QStringLiteral("Manual Backlog Entry (For Result Purposes Only)"),
                QStringLiteral("Build List of MedTech")};
    default: return {};
    }
}

QStringList frmLABMain::SubMenuKeyTips(int mode) {
    switch (mode) {
    case 0:
        return {QStringLiteral("F4"), QStringLiteral("F5"), QStringLiteral("F6"), QString(), QStringLiteral("F7"),
                QStringLiteral("Ctrl + H"), QStringLiteral("F11")};
    case 1:
        return {QStringLiteral("F12"), QStringLiteral("Ctrl + D"), QStringLiteral("Ctrl + F"), QString(),
                QStringLiteral("Ctrl + G"), QStringLiteral("F8"), QString(), QStringLiteral("Ctrl + F9"),
                QStringLiteral("Ctrl + W"), QString()};
    case 2:
        return {QStringLiteral("Ctrl + I"), QStringLiteral("Ctrl + V"), QStringLiteral("Ctrl + C"),
                QStringLiteral("Ctrl + M")};
    case 3:
        return {QStringLiteral("Ctrl + O"), QString(), QStringLiteral("Ctrl + R"), QStringLiteral("Ctrl + T"),
                QString(), QString(), QString(), QString()};
    case 4:
        return {QStringLiteral("Ctrl + N"), QStringLiteral("Ctrl + P"), QStringLiteral("Ctrl + B"),
                QStringLiteral("Ctrl + S"), QStringLiteral("Shift + F8"), QStringLiteral("Ctrl + F8"),
                QString(), QString(), QString(), QString(), QString(), QString()};
    default: return {};
    }
}

// ---- selecting a mode and laying the bar out -----------------------------------------------------------

void frmLABMain::cmdMainMenu_Click(int index) {
    platform::runInSession([&] { SelectMainMenu(index); });
}

bool frmLABMain::AskBuildFilesRight() {
    m_buildFilesPassed =
        shell::AskRightsOrRefuse(QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check"));
    return m_buildFilesPassed;
}

bool frmLABMain::SelectMainMenu(int index) {
    if (index == mintMenuMode) return true;
    if (index == 4 && !AskBuildFilesRight()) return false;
    if (index != 4) m_buildFilesPassed = false;
    mintMenuMode = index;
    ArrangeMainMenu(index);
    LoadSubMenus();
    return true;
}

void frmLABMain::ArrangeMainMenu(int p) {
    // The highlight belongs to a label of the mode that is going: left where it was it would lie
    // over a mode button, and the next hover of the same position would not put it back.
    shpHighlight->hide();
    LinkBack->hide();
    mintHighlighted = -1;
    const int width = picMainMenu->width() - 2;
    for (auto* b : cmdMainMenu) b->setFixedSize(width, 32);
    const int h = cmdMainMenu[4]->height();
    p = std::clamp(p, 0, 4);
    for (int k = 0; k <= p; ++k) {
        cmdMainMenu[k]->move(1, k * h);
        lblTitle->setText(QStringLiteral("  ") + cmdMainMenu[k]->text());
    }
    int top = picMainMenu->height() - px(60) - h;
    for (int k = 4; k >= p + 1; --k) {
        cmdMainMenu[k]->move(1, top);
        top -= h;
    }
    imgMenuBack->setGeometry(0, 0, picMainMenu->width(), picMainMenu->height());
    // The title picture of the mode (picture p + 1 of the image list): the window's icon for now.
    imgTitle->setProperty("Picture", p + 1);
}

void frmLABMain::LoadSubMenus() {
    if (mintMenuMode < 0 || mintMenuMode > 4) return;
    ShowSubMenuCaptions(SubMenuCaptions(mintMenuMode));
    SetSubMenuToolTips(SubMenuKeyTips(mintMenuMode));
}

void frmLABMain::ShowSubMenuCaptions(const QStringList& captions) {
    const shell::WorkstationSettings& station = shell::workstation();
    const int start = cmdMainMenu[std::clamp(mintMenuMode, 0, 4)]->y() + px(600);
    const int left = 12, width = picMainMenu->width() - 2 * left;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    for (int k = 0; k < 21; ++k) {
        shell::SubMenuLabel* l = lblSubMenus[k];
        if (k < captions.size()) {
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            l->setFont(font);
            l->setGeometry(left, start + px(450) * k, width, px(405));
            l->setText(vb::ProperCase(captions[k]));
            l->raise();
            l->setVisible(true);
            bool enabled = true;
            if (mintMenuMode == 0 && k == 0) enabled = station.gblnIPDRequest;
            if (mintMenuMode == 0 && k == 1) enabled = station.gblnOPDRequest;
            if (mintMenuMode == 0 && k == 2) enabled = station.gblnCashAssessment;
            const SubMenuEntry* entry = FindEntry(mintMenuMode, k);
            const bool available = entry && EntryAvailable(*entry);
            l->setProperty("Available", available);
            l->setEnabled(enabled && available);
        } else {
            l->move(l->x(), 0);
            l->setVisible(false);
        }
    }
}

void frmLABMain::SetSubMenuToolTips(const QStringList& tips) {
    for (int k = 0; k < 21; ++k) {
        shell::SubMenuLabel* l = lblSubMenus[k];
        QString tip = k < tips.size() ? tips[k] : QString();
        // An entry whose window is not part of the program yet says so instead of its key.
        if (!l->isHidden() && !l->property("Available").toBool()) tip = shell::NotAvailableText();
        l->setToolTip(tip);
    }
}

void frmLABMain::HighlightSubMenu(int i) {
    if (i == mintHighlighted) return;
    mintHighlighted = i;
    for (int k = 0; k < 21; ++k) {
        shell::SubMenuLabel* l = lblSubMenus[k];
        if (mblnDesignLoaded) {
            QPalette pal = l->palette();
            const QColor c = k == i ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0);
            pal.setColor(QPalette::Active, QPalette::WindowText, c);
            pal.setColor(QPalette::Inactive, QPalette::WindowText, c);
            l->setPalette(pal);
            if (k == i) {
                LinkBack->setGeometry(0, l->y(), picMainMenu->width(), l->height());
                LinkBack->show();
                LinkBack->stackUnder(l);
            }
        } else {
            QFont f = l->font();
            f.setUnderline(k == i);
            l->setFont(f);
            if (k == i) {
                shpHighlight->setGeometry(0, l->y(), picMainMenu->width(), l->height());
                shpHighlight->show();
                shpHighlight->stackUnder(l);
            }
        }
    }
}

void frmLABMain::lblSubMenus_Click(int index) {
    // While the entry runs, a window it opens that is not part of the program yet is named by the
    // label, as a menu item names itself.
    const QString outer = std::exchange(m_runningItem, EntryCaption(mintMenuMode, index));
    platform::runInSession([&] { OpenSubMenuItem(index); });
    m_runningItem = outer;
}

void frmLABMain::lblSubMenus_MouseMove(int index) { HighlightSubMenu(index); }

void frmLABMain::RunMenuEntry(int mode, int index) {
    platform::runInSession([&] {
        if (!SelectMainMenu(mode)) return;
        OpenSubMenuItem(index);
    });
}

// ---- the entry table ----------------------------------------------------------------------------------

const QVector<SubMenuEntry>& frmLABMain::EntryTable() {
    using R = SubMenuEntry::Rights;
    auto window = [](const char* cls) {
        return [cls](frmLABMain& w) { w.showWindow(QString::fromLatin1(cls)); };
    };
    auto action = [](QString name) {
        return [name](frmLABMain&) { shell::runAction(name); };
    };
    auto e = [](int mode, int index, R rule, const char* letters, QStringList needs,
                std::function<void(frmLABMain&)> run) {
        return SubMenuEntry{mode, index, rule, QString::fromLatin1(letters), std::move(needs), std::move(run)};
    };
    const char* AEJ = "AEJ";
    const char* ABEGJ = "ABEGJ";
    const char* ADEJ = "ADEJ";
    const char* AJ = "AJ";
    static const QVector<SubMenuEntry> table = {
        e(0, 0, R::AnyOf, AEJ, {QStringLiteral("frmInpatientRequestEntry")}, window("frmInpatientRequestEntry")),
        e(0, 1, R::AnyOf, AEJ, {QStringLiteral("frmOutpatientRequestEntry")},
          [](frmLABMain& w) { w.ShowOutpatientEntry(1); }),
        e(0, 2, R::AnyOf, ABEGJ, {QStringLiteral("frmAssessmentEntry")}, [](frmLABMain& w) { w.ShowAssessmentEntry(); }),
        e(0, 3, R::AnyOf, ABEGJ, {QStringLiteral("frmPrintCashComm")}, window("frmPrintCashComm")),
        e(0, 4, R::AnyOf, AEJ, {QStringLiteral("frmSearchRequestForm")}, [](frmLABMain& w) { w.ShowRequestFormSearch(); }),
        e(0, 5, R::AnyOf, AEJ, {QStringLiteral("frmRandomEntry")}, [](frmLABMain& w) { w.OpenSectionEntry(0); }),
        e(0, 6, R::AnyOf, AEJ, {QStringLiteral("frmRandomEntry")}, [](frmLABMain& w) { w.OpenSectionEntry(1); }),

        e(1, 0, R::AnyOf, ADEJ, {QStringLiteral("frmPatientResultInquiry")},
          [](frmLABMain& w) {
              w.showWindow(QStringLiteral("frmPatientResultInquiry"), {{"ExamMode", true}},
                           QStringLiteral("Result Editing"));
          }),
        e(1, 1, R::AnyOf, ADEJ, {}, [](frmLABMain&) { PickAnySection(); }),
        e(1, 2, R::AnyOf, ADEJ, {QStringLiteral("frmVerification")}, window("frmVerification")),
        e(1, 3, R::AnyOf, ADEJ, {QStringLiteral("frmItemsExams")}, window("frmItemsExams")),
        e(1, 4, R::AnyOf, ADEJ, {QStringLiteral("frmProcPosted")},
          [](frmLABMain& w) { w.showWindow(QStringLiteral("frmProcPosted"), {{"ChargeSlipMode", false}}); }),
        e(1, 5, R::AnyOf, ADEJ, {QStringLiteral("frmCancellation")}, [](frmLABMain& w) { w.ShowCancellation(); }),
        e(1, 6, R::AnyOf, ADEJ, {QStringLiteral("frmInPatientCensus")},
          [](frmLABMain& w) { w.showWindow(QStringLiteral("frmInPatientCensus"), {}, {}, true); }),
        e(1, 7, R::AnyOf, AEJ, {QStringLiteral("frmChangeSpecimen")}, window("frmChangeSpecimen")),
        e(1, 8, R::None, "", {QStringLiteral("frmWalkInUpdate")}, window("frmWalkInUpdate")),
        e(1, 9, R::None, "", {QStringLiteral("frmCashCancellationRequest")}, window("frmCashCancellationRequest")),
        e(1, 10, R::None, "", {QStringLiteral("frmRefund")}, window("frmRefund")),

        e(2, 0, R::AnyOf, ABEGJ, {QStringLiteral("frmPatientResultInquiry")},
          [](frmLABMain& w) { w.showWindow(QStringLiteral("frmPatientResultInquiry"), {{"ExamMode", false}}); }),
        e(2, 1, R::Verification, "", {QStringLiteral("frmResultVerification")},
          [](frmLABMain& w) { w.OpenResultsVerification(); }),
        e(2, 2, R::None, "", {QStringLiteral("ShowNursingPendingIPD")}, action(QStringLiteral("ShowNursingPendingIPD"))),
        e(2, 3, R::None, "", {}, [](frmLABMain&) {}),

        e(3, 0, R::AnyOf, ABEGJ, {report("DailyReport.RPT")}, action(report("DailyReport.RPT"))),
        e(3, 1, R::AnyOf, ABEGJ, {report("Monthly_Report.RPT")}, action(report("Monthly_Report.RPT"))),
        e(3, 2, R::AnyOf, "S", {report("DailyStatistical.RPT")}, action(report("DailyStatistical.RPT"))),
        e(3, 3, R::AnyOf, ABEGJ, {report("DoctorsContribution_NoHeading.rpt")},
          action(report("DoctorsContribution_NoHeading.rpt"))),
        e(3, 4, R::AnyOf, ABEGJ, {report("Laboratory_Audit.rpt")}, action(report("Laboratory_Audit.rpt"))),
        // All patients, as the menu's "All" item.
        e(3, 5, R::AnyOf, ABEGJ, {report("Lab_PhilHealthLogbook.rpt|3")}, action(report("Lab_PhilHealthLogbook.rpt|3"))),
        // The price list of the Financial Reports group: its viewer belongs to the user who holds that right.
        e(3, 6, R::None, "", {QStringLiteral("report-file:ListExamsLab.rpt")},
          [](frmLABMain& w) {
              const ReportGate gate(true, {});
              w.OpenPriceList();
          }),
        e(3, 7, R::None, "", {report("AssessReport.rpt")}, action(report("AssessReport.rpt"))),
        e(3, 8, R::AnyOf, ABEGJ, {report("Monthly_Report.RPT")}, action(report("Monthly_Report.RPT"))),
        e(3, 9, R::AnyOf, ABEGJ, {report("LabProfileExams.rpt")}, action(report("LabProfileExams.rpt"))),
        e(3, 10, R::AnyOf, ABEGJ, {QStringLiteral("frmListAssessment")}, window("frmListAssessment")),
        e(3, 11, R::AnyOf, ABEGJ, {report("LabReport_InpatientProcessedRequests.rpt")},
          action(report("LabReport_InpatientProcessedRequests.rpt"))),
        e(3, 12, R::AnyOf, ABEGJ, {report("DOH_Monthly_Report.RPT")}, action(report("DOH_Monthly_Report.RPT"))),

        e(4, 0, R::AnyOf, AJ, {QStringLiteral("frmBuildLabForms")}, window("frmBuildLabForms")),
        e(4, 1, R::AnyOf, AJ, {QStringLiteral("frmBuildLabProfile")}, window("frmBuildLabProfile")),
        e(4, 2, R::AnyOf, ADEJ, {QStringLiteral("frmBuildAntibiotic")}, window("frmBuildAntibiotic")),
        e(4, 3, R::AnyOf, AJ, {QStringLiteral("frmBuildSpecimenExam")}, window("frmBuildSpecimenExam")),
        e(4, 4, R::AnyOf, AJ, {QStringLiteral("frmBuildLabExams")}, window("frmBuildLabExams")),
        e(4, 5, R::AnyOf, AJ, {QStringLiteral("frmBuildReagentValues")}, window("frmBuildReagentValues")),
        e(4, 6, R::AnyOf, AJ, {QStringLiteral("frmBuildAgeValues")}, window("frmBuildAgeValues")),
        e(4, 7, R::AnyOf, AJ, {QStringLiteral("frmBuildInstrumentValues")}, window("frmBuildInstrumentValues")),
        e(4, 8, R::AnyOf, AJ, {QStringLiteral("frmBuildLabSection")}, window("frmBuildLabSection")),
        e(4, 9, R::AnyOf, AJ, {QStringLiteral("frmBuildReagents")}, window("frmBuildReagents")),
        e(4, 10, R::AnyOf, AJ, {QStringLiteral("frmBackLogEntry")}, window("frmBackLogEntry")),
        e(4, 11, R::AnyOf, AJ, {QStringLiteral("frmBuildMedTech")}, window("frmBuildMedTech")),
        e(4, 12, R::AnyOf, AJ, {QStringLiteral("frmBuildTAT")}, window("frmBuildTAT")),
    };
    return table;
}

const SubMenuEntry* frmLABMain::FindEntry(int mode, int index) {
    for (const SubMenuEntry& entry : EntryTable())
        if (entry.mode == mode && entry.index == index) return &entry;
    return nullptr;
}

bool frmLABMain::EntryAvailable(const SubMenuEntry& entry) { return NamesAvailable(entry.needs); }

void frmLABMain::GreyUnavailableItems(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        const QVariant opens = a->property(kOpensProperty);
        if (!a->isEnabled() || !opens.isValid() || NamesAvailable(opens.toStringList())) continue;
        a->setEnabled(false);
        a->setToolTip(shell::NotAvailableText());
        m_greyedWhileShown << a;
    }
}

void frmLABMain::RestoreGreyedItems(QMenu* menu) {
    // Their keys work as before: one whose window is not built says so.
    const QList<QAction*> items = menu->actions();
    for (auto it = m_greyedWhileShown.begin(); it != m_greyedWhileShown.end();) {
        if (!*it) {
            it = m_greyedWhileShown.erase(it);
        } else if (items.contains(it->data())) {
            (*it)->setEnabled(true);
            it = m_greyedWhileShown.erase(it);
        } else {
            ++it;
        }
    }
}

bool frmLABMain::NamesAvailable(const QStringList& names) {
    static const QString reportFile = QStringLiteral("report-file:");
    for (const QString& need : names) {
        if (need.startsWith(reportFile)) {
            // A report that the dispatcher opens itself: available wherever reports can be opened. A
            // missing file is the report opening's to tell, with the file's full path, as for every
            // other report, not "not available yet".
            if (!lab::G().reportEngine) return false;
            continue;
        }
        if (!shell::isWindowAvailable(need) && !shell::isActionAvailable(need)) return false;
    }
    return true;
}

QString frmLABMain::EntryCaption(int mode, int index) const {
    const QStringList captions = SubMenuCaptions(mode);
    if (index >= 0 && index < captions.size()) return vb::ProperCase(captions[index]);
    // Entries that only the menu bar reaches are named by its item.
    for (const QAction* a : findChildren<QAction*>()) {
        if (a->property(kEntryMode).toInt() == mode && a->property(kEntryIndex).toInt() == index &&
            a->property(kEntryMode).isValid() && !a->text().isEmpty())
            return QString(a->text()).remove(QLatin1Char('&')).trimmed();
    }
    return QStringLiteral("%1.%2").arg(mode).arg(index);
}

bool frmLABMain::IsLaboratoryReportEntry(const SubMenuEntry& entry) const {
    const QString laboratoryReports = QStringLiteral("Repor&ts > Laboratory Reports > ");
    for (const QAction* a : findChildren<QAction*>())
        if (a->property(kEntryMode).isValid() && a->property(kEntryMode).toInt() == entry.mode &&
            a->property(kEntryIndex).toInt() == entry.index &&
            a->property(kMenuPathProperty).toString().startsWith(laboratoryReports))
            return true;
    return false;
}

bool frmLABMain::HasEntryRights(const SubMenuEntry& entry) {
    platform::CurrentUser& user = lab::currentUser();
    auto has = [&](QChar c) { return user.Have_Rights(QString(c)); };
    switch (entry.rule) {
    case SubMenuEntry::Rights::None: return true;
    case SubMenuEntry::Rights::Verification:
        return has(QLatin1Char('J')) ||
               ((has(QLatin1Char('A')) || has(QLatin1Char('E')) || has(QLatin1Char('D'))) && !has(QLatin1Char('F')));
    case SubMenuEntry::Rights::AnyOf:
        for (QChar c : entry.letters)
            if (has(c)) return true;
        return false;
    }
    return false;
}

bool frmLABMain::KeyOpensForSignedIn(const QKeySequence& key) const {
    for (const QAction* a : findChildren<QAction*>()) {
        if (a->shortcut() != key) continue;
        if (!a->isEnabled()) return false;
        if (!a->property(kEntryMode).isValid()) return true;
        const SubMenuEntry* entry = FindEntry(a->property(kEntryMode).toInt(), a->property(kEntryIndex).toInt());
        return entry && HasEntryRights(*entry);
    }
    return false;
}

// ---- the dispatcher -----------------------------------------------------------------------------------

void frmLABMain::OpenSubMenuItem(int index) {
    auto& g = lab::G();
    g.gblnCancelRequest = false;
    const SubMenuEntry* entry = FindEntry(mintMenuMode, index);
    if (!entry) return;

    // The financial reports need right code 12 when they run, not only an enabled button: the
    // menu bar's keys select this mode whatever the button shows. The entries the menu bar files
    // under "Laboratory Reports" (profile exams, processed requests, the DOH monthly report) are
    // open to every user who holds their letters.
    if (entry->mode == 3 && !IsLaboratoryReportEntry(*entry)) {
        CheckFinancialReportsRight();
        if (!mblnFinancialRight) {
            shell::ShowAccessDenied();
            return;
        }
    }
    if (!HasEntryRights(*entry)) {
        if (entry->mode == 4 && entry->index != 2) shell::ShowAccessDenied();
        return;
    }
    // A Build Files entry runs only for a user who passed the prompt himself, whatever the bar shows.
    if (entry->mode == 4 && !m_buildFilesPassed && !AskBuildFilesRight()) return;
    if (!EntryAvailable(*entry)) {
        shell::ShowNotAvailable(EntryCaption(entry->mode, entry->index));
        return;
    }
    // A Build Files entry's window is opened under the Build Files prompt.
    if (entry->mode == 4) m_grantNextWindow = {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check")};
    try {
        entry->run(*this);
    } catch (...) {
        m_grantNextWindow.clear();
        throw;
    }
    m_grantNextWindow.clear();
}

void frmLABMain::showWindow(const QString& className, const QVector<QPair<const char*, QVariant>>& properties,
                            const QString& caption, bool modeless) {
    QWidget* w = shell::windowInstance(className);
    if (!w) {
        shell::ShowNotAvailable(m_runningItem);
        return;
    }
    for (const auto& [name, value] : properties) shell::setWindowProperty(w, name, value);
    if (m_grantNextWindow.size() == 3) grantOpenedWindow(w, m_grantNextWindow[0], m_grantNextWindow[1], m_grantNextWindow[2]);
    // The window lives for the whole run: a caption given by one entry lasts for that showing only,
    // and an entry that gives none shows the window's own caption again.
    static const char* const designCaption = "shellDesignCaption";
    if (!w->property(designCaption).isValid()) w->setProperty(designCaption, w->windowTitle());
    w->setWindowTitle(caption.isEmpty() ? w->property(designCaption).toString() : caption);
    // A window whose own caption is blank (Cash Communication) is named in messages, and in the
    // notice of what another user's unlock closed, by the item that opened it.
    if (w->windowTitle().trimmed().isEmpty() && !m_runningItem.isEmpty()) lab::SetMenuCaption(w, m_runningItem);
    if (modeless) {
        static const char* const keyboardBack = "shellKeyboardBack";
        if (!w->property(keyboardBack).toBool()) {
            w->setProperty(keyboardBack, true);
            new KeyboardBackOnHide(w, this);
        }
        w->show();
        w->raise();
        w->activateWindow();
    } else {
        const int activations = m_activations;
        // A window opened behind the rights prompt lends its grant to what it opens (a report viewer).
        const lab::GrantedWindowScope scope(w);
        platform::showModal(w);
        reactivateAfterModal(activations);
    }
}

// The section of a section choice. Whole-laboratory users pick one in the code search; a
// station-bound user works in the section picked at log-in. False when the user cancelled the search
// (the caller stops when `stopOnCancel`; otherwise the last section stays).
bool frmLABMain::PickSection(bool stopOnCancel) {
    auto& g = lab::G();
    if (shell::IsWholeLaboratoryStation(lab::currentUser().station())) {
        if (!g.gobjCodeSearch) throw std::runtime_error("Object variable or With block variable not set");
        g.gobjCodeSearch->setSearchMode(true);
        if (g.gobjCodeSearch->SearchListing(QString(), platform::CodeSearch::LabSection)) {
            g.gstrSectionID = g.gobjCodeSearch->LABSectionRecord().text(QStringLiteral("ResultCode"));
            return true;
        }
        return !stopOnCancel;
    }
    g.gstrSectionID = g.gstrUserSectionID;
    return true;
}

void frmLABMain::OpenSectionEntry(int kind) {
    setCursor(Qt::WaitCursor);
    struct Restore {
        frmLABMain* w;
        ~Restore() { w->unsetCursor(); }
    } restore{this};
    if (!PickSection(true)) return;
    if (kind == 3) {
        shell::runAction(QStringLiteral("report:LabReport_TurnAroundTime.RPT"));
    } else if (kind == 4) {
        shell::runAction(QStringLiteral("report:XKZ Report Census.rpt"));
    } else {
        ShowRandomEntry(kind);
    }
}

void frmLABMain::ShowRandomEntry(int kind) {
    auto& g = lab::G();
    QString heading;
    if (shell::IsWholeLaboratoryStation(lab::currentUser().station()) && g.gobjCodeSearch) {
        heading = g.gobjCodeSearch->LABSectionRecord().text(QStringLiteral("LabSection"));
    } else {
        // A station-bound user searched no section: the heading names the section he works in.
        platform::Recordset rs = lab::db().query(
            QStringLiteral("select LabSection from Build_File..tbCoLabSection where LabSectionID = ?"),
            {g.gstrSectionID});
        if (!rs.eof()) heading = rs.text(QStringLiteral("LabSection"));
    }
    showWindow(QStringLiteral("frmRandomEntry"),
               {{"SectionID", g.gstrSectionID}, {"mode", kind}, {"SectionHeading", heading + QStringLiteral("    ")}});
}

void frmLABMain::OpenResultsVerification() {
    auto& g = lab::G();
    // The shared date dialog, as it loads (a date range), with nothing set.
    platform::showModal(&lab::frmDateEntry::instance());
    if (g.gstrStartDate == QLatin1String("CANCEL")) return;
    PickSection(false);
    platform::Recordset pending = lab::db().call(QStringLiteral("laboratory..Lab_ResultEntryDLL_Verification"),
                                                 {g.gstrStartDate, g.gstrEndDate, g.gstrSectionID});
    if (pending.eof()) {
        platform::msgBox(QStringLiteral("No Result Entries Found!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Results Verification"));
        return;
    }
    showWindow(QStringLiteral("frmResultVerification"));
}

void frmLABMain::ShowRequestFormSearch() { showWindow(QStringLiteral("frmSearchRequestForm")); }

void frmLABMain::ShowOutpatientEntry(int mode) {
    showWindow(QStringLiteral("frmOutpatientRequestEntry"), {{"mode", mode}});
}

void frmLABMain::ShowAssessmentEntry() { showWindow(QStringLiteral("frmAssessmentEntry")); }

void frmLABMain::ShowCancellation() {
    lab::G().gblnCancelRequest = true;
    showWindow(QStringLiteral("frmCancellation"));
}

// Entry 3.6 and the "Laboratory Price List" item: the price list, opened here rather than by a
// launcher of its own. The menu bar's item previews it without the progress dialog of its printing
// and exports; that option is switched on the report only once it opened, so a missing file shows
// its message and nothing else.
void frmLABMain::OpenPriceList(bool withoutProgressDialog) {
    const auto& g = lab::G();
    if (!modGlobal::OpenCrystalReport(QStringLiteral("ListExamsLab.rpt"), QStringLiteral("Build_File"),
                                      {QStringLiteral("Laboratory Department Price List"), QStringLiteral("LB"),
                                       g.gstrAddress, QString()}))
        return;
    if (withoutProgressDialog && g.gobjReport) g.gobjReport->setOption(platform::ReportOptions::ProgressDialog, false);
    modGlobal::ShowCrystalReport(true, QStringLiteral("List of Laboratory Exams"), false);
}

// ---- the menu bar ---------------------------------------------------------------------------------------

namespace {
constexpr const char* kHiddenTree = "shellHiddenTree";
constexpr const char* kDisabledTree = "shellDisabledTree";
constexpr const char* kFinancialTree = "shellFinancialTree";

QString pathOf(QObject* menu) {
    if (auto* m = qobject_cast<QMenu*>(menu)) return m->property(frmLABMain::kMenuPathProperty).toString();
    return QString();
}

// An item as the user finds it: its sub-menus below the menu bar's menu, and its caption.
QString shownPath(QMenu* menu, const QString& caption) {
    QStringList parts = pathOf(menu).split(QStringLiteral(" > "));
    parts.removeFirst();
    parts << caption;
    for (QString& p : parts) p = p.remove(QLatin1Char('&')).trimmed();
    return parts.join(QStringLiteral(" > "));
}
}  // namespace

QMenu* frmLABMain::subMenu(QWidget* parent, const char* name, const QString& caption, int flags) {
    QMenu* m = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parent)) m = bar->addMenu(caption);
    else m = static_cast<QMenu*>(parent)->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    const QString parentPath = pathOf(parent);
    m->setProperty(kMenuPathProperty, parentPath.isEmpty() ? caption : parentPath + QStringLiteral(" > ") + caption);
    m->setProperty(kHiddenTree, (flags & Hidden) || parent->property(kHiddenTree).toBool());
    m->setProperty(kDisabledTree, (flags & Disabled) || parent->property(kDisabledTree).toBool());
    m->setProperty(kFinancialTree, (flags & Financial) || parent->property(kFinancialTree).toBool());
    if (flags & Hidden) m->menuAction()->setVisible(false);
    if (flags & Disabled) {
        m->setEnabled(false);
        m->menuAction()->setEnabled(false);
    }
    return m;
}

QAction* frmLABMain::menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key, int flags,
                              const QStringList& opens, std::function<void()> run) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty(kMenuPathProperty, pathOf(menu) + QStringLiteral(" > ") + caption);
    if (!key.isEmpty()) a->setShortcut(key);
    if (!opens.isEmpty()) a->setProperty(kOpensProperty, opens);
    if (run) {
        // While it runs, a window it opens that is not part of the program yet is named by the item.
        connect(a, &QAction::triggered, this,
                platform::inSession([this, run = std::move(run), shown = shownPath(menu, caption)] {
            const QString outer = std::exchange(m_runningItem, shown);
            struct Restore {
                QString& item;
                QString value;
                ~Restore() { item = value; }
            } restore{m_runningItem, outer};
            platform::runInSession(run);
        }));
    }
    const bool ownDisabled = flags & Disabled;
    if (ownDisabled || menu->property(kDisabledTree).toBool()) a->setEnabled(false);
    else if (menu->property(kFinancialTree).toBool()) m_financialItems << a;
    if ((flags & Hidden) && !key.isEmpty()) {
        addAction(a);  // by its key alone
    } else {
        menu->addAction(a);
        if (flags & Hidden) a->setVisible(false);  // out of reach
        else if (menu->property(kHiddenTree).toBool() && !key.isEmpty()) addAction(a);
    }
    return a;
}

QAction* frmLABMain::entryItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key, int mode,
                               int index, int flags) {
    const SubMenuEntry* entry = FindEntry(mode, index);
    QAction* a = menuItem(menu, name, caption, key, flags, entry ? entry->needs : QStringList(),
                          [this, mode, index] { RunMenuEntry(mode, index); });
    a->setProperty(kEntryMode, mode);
    a->setProperty(kEntryIndex, index);
    return a;
}

QAction* frmLABMain::reportItem(QMenu* menu, const char* name, const QString& caption, const QString& launcher,
                                const QKeySequence& key, int flags, const QString& letters) {
    const bool financial = menu->property(kFinancialTree).toBool();
    const QString shown = shownPath(menu, caption);
    return menuItem(menu, name, caption, key, flags, {launcher},
                    [this, launcher, shown, letters, financial] { RunReportItem(launcher, shown, letters, financial); });
}

void frmLABMain::RunReportItem(const QString& name, const QString& caption, const QString& letters, bool financial) {
    platform::runInSession([&] {
        if (financial) {
            CheckFinancialReportsRight();
            if (!mblnFinancialRight) {
                shell::ShowAccessDenied();
                return;
            }
        }
        platform::CurrentUser& user = lab::currentUser();
        if (!letters.isEmpty()) {
            bool any = false;
            for (QChar c : letters) any = any || user.Have_Rights(QString(c));
            if (!any) return;
        } else if (const SubMenuEntry* entry = ReportEntry(name)) {
            // The same report as a dispatcher entry: the entry's letters, refused silently as there.
            if (!HasEntryRights(*entry)) return;
        }
        if (!shell::isActionAvailable(name)) {
            shell::ShowNotAvailable(caption);
            return;
        }
        shell::runAction(name);
    });
}

const SubMenuEntry* frmLABMain::ReportEntry(const QString& launcher) {
    auto fileOf = [](const QString& name) { return name.section(QLatin1Char('|'), 0, 0); };
    const QString file = fileOf(launcher);
    for (const SubMenuEntry& entry : EntryTable())
        for (const QString& need : entry.needs)
            if (need.startsWith(QLatin1String("report:")) && fileOf(need) == file) return &entry;
    return nullptr;
}

void frmLABMain::buildMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));
    using K = QKeySequence;

    // ---- F&ile
    mnuFile = subMenu(bar, "mnuFile", QStringLiteral("F&ile"));
    // F3: the in-patient information inquiry and its slip; no rights letter guards it.
    menuItem(mnuFile, "mnuPatientInfo", QStringLiteral("Print Patient's Information"), K(Qt::Key_F3), Shown,
             {QStringLiteral("frmPatientInfo")},
             [this] { platform::runInSession([this] { showWindow(QStringLiteral("frmPatientInfo")); }); });
    mnuLock = new QAction(QStringLiteral("Lock"), this);
    mnuLock->setObjectName(QStringLiteral("mnuLock"));
    mnuLock->setProperty(kMenuPathProperty, QStringLiteral("F&ile > Lock"));
    mnuLock->setShortcut(K(Qt::CTRL | Qt::Key_L));
    // Choosing "Lock" puts no check mark up: that belongs to an idle lock.
    connect(mnuLock, &QAction::triggered, this, platform::inSession([this] { mnuLock_Click(); }));
    // The separator, the hidden items, "Lock", the administration items and their keys.
    addAdministrationItems();

    // ---- Data &Entry
    QMenu* dataEntry = subMenu(bar, "mnuDataEntry", QStringLiteral("Data &Entry"));
    QMenu* requestEntry = subMenu(dataEntry, "mnuRequestEntry", QStringLiteral("&Request Entry"));
    mDER_Package = entryItem(requestEntry, "mDER_Package", QStringLiteral("&Package Requests"), K(Qt::Key_F9), 0, 0);
    mDER_InPatients = entryItem(requestEntry, "mDER_InPatients", QStringLiteral("&In-Patient Requests"), K(Qt::Key_F4), 0, 0);
    mDER_Charge = entryItem(requestEntry, "mDER_Charge", QStringLiteral("&Charge Patient Requests"), K(Qt::Key_F5), 0, 1);
    mDer_Cash = entryItem(requestEntry, "mDer_Cash", QStringLiteral("C&ash Patient Requests"), K(Qt::Key_F6), 0, 2);
    entryItem(requestEntry, "mDER_PaidCash", QStringLiteral("Paid Cash Patients"), {}, 0, 3);
    entryItem(dataEntry, "mDER_RequestForm", QStringLiteral("Request &Form"), K(Qt::Key_F7), 0, 4);
    QMenu* resultEntry = subMenu(dataEntry, "mnuResultEntry", QStringLiteral("R&esult Entry"));
    entryItem(resultEntry, "mRE_PerBatch", QStringLiteral("Per &Batch"), K(Qt::CTRL | Qt::Key_H), 0, 5);
    entryItem(resultEntry, "mRE_PerExam", QStringLiteral("Per &Exam"), K(Qt::Key_F11), 0, 6);

    // ---- File &Maintenance
    QMenu* fileMaint = subMenu(bar, "mnuFileMaintenance", QStringLiteral("File &Maintenance"));
    entryItem(fileMaint, "mFM_ResultEditing", QStringLiteral("&Result Editing/Verification"), K(Qt::Key_F12), 1, 0);
    entryItem(fileMaint, "mFM_CancelBySection", QStringLiteral("Request Cancellation By Section"), K(Qt::CTRL | Qt::Key_D), 1, 1);
    entryItem(fileMaint, "mFM_Verification", QStringLiteral("&Verification"), K(Qt::CTRL | Qt::Key_F), 1, 2);
    entryItem(fileMaint, "mFM_ListExams", QStringLiteral("&List of Items/Exams"), {}, 1, 3);
    entryItem(fileMaint, "mFM_Ledger", QStringLiteral("P&atients Ledger"), K(Qt::CTRL | Qt::Key_G), 1, 4);
    entryItem(fileMaint, "mFM_Cancellation", QStringLiteral("Request &Cancellation"), K(Qt::Key_F8), 1, 5);
    entryItem(fileMaint, "mFM_Census", QStringLiteral("&In-Patient Census"), K(Qt::CTRL | Qt::Key_J), 1, 6);
    entryItem(fileMaint, "mFM_ChangeSpecimen", QStringLiteral("Change Specimen"), K(Qt::CTRL | Qt::Key_F9), 1, 7);
    entryItem(fileMaint, "mFM_WalkIn", QStringLiteral("&Walk-In Master File"), K(Qt::CTRL | Qt::Key_W), 1, 8);
    fileMaint->addSeparator();
    // Only a holder of right letter "A" is asked the prompt; anybody else gets nothing at all.
    menuItem(fileMaint, "mFM_ReceivableEntry", QStringLiteral("Receivable Entry"), {}, Shown,
             {QStringLiteral("frmReceivableEntry")}, [this] {
                 platform::runInSession([this] {
                     if (!lab::currentUser().Have_Rights(QStringLiteral("A"))) return;
                     if (shell::AskRightsOrRefuse(QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("Receivable Entry")))
                         showGuardedWindow(QStringLiteral("frmReceivableEntry"), QStringLiteral("3"), QStringLiteral("10"),
                                           QStringLiteral("Receivable Entry"));
                 });
             });

    // ---- Re&sults
    QMenu* results = subMenu(bar, "mnuResults", QStringLiteral("Re&sults"));
    entryItem(results, "mRes_Inquiry", QStringLiteral("Results &Inquiry"), K(Qt::CTRL | Qt::Key_I), 2, 0);
    entryItem(results, "mRes_Verification", QStringLiteral("Results &Verification"), K(Qt::CTRL | Qt::Key_V), 2, 1);
    // No urinalysis daily report exists in the program: the item selects the Results mode, whose
    // labels then offer what there is.
    menuItem(results, "mRes_Urinalysis", QStringLiteral("&Urinalysis Daily Report"), K(Qt::CTRL | Qt::Key_U), Shown, {},
             [this] { platform::runInSession([this] { SelectMainMenu(2); }); });
    entryItem(results, "mRes_Communication", QStringLiteral("&Communication File"), K(Qt::CTRL | Qt::Key_C), 2, 2);
    entryItem(results, "mRes_Machine", QStringLiteral("&Machine Interface"), K(Qt::CTRL | Qt::Key_M), 2, 3);

    // ---- Laboratory &Build File
    QMenu* build = subMenu(bar, "mnuBuildFile", QStringLiteral("Laboratory &Build File"));
    entryItem(build, "mBF_Forms", QStringLiteral("&Normal Values Entry"), K(Qt::CTRL | Qt::Key_N), 4, 0);
    entryItem(build, "mBF_Profile", QStringLiteral("&Profile Entry"), K(Qt::CTRL | Qt::Key_P), 4, 1);
    entryItem(build, "mBF_Antibiotics", QStringLiteral("&Antibiotics Build File"), K(Qt::CTRL | Qt::Key_B), 4, 2);
    entryItem(build, "mBF_Specimen", QStringLiteral("&Build Specimen"), K(Qt::CTRL | Qt::Key_S), 4, 3);
    entryItem(build, "mBF_Exams", QStringLiteral("Build Laboratory Exams"), K(Qt::SHIFT | Qt::Key_F8), 4, 4);
    entryItem(build, "mBF_ReagentValues", QStringLiteral("Build Reagent Normal Values"), K(Qt::CTRL | Qt::Key_F8), 4, 5);
    entryItem(build, "mBF_AgeValues", QStringLiteral("Build Age Normal Values"), {}, 4, 6);
    entryItem(build, "mBF_Instrument", QStringLiteral("Build Instrument Values"), {}, 4, 7);
    entryItem(build, "mBF_Sections", QStringLiteral("Build Laboratory Sections"), {}, 4, 8);
    entryItem(build, "mBF_Reagents", QStringLiteral("Build Exam Reagents"), {}, 4, 9);
    entryItem(build, "mBF_Backlog", QStringLiteral("Manual Backlog Entry"), {}, 4, 10);
    entryItem(build, "mBF_MedTech", QStringLiteral("Build List of Medtech"), {}, 4, 11);
    entryItem(build, "mBF_TAT", QStringLiteral("Build Turn Around Time"), {}, 4, 12);
    // Entries of the menu bar only, behind the build-file rights dialog each time, whatever the mode.
    auto guardedBuildFile = [this, build](const char* name, const QString& caption, const QString& cls) {
        menuItem(build, name, caption, {}, Shown, {cls}, [this, cls] {
            platform::runInSession([this, cls] {
                if (shell::AskRightsOrRefuse(QStringLiteral("3"), QStringLiteral("6"),
                                             QStringLiteral("Build File Access Check"), true))
                    showGuardedWindow(cls, QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check"));
            });
        });
    };
    guardedBuildFile("mnuBuildBacteria", QStringLiteral("Build Bacteria File"), QStringLiteral("frmBuildBacteria"));
    guardedBuildFile("mb_BuildInterpretation", QStringLiteral("Build Interpretation"), QStringLiteral("frmBuildInterpretation"));
    build->addSeparator();
    menuItem(build, "mb_BuildDefaultPatho", QStringLiteral("Default Pathologist"), {}, Shown, {QStringLiteral("frmDefaultPatho")},
             [this] {
                 platform::runInSession([this] {
                     platform::CurrentUser& user = lab::currentUser();
                     if (!user.Have_Rights(QStringLiteral("A")) && !user.Have_Rights(QStringLiteral("J"))) return;
                     showWindow(QStringLiteral("frmDefaultPatho"));
                 });
             });

    // ---- Repor&ts, and the two hidden report menus
    buildReportMenus(bar);

    // Ctrl+Alt+F5, with Shift or without: this workstation's auto-lock values.
    auto* autoLock = new QAction(this);
    autoLock->setObjectName(QStringLiteral("mnuAutoLockSettings"));
    autoLock->setShortcuts({K(Qt::CTRL | Qt::ALT | Qt::Key_F5), K(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F5)});
    connect(autoLock, &QAction::triggered, this, platform::inSession([this] {
        const int activations = m_activations;
        platform::showModal(&frmAutoLock::instance());
        reactivateAfterModal(activations);
    }));
    addAction(autoLock);

    // Esc asks before the program ends, as closing the window does.
    auto* esc = new QAction(this);
    esc->setObjectName(QStringLiteral("mnuEscape"));
    esc->setShortcut(K(Qt::Key_Escape));
    connect(esc, &QAction::triggered, this, platform::inSession([this] { close(); }));
    addAction(esc);
}

}  // namespace lab
