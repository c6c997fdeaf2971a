// The out-patient request print list: its columns, the shading of the lines whose request form was
// printed, and when a line's laboratory master rows are marked printed.
#include "lab/cash/frmPrintOPDRequest.h"
#include "lab/requests/frmRequestForm.h"
#include "tests/lab/cash/lists_fixture.h"

#include <QPushButton>
#include <QRegularExpression>

namespace cashlists {
namespace {

using lab::frmPrintOPDRequest;

// The colour of printed lines and of the legend beside the list.
const QColor kLightOrange(255, 192, 128);

class PrintOPDTest : public ListsTest {
protected:
    frmPrintOPDRequest& w() { return frmPrintOPDRequest::instance(); }
    int printedRows(const QString& reference) {
        return support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1 AND PrintStatus = 'Y'", {reference});
    }
    bool shaded(int row) const {
        const QTableWidget* g = frmPrintOPDRequest::instance().grdList;
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->item(row, c)->background().color() != kLightOrange) return false;
        return true;
    }
    // Lists a search and makes the line of `hospitalNumber` current.
    void listAndSelect(const QString& search, const QString& hospitalNumber) {
        w().LoadRequestList(search);
        const int row = rowOf(w().grdList, 2, hospitalNumber);
        ASSERT_GE(row, 0) << search.toStdString() << " " << hospitalNumber.toStdString();
        w().grdList->setCurrentCell(row, 1);
    }
};

// The captions are the laboratory's; a line is shaded light orange, as the legend, when its
// "Printed" column says so, whatever its other columns hold.
TEST_F(PrintOPDTest, ListsTheLinesAndShadesThosePrinted) {
    // A user whose code is "Y" charged the unprinted slip: the "Initial" column is no printed flag.
    conn->execNative("UPDATE Laboratory.tbLabMaster SET UserID = 'Y' WHERE RefNum = 'C2101L'");
    w().LoadRequestList("C5902L");
    QStringList captions;
    for (int c = 0; c < w().grdList->columnCount(); ++c) captions << w().grdList->horizontalHeaderItem(c)->text();
    EXPECT_EQ(captions, (QStringList{"", "TransDate", "HospNum", "PatientName", "ItemID", "ExamName", "Quantity", "Amount",
                                     "RefNum", "ChargeSlip", "OrNumber", "Initial", "Printed"}));
    ASSERT_EQ(w().grdList->rowCount(), 2);
    EXPECT_TRUE(shaded(0));
    EXPECT_TRUE(shaded(1));
    // The legend beside the list is drawn in the same light orange.
    EXPECT_EQ(w().Shape2->palette().color(QPalette::Window), kLightOrange);
    w().LoadRequestList(" C2101L ");
    EXPECT_EQ(support::loggedCalls(conn, "Lab_SearchOPDRequest").last().params, QVariantList{"C2101L"});
    ASSERT_EQ(w().grdList->rowCount(), 2);
    EXPECT_EQ(column(w().grdList, 11), (QStringList{"Y", "Y"}));
    EXPECT_FALSE(shaded(0));
    EXPECT_FALSE(shaded(1));
    w().LoadRequestList("NOTHING-HERE");
    EXPECT_EQ(w().grdList->rowCount(), 0);
    EXPECT_EQ(w().grdList->columnCount(), 13);
}

// Printing a line's request form marks every master row of its reference number printed once the
// form was printed, not before: a form closed unprinted marks nothing, and a cash line never marks
// master rows.
TEST_F(PrintOPDTest, MasterRowsAreMarkedPrintedOnlyAfterTheirFormPrinted) {
    struct Case {
        const char* search;
        const char* hospitalNumber;  // the line chosen
        bool printForm;              // the user prints from the request form
        const char* reference;
        int marked;                  // master rows of the reference marked afterwards
    } cases[] = {
        {"C2101L", "0010007", true, "C2101L", 2},
        {"C2101L", "0010007", false, "C2101L", 0},
        {"LB702", "CASH", true, "LB702", 0},
        {"LB702", "W1002", false, "LB702", 1},  // printed once before: the form knows the slip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " " + c.hospitalNumber + (c.printForm ? " printed" : " closed"));
        SetUp();
        QString formSlip;
        platform.dialogs().onModal("lab::frmRequestForm", [&](QWidget*) {
            formSlip = lab::frmRequestForm::instance().txtCSNum->text();
            if (c.printForm) lab::frmRequestForm::instance().cmdPrint_Click();
        });
        listAndSelect(c.search, c.hospitalNumber);
        const int row = w().grdList->currentRow();
        w().cmdPrintRequest_Click();
        EXPECT_EQ(formSlip, c.reference);
        EXPECT_EQ(printedRows(c.reference), c.marked);
        // The list shows the line as it now stands: shaded once its master rows are marked.
        if (c.marked) {
            EXPECT_TRUE(shaded(row));
        }
        TearDown();
    }
}

// The hidden "&Print": a cash line prints nothing and says why; another line prints its slip in
// the request format and is marked; the list is then loaded again without a search text.
TEST_F(PrintOPDTest, TheChargeSlipInRequestFormatIsNotPrintedForCashLines) {
    QVector<QVariantList> slips;
    QStringList captions, files, pages;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        slips << parametersOf(*reportOf(v));
        captions << v->windowTitle();
        files << reportOf(v)->fileName();
        pages << reportOf(v)->renderedText(1);
    });
    listAndSelect("LB702", "CASH");
    w().cmdPrint_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "Unable to print. Assessment Slip is not generated from Laboratory Department");
    EXPECT_TRUE(slips.isEmpty());
    EXPECT_EQ(printedRows("LB702"), 0);
    EXPECT_EQ(support::loggedCalls(conn, "Lab_SearchOPDRequest").last().params, QVariantList{""});

    listAndSelect("C2101L", "0010007");
    w().cmdPrint_Click();
    ASSERT_EQ(slips.size(), 1);
    EXPECT_EQ(slips[0], (QVariantList{lab::G().gstrAddress, "Original Copy", "0010007", "C2101L"}));
    EXPECT_EQ(captions[0], "List of Laboratory Exams");
    EXPECT_TRUE(files[0].startsWith("LabChargeslip_REQUESTFormat", Qt::CaseInsensitive)) << files[0].toStdString();
    // The request's date as the other slips print theirs, in the general date form.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Date: \\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M"))) << pages[0].toStdString();
    EXPECT_EQ(printedRows("C2101L"), 2);
    EXPECT_FALSE(w().cmdPrint->isVisible());
}

