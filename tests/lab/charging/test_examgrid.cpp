// The exam grid's own rules: the quantity rule, the row check before a save, and the specimen
// choice of a row.
#include "lab/charging/ExamGrid.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QWidget>

namespace requeststest {
namespace {

using namespace lab::charging;

class ExamGridTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        grid = platform::createEntryGrid(&host);
        hooks.showSpecimens = [this](const QVector<QPair<QString, QString>>& items) { listed = items; };
        examGrid = std::make_unique<ExamGrid>(*grid, EntryRules::inpatient(), hooks);
        examGrid->Initialize_TableInput();
    }
    void row(int r, const QString& code, const QString& qty) {
        grid->setCellText(r, col::Code, code);
        grid->setCellText(r, col::Qty, qty);
    }

    QWidget host;
    platform::EntryGrid* grid = nullptr;
    EntryHooks hooks;
    std::unique_ptr<ExamGrid> examGrid;
    QVector<QPair<QString, QString>> listed;
};

TEST_F(ExamGridTest, TheQuantityRule) {
    struct Case {
        QString typed, kept, message;
    };
    const QVector<Case> cases = {
        {"3", "3", ""},
        {"5", "5", ""},
        {"abc", "1", ""},
        {"2.5", "1", "Invalid quantity value!"},
        {"0", "1", "Invalid quantity value!"},
        {"-3", "1", "Invalid quantity value!"},
        {"6", "1", "Quantity entered exceeded maximum value!\r\nQuantity will be changed to 1.\r\nPlease double check quantity entry."},
    };
    examGrid->state().maxQty = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        platform.dialogs().clearMessages();
        grid->setRow(1);
        grid->setCellText(1, col::Qty, c.typed);
        EXPECT_EQ(examGrid->ApplyQuantityRule(), !c.message.isEmpty());
        EXPECT_EQ(grid->Get_CellText(1, col::Qty), c.kept);
        EXPECT_EQ(platform.dialogs().prompts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(ExamGridTest, ValidateExamCodesChecksEveryDataRowButTheEntryRow) {
    EXPECT_TRUE(examGrid->ValidateExamCodes());  // a fresh grid has no data row
    row(1, "1001", "1");
    row(2, "12A", "1");
    EXPECT_FALSE(examGrid->ValidateExamCodes());
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Exam Code");
    EXPECT_EQ(grid->Row(), 2);
    row(2, "2001", "");
    EXPECT_FALSE(examGrid->ValidateExamCodes());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), col::Code);
    row(2, "2001", "1");
    EXPECT_TRUE(examGrid->ValidateExamCodes());
}

TEST_F(ExamGridTest, TheSpecimenOfARow) {
    grid->setRow(1);
    // One specimen: filled at once. 4002 takes serum or whole blood: the list; a filter that
    // matches one fills it; a filter that matches none lists all.
    examGrid->LoadSpecimens("1001", "");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "01");
    EXPECT_EQ(grid->Get_CellText(1, col::Specimen), "WHOLE BLOOD (EDTA)");
    examGrid->LoadSpecimens("4002", "");
    EXPECT_EQ(listed.size(), 2);
    examGrid->LoadSpecimens("4002", "SER");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "02");
    listed.clear();
    examGrid->LoadSpecimens("4002", "XYZ");
    EXPECT_EQ(listed.size(), 2);
    // An exam without specimens.
    conn->execNative("DELETE FROM Build_File.tbCoLabExamSpecimen WHERE LabExamID = '9001'");
    examGrid->LoadSpecimens("9001", "");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "0");
    EXPECT_EQ(grid->Get_CellText(1, col::Specimen), "None");

    // A pick from the list with Enter; Enter with nothing chosen and any other key change nothing.
    examGrid->SpecimenKey(13, "01", "WHOLE BLOOD (EDTA)");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "01");
    EXPECT_EQ(grid->Col(), col::Qty);
    examGrid->SpecimenKey(13, "", "");
    examGrid->SpecimenKey('x', "02", "SERUM");
    EXPECT_EQ(grid->Get_CellText(1, col::SpecimenID), "01");
}

}  // namespace
}  // namespace requeststest
