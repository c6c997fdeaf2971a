// The out-patient desk's charge slip as it reads in the viewer after Save/Print: the date of the
// charges and the doctor typed for the request, whether the doctor is in the doctors' master or
// only named.
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace requeststest {
namespace {

using lab::frmOutpatientRequestEntry;

class OutpatientSlip : public EntryTest {
protected:
    frmOutpatientRequestEntry& w() { return frmOutpatientRequestEntry::instance(); }
    static void enter(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &press);
    }
    void type(QLineEdit* box, const QString& text) {
        box->setText(text);
        enter(box);
    }
    void addCode(const QString& code) {
        platform::EntryGrid& g = *w().grdInput;
        g.setRow(g.Rows() - 1);
        g.setCol(1);
        g.setCellText(g.Rows() - 1, 1, code);
        enter(g.widget());
    }
};

TEST_F(OutpatientSlip, TheSlipShowsItsDateAndTheDoctorTypedForTheRequest) {
    struct Case {
        const char* doctorCode;
        const char* doctorName;  // typed only for a doctor the master does not hold
        const char* line;
    } cases[] = {
        {"8206", "", "Date: 12/07/2026 9:30:00 AM   Requesting Doctor: GUEVARA, LOURDES\n"},
        {"0", "DR. JUAN DELA CRUZ", "Date: 12/07/2026 9:30:00 AM   Requesting Doctor: DR. JUAN DELA CRUZ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doctorCode);
        QString firstPage;
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"),
                                   [&](QWidget* v) { firstPage = reportOf(v)->renderedText(1); });
        platform.dialogs().onModal(QStringLiteral("lab::frmOutpatientRequestEntry"), [&](QWidget*) {
            type(w().txtRequestEntry[0], QStringLiteral("2612031B"));
            type(w().txtDoctorID, QString::fromLatin1(c.doctorCode));
            if (*c.doctorName) type(w().txtDoctorName, QString::fromLatin1(c.doctorName));
            addCode(QStringLiteral("1001"));
            w().cmdSavePrint_Click();
        });
        platform::showModal(&w());
        EXPECT_TRUE(firstPage.contains(QString::fromLatin1(c.line))) << firstPage.toStdString();
    }
}

}  // namespace
}  // namespace requeststest
