// The result form formats list against the stand-in.
#include "lab/buildfiles/catalogue/frmBuildLabForms.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Seeds one active numeric format, code 1, and one inactive free-text format, code 2, whose value
// and form types are empty. The tests rely on this data: the list starts with 2 rows and the next
// new code is 3.
class FormsTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        support::insertRows(conn, "Laboratory.tbLab_BuildFormFormats", {"Code", "ValueType", "FormType", "Description", "Active"},
                            {{1, "N", "S", "NUMERIC, SINGLE RESULT", 1}, {2, "", "", "FREE TEXT", 0}});
        w = std::make_unique<lab::frmBuildLabForms>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    std::unique_ptr<lab::frmBuildLabForms> w;
};

TEST_F(FormsTest, F10OpensTheListWhereFormatsAreAddedAndEdited) {
    // The list tab (index 0) starts disabled with tab 1 current, and F10 in the format box is what
    // enables it. The test then loads row 1 (FREE TEXT) into the boxes, so cboForm[0] falls to
    // index 0 for its empty form type and Active is unchecked.
    EXPECT_EQ(w->tabForms->currentIndex(), 1);
    EXPECT_FALSE(w->tabForms->isTabEnabled(0));
    cataloguetest::pressKey(w->txtFormat, Qt::Key_F10);
    EXPECT_TRUE(w->tabForms->isTabEnabled(0));
    w->tabForms->setCurrentIndex(0);
    ASSERT_EQ(w->grdFormats->rowCount(), 2);

    w->grdFormats->setCurrentCell(1, 0);
    w->CopySelectedFormat();
    EXPECT_EQ(w->txtFormat->text(), "FREE TEXT");
    EXPECT_EQ(w->cboForm[0]->currentIndex(), 0);
    EXPECT_FALSE(w->chkActive->isChecked());

    // Add is expected to give code 3, one past the highest seeded code, to open the entry frame
    // and to hide Add while the entry is open.
    w->cmdAddFormat->click();
    EXPECT_EQ(w->txtFormatID->text(), "3");
    EXPECT_TRUE(w->fraFormat->isEnabled());
    EXPECT_FALSE(w->cmdAddFormat->isVisible());
    cataloguetest::typeText(w->txtFormat, "NUM");  // each key searches with the text before it
    EXPECT_EQ(w->grdFormats->rowCount(), 1);
    // The typed apostrophe is expected back as a backtick, both in the box and in the stored
    // Description.
    cataloguetest::typeText(w->txtFormat, "'S");
    EXPECT_EQ(w->txtFormat->text(), "NUM`S");
    EXPECT_EQ(w->grdFormats->rowCount(), 1) << "a text that matches nothing leaves the list";
    w->cboForm[1]->setCurrentText("Z");
    w->cmdSaveFormat->click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLab_BuildFormFormats",
                                "Code = 3 AND Description = 'NUM`S' AND FormType = '' AND ValueType = 'Z' AND Active = 1"),
              1);
    EXPECT_FALSE(w->fraFormat->isEnabled());
    EXPECT_EQ(w->grdFormats->rowCount(), 3);
    const auto calls = support::loggedCalls(conn, "Lab_SaveFormFormat");
    ASSERT_EQ(calls.size(), 1);
    // The expected parameter order is code, description, active flag, form type, value type. The
    // form type stays empty because only cboForm[1] was set, and its "Z" lands as ValueType.
    EXPECT_EQ(calls[0].params, (QVariantList{"3", "NUM`S", "1", "", "Z"}));
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), 0);
}

// With every row deleted, the next code is expected to be 1 rather than an error or a blank.
TEST_F(FormsTest, AnEmptyTableGivesTheFirstCode) {
    conn->execNative("DELETE FROM Laboratory.tbLab_BuildFormFormats");
    w->GetNewFormatCode();
    EXPECT_EQ(w->txtFormatID->text(), "1");
}

}  // namespace
