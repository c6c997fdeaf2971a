// The patient pick lists over a common name: each shows its first batch of patients at once, shows
// the next as the user moves down past the last one shown, and hands back a patient far down. The
// procedure's rows are read whole as the list opens, so that no read of the database stays open
// while the list is up.
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/patients/frmPatientList.h"
#include "lab/patients/frmReceivablePatientList.h"
#include "lab/patients/frmRegisteredOPD.h"
#include "platform/cursor_model.h"
#include "tests/lab/patients/patients_fixture.h"

#include <QPushButton>

using namespace patientstest;

namespace {

class LongPickLists : public PatientsTest {
protected:
    void SetUp() override {
        PatientsTest::SetUp();
        // 450 walk-ins named SANTOS, and 450 persons named REYES with a visit registered today.
        QVector<QVariantList> walkIns, persons, visits;
        for (int i = 0; i < 450; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            walkIns.push_back({QStringLiteral("W2") + n, QStringLiteral("SANTOS"), QStringLiteral("P") + n});
            persons.push_back({QStringLiteral("0092") + n, QStringLiteral("REYES"), QStringLiteral("P") + n});
            visits.push_back({QStringLiteral("V2") + n, QStringLiteral("0092") + n, QStringLiteral("2026-12-07 06:00:00")});
        }
        support::insertRows(conn, "Patient_Data.tbCashPatient", {"HospNum", "LastName", "FirstName"}, walkIns);
        support::insertRows(conn, "Patient_Data.tbMaster", {"HospNum", "LastName", "FirstName"}, persons);
        support::insertRows(conn, "Patient_Data.tbOutPatient", {"IDNum", "HospNum", "AdmDate"}, visits);
    }

    // In the open list: the first screen shows a batch, the whole search read; moving onto the last
    // row shown shows the next batch, until `wanted` (in grid column `column`) is there to be made
    // current.
    template <typename Window>
    void reachFarDown(Window* w, QTableWidget* grid, int column, const QString& wanted) {
        const int batch = platform::CursorModel::kBatch;
        EXPECT_EQ(w->rowsRead(), 450);
        EXPECT_EQ(grid->rowCount(), batch);
        while (!column_(grid, column).contains(wanted)) {
            const int before = grid->rowCount();
            grid->setCurrentCell(before - 1, column);
            ASSERT_GT(grid->rowCount(), before) << "no more rows, and " << wanted.toStdString() << " not among them";
        }
        EXPECT_EQ(w->rowsRead(), 450);
        pick(grid, column, wanted);
    }
    static QStringList column_(QTableWidget* grid, int c) { return column(grid, c); }
};

TEST_F(LongPickLists, EachListReadsAsItShowsAndHandsBackAPatientFarDown) {
    // The walk-in list of the cash look-up.
    platform.dialogs().onModal(QStringLiteral("lab::frmPatientList"), [&](QWidget* w) {
        auto* l = qobject_cast<lab::frmPatientList*>(w);
        reachFarDown(l, l->grdTable, 1, QStringLiteral("W2420"));
        pressKey(l->grdTable, Qt::Key_Return);
    });
    lab::clsCashPatientSearch cash;
    ASSERT_TRUE(cash.ValidatePatient(QStringLiteral("SANTOS"), true));
    EXPECT_EQ(cash.HospitalNumber(), "W2420");
    EXPECT_EQ(cash.FirstName(), "P420");

    // The registered visits of the out-patient look-up.
    platform.dialogs().onModal(QStringLiteral("lab::frmRegisteredOPD"), [&](QWidget* w) {
        auto* l = qobject_cast<lab::frmRegisteredOPD*>(w);
        reachFarDown(l, l->grdTable, 2, QStringLiteral("V2433"));
        l->cmdSelect->click();
    });
    lab::clsOutpatientSearch visit;
    ASSERT_TRUE(visit.ValidatePatient(QStringLiteral("REYES")));
    EXPECT_EQ(visit.Idnumber(), "V2433");

    // The ledger's patient listing.
    auto& listing = lab::frmReceivablePatientList::instance();
    listing.SearchString = QStringLiteral("SANTOS");
    listing.ListOption = 4;
    platform.dialogs().onModal(QStringLiteral("lab::frmReceivablePatientList"), [&](QWidget* w) {
        auto* l = qobject_cast<lab::frmReceivablePatientList*>(w);
        reachFarDown(l, l->flexMSHList, 1, QStringLiteral("W2444"));
        l->cmdOK->click();
    });
    listing.Show();
    EXPECT_FALSE(listing.isCancel);
    EXPECT_EQ(listing.HospNumber, "W2444");
    EXPECT_EQ(listing.Idnumber, "W2444");
}

}  // namespace
