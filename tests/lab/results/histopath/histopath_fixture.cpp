/*
 * Registers a handler for the request picker's next modal showing: an empty number closes it
 * without a choice, otherwise it selects the row whose first column exactly matches the number,
 * and the test fails when no row matches.
 */
#include "tests/lab/results/histopath/histopath_fixture.h"

#include "lab/results/histopath/frmSearchRequests.h"

#include <QPushButton>
#include <QTableWidget>

namespace histopathtest {

void HistopathTest::pickerChooses(const QString& number) {
    // The number is captured by value because the handler runs later, when the picker opens.
    platform.dialogs().onModal(QStringLiteral("lab::frmSearchRequests"), [number](QWidget* window) {
        auto* picker = static_cast<lab::frmSearchRequests*>(window);
        if (number.isEmpty()) {
            picker->cmdClose->click();
            return;
        }
        for (int r = 0; r < picker->grdTable->rowCount(); ++r) {
            // Compares exact text, so a padded number such as "CY-000001 " matches no row.
            if (picker->grdTable->item(r, 0)->text() == number) {
                picker->grdTable->setCurrentCell(r, 0);
                picker->cmdSelect->click();
                return;
            }
        }
        ADD_FAILURE() << "the picker does not list " << number.toStdString();
    });
}

}  // namespace histopathtest
