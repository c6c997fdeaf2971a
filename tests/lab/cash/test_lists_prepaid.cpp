// The prepaid and package requests: what each list shows, the acknowledgement that printing writes
// into the nurse logbook and the audit trail, and the list the window shows afterwards.
#include "lab/cash/frmPrepaidRequest.h"
#include "lab/requests/frmRequestForm.h"
#include "tests/lab/cash/lists_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace cashlists {
namespace {

using lab::frmPrepaidRequest;

class PrepaidTest : public ListsTest {
protected:
    frmPrepaidRequest& w() { return frmPrepaidRequest::instance(); }
    QStringList acks() const { return auditLines().filter(QRegularExpression(QStringLiteral("^ACK "))); }
    // When the reference number's logbook lines were stamped, and by whom ("" when not).
    QString stamp(const QString& reference) {
        platform::Recordset rs = conn->queryNative(
            QStringLiteral("SELECT coalesce(max(RequestPrintedBy), '') FROM Station.tbNurseLogbook WHERE ReferenceNum = ?1 "
                           "AND RequestPrintDate IS NOT NULL"),
            {reference});
        return rs.text(0);
    }
    void selectReference(const QString& reference) {
        const int row = rowOf(w().grdPendingList, 7, reference);
        ASSERT_GE(row, 0) << reference.toStdString();
        w().grdPendingList->setCurrentCell(row, 0);
    }
};

TEST_F(PrepaidTest, NothingPendingSaysSoAndOpensNoWindow) {
    conn->execNative("UPDATE Station.tbNurseLogbook SET RequestPrintDate = '2026-12-01 08:00:00'");
    frmPrepaidRequest::LoadPrepaidRequests();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "All requests have been processed.");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Prepaid Requests");
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Information);
    frmPrepaidRequest::LoadPackageRequests();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "All requests have been processed.");
    EXPECT_NE(platform.dialogs().lastMessage().title, "Prepaid Requests");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmPrepaidRequest"), 0);
}

// Each list shows its own requests under its header; the details panel follows the current row and
// shows the procedure as the package when the row has none.
TEST_F(PrepaidTest, EachListShowsItsRequestsAndTheDetailsOfTheCurrentRow) {
    QStringList headers, prepaidRefs, packageRefs, details;
    platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
        headers << w().lblHeader->text();
        QStringList refs = column(w().grdPendingList, 7);
        refs.removeDuplicates();
        (headers.size() == 1 ? prepaidRefs : packageRefs) = refs;
        // The admission numbers show whole, not cut by the column's set width.
        EXPECT_EQ(cutColumns(w().grdPendingList), QStringList());
        w().grdPendingList->setCurrentCell(0, 3);
        details << w().lblHospNum->text() + "|" + w().lblAdmNum->text() + "|" + w().lblPatientName->text() + "|" +
                       w().lblRoom->text() + "|" + w().lblBirthdate->text() + "|" + w().lblChargeSlip->text() + "|" +
                       w().lblPackage->text();
    });
    frmPrepaidRequest::LoadPrepaidRequests();
    frmPrepaidRequest::LoadPackageRequests();
    EXPECT_EQ(headers, (QStringList{"Prepaid Requests", "Package Requests"}));
    EXPECT_EQ(prepaidRefs, QStringList{"C5003L"});
    EXPECT_EQ(packageRefs, (QStringList{"C5002L", "C5901L"}));
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0], "0010010|2612033B|ESTRELLA, CARMELA IGNACIO|OPD|02/11/1998|C5003L|FASTING BLOOD SUGAR (FBS)");
    EXPECT_EQ(details[1], "0010006|2612012|SANTIAGO, MARIBEL FLORES|OB205|06/25/1990|C5002L|NORMAL DELIVERY PACKAGE");
}

TEST_F(PrepaidTest, ARowWithoutAReferenceNumberIsNotPrinted) {
    platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
        w().grdPendingList->item(0, 7)->setText("  ");
        w().grdPendingList->setCurrentCell(0, 0);
        w().cmdPrintRequest_Click();
    });
    frmPrepaidRequest::LoadPrepaidRequests();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Request not valid for printing.");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Message");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmRequestForm"), 0);
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_Get_PatientInfo_RequestForm").isEmpty());
    EXPECT_TRUE(acks().isEmpty());
}

