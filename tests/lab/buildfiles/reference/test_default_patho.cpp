// The default pathologist per weekday against the stand-in: stored days ticked exactly (adjacent or
// not) and saved back, no save without a doctor or onto another pathologist's day, each opening and
// each doctor starting afresh, the signature picture from the program's Pictures folder, and a
// failure at each command of the save.
#include "lab/buildfiles/reference/frmDefaultPatho.h"
#include "lab/pricing/frmLabSearchPF.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <tuple>

using platform::MsgResult;

namespace {

class DefaultPathoTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        support::insertRows(conn, "Build_File.tbCoDoctor", {"DoctorID", "LastName", "FirstName", "IsPathologist"},
                            {{"P2", "SALAZAR", "RENATO", 1}});
        ASSERT_TRUE(program.isValid());
        platform.environment().setProgramFolder(program.path());
        w = std::make_unique<lab::frmDefaultPatho>();
        support::showAsMenuWindow(*w);
    }
    void storeDays(const QString& doctor, const QList<int>& days) {
        for (int d : days)
            support::insertRow(conn, "Laboratory.tbLabDefaultPathologist",
                               {{"DayCode", d}, {"DayName", lab::frmDefaultPatho::Weekdays()[d - 1].first}, {"DoctorID", doctor}});
    }
    QList<int> storedDays(const QString& doctor) {
        QList<int> days;
        platform::Recordset rs = conn->queryNative(
            "SELECT DayCode FROM Laboratory.tbLabDefaultPathologist WHERE DoctorID = ?1 ORDER BY DayCode", {doctor});
        for (; !rs.eof(); rs.moveNext()) days << rs.value(0).toInt();
        return days;
    }
    QList<int> ticked() {
        QList<int> days;
        for (int i = 0; i < 7; ++i)
            if (w->isTicked(i)) days << i + 1;
        return days;
    }
    // Enter in the doctor box: the pathologist search picks the doctor, the code search finds him.
    void choose(const QString& code, const QString& last, const QString& first) {
        dialogs().onModal("lab::frmLabSearchPF", [code](QWidget* window) {
            auto* search = static_cast<lab::frmLabSearchPF*>(window);
            for (int r = 0; r < search->grdResults->rowCount(); ++r)
                if (search->grdResults->item(r, 0)->text() == code) search->grdResults->setCurrentCell(r, 0);
            search->cmdSelect_Click();
        });
        pickDoctor(code, first, last);
        w->txtDoctor->setText(last.left(3));
        cataloguetest::pressKey(w->txtDoctor, Qt::Key_Return);
    }
    void savePicture(const QString& fileName) {
        QDir(program.path()).mkpath("Pictures");
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(QDir(program.path()).filePath("Pictures/" + fileName), "JPG"));
    }
    QTemporaryDir program;
    std::unique_ptr<lab::frmDefaultPatho> w;
};

TEST_F(DefaultPathoTest, AStoredScheduleTicksExactlyItsDaysAndSavesBackTheSame) {
    struct Case {
        const char* name;
        QList<int> stored;   // the doctor's days before
        QList<int> tick;     // the days the user ticks then
        const char* codes;   // as sent
        const char* names;
    };
    const std::vector<Case> cases = {
        {"no day stored; Monday and Wednesday ticked", {}, {2, 4}, "|2|4", "|Monday|Wednesday"},
        {"non-adjacent days", {2, 4, 6}, {2, 4, 6}, "|2|4|6", "|Monday|Wednesday|Friday"},
        {"Sunday and Saturday, the ends of the list", {1, 7}, {1, 3, 7}, "|1|3|7", "|Sunday|Tuesday|Saturday"},
        {"adjacent days, one taken off", {3, 4, 5}, {3, 5}, "|3|5", "|Tuesday|Thursday"},
        {"every day", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, "|1|2|3|4|5|6|7",
         "|Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday"},
        {"no day ticked clears the schedule", {5}, {}, "", ""},
    };
    for (const Case& c : cases) {
        conn->execNative("DELETE FROM Laboratory.tbLabDefaultPathologist");
        storeDays("8102", c.stored);
        w->close();
        support::showAsMenuWindow(*w);  // a new opening: every tick of the previous case is gone
        EXPECT_TRUE(ticked().isEmpty()) << c.name;
        EXPECT_TRUE(w->txtDoctorID->text().isEmpty()) << c.name;
        choose("8102", "MADRIGAL", "TERESITA");
        EXPECT_EQ(w->txtDoctor->text(), "MADRIGAL,TERESITA");
        EXPECT_EQ(ticked(), c.stored) << c.name;
        for (int i = 0; i < 7; ++i) w->setTicked(i, c.tick.contains(i + 1));
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        const auto saves = support::loggedCalls(conn, "LABORATORY..Lab_SaveDefaultPathologist");
        ASSERT_FALSE(saves.isEmpty()) << c.name;
        EXPECT_EQ(saves.last().params, (QVariantList{"8102", c.codes, c.names})) << c.name;
        EXPECT_EQ(storedDays("8102"), c.tick) << c.name;
        EXPECT_FALSE(w->isVisible()) << "the window closes after a save";
    }
}

