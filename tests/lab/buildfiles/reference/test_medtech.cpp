// The medical technologists' build file against the stand-in: technologists added by employee code
// and edited, a signature stored and read back byte for byte without a file, deactivation keeping
// the row, the refusals of a save, and a failure at each command of a save.
#include "lab/buildfiles/reference/frmBuildMedTech.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/menu_window.h"

#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using platform::MsgResult;

namespace {

// A small picture file, as a scanner would give it.
QByteArray pictureBytes(QRgb colour) {
    // A 60 by 16 picture filled with one colour and encoded as JPEG. The tests keep the returned
    // bytes and compare what the database stores against them exactly.
    QImage image(60, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The encoded file is written through the QBuffer into the byte array, so no picture file is
    // created on disk here.
    image.save(&buffer, "JPG");
    return bytes;
}

// The fixture builds on the catalogue fixture's connection and dialog answers. Each test starts
// with the same employees and technologists, and with the window shown as a menu window.
class MedTechTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // E100 is only in the employee master, so adding it takes its names from there. E200 is
        // both an employee and an inactive technologist, so adding it brings the old row back.
        support::insertRows(conn, "Password.tbPasswordMaster", {"EmployeeID", "UserID", "LastName", "FirstName", "MiddleName"},
                            {{"E100", "E100", "REYES", "MARICEL", "LOPEZ"}, {"E200", "E200", "BAUTISTA", "NOEL", "CRUZ"}});
        support::insertRows(conn, "Build_File.tbCoMedTech",
                            {"MedTechID", "LastName", "FirstName", "MiddleName", "LicenseNum", "Initial", "Active"},
                            {{"MT01", "VILLARAN", "TEODORO", "SANTOS", "0052871", "TSV", 1},
                             {"MT02", "AQUINO", "JOANNA", "PEREZ", "0058812", "JPA", 1},
                             {"E200", "BAUTISTA", "NOEL", "CRUZ", "0040001", "NCB", 0}});
        // The temporary folder must exist before writePicture puts files in it.
        ASSERT_TRUE(folder.isValid());
        w = std::make_unique<lab::frmBuildMedTech>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    // The file is opened WriteOnly, so an existing file of the same name is overwritten. The size
    // test uses this to grow and shrink growing.jpg under one path after it was chosen.
    QString writePicture(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Returns the first row whose column 0 matches the code exactly. It returns -1 when the code
    // is not listed, which the tests use to show that deactivated technologists drop out of the
    // list.
    int rowOf(const QString& code) {
        for (int r = 0; r < w->grdMedtech->rowCount(); ++r)
            if (w->grdMedtech->item(r, 0)->text() == code) return r;
        return -1;
    }
    // setCurrentCell alone does not emit cellClicked, so the signal is emitted by hand to run the
    // window's row-click handling. A failed ASSERT here returns only from this helper.
    void clickRow(const QString& code) {
        const int r = rowOf(code);
        ASSERT_GE(r, 0) << code.toStdString();
        w->grdMedtech->setCurrentCell(r, 0);
        emit w->grdMedtech->cellClicked(r, 0);
    }
    // An empty array means either no such row or no stored signature; the tests treat both as "no
    // signature".
    QByteArray storedSignature(const QString& code) {
        platform::Recordset rs =
            conn->queryNative("SELECT Signature FROM Build_File.tbCoMedTech WHERE MedTechID = ?1", {code});
        return rs.eof() ? QByteArray() : rs.value("Signature").toByteArray();
    }
    // The where clause and its parameters are passed through to the row count; the add test
    // expects stored("") to count the whole table.
    int stored(const QString& where, const QVariantList& params = {}) {
        return support::rowCount(conn, "Build_File.tbCoMedTech", where, params);
    }
    QTemporaryDir folder;
    std::unique_ptr<lab::frmBuildMedTech> w;
};

// The cases run one after another on the same window. Each save must leave the form closed and
// emptied before the next Add or row click.
TEST_F(MedTechTest, AddAndEditRoundTripsThroughTheStandIn) {
    struct Case {
        const char* name;
        bool add;
        const char* code;   // typed (add) or clicked (edit)
        const char* last;   // typed over what the look-up or the row gave, when not empty
        const char* licence;
        const char* initials;
        const char* storedLast;
    };
    const std::vector<Case> cases = {
        {"add an employee, names from the employee master", true, " E100 ", "", "0071234", "MLR", "REYES"},
        {"edit a technologist's names, licence and initials", false, "MT02", "AQUINO-DIAZ", "0058899", "JAD", "AQUINO-DIAZ"},
        {"add a deactivated technologist again: he comes back", true, "E200", "", "0040002", "NCB", "BAUTISTA"},
        {"an apostrophe is stored as typed", false, "MT01", "O'BRIEN", "0052871", "TSV", "O'BRIEN"},
    };
    for (const Case& c : cases) {
        if (c.add) {
            w->cmdAdd->click();
            EXPECT_EQ(w->mode(), "ADD");
            EXPECT_TRUE(w->txtMedID->isEnabled() && !w->txtMedID->isReadOnly()) << c.name;
            w->txtMedID->setText(c.code);
            cataloguetest::pressKey(w->txtMedID, Qt::Key_Return);
        } else {
            clickRow(c.code);
            EXPECT_EQ(w->txtMedID->text(), c.code) << c.name;
            w->cmdEdit->click();
            EXPECT_FALSE(w->txtMedID->isEnabled()) << "the code of an edit is not typed over";
        }
        // An empty last name keeps what the employee look-up or the clicked row filled in.
        if (*c.last) w->txtLastName->setText(c.last);
        w->txtLicenseNum->setText(c.licence);
        w->txtInitial->setText(c.initials);
        // The initials check is called directly, as it would run on leaving the box; it decides
        // whether Save is enabled.
        w->txtInitial_Validate();
        ASSERT_TRUE(w->cmdSave->isEnabled()) << c.name;
        // The answer is queued before the click so the success message box returns at once.
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().prompt, "Successfully saved.") << c.name;
        const QString code = QString(c.code).trimmed();
        EXPECT_EQ(stored("MedTechID = ? AND LastName = ? AND LicenseNum = ? AND Initial = ? AND Active = 1",
                         {code, c.storedLast, c.licence, c.initials}),
                  1)
            << c.name;
        EXPECT_GE(rowOf(code), 0) << "listed after the save: " << c.name;
        EXPECT_FALSE(w->fraFormat->isEnabled());
        EXPECT_TRUE(w->txtLastName->text().isEmpty());
    }
    // Only the last name can be typed over, so E100's first and middle names must have come from
    // the employee master.
    EXPECT_EQ(stored("MedTechID = 'E100' AND FirstName = 'MARICEL' AND MiddleName = 'LOPEZ'"), 1);
    EXPECT_EQ(stored(""), 4) << "no row added twice";
}

TEST_F(MedTechTest, ASignatureIsStoredAndReadBackByteForByteWithoutAFile) {
    const QByteArray bytes = pictureBytes(qRgb(20, 30, 120));
    const QString path = writePicture("signature.jpg", bytes);
    // The program folder's file list is taken before anything is done, to show later that showing
    // a signature writes no file there.
    const QStringList programFiles = QDir(platform::environment().programFolder()).entryList(QDir::Files);

    w->cmdAdd->click();
    w->txtMedID->setText("E100");
    cataloguetest::pressKey(w->txtMedID, Qt::Key_Return);
    w->txtInitial->setText("MLR");
    dialogs().answerOpenFile(path);
    w->cmdGetSignature->click();
    EXPECT_EQ(dialogs().fileDialogs().back().filter, "JPEG Files (*.jpg)");
    // The chosen file's picture is held on the form until the save.
    EXPECT_TRUE(w->hasPicture());
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(storedSignature("E100"), bytes) << "stored byte for byte";
    EXPECT_FALSE(w->hasPicture()) << "the save clears the picture";

    // The static read goes straight to the database by code, independent of the form's state.
    EXPECT_EQ(lab::frmBuildMedTech::ViewFromDB("E100"), bytes) << "read back byte for byte";
    clickRow("E100");
    EXPECT_TRUE(w->hasPicture()) << "shown from the stored bytes";
    EXPECT_EQ(QDir(platform::environment().programFolder()).entryList(QDir::Files), programFiles)
        << "no picture file is written in the program's folder";

    // A technologist without a signature shows none; editing him without a new file keeps the
    // stored one of the other untouched.
    clickRow("MT01");
    EXPECT_FALSE(w->hasPicture());
    // The edit with no file chosen must leave MT01 without a signature and E100's signature
    // untouched.
    w->cmdEdit->click();
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_TRUE(storedSignature("MT01").isEmpty());
    EXPECT_EQ(storedSignature("E100"), bytes);

    // A new signature for a technologist replaces his old one.
    const QByteArray second = pictureBytes(qRgb(200, 10, 10));
    clickRow("E100");
    w->cmdEdit->click();
    dialogs().answerOpenFile(writePicture("second.jpg", second));
    w->cmdGetSignature->click();
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(storedSignature("E100"), second);

    // The file dialog left without a file before any was chosen: the technologist is saved, the
    // missing picture said, and no signature stored.
    w->cmdCancel->click();
    w->cmdAdd->click();
    w->txtMedID->setText("E200");
    cataloguetest::pressKey(w->txtMedID, Qt::Key_Return);
    // No open-file answer is queued, so the dialog gives no file. The two OK answers cover the
    // missing-picture message and the success message, in that order.
    w->cmdGetSignature->click();
    dialogs().answer({MsgResult::OK, MsgResult::OK});
    w->cmdSave->click();
    EXPECT_EQ(dialogs().prompts().mid(dialogs().prompts().size() - 2),
              (QStringList{"No signature picture was chosen.", "Successfully saved."}));
    EXPECT_EQ(stored("MedTechID = 'E200' AND Active = 1"), 1);

    // A file chosen and then left for another row is not stored on that row.
    dialogs().answerOpenFile(path);
    w->cmdGetSignature->click();
    clickRow("MT02");
    w->cmdEdit->click();
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_TRUE(storedSignature("MT02").isEmpty());
}

// Each case prepares the form, then the command log is cleared so that any call to the save
// procedure during cmdSave_Click would show up.
TEST_F(MedTechTest, RefusedSavesWriteNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* prompt;
    };
    const std::vector<Case> cases = {
        {"an empty code", [this] { w->cmdAdd->click(); },
         "Enter a valid Medical Technologist!"},
        {"a code of blanks", [this] { w->cmdAdd->click(); w->txtMedID->setText("   "); w->txtLastName->setText("X"); },
         "Enter a valid Medical Technologist!"},
        {"adding an active technologist's code",
         [this] { w->cmdAdd->click(); w->txtMedID->setText("MT01"); w->txtLastName->setText("X"); },
         "MedTech ID already exist.\nDoes not allow to insert duplicate records."},
        {"editing a deactivated technologist",
         [this] { clickRow("MT02"); w->cmdEdit->click(); w->txtMedID->setText("E200"); w->txtLastName->setText("X"); },
         "MedTech ID already exist.\nDoes not allow to insert duplicate records."},
        {"saving after Cancel",
         [this] { clickRow("MT02"); w->cmdCancel->click(); w->txtMedID->setText("MT02"); w->txtLastName->setText("X"); },
         "MedTech ID already exist.\nDoes not allow to insert duplicate records."},
    };
    for (const Case& c : cases) {
        c.prepare();
        conn->clearCommandLog();
        w->cmdSave_Click();
        EXPECT_EQ(dialogs().lastMessage().prompt, c.prompt) << c.name;
        EXPECT_TRUE(support::loggedCalls(conn, "LABORATORY..Lab_SaveMedTech").isEmpty()) << c.name;
        EXPECT_EQ(stored("LastName = 'X'"), 0) << c.name;
    }
    // Refusals are shown under the title MESSAGE.
    EXPECT_EQ(dialogs().messages().back().title, "MESSAGE");
}

