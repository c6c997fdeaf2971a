// SQLite text written with the databases as schemas, rewritten to the names of the one file that
// holds them all.
#include "backends/localdb/onefile.h"

#include <gtest/gtest.h>

namespace {

TEST(OneFileNames, RewritesTheDatabasesTablesAndNothingElse) {
    const localdb::detail::BareTables bare = {{"tblabsetup", "Laboratory"}, {"tbpatient", "Patient_Data"},
                                              {"tbcoroom", "Build_File"}, {"tba", "Billing"}};
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM Laboratory.tbLabSetUp", "SELECT * FROM \"Laboratory.tbLabSetUp\""},
        {"SELECT * FROM \"Laboratory\".\"tbLabSetUp\"", "SELECT * FROM \"Laboratory.tbLabSetUp\""},
        {"select * from [build_file].tbCoRoom", "select * from \"Build_File.tbCoRoom\""},
        // Named without its database: where the search finds it, or where the same text names it.
        {"SELECT Name FROM tbPatient p WHERE p.IDNum = ?1", "SELECT Name FROM \"Patient_Data.tbPatient\" p WHERE p.IDNum = ?1"},
        {"SELECT tbA.x FROM Billing.tbA", "SELECT \"Billing.tbA\".x FROM \"Billing.tbA\""},
        {"SELECT tbLabSetUp.x FROM Station.tbLabSetUp", "SELECT \"Station.tbLabSetUp\".x FROM \"Station.tbLabSetUp\""},
        // Columns, strings, comments, numbers, names of no database: as they are.
        {"SELECT r.tbPatient, 'Laboratory.tbLabSetUp', 1.5 FROM t r -- tbPatient",
         "SELECT r.tbPatient, 'Laboratory.tbLabSetUp', 1.5 FROM t r -- tbPatient"},
        {"SELECT * FROM main.tbPatient, temp.x, Nowhere.tbY", "SELECT * FROM main.tbPatient, temp.x, Nowhere.tbY"},
        {"INSERT INTO tbScratch (Code) VALUES ('Billing.tbA')", "INSERT INTO tbScratch (Code) VALUES ('Billing.tbA')"},
        // The schema tables and pragmas of a database are the one file's.
        {"SELECT name FROM Laboratory.sqlite_master", "SELECT name FROM main.sqlite_master"},
        {"PRAGMA Billing.table_info(tbA)", "PRAGMA main.table_info(\"Billing.tbA\")"},
        {"PRAGMA \"Laboratory\".journal_mode", "PRAGMA main.journal_mode"},
        // An index or trigger belongs to the database of its table.
        {"CREATE INDEX Laboratory.ixNew ON tbNew(Code)", "CREATE INDEX \"Laboratory.ixNew\" ON \"Laboratory.tbNew\"(Code)"},
        {"CREATE TABLE Laboratory.tbNew (Code text PRIMARY KEY ON CONFLICT REPLACE)",
         "CREATE TABLE \"Laboratory.tbNew\" (Code text PRIMARY KEY ON CONFLICT REPLACE)"},
        {"UPDATE Laboratory.tbLabSetUp SET AutoLock = 1 WHERE x = 'it''s'; DELETE FROM tbA",
         "UPDATE \"Laboratory.tbLabSetUp\" SET AutoLock = 1 WHERE x = 'it''s'; DELETE FROM \"Billing.tbA\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localdb::detail::toOneFile(QString::fromUtf8(c.sql), bare), QString::fromUtf8(c.expected)) << c.sql;
}

}  // namespace