TEST_F(DefaultPathoTest, EachDoctorShowsOnlyHisOwnDaysAndPicture) {
    storeDays("8102", {2, 4});
    storeDays("P2", {3, 7});
    savePicture("MADRIGAL,TERESITA8102.jpg");
    choose("8102", "MADRIGAL", "TERESITA");
    EXPECT_EQ(ticked(), (QList<int>{2, 4}));
    EXPECT_TRUE(w->hasPicture()) << "read from the program's Pictures folder";
    choose("P2", "SALAZAR", "RENATO");
    EXPECT_EQ(ticked(), (QList<int>{3, 7})) << "the previous doctor's days are not kept";
    EXPECT_FALSE(w->hasPicture()) << "no picture file: the previous doctor's picture is not kept";

    // The pathologist search left without a choice changes nothing.
    dialogs().onModal("lab::frmLabSearchPF", [](QWidget* window) { static_cast<lab::frmLabSearchPF*>(window)->cmdClose->click(); });
    w->setTicked(0, true);
    cataloguetest::pressKey(w->txtDoctor, Qt::Key_Return);
    EXPECT_EQ(w->txtDoctorID->text(), "P2");
    EXPECT_EQ(ticked(), (QList<int>{1, 3, 7}));
    EXPECT_EQ(support::loggedCalls(conn, "Lab_SearchDoctor").last().params.value(0), "2") << "pathologists only";

    // Add Scanned Signature only shows a picture; nothing is stored or written.
    const QString chosen = QDir(program.path()).filePath("chosen.jpg");
    QImage(30, 10, QImage::Format_RGB32).save(chosen, "JPG");
    dialogs().answerOpenFile(chosen);
    w->cmdAddPicture->click();
    EXPECT_TRUE(w->hasPicture());
    EXPECT_EQ(dialogs().fileDialogs().back().filter, "JPEG Files (*.jpg)");
    EXPECT_FALSE(QFileInfo::exists(w->SignaturePath()));

    // A new opening starts without doctor, days or picture.
    w->close();
    support::showAsMenuWindow(*w);
    EXPECT_TRUE(w->txtDoctor->text().isEmpty());
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_FALSE(w->hasPicture());
}

TEST_F(DefaultPathoTest, NoSaveWithoutADoctorOrOntoAnotherPathologistsDay) {
    storeDays("P2", {3});
    // No doctor chosen.
    w->setTicked(1, true);
    conn->clearCommandLog();
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Please choose the pathologist first.");
    EXPECT_TRUE(support::loggedCalls(conn, "LABORATORY..Lab_CheckPatho").isEmpty());
    EXPECT_TRUE(support::loggedCalls(conn, "LABORATORY..Lab_SaveDefaultPathologist").isEmpty());
    EXPECT_TRUE(w->isVisible());

    // Tuesday is Salazar's.
    choose("8102", "MADRIGAL", "TERESITA");
    w->setTicked(1, true);
    w->setTicked(2, true);
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Schedule is already filled up. Please change the schedule entered.");
    EXPECT_EQ(dialogs().lastMessage().icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(storedDays("8102").isEmpty());
    EXPECT_EQ(storedDays("P2"), QList<int>{3});
    EXPECT_EQ(ticked(), (QList<int>{2, 3})) << "the ticks stay";
    EXPECT_TRUE(w->isVisible());

    // Even sent straight to the procedure, another pathologist's day is not taken over.
    EXPECT_THROW(conn->call("LABORATORY..Lab_SaveDefaultPathologist", {"8102", "|2|3", "|Monday|Tuesday"}),
                 platform::DatabaseError);
    EXPECT_TRUE(storedDays("8102").isEmpty());
    EXPECT_EQ(storedDays("P2"), QList<int>{3});

    // His own days do not count against him: Salazar adds Saturday.
    choose("P2", "SALAZAR", "RENATO");
    w->setTicked(6, true);
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(storedDays("P2"), (QList<int>{3, 7}));
}

TEST_F(DefaultPathoTest, AFailureAtEitherCommandOfTheSaveLeavesTheScheduleAsItWas) {
    storeDays("8102", {2, 4});
    // The check, then the save.
    for (int n = 1; n <= 2; ++n) {
        choose("8102", "MADRIGAL", "TERESITA");
        w->setTicked(2, false);
        w->setTicked(3, false);
        w->setTicked(5, true);
        conn->failCommand(n, "deadlock");
        w->cmdSave->click();
        EXPECT_TRUE(dialogs().shown("deadlock")) << n;
        EXPECT_EQ(storedDays("8102"), (QList<int>{2, 4})) << n;
        EXPECT_TRUE(w->isVisible()) << n;
        dialogs().clearMessages();
    }
}

}  // namespace

namespace {

// The picture's name comes from the doctor's record: a name that climbs out of the Pictures folder
// ("../") reads nothing, even where a picture lies at the place it names; a plain name still reads.
TEST_F(DefaultPathoTest, OnlyAPlainFileNameInsideThePicturesFolderIsRead) {
    support::insertRows(conn, "Build_File.tbCoDoctor", {"DoctorID", "LastName", "FirstName", "IsPathologist"},
                        {{"D9", "../Secret/EVIL", "A", 1}, {"D8", "..\\Secret\\EVIL", "B", 1}});
    QDir(program.path()).mkpath("Secret");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(QDir(program.path()).filePath("Secret/EVIL,AD9.jpg"), "JPG"));
    savePicture("x.jpg");  // the Pictures folder is there
    for (const auto& [code, last, first] : {std::tuple{"D9", "../Secret/EVIL", "A"}, std::tuple{"D8", "..\\Secret\\EVIL", "B"}}) {
        SCOPED_TRACE(code);
        choose(code, last, first);
        EXPECT_EQ(w->txtDoctorID->text(), code);
        EXPECT_FALSE(w->hasPicture());
        EXPECT_TRUE(w->SignaturePath().isEmpty());
    }
    savePicture("MADRIGAL,TERESITA8102.jpg");
    choose("8102", "MADRIGAL", "TERESITA");
    EXPECT_TRUE(w->hasPicture());
}

}  // namespace
