// The demo hospital with its stored histopathology request forms, the stand-in look-ups (the
// admission search among them) and the report definitions, for the request window and its records.
#pragma once

#include "lab/results/histopath/frmCytology.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QTextEdit>

#include <functional>

namespace histopathtest {

class HistopathTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        auto& g = lab::G();
        g.gobjPatientSearch = std::shared_ptr<platform::AdmissionSearch>(g.components->createAdmissionSearch());
        g.gstrTinNo = QStringLiteral("000-123-456-000");
        conn->setCommandLogging(true);
    }

    lab::frmCytology& w() { return lab::frmCytology::instance(); }

    // Shows the window (in edit mode when asked) and runs `drive` while it is open.
    void open(bool editMode, std::function<void()> drive) {
        w().setEditMode(editMode);
        platform.dialogs().onModal(QStringLiteral("lab::frmCytology"), [drive](QWidget*) { drive(); });
        platform::showModal(&w());
    }

    // Makes the picker choose the row of `number` (empty: close it without a choice).
    void pickerChooses(const QString& number);

    int rows(const char* table, const QString& where = {}, const QVariantList& params = {}) {
        return support::rowCount(conn, QStringLiteral("Laboratory.") + QString::fromLatin1(table), where, params);
    }
    int lastNumber(const char* formType) {
        return conn->queryNative(QStringLiteral("SELECT LastNumber FROM Laboratory.tbLabHistopathControlNum WHERE FormType = ?1"),
                                 {QString::fromLatin1(formType)})
            .value(0)
            .toInt();
    }
    static QString text(const QTextEdit* box) { return box->toPlainText(); }
};

}  // namespace histopathtest
