/*
 * Shows the report "ItemsExamsList.RPT" listing laboratory exams, either the active ones only or
 * all of them. Two radio buttons choose the filter, and StatusLetter turns that choice into "A" or
 * "B". "Show" opens the report with that letter plus the company name and address, then previews
 * it. "Cancel" closes the window. The window stays open after each preview, so the report can be
 * shown repeatedly with different filters.
 */
#include "lab/buildfiles/catalogue/frmItemsExams.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lab {

frmItemsExams::frmItemsExams(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmItemsExams"));
    setWindowTitle(QStringLiteral("Laboratory Examinations"));
    modGlobal::StretchBackgroundPicture(this, QStringLiteral(":/pictures/background.png"));
    auto* g = new QVBoxLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Show Items with:"), this));
    const QString captions[2] = {QStringLiteral("Active Status Only"), QStringLiteral("View All")};
    // Each radio button has a separate label as its buddy. The handler reacts only to the button
    // being switched on, so the label of the chosen option is highlighted.
    for (int i = 0; i < 2; ++i) {
        optItem[i] = new QRadioButton(this);
        optItem[i]->setObjectName(QStringLiteral("optItem(%1)").arg(i));
        lblLabExams[i] = new QLabel(captions[i], this);
        lblLabExams[i]->setObjectName(QStringLiteral("lblLabExams(%1)").arg(i));
        lblLabExams[i]->setBuddy(optItem[i]);
        auto* row = new QHBoxLayout;
        row->addWidget(optItem[i]);
        row->addWidget(lblLabExams[i], 1);
        g->addLayout(row);
        connect(optItem[i], &QRadioButton::toggled, this, platform::inSession([this, i](bool on) {
            if (on) optItem_Click(i);
        }));
    }
    auto* buttonRow = new QHBoxLayout;
    g->addLayout(buttonRow);
    const QString buttons[2] = {QStringLiteral("Show"), QStringLiteral("Cancel")};
    // Index 0 is "Show" and index 1 is "Cancel"; cmdLabExams_Click branches on this index.
    for (int i = 0; i < 2; ++i) {
        cmdLabExams[i] = new QPushButton(buttons[i], this);
        cmdLabExams[i]->setObjectName(QStringLiteral("cmdLabExams(%1)").arg(i));
        cmdLabExams[i]->setAutoDefault(false);
        buttonRow->addWidget(cmdLabExams[i]);
        connect(cmdLabExams[i], &QPushButton::clicked, this, platform::inSession([this, i] { cmdLabExams_Click(i); }));
    }
    // The fixed size is the layout's preferred size, but never smaller than 320×160 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(320, 160)));
}

void frmItemsExams::Form_Load() {
    // Checking the first option may fire the toggled handler and colour its label. The loop below
    // then clears both style sheets, so the window opens with plain labels.
    optItem[0]->setChecked(true);
    for (QLabel* l : lblLabExams) l->setStyleSheet(QString());
}

// Closing goes ahead only when the user answers Yes.
bool frmItemsExams::Form_QueryUnload() {
    return platform::msgBox(QStringLiteral("Are you sure you want to exit?"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
}

QString frmItemsExams::StatusLetter() const { return optItem[0]->isChecked() ? QStringLiteral("A") : QStringLiteral("B"); }

void frmItemsExams::optItem_Click(int index) {
    // Highlights the chosen label and sets the other to plain black; index 1 - index works because
    // there are exactly two options.
    lblLabExams[index]->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lblLabExams[1 - index]->setStyleSheet(QStringLiteral("color: black;"));
}

void frmItemsExams::cmdLabExams_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    const auto& g = lab::G();
    // When the report cannot be opened, the function returns without showing a preview. The report
    // path is built from the program folder.
    if (!modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\ItemsExamsList.RPT"),
                                      QStringLiteral("Laboratory"), {StatusLetter(), g.gstrCompany, g.gstrAddress}))
        return;
    modGlobal::ShowCrystalReport(false, QStringLiteral("List of Laboratory Exams"), false);
}

}  // namespace lab