// Printing from either list acknowledges the request and shows the list it was printed from again,
// without the request; a form or slip that was not shown acknowledges nothing and writes no audit
// line.
TEST_F(PrepaidTest, PrintingAcknowledgesTheRequestAndReloadsTheListShown) {
    struct Case {
        bool package;          // the list opened
        const char* reference;
        bool chargeSlip;       // "&Print Charge Slip", else "Print R&equest Form"
        bool found;            // the form or slip can be shown
        const char* ack;       // the audit line, "" for none
    } cases[] = {
        {false, "C5003L", false, true, "ACK PACKAGE-RF C5003L"},
        {false, "C5003L", true, true, "ACK PACKAGE-CS C5003L"},
        {true, "C5002L", false, true, "ACK PACKAGE-RF C5002L"},
        {true, "C5901L", true, true, "ACK PACKAGE-CS C5901L"},
        {false, "C5003L", false, false, ""},
        {true, "C5002L", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reference) + (c.chargeSlip ? " slip" : " form") + (c.found ? "" : " missing"));
        SetUp();
        if (!c.found) {
            // The charges behind the request are gone: no form, and no report file for the slip.
            conn->execNative("UPDATE Laboratory.tbLabMaster SET Cancelled = 1 WHERE RefNum = ?1", {c.reference});
            lab::G().reportEngine.reset();
        }
        QVariantList slip;
        QString slipCaption;
        platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
            slip = parametersOf(*reportOf(v));
            slipCaption = v->windowTitle();
        });
        QStringList shownAfter;
        int forms = 0;
        platform.dialogs().onModal("lab::frmRequestForm", [&](QWidget*) { ++forms; });
        platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
            selectReference(c.reference);
            c.chargeSlip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
            shownAfter = column(w().grdPendingList, 7);
            shownAfter.removeDuplicates();
        });
        c.package ? frmPrepaidRequest::LoadPackageRequests() : frmPrepaidRequest::LoadPrepaidRequests();

        EXPECT_EQ(acks(), c.ack[0] ? QStringList{c.ack} : QStringList());
        EXPECT_EQ(stamp(c.reference), c.found ? "RC01" : "");
        if (c.found && c.chargeSlip) {
            const QString admission = c.package ? (QString(c.reference) == "C5002L" ? "2612012" : "2612028B") : "2612033B";
            EXPECT_EQ(slip, (QVariantList{lab::G().gstrAddress, "Original Copy", admission, c.reference}));
            EXPECT_EQ(slipCaption, "Outpatient Chargeslip");
        }
        if (c.found && !c.chargeSlip) {
            EXPECT_EQ(forms, 1);
        }
        // The list reloaded is the one the window shows: the prepaid list after a prepaid print.
        EXPECT_EQ(support::loggedCalls(conn, "Lab_Prepaid_SearchRequest").size(), c.package ? 0 : 2);
        EXPECT_EQ(support::loggedCalls(conn, "Lab_Package_SearchRequest").size(), c.package ? 2 : 0);
        if (c.found) {
            EXPECT_FALSE(shownAfter.contains(c.reference));
        }
        TearDown();
    }
}

// The stamp and its audit line are one: a failure at any command of the acknowledgement, from
// either list and either print-out, leaves the request unstamped, with no line, in the list shown,
// and the user reads why.
TEST_F(PrepaidTest, AnAcknowledgementThatFailsAtAnyCommandStampsNothingAndSaysSo) {
    struct Route {
        bool package;
        const char* reference;
        bool chargeSlip;
    } routes[] = {
        {false, "C5003L", false},
        {false, "C5003L", true},
        {true, "C5002L", false},
        {true, "C5901L", true},
    };
    for (const Route& route : routes) {
        const QString reference = QString::fromLatin1(route.reference);
        // The acknowledgement follows the print-out's window: the commands are counted from its close.
        int failAt = 0;
        auto countFromHere = [&](QWidget*) {
            conn->clearCommandLog();
            if (failAt) conn->failCommand(failAt, QStringLiteral("database is locked"));
        };
        QStringList shownAfter;
        auto press = [&] {
            platform.dialogs().onModal("lab::frmReportViewer", countFromHere);
            platform.dialogs().onModal("lab::frmRequestForm", countFromHere);
            platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
                selectReference(reference);
                route.chargeSlip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
                shownAfter = column(w().grdPendingList, 7);
            });
            route.package ? frmPrepaidRequest::LoadPackageRequests() : frmPrepaidRequest::LoadPrepaidRequests();
        };
        SetUp();
        press();
        const auto log = conn->commandLog();
        int first = 0, last = 0;
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].kind == localdb::CommandLogEntry::Kind::Begin && !first) first = i + 1;
            if (log[i].kind == localdb::CommandLogEntry::Kind::Commit && !last) last = i + 1;
        }
        ASSERT_EQ(last - first, 3) << reference.toStdString();  // begin, the stamp, the audit line, commit
        ASSERT_TRUE(log[last - 2].text.contains("spBuild_LogUserUpdate"));
        ASSERT_EQ(stamp(reference), "RC01");
        TearDown();
        for (int n = first; n <= last; ++n) {
            SCOPED_TRACE(reference.toStdString() + (route.chargeSlip ? " slip " : " form ") + std::to_string(n));
            SetUp();
            failAt = n;
            press();
            EXPECT_EQ(stamp(reference), "");
            EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks LIKE 'ACK %'"), 0);
            EXPECT_TRUE(shownAfter.contains(reference));
            EXPECT_FALSE(conn->inTransaction());
            expectNotMarkedSaid(platform.dialogs().lastMessage().prompt, reference, n == last - 1);
            TearDown();
        }
    }
    SetUp();
}

