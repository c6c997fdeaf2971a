/*
 * Lets the patient displayer write into the out-patient request entry window through the
 * DisplayerHost interface. Registration installs a factory that hands out the one static host only
 * while the window exists, and null otherwise. Each accessor reaches the window through instance()
 * on every call rather than keeping a pointer.
 */
#include "lab/requests/OutpatientDisplayerHost.h"

#include "lab/patients/frmDisplayOutPatient.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shared/globals.h"

#include <QLineEdit>

namespace lab::requests {

namespace {

class OutpatientDisplayerHost : public DisplayerHost {
public:
    QLineEdit* displayerIdBox() override { return window().txtRequestEntry[0]; }
    // Only indexes 0 to 4 map to labels; any other index yields null.
    QLabel* displayerLabel(int index) override {
        return index >= 0 && index < 5 ? window().lblRequestEntry[index] : nullptr;
    }
    platform::EntryGrid* displayerExamGrid() override { return window().grdInput; }
    // As after the window's own look-up: the doctor comes next.
    void displayerPatientWritten() override { window().txtDoctorName->setEnabled(true); }

private:
    static frmOutpatientRequestEntry& window() { return frmOutpatientRequestEntry::instance(); }
};

}  // namespace

void registerOutpatientDisplayerHost() {
    // Function-local static: one host object for the life of the program, shared by every call of
    // the factory.
    static OutpatientDisplayerHost host;
    setDisplayerHost(DisplayerTarget::OutpatientEntry, []() -> DisplayerHost* {
        return windowExists<frmOutpatientRequestEntry>() ? &host : nullptr;
    });
}

}  // namespace lab::requests