TEST_F(MedTechTest, DeactivateKeepsTheRowAndSignatureAndAnEmptiedListShowsNobody) {
    const QByteArray bytes = pictureBytes(qRgb(0, 0, 0));
    // The signature is set directly, so the deactivation can be checked to leave it in place.
    conn->execNative("UPDATE Build_File.tbCoMedTech SET Signature = ?1 WHERE MedTechID = 'MT01'", {bytes});

    clickRow("MT01");
    // Answering No to the confirmation must change nothing in the table, but the form is still
    // cleared.
    dialogs().answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(stored("MedTechID = 'MT01' AND Active = 1"), 1) << "No deactivates nobody";
    EXPECT_TRUE(w->txtMedID->text().isEmpty()) << "the fields are cleared either way";
    EXPECT_FALSE(w->cmdDelete->isEnabled()) << "nobody is selected any more";

    clickRow("MT01");
    dialogs().answer({MsgResult::Yes, MsgResult::OK});
    w->cmdDelete->click();
    // The confirmation is the second to last message and the success report is the last.
    EXPECT_EQ(dialogs().messages()[dialogs().messages().size() - 2].prompt, "Deactivate selected user?");
    EXPECT_EQ(dialogs().lastMessage().prompt, "User has been successfully deactivated!");
    EXPECT_EQ(stored("MedTechID = 'MT01' AND Active = 0 AND LastName = 'VILLARAN'"), 1) << "marked, not deleted";
    EXPECT_EQ(storedSignature("MT01"), bytes) << "the signature stays";
    EXPECT_EQ(rowOf("MT01"), -1) << "no longer listed";

    clickRow("MT02");
    dialogs().answer({MsgResult::Yes, MsgResult::OK});
    w->cmdDelete->click();
    // Deactivating MT02 empties the list, since MT01 is already inactive and E200 was never
    // active.
    EXPECT_EQ(w->grdMedtech->rowCount(), 0) << "the last one deactivated: the list is empty";
    // Called directly on an empty grid, the click handler must find no row and fill no fields.
    w->grdMedtech_Click();  // a click on the empty list does nothing
    EXPECT_TRUE(w->txtMedID->text().isEmpty());
}

