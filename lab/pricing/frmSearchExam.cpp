#include "lab/pricing/frmSearchExam.h"

#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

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

frmSearchExam*& searchExamInstance() {
    static frmSearchExam* p = nullptr;
    return p;
}

constexpr int examTwips(int t) { return t / 15; }

}  // namespace

void frmSearchExam::setReceiver(const QString& mode, ExamSearchReceiver* receiver) {
    examReceivers().insert(receiverKey(mode), receiver);
}

frmSearchExam& frmSearchExam::instance() {
    frmSearchExam*& p = searchExamInstance();
    if (!p) {
        p = new frmSearchExam();
        static const bool registered = [] {
            onGlobalsReset([] {
                delete searchExamInstance();
                searchExamInstance() = nullptr;
            });
            return true;
        }();
        (void)registered;
    }
    return *p;
}

frmSearchExam::frmSearchExam(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSearchExam"));
    setWindowTitle(QStringLiteral("Search Laboratory Exams"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitle = new QLabel(QStringLiteral("Laboratory Exams"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lblTitle->setFont(f);

    fraSearch = new QGroupBox(QStringLiteral("&Search Exam"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    txtSearchCriteria = new QLineEdit(fraSearch);
    txtSearchCriteria->setObjectName(QStringLiteral("txtSearchCriteria"));
    auto* sl = new QHBoxLayout(fraSearch);
    sl->addWidget(txtSearchCriteria);

    fraList = new QGroupBox(QStringLiteral("&List of Exams"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    lvwExams = new QTreeWidget(fraList);
    lvwExams->setObjectName(QStringLiteral("lvwExams"));
    lvwExams->setRootIsDecorated(false);
    lvwExams->setUniformRowHeights(true);
    lvwExams->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvwExams->setColumnWidth(0, examTwips(1100));
    lvwExams->setColumnWidth(1, examTwips(7000));
    lvwExams->setMinimumWidth(examTwips(1100) + examTwips(7000) / 2);
    auto* ll = new QVBoxLayout(fraList);
    ll->addWidget(lvwExams);

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to the search box and the list, never to a default button.
    cmdSelect->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblTitle);
    main->addWidget(fraSearch);
    main->addWidget(fraList, 1);
    main->addLayout(buttons);

    // Letters appear in upper case as they are typed.
    connect(txtSearchCriteria, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int pos = txtSearchCriteria->cursorPosition();
        txtSearchCriteria->setText(upper);
        txtSearchCriteria->setCursorPosition(pos);
    });
    connect(txtSearchCriteria, &QLineEdit::returnPressed, this, [this] {
        try {
            Search(txtSearchCriteria->text());
        } catch (const std::exception& e) {
            platform::showError(QString::fromUtf8(e.what()));
        }
    });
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
            const QString t = key->text();
            if (!t.isEmpty() && t.at(0).isPrint()) {
                pick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
