// The staged charge slip: the lines of the slip a user is about to print, written into
// LABORATORY..tbLabChargeSlip (one set of lines per user, by employee code) with
// laboratory..lab_savechargeslip2, then printed with the report "LabChargeSlip.RPT". The cash window,
// the communication and blood-bank windows, the lists of assessments, the re-printing, package,
// cancellation and manual back-log windows all stage through this unit; each says which lines it
// stages and which report parameters it gives.
//
// Staging is all or nothing: the user's earlier lines are deleted and the new ones written in one
// transaction (the caller's, when one is open; otherwise one of its own), so a failure never leaves a
// slip with half its lines or another slip's lines under it. A user signed in at two workstations
// has one set of lines: the later staging replaces the earlier.
//
// Widget-free: it reads nothing from a window and shows no message; a failure raises
// platform::DatabaseError for the caller to report.
#pragma once

#include "platform/money.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace platform {
class Connection;
}

namespace lab::staging {

// The staged-slip report, opened with the database name "Laboratory" and 21 parameters.
inline const QString kStagedSlipReport = QStringLiteral("LabChargeSlip.RPT");

// One line of the slip, the six arguments of lab_savechargeslip2 (the sixth is the user).
struct StagedLine {
    QString itemCode;
    QString description;
    QVariant quantity;  // a whole number, or a decimal one: sent as a plain number (1, 2.5)
    platform::Money amount;
    QString remarks;
};

// The remarks of a reader's professional-fee line, and its item code: the reader's code & "J".
inline const QString kProfessionalFee = QStringLiteral("Professional Fee");
QString ReaderItemCode(const QString& readerCode);
// The description of a reader's fee line: the doctor's last name, "," and first name (no space),
// from the doctor master; the trimmed code itself when the doctor is not on file, so that a fee
// the save stored is never left off the slip.
QString ReaderDescription(const QString& readerCode);

// Replaces the user's staged lines by `lines`, in order. Raises platform::DatabaseError on failure,
// after which the user's earlier lines are as they were (unless the caller's transaction is open:
// then the caller rolls back).
void StageChargeSlip(const QString& employeeCode, const QVector<StagedLine>& lines);
void StageChargeSlip(platform::Connection& connection, const QString& employeeCode,
                     const QVector<StagedLine>& lines);

// The 21 positional parameters of "LabChargeSlip.RPT", by meaning.
struct StagedSlipParameters {
    QString patientName;      // 1
    QString accountNumber;    // 2
    QString hospitalNumber;   // 3
    QString documentNumber;   // 4 charge-slip or assessment number
    QString room;             // 5
    QString doctor;           // 6
    QString age;              // 7
    QString idNumber;         // 8 ID number of the visit
    QString medTech;          // 9
    QString date;             // 10 "mm/dd/yyyy"
    QString title;            // 11 hospital title
    QString address;          // 12 hospital address
    QString copy = QStringLiteral("Original Copy");  // 13
    QString sex;              // 14
    QString civilStatus;      // 15
    QString time;             // 16 "hh:mm:ss AM/PM"
    QString spare17;          // 17
    QString spare18;          // 18
    QString user;             // 19 employee code
    QString tinNo;            // 20 hospital tax identification
    QString forwarding;       // 21 "OP-SERVICE" or empty

    QVariantList positional() const;
};

}  // namespace lab::staging
