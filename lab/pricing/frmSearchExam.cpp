/*
 * Runs the exam search dialog and hands its outcome to whichever window is registered for the
 * current mode. Receivers live in a map keyed by the normalised mode. Show runs Form_Load, which
 * clears the dialog and searches with the exam code while m_opening is set, and then shows it
 * modally. Search picks the procedure's parameters by mode and streams matching exams into the
 * tree through a GridFeed. A pick passes description and code to the receiver and accepts. Cancel,
 * Escape and closing all pass through cmdCancel_Click, which tells the receiver it was cancelled.
 */
#include "lab/pricing/frmSearchExam.h"

#include "lab/pricing/searchdialogs.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"
#include "platform/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>

namespace lab {
namespace {

QMap<QString, ExamSearchReceiver*>& examReceivers() {
    // A function-local static exists from the first registration, whichever window registers
    // first.
    static QMap<QString, ExamSearchReceiver*> r;
    return r;
}

QString receiverKey(const QString& mode) {
    // Any mode other than "1" to "4" shares key "0": for example "7" or "" maps to "0", while "3"
    // stays "3".
    return (mode == QLatin1String("1") || mode == QLatin1String("2") || mode == QLatin1String("3") ||
            mode == QLatin1String("4"))
               ? mode
               : QStringLiteral("0");
}

}  // namespace

void frmSearchExam::setReceiver(const QString& mode, ExamSearchReceiver* receiver) {
    // Inserting replaces the receiver already under that key, and a nullptr registration makes
    // receiver() answer nullptr.
    examReceivers().insert(receiverKey(mode), receiver);
}

frmSearchExam& frmSearchExam::instance() {
    return runWindow<frmSearchExam>([] { return new frmSearchExam(); });
}

frmSearchExam::frmSearchExam(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSearchExam"));
    setWindowTitle(QStringLiteral("Search Laboratory Exams"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lvwExams = new QTreeWidget(this);
    lvwExams->setObjectName(QStringLiteral("lvwExams"));
    lvwExams->setRootIsDecorated(false);
    lvwExams->setUniformRowHeights(true);
    lvwExams->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvwExams->setColumnWidth(0, modGlobal::TwipsToPixels(1100));
    lvwExams->setColumnWidth(1, modGlobal::TwipsToPixels(7000));
    // The minimum width is the code column plus half the description column.
    lvwExams->setMinimumWidth(modGlobal::TwipsToPixels(1100) + modGlobal::TwipsToPixels(7000) / 2);

    const searchdialog::Parts parts = searchdialog::build(
        *this, lvwExams,
        {QStringLiteral("Laboratory Exams"), QStringLiteral("lblTitle"), QStringLiteral("&Search Exam"),
         QStringLiteral("txtSearchCriteria"), QStringLiteral("&List of Exams"), QStringLiteral("fraList"),
         QStringLiteral("cmdCancel")});
    lblTitle = parts.heading;
    fraSearch = parts.searchFrame;
    txtSearchCriteria = parts.searchBox;
    fraList = parts.listFrame;
    cmdSelect = parts.select;
    cmdCancel = parts.cancel;

    modGlobal::InstallUpperCaseTyping(txtSearchCriteria);
    searchdialog::searchOnEnter(txtSearchCriteria, [this](const QString& text) { Search(text); });
    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    // Double-click picks directly; it does not go through cmdSelect_Click.
    connect(lvwExams, &QTreeWidget::itemDoubleClicked, this, platform::inSession([this] { pick(); }));
    // The box filter sends Down to the list, and the list filter turns typed characters into a
    // pick.
    txtSearchCriteria->installEventFilter(this);
    lvwExams->installEventFilter(this);
}

frmSearchExam::~frmSearchExam() = default;

qint64 frmSearchExam::rowsRead() const { return m_feed ? m_feed->rowsRead() : 0; }

ExamSearchReceiver* frmSearchExam::receiver() const { return examReceivers().value(receiverKey(m_mode)); }

int frmSearchExam::Show() {
    Form_Load();
    return platform::showModal(this);
}

void frmSearchExam::Form_Load() {
    txtSearchCriteria->clear();
    m_feed.reset();
    lvwExams->clear();
    // The list stays disabled until a search returns rows.
    lvwExams->setEnabled(false);
    cmdSelect->setEnabled(true);
    // While m_opening is true, Search leaves the focus alone. Done's destructor clears the flag
    // even if Search throws.
    m_opening = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_opening};
    Search(m_examCode);
}

void frmSearchExam::Search(const QString& text) {
    const QString proc = QStringLiteral("Laboratory..Lab_SearchLabExamNew");
    QVariantList params;
    // Mode "4" searches the specimen with "2", modes "1" to "3" with "1", and any other mode
    // searches without a specimen with "0".
    if (m_mode == QLatin1String("4"))
        params = {text, m_specimenID, QStringLiteral("2")};
    else if (m_mode == QLatin1String("1") || m_mode == QLatin1String("2") || m_mode == QLatin1String("3"))
        params = {text, m_specimenID, QStringLiteral("1")};
    else
        params = {text, QString(), QStringLiteral("0")};
    auto rows = db().openCallCursor(proc, params);
    // A negative index marks a missing column; the row callback checks for it.
    const int code = rows->fieldIndex(QStringLiteral("Code"));
    const int exam = rows->fieldIndex(QStringLiteral("Exam"));
    // The exams are shown a batch at a time, more as the user scrolls or moves down the list. A search
    // that finds nothing leaves the list as it was.
    auto feed = std::make_unique<modGlobal::GridFeed>(lvwExams, std::move(rows), [this, code, exam](int index, const QVector<QVariant>& values) {
        // Clearing on the first row keeps the previous list until a search actually finds
        // something.
        if (index == 0) lvwExams->clear();
        if (code < 0 || exam < 0) return;  // a row that cannot be described is skipped
        auto* item = new QTreeWidgetItem(lvwExams);
        item->setText(0, values.value(code).toString());
        item->setText(1, values.value(exam).toString());
    });
    // With no match, Select is disabled. On opening, the list is also left empty and disabled.
    if (!modGlobal::GridFeed::replaceIfAny(m_feed, std::move(feed))) {
        cmdSelect->setEnabled(false);
        return;
    }
    lvwExams->setEnabled(true);
    cmdSelect->setEnabled(true);
    if (lvwExams->topLevelItemCount() > 0) lvwExams->setCurrentItem(lvwExams->topLevelItem(0));
    // Focus moves to the list only for searches after the opening one.
    if (!m_opening) lvwExams->setFocus();
}

void frmSearchExam::pick() {
    QTreeWidgetItem* item = lvwExams->currentItem();
    if (!item) return;  // nothing listed: nothing to hand over
    // With no receiver registered for the mode, the dialog still closes and the pick goes nowhere.
    if (ExamSearchReceiver* r = receiver()) {
        r->setExamPick(item->text(1), item->text(0));
        r->setCancelled(false);
    }
    accept();
}

void frmSearchExam::cmdSelect_Click() { pick(); }

void frmSearchExam::cmdCancel_Click() {
    if (ExamSearchReceiver* r = receiver()) r->setCancelled(true);
    // Calling QDialog::reject directly avoids looping back through the reject override.
    QDialog::reject();
}

void frmSearchExam::reject() { cmdCancel_Click(); }

bool frmSearchExam::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtSearchCriteria && key->key() == Qt::Key_Down) {
            if (lvwExams->isVisible() && lvwExams->isEnabled()) lvwExams->setFocus();
            // Down is always consumed, even when the list cannot take the focus.
            return true;
        }
        if (watched == lvwExams) {
            // Any character typed in the list picks, Enter among them.
            const QString t = key->text();
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Arrow keys carry no text, so they still move through the list; a space or a letter
            // picks.
            if (enter || (!t.isEmpty() && t.at(0).isPrint())) {
                pick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