// A request form that could not be read acknowledges nothing: neither the read of the patient nor
// the form's read of the request's exam lines may fail for the request to be stamped. The request
// stays in the list, without a stamp or an "ACK" line, and the user reads which request was not
// marked, not that every request was processed.
TEST_F(PrepaidTest, ARequestFormThatCouldNotBeReadStampsNothingAndSaysSo) {
    struct Route {
        bool package;
        const char* reference;
        const char* read;     // the command that fails
        const char* mode;     // its last value ("" any)
    } routes[] = {
        {false, "C5003L", "Lab_Get_PatientInfo_RequestForm", ""},
        {false, "C5003L", "Lab_Get_RequestFormInfo", "1"},
        {true, "C5002L", "Lab_Get_PatientInfo_RequestForm", ""},
        {true, "C5002L", "Lab_Get_RequestFormInfo", "1"},
    };
    for (const Route& route : routes) {
        const QString reference = QString::fromLatin1(route.reference);
        SCOPED_TRACE(reference.toStdString() + " " + route.read + " " + route.mode);
        int failAt = 0;
        QStringList shownAfter;
        QVector<localdb::CommandLogEntry> log;
        auto press = [&] {
            platform.dialogs().clearMessages();
            platform.dialogs().onModal("lab::frmRequestForm", [](QWidget*) {});
            platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
                selectReference(reference);
                conn->clearCommandLog();
                if (failAt) conn->failCommand(failAt, QStringLiteral("database is locked"));
                w().cmdPrintRequest_Click();
                log = conn->commandLog();
                shownAfter = column(w().grdPendingList, 7);
            });
            route.package ? frmPrepaidRequest::LoadPackageRequests() : frmPrepaidRequest::LoadPrepaidRequests();
        };
        // A clean run tells where the read stands.
        SetUp();
        press();
        ASSERT_EQ(stamp(reference), "RC01");
        failAt = positionOf(log, QString::fromLatin1(route.read), 0, QString::fromLatin1(route.mode));
        ASSERT_GT(failAt, 0);
        TearDown();

        SetUp();
        press();
        EXPECT_EQ(stamp(reference), "");
        EXPECT_TRUE(acks().isEmpty());
        EXPECT_TRUE(shownAfter.contains(reference));
        // One box says both what failed and what it means: nothing was marked.
        EXPECT_EQ(platform.dialogs().prompts().filter("database is locked"),
                  QStringList{reference + " was not marked as printed: its request form could not be read. It stays in "
                                          "the list, to be printed again.\n\nThe database said: database is locked"})
            << platform.dialogs().prompts().join(" | ").toStdString();
        EXPECT_FALSE(platform.dialogs().shown("All requests have been processed."));
        TearDown();
    }
    SetUp();
}

// The list read again after an acknowledgement fails: the stamp and its line stand, the list is
// emptied rather than show the stamped request as pending, and the user reads what was marked and
// that the list was cleared. Printing again from the emptied list stamps nothing a second time.
TEST_F(PrepaidTest, AListThatCannotBeReadAgainAfterAnAcknowledgementIsClearedAndSaysWhatWasMarked) {
    struct Route {
        bool package;
        const char* reference;
        bool chargeSlip;
        const char* ack;
    } routes[] = {
        {false, "C5003L", false, "ACK PACKAGE-RF C5003L"},
        {false, "C5003L", true, "ACK PACKAGE-CS C5003L"},
        {true, "C5002L", false, "ACK PACKAGE-RF C5002L"},
        {true, "C5901L", true, "ACK PACKAGE-CS C5901L"},
    };
    for (const Route& route : routes) {
        const QString reference = QString::fromLatin1(route.reference);
        SCOPED_TRACE(reference.toStdString() + (route.chargeSlip ? " slip" : " form"));
        const QString list = route.package ? QStringLiteral("Lab_Package_SearchRequest") : QStringLiteral("Lab_Prepaid_SearchRequest");
        int failAt = 0;
        QVector<localdb::CommandLogEntry> log;
        int rowsAfter = -1;
        bool visibleAfter = false;
        auto press = [&] {
            platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
                selectReference(reference);
                conn->clearCommandLog();
                if (failAt) conn->failCommand(failAt, QStringLiteral("database is locked"));
                route.chargeSlip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
                log = conn->commandLog();
                rowsAfter = w().grdPendingList->rowCount();
                visibleAfter = w().isVisible();
                // The emptied list offers nothing to print again.
                if (failAt) {
                    w().grdPendingList->setCurrentCell(0, 0);
                    route.chargeSlip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
                }
            });
            route.package ? frmPrepaidRequest::LoadPackageRequests() : frmPrepaidRequest::LoadPrepaidRequests();
        };
        SetUp();
        press();
        int commit = 0;
        for (int i = 0; i < log.size() && !commit; ++i)
            if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) commit = i + 1;
        ASSERT_GT(commit, 0);
        failAt = positionOf(log, list, commit);
        ASSERT_GT(failAt, commit);
        TearDown();

        SetUp();
        platform.dialogs().clearMessages();
        press();
        EXPECT_EQ(stamp(reference), "RC01");
        EXPECT_EQ(acks(), QStringList{route.ack});
        EXPECT_EQ(rowsAfter, 0);
        EXPECT_TRUE(visibleAfter);
        EXPECT_TRUE(platform.dialogs().shown(
            reference + " is marked as printed. The list could not be read again, so it was cleared: close the window "
                        "and open the list again to see the requests still pending.\n\nThe database said: database is locked"))
            << platform.dialogs().prompts().join(" | ").toStdString();
        EXPECT_FALSE(platform.dialogs().shown("All requests have been processed."));
        TearDown();
    }
    SetUp();
}