// failCommand(n) makes the nth command of the save fail. n from 1 to 5 covers each command named
// in the comment below. Each time, the add must leave no E100 row and the edit must leave MT02's
// name and old signature, so the technologist and signature commands must succeed or fail
// together.
TEST_F(MedTechTest, AFailureAtAnyCommandOfASaveLeavesTheTechnologistAndSignatureAsTheyWere) {
    const QByteArray old = pictureBytes(qRgb(1, 2, 3));
    conn->execNative("UPDATE Build_File.tbCoMedTech SET Signature = ?1 WHERE MedTechID = 'MT02'", {old});
    const QString path = writePicture("new.jpg", pictureBytes(qRgb(250, 250, 0)));
    // The code check, begin, the technologist, the signature, commit.
    for (int n = 1; n <= 5; ++n) {
        // An add with a signature.
        w->cmdAdd->click();
        w->txtMedID->setText("E100");
        cataloguetest::pressKey(w->txtMedID, Qt::Key_Return);
        dialogs().answerOpenFile(path);
        w->cmdGetSignature->click();
        // failCommand is armed again before each save, so the add and the edit each get a failure
        // at the same command.
        conn->failCommand(n, "deadlock");
        w->cmdSave->click();
        EXPECT_TRUE(dialogs().shown("deadlock")) << n;
        EXPECT_EQ(stored("MedTechID = 'E100'"), 0) << n;
        dialogs().clearMessages();

        // An edit with a new signature.
        clickRow("MT02");
        w->cmdEdit->click();
        w->txtLastName->setText("CHANGED");
        dialogs().answerOpenFile(path);
        w->cmdGetSignature->click();
        conn->failCommand(n, "deadlock");
        w->cmdSave->click();
        EXPECT_TRUE(dialogs().shown("deadlock")) << n;
        EXPECT_EQ(stored("MedTechID = 'MT02' AND LastName = 'AQUINO'"), 1) << n;
        EXPECT_EQ(storedSignature("MT02"), old) << n;
        dialogs().clearMessages();
        // Cancel closes the failed edit so the next round starts its Add from a closed form.
        w->cmdCancel->click();
    }
}

