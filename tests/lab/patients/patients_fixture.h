// A fresh stand-in database with a small hospital of patients: persons with out-patient and ER
// visits (one billed), in-patient admissions (one under a package, one discharged and billed) and
// walk-ins; the shared connection, a signed-in user and scripted dialogs.
#pragma once

#include "backends/components/stand_in_components.h"
#include "backends/reporting/ReportEngine.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/reporting.h"
#include "tests/lab/shared/db_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

namespace patientstest {

class PatientsTest : public sharedtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        support::insertRows(conn, "Build_File.tbCoAddress", {"ZipCode", "Town", "Province"},
                            {{"4300", "LUCENA CITY", "QUEZON"}, {"4301", "PAGBILAO", "QUEZON"}});
        support::insertRows(conn, "Build_File.tbCoCompany", {"AccountNum", "Company", "IsHMO"},
                            {{"HMO01", "HEALTHWAY CARE PLANS, INC.", 1}});
        support::insertRows(conn, "Build_File.tbCoRoomClass", {"RoomClassID", "RoomClass"}, {{"A", "WARD"}});
        support::insertRows(conn, "Build_File.tbCoRoom", {"RoomID", "RoomDescription", "StationID", "RoomClassID", "RoomRate"},
                            {{"MED101", "MEDICAL WARD 101", "MED", "A", 800}});
        support::insertRows(conn, "Build_File.tbCoDoctor", {"DoctorID", "LastName", "FirstName"},
                            {{"8201", "DELA PAZ", "ANTONIO"}});
        support::insertRows(conn, "Patient_Data.tbMaster",
                            {"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "CivilStatus",
                             "HouseStreet", "Barangay", "ZipCode", "MSSClassification"},
                            {{"0010001", "DE LEON", "RICARDO", "MANALO", "M", "1958-03-14 00:00:00", "2", "12 Mabini St.",
                              "Poblacion", "4300", QVariant()},
                             {"0010002", "GARCIA", "LUZVIMINDA", "SORIANO", "F", "1975-08-02 00:00:00", "", "88 Luna St.",
                              "San Roque", "4301", "C1"},
                             {"0010003", "GARCIANO", "PEDRO", "", "M", QVariant(), "4", "", "", "", QVariant()}});
        support::insertRows(conn, "Patient_Data.tbOutPatient",
                            {"IDNum", "HospNum", "AdmDate", "ERNum", "AccountNum", "DoctorID", "BillingDate"},
                            {// today's out-patient visit, HMO account
                             {"2612031B", "0010001", "2026-12-07 08:30:00", QVariant(), "HMO01", "8201", QVariant()},
                             // today's ER visit
                             {"2612040B", "0010002", "2026-12-07 07:10:00", "ER-040", "", "8201", QVariant()},
                             // an older visit of the same person, billed
                             {"2611020B", "0010002", "2026-11-20 10:00:00", QVariant(), "", "8201", "2026-11-21 09:00:00"},
                             // two visits registered under numbers that begin alike
                             {"2612050B", "0010003", "2026-12-07 09:00:00", QVariant(), "", "8201", QVariant()},
                             {"2612050C", "0010003", "2026-12-07 09:10:00", QVariant(), "", "8201", QVariant()}});
        support::insertRows(conn, "Patient_Data.tbPatient",
                            {"IDNum", "HospNum", "AdmDate", "DcrDate", "RoomID", "AttendingDr1", "AccountNum", "BillingDate"},
                            {{"2612015", "0010001", "2026-12-04 14:00:00", QVariant(), "MED101", "8201", "", QVariant()},
                             {"2612007", "0010003", "2026-11-25 10:00:00", "2026-12-05 11:00:00", "MED101", "8201", "",
                              "2026-12-05 10:00:00"}});
        support::insertRows(conn, "Patient_Data.tbPatient2", {"IDNum", "Package"},
                            {{"2612015", "NORMAL DELIVERY PACKAGE"}, {"2612007", QVariant()}});
        support::insertRows(conn, "Patient_Data.tbCashPatient",
                            {"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "CivilStatus", "Age",
                             "ZipCode"},
                            {{"W1001", "MORALES", "JUAN", "PEREZ", "M", "1979-07-07 00:00:00", "2", "47", "4300"},
                             {"W1002", "MORALES", "ANNA", "CRUZ", "F", QVariant(), "", "32", ""},
                             {"W1003", "DIMAANO", "RODEL", "CASTRO", "M", QVariant(), "9", "", ""}});
        support::insertRows(conn, "Patient_Data.tbLastWalkInNum", {"lastopd", "transnum"}, {{"W1003", "1003"}});
        conn->clearCommandLog();
    }

    // A key pressed in a control, as a user presses it (the window's key handling sees it first).
    static void pressKey(QWidget* w, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    // The texts of a grid column, data rows only.
    static QStringList column(QTableWidget* grid, int c) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return out;
    }
    // Makes the data row whose column `c` reads `text` current.
    static void pick(QTableWidget* grid, int c, const QString& text) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, c) && grid->item(r, c)->text() == text) grid->setCurrentCell(r, c);
    }
};

// The same hospital with the report engine over the program's report definitions, the stand-in
// components (the windows' own admission searches) and a viewer that hands each previewed report
// to the test.
class PatientWindowsTest : public PatientsTest {
protected:
    struct Shown {
        QString file, caption, page;
        QVariantList params;
        QStringList subreports;
    };
    void SetUp() override {
        PatientsTest::SetUp();
        auto& g = lab::G();
        g.gstrCompany = QStringLiteral("ST. EXAMPLE GENERAL HOSPITAL");
        g.gstrAddress = QStringLiteral("12 Main Street, Example City");
        g.gstrWindowsUser = QStringLiteral("labuser");
        g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
        g.components = std::make_shared<components::StandInComponents>(conn, QStringLiteral("LABSERVER"));
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [this](QWidget* viewer) {
            platform::Report& r = *lab::G().gobjReport;
            Shown s{r.fileName(), viewer->windowTitle(), r.renderedText(1), {}, r.subreportNames()};
            for (int i = 0; i < r.parameterCount(); ++i) s.params << r.parameter(i);
            shown.push_back(s);
        });
    }
    std::vector<Shown> shown;
};

}  // namespace patientstest