// A request acknowledged since the list was read (at another workstation) is not stamped again:
// its first stamp stays, no second "ACK" line is written, and the user reads so.
TEST_F(PrepaidTest, ARequestAcknowledgedMeanwhileIsNotStampedTwice) {
    for (const bool chargeSlip : {false, true}) {
        SCOPED_TRACE(chargeSlip ? "slip" : "form");
        SetUp();
        platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
            selectReference("C5003L");
            conn->execNative("UPDATE Station.tbNurseLogbook SET RequestPrintDate = '2026-12-07 09:00:00', "
                             "RequestPrintedBy = 'OT01' WHERE ReferenceNum = 'C5003L'");
            chargeSlip ? w().cmdPrintChargeSlip_Click() : w().cmdPrintRequest_Click();
        });
        frmPrepaidRequest::LoadPrepaidRequests();
        EXPECT_EQ(stamp("C5003L"), "OT01");
        EXPECT_EQ(support::rowCount(conn, "Station.tbNurseLogbook",
                                    "ReferenceNum = 'C5003L' AND RequestPrintDate <> '2026-12-07 09:00:00'"),
                  0);
        EXPECT_TRUE(acks().isEmpty());
        EXPECT_TRUE(platform.dialogs().shown(
            "C5003L had already been acknowledged as printed: no second acknowledgement was written."))
            << platform.dialogs().prompts().join(" | ").toStdString();
        TearDown();
    }
    SetUp();
}

// The last request printed empties the list: the window says so and closes.
TEST_F(PrepaidTest, TheLastRequestPrintedClosesTheList) {
    bool visibleAfter = true;
    QString nameAfter = "(not read)";
    platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
        selectReference("C5003L");
        w().cmdPrintRequest_Click();
        visibleAfter = w().isVisible();
        nameAfter = w().lblPatientName->text();
    });
    frmPrepaidRequest::LoadPrepaidRequests();
    EXPECT_FALSE(visibleAfter);
    EXPECT_EQ(nameAfter, "") << "the emptied list shows no patient, not a lone comma";
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "All requests have been processed.");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Prepaid Requests");
}

// The acknowledgement binds the reference number: a number with an apostrophe stamps nothing else.
TEST_F(PrepaidTest, TheReferenceNumberIsBoundNotPasted) {
    conn->execNative("UPDATE Station.tbNurseLogbook SET ReferenceNum = 'C50''03L' WHERE ReferenceNum = 'C5003L'");
    conn->execNative("UPDATE Laboratory.tbLabMaster SET RefNum = 'C50''03L' WHERE RefNum = 'C5003L'");
    const QString others = "RequestPrintDate IS NOT NULL AND ReferenceNum <> 'C50''03L'";
    const int stampedBefore = support::rowCount(conn, "Station.tbNurseLogbook", others);
    platform.dialogs().onModal("lab::frmPrepaidRequest", [&](QWidget*) {
        selectReference("C50'03L");
        w().cmdPrintRequest_Click();
    });
    frmPrepaidRequest::LoadPrepaidRequests();
    EXPECT_EQ(stamp("C50'03L"), "RC01");
    EXPECT_EQ(support::rowCount(conn, "Station.tbNurseLogbook", others), stampedBefore);
    EXPECT_EQ(acks(), QStringList{"ACK PACKAGE-RF C50'03L"});
}

}  // namespace
}  // namespace cashlists