TEST_F(MedTechTest, InitialsOfAnotherTechnologistAreRefusedAndTheSearchFindsByName) {
    // The checks below run during an edit of MT02, so her own initials JPA must be accepted.
    clickRow("MT02");
    w->cmdEdit->click();
    struct Case {
        const char* initials;
        bool saveEnabled;
        const char* prompt;  // "" for none
    } cases[] = {
        {"TSV", false, "LIS Initial already exist.\nInitial of TEODORO SANTOS VILLARAN"},
        {"JPA", true, ""},  // her own
        {"NEW", true, ""},
        {"NCB", false, "LIS Initial already exist.\nInitial of NOEL CRUZ BAUTISTA"},  // a deactivated one keeps his
    };
    for (const auto& c : cases) {
        dialogs().clearMessages();
        w->txtInitial->setText(c.initials);
        w->txtInitial_Validate();
        EXPECT_EQ(w->cmdSave->isEnabled(), c.saveEnabled) << c.initials;
        EXPECT_EQ(dialogs().prompts().join("|"), QString(c.prompt)) << c.initials;
    }

    w->txtSearch->setFocus();
    cataloguetest::typeText(w->txtSearch, "vil");
    // Typing into the search moves the current row to the first last name beginning with the text.
    // It also ends the edit begun above, leaving the mode CANCEL.
    EXPECT_EQ(w->grdMedtech->currentRow(), rowOf("MT01")) << "the first last name beginning so";
    EXPECT_EQ(w->mode(), "CANCEL");
    w->txtSearch->clear();
    cataloguetest::typeText(w->txtSearch, "aq*, jo");
    EXPECT_EQ(w->grdMedtech->currentRow(), rowOf("MT02")) << "wildcards keep their meaning";
    w->txtSearch->clear();
    cataloguetest::typeText(w->txtSearch, "zz");
    // With no match, the current row is the last row of the list.
    EXPECT_EQ(w->grdMedtech->currentRow(), w->grdMedtech->rowCount() - 1) << "no match: the last row";

    // An employee code without an employee record.
    w->cmdAdd->click();
    w->txtMedID->setText("NOBODY");
    w->txtLastName->setText("LEFT");
    dialogs().answer(MsgResult::OK);
    // Enter on a code with no employee record shows the message, clears the typed last name, and
    // returns the form to CANCEL.
    cataloguetest::pressKey(w->txtMedID, Qt::Key_Return);
    EXPECT_EQ(dialogs().lastMessage().prompt, "There is no employee record that matched the Code inputted.\nPlease Check. ");
    EXPECT_TRUE(w->txtLastName->text().isEmpty());
    EXPECT_EQ(w->mode(), "CANCEL");
}

}  // namespace

