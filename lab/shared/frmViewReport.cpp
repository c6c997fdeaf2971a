/*
 * Builds the second viewer window, maximised on a white background, with a viewer control from the
 * report engine in its central widget. That control is kept filling the client area on every
 * resize. Closing goes through modGlobal::CloseWhenConfirmed with a Yes/No question.
 */
#include "lab/shared/frmViewReport.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"

#include <QCloseEvent>

namespace lab {

frmViewReport::frmViewReport(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmViewReport"));
    setWindowTitle(QStringLiteral("View Report"));
    modGlobal::OpenMaximized(this);
    modGlobal::FillBackground(this, Qt::white);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // With no report engine a plain widget stands in, so CRViewer1 is never null when resizeEvent
    // sizes it.
    CRViewer1 = G().reportEngine ? static_cast<QWidget*>(G().reportEngine->createViewer(client)) : new QWidget(client);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    Form_Load();
}

void frmViewReport::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (QWidget* client = centralWidget()) CRViewer1->setGeometry(0, 0, client->width(), client->height());
}

void frmViewReport::closeEvent(QCloseEvent* event) {
    modGlobal::CloseWhenConfirmed(this, event, [] {
        return platform::msgBox(QStringLiteral("Are you sure you want to exit?"), platform::MsgButtons::YesNo,
                                platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
    });
}

}  // namespace lab
