// A fresh stand-in database with the demo users' rows and fast password hashing, scripted dialogs,
// a memory registry and the stand-in components over that database.
#pragma once

#include "backends/components/passwords.h"
#include "backends/components/stand_in_components.h"
#include "backends/localdb/localdb.h"
#include "tests/support/cheap_hashing.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace componentstest {

inline const QString kPassword = QStringLiteral("S3cret-pass!");

class ComponentsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { support::useCheapPasswordHashes(); }

    // The database the test works on: in memory, unless a test needs a data folder's file.
    virtual std::shared_ptr<localdb::LocalConnection> openDatabase() { return support::freshDatabase(); }

    void SetUp() override {
        db = openDatabase();
        addUser("ADMIN", "admin", "ALL", {"A", "B", "C", "D", "E", "F", "G", "J", "S"});
        addUser("MT01", "MT01", "3", {"E", "F"});
        addUser("RC01", "RC01", "3", {"C"});
        addUser("ST01", "ST01", "LAB1", {"E"});
        for (const char* dept : {"3", "00"})
            for (int code = 1; code <= 12; ++code) addRight("ADMIN", dept, QString::number(code));
        addRight("MT01", "3", "1");
        ASSERT_EQ(components::setPasswordForAll(*db, kPassword, QStringLiteral("ADMIN")), 4);
        // The staff of these tests have chosen their own passwords since.
        db->execNative(QStringLiteral("DELETE FROM Password.tbPasswordMustChange"));
        factory = std::make_unique<components::StandInComponents>(db, QStringLiteral("LABSERVER"));
    }

    void addUser(const QString& id, const QString& userId, const QString& station, const QStringList& letters,
                 bool active = true) {
        db->execNative(QStringLiteral("INSERT INTO Password.tbPasswordMaster (EmployeeID, UserID, LastName, FirstName, "
                                      "MiddleName, Initial, Station, DeptCode, Active) VALUES (?, ?, ?, ?, ?, ?, ?, '3', ?)"),
                       {id, userId, QStringLiteral("Last") + id, QStringLiteral("First") + id, QStringLiteral("middle"),
                        QString(), station, active ? 1 : 0});
        for (const QString& l : letters)
            db->execNative(QStringLiteral("INSERT INTO Password.tbPasswordRightLetters (EmployeeID, RightLetter) VALUES (?, ?)"),
                           {id, l});
    }
    void addRight(const QString& id, const QString& dept, const QString& code) {
        db->execNative(QStringLiteral("INSERT INTO Password.tbPasswordRights (EmployeeID, DeptCode, RightCode) VALUES (?, ?, ?)"),
                       {id, dept, code});
    }

    // Types into a window's boxes and presses one of its buttons, as a user would.
    static void type(QWidget* w, const char* box, const QString& text) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->setText(text);
    }
    static void press(QWidget* w, const char* button) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    static QString boxText(QWidget* w, const char* box) { return w->findChild<QLineEdit*>(QString::fromLatin1(box))->text(); }

    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> db;
    std::unique_ptr<components::StandInComponents> factory;
};

}  // namespace componentstest