namespace {

// A signature file over 1 MB is refused with a message when it is chosen, and when it has grown past
// the limit by the time the technologist is saved: nothing of it is read whole or stored.
TEST_F(MedTechTest, ASignatureFileOverOneMegabyteIsRefused) {
    const QByteArray small = pictureBytes(qRgb(20, 30, 120));
    // One MiB of zeros is appended to the JPEG, so the file is over 1 MB whatever size the JPEG
    // itself has.
    const QString large = writePicture("large.jpg", small + QByteArray(1024 * 1024, '\0'));
    w->cmdAdd->click();
    w->txtMedID->setText("E100");
    cataloguetest::pressKey(w->txtMedID, Qt::Key_Return);
    w->txtInitial->setText("MLR");
    dialogs().answerOpenFile(large);
    w->cmdGetSignature->click();
    // The message starts with the chosen file's path in native separators.
    EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith(
        QStringLiteral("The signature picture %1 is ").arg(QDir::toNativeSeparators(large))))
        << dialogs().lastMessage().prompt.toStdString();
    EXPECT_TRUE(dialogs().lastMessage().prompt.contains("at most 1 MB"));
    EXPECT_FALSE(w->hasPicture());

    // Chosen while small, grown past the limit before the save: the save is refused, nothing stored,
    // and what was typed stays for another try.
    const QString growing = writePicture("growing.jpg", small);
    dialogs().answerOpenFile(growing);
    w->cmdGetSignature->click();
    ASSERT_TRUE(w->hasPicture());
    // The same path is rewritten after it was chosen, so the save must check the size again, not
    // trust the check made on choosing.
    writePicture("growing.jpg", small + QByteArray(1024 * 1024, '\0'));
    dialogs().clearMessages();
    w->cmdSave->click();
    // Exactly one message means the size refusal came alone, with no success message after it.
    ASSERT_EQ(dialogs().prompts().size(), 1);
    EXPECT_TRUE(dialogs().prompts().front().contains("at most 1 MB"));
    EXPECT_EQ(stored("MedTechID = 'E100'"), 0);
    EXPECT_EQ(w->txtInitial->text(), "MLR");

