#include "lab/pricing/frmSearchExam.h"

#include "lab/pricing/searchdialogs.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>

namespace lab {
namespace {

QMap<QString, ExamSearchReceiver*>& examReceivers() {
    static QMap<QString, ExamSearchReceiver*> r;
    return r;
}

QString receiverKey(const QString& mode) {
    return (mode == QLatin1String("1") || mode == QLatin1String("2") || mode == QLatin1String("3") ||
            mode == QLatin1String("4"))
               ? mode
               : QStringLiteral("0");
}

}  // namespace

void frmSearchExam::setReceiver(const QString& mode, ExamSearchReceiver* receiver) {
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
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(lvwExams, &QTreeWidget::itemDoubleClicked, this, [this] { pick(); });
    txtSearchCriteria->installEventFilter(this);
    lvwExams->installEventFilter(this);
}

ExamSearchReceiver* frmSearchExam::receiver() const { return examReceivers().value(receiverKey(m_mode)); }

int frmSearchExam::Show() {
    Form_Load();
    return platform::showModal(this);
}

void frmSearchExam::Form_Load() {
    txtSearchCriteria->clear();
    lvwExams->clear();
    lvwExams->setEnabled(false);
    cmdSelect->setEnabled(true);
    m_opening = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_opening};
    Search(m_examCode);
}

void frmSearchExam::Search(const QString& text) {
    platform::Recordset rs;
    const QString proc = QStringLiteral("Laboratory..Lab_SearchLabExamNew");
    if (m_mode == QLatin1String("4"))
        rs = db().call(proc, {text, m_specimenID, QStringLiteral("2")});
    else if (m_mode == QLatin1String("1") || m_mode == QLatin1String("2") || m_mode == QLatin1String("3"))
        rs = db().call(proc, {text, m_specimenID, QStringLiteral("1")});
    else
        rs = db().call(proc, {text, QString(), QStringLiteral("0")});

    if (rs.eof()) {
        cmdSelect->setEnabled(false);
        return;
    }
    lvwExams->setEnabled(true);
    cmdSelect->setEnabled(true);
    lvwExams->clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        try {
            auto* item = new QTreeWidgetItem(lvwExams);
            item->setText(0, rs.text(QStringLiteral("Code")));
            item->setText(1, rs.text(QStringLiteral("Exam")));
        } catch (const std::exception&) {
            // A row that cannot be described is skipped; the list goes on.
            delete lvwExams->topLevelItem(lvwExams->topLevelItemCount() - 1);
        }
    }
    if (lvwExams->topLevelItemCount() > 0) lvwExams->setCurrentItem(lvwExams->topLevelItem(0));
    if (!m_opening) lvwExams->setFocus();
}

void frmSearchExam::pick() {
    QTreeWidgetItem* item = lvwExams->currentItem();
    if (!item) return;  // nothing listed: nothing to hand over
    if (ExamSearchReceiver* r = receiver()) {
        r->setExamPick(item->text(1), item->text(0));
        r->setCancelled(false);
    }
    accept();
}

void frmSearchExam::cmdSelect_Click() { pick(); }

void frmSearchExam::cmdCancel_Click() {
    if (ExamSearchReceiver* r = receiver()) r->setCancelled(true);
    QDialog::reject();
}

void frmSearchExam::reject() { cmdCancel_Click(); }

bool frmSearchExam::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtSearchCriteria && key->key() == Qt::Key_Down) {
            if (lvwExams->isVisible() && lvwExams->isEnabled()) lvwExams->setFocus();
            return true;
        }
        if (watched == lvwExams) {
            // Any character typed in the list picks, Enter among them.
            const QString t = key->text();
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter || (!t.isEmpty() && t.at(0).isPrint())) {
                pick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