// The list read again after "&Print" has marked a slip fails: the mark stands, the list is emptied
// rather than show the slip unprinted, and the user reads what was marked and that the list was
// cleared.
TEST_F(PrintOPDTest, AListThatCannotBeReadAgainAfterAPrintIsClearedAndSaysWhatWasMarked) {
    platform.dialogs().onModal("lab::frmReportViewer", [](QWidget*) {});
    listAndSelect("C2101L", "0010007");
    conn->clearCommandLog();
    w().cmdPrint_Click();
    int failAt = 0;
    for (int i = 0; i < conn->commandLog().size(); ++i)
        if (conn->commandLog()[i].text.contains("Lab_SearchOPDRequest")) failAt = i + 1;
    ASSERT_GT(failAt, 0);
    TearDown();
    SetUp();
    platform.dialogs().onModal("lab::frmReportViewer", [](QWidget*) {});
    listAndSelect("C2101L", "0010007");
    conn->clearCommandLog();
    conn->failCommand(failAt, QStringLiteral("database is locked"));
    w().cmdPrint_Click();
    EXPECT_EQ(printedRows("C2101L"), 2);
    EXPECT_EQ(w().grdList->rowCount(), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "The lines of C2101L are marked as printed. The list could not be read again, so it was cleared: press "
              "Enter in the search box to read it again.\n\nThe database said: database is locked");
}

}  // namespace
}  // namespace cashlists
