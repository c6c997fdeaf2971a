// The CDF amounts window: what a caller set, formatted; zero for what it did not set.
#include "lab/charging/frmCdfViewing.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace requeststest {
namespace {

using lab::frmCdfViewing;

TEST_F(EntryTest, CdfWindowShowsTheAmountsSetAndZeroForTheOthers) {
    frmCdfViewing& w = frmCdfViewing::instance();
    w.setHospBill(125000.5);
    w.setCDFBalance(-2345.678);
    QStringList shown;
    // Registered before the window is shown, so the boxes are read while it is modal.
    platform.dialogs().onModal(QStringLiteral("lab::frmCdfViewing"), [&](QWidget*) {
        for (QLineEdit* box : {w.txtHospBill, w.txtTotalCDF, w.txtPaidCDF, w.txtCDFBalance, w.txtNetHospBill}) {
            EXPECT_TRUE(box->isReadOnly());
            shown << box->text();
        }
    });
    platform::showModal(&w);
    const QString zero = frmCdfViewing::Amount(0);
    // The expected list follows the loop's box order: hospital bill, total, paid, balance and net
    // bill. Only the first and fourth were set, so the other three must show the formatted zero.
    EXPECT_EQ(shown, (QStringList{frmCdfViewing::Amount(125000.5), zero, zero, frmCdfViewing::Amount(-2345.678), zero}));
    EXPECT_TRUE(zero.endsWith("00"));
    const QString negative = frmCdfViewing::Amount(-2345.678);
    EXPECT_TRUE(negative.startsWith('(') && negative.endsWith(')')) << negative.toStdString();
    EXPECT_FALSE(negative.contains('-'));
    // -2345.678 rounds to two decimals, 2345.68, so "345.68" appears whatever separator groups the
    // thousands.
    EXPECT_TRUE(negative.contains("345.68"));
    // The ungrouped form has nine characters, so any thousands separator makes the shown text
    // longer.
    EXPECT_GT(negative.size(), QStringLiteral("(2345.68)").size()) << "thousands are grouped";
}

}  // namespace
}  // namespace requeststest