    // Back to a file within the limit, the technologist and signature are saved.
    writePicture("growing.jpg", small);
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(storedSignature("E100"), small);
}

// Initials typed and Save pressed at once, the keyboard still in their box: the check runs before
// Save acts, by its access key as by a click, so that another technologist's initials are never
// stored; the technologist's own are saved at the one press.
TEST_F(MedTechTest, InitialsAreCheckedBeforeSaveActsHoweverItIsPressed) {
    // Save is pressed both by its Alt+S access key and by a real click on screen, with the
    // keyboard still in the initials box.
    const struct {
        const char* name;
        std::function<void()> press;
    } presses[] = {
        {"Alt+S", [&] { support::pressKey(w.get(), Qt::Key_S, Qt::AltModifier); }},
        {"a click", [&] { support::clickOnScreen(w->cmdSave); }},
    };
    const struct {
        const char* initials;
        const char* stored;
        const char* prompt;
    } typed[] = {
        {"TSV", "JPA", "LIS Initial already exist.\nInitial of TEODORO SANTOS VILLARAN"},
        {"JAP", "JAP", "Successfully saved."},
    };
    // The window is hidden so it can be shown modally. The onModal callback then runs the
    // keystrokes inside that modal loop.
    w->hide();
    for (const auto& p : presses) {
        for (const auto& t : typed) {
            SCOPED_TRACE(std::string(p.name) + " " + t.initials);
            // MT02's initials are reset each round because the JAP case changes them.
            conn->execNative("UPDATE Build_File.tbCoMedTech SET Initial = 'JPA' WHERE MedTechID = 'MT02'");
            dialogs().clearMessages();
            dialogs().onModal(QStringLiteral("lab::frmBuildMedTech"), [&](QWidget*) {
                QApplication::setActiveWindow(w.get());
                clickRow("MT02");
                w->cmdEdit->click();
                ASSERT_TRUE(w->cmdSave->isEnabled());
                support::clickOnScreen(w->txtInitial);
                w->txtInitial->selectAll();
                support::typeKeys(w.get(), QString::fromLatin1(t.initials));
                dialogs().answer(MsgResult::OK);
                p.press();
                // If the save was refused, the edit is still open, so Cancel leaves the form
                // closed before the callback returns.
                if (w->mode() != "CANCEL") w->cmdCancel->click();
            });
            platform::showModal(w.get());
            // The active window is cleared so later rounds and tests do not start with this window
            // active.
            QApplication::setActiveWindow(nullptr);
            EXPECT_EQ(dialogs().prompts().value(0), QString::fromLatin1(t.prompt));
            EXPECT_EQ(stored("MedTechID = 'MT02' AND Initial = ?", {QString::fromLatin1(t.stored)}), 1);
            // Whichever press is used, TSV must stay on one row only, MT01's.
            EXPECT_EQ(stored("Initial = 'TSV'"), 1) << "one technologist holds each initials";
        }
    }
}

}  // namespace
