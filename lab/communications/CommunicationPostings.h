// The postings of the ward communication window, each a variant of the one posting engine
// (lab/charging/ChargePosting.h): the requested table, the added-exam table (and its cash mode),
// the send for payment, and the two stagings of its print-outs (the charge documents after a
// charge, the request form of "Print Only").
//
// What the window hands over is a header and one `SlipRow` per table row, rows 1 .. Rows - 1
// (`CommunicationRows`). A row is posted when it has a code and carries no delay marker; a nurse's
// row is acknowledged and then checked (its master row and billing charge counted and re-posted).
// A slip is all or nothing: a re-post that fails, or a row still missing its master row or billing
// charge after the last pass, rolls the whole slip back and says so.
#pragma once

#include "lab/charging/ChargePosting.h"
#include "platform/entrygrid.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace lab::communications {

// Columns of the two communication tables.
namespace ccol {
constexpr int Marker = 0, Code = 1, Exam = 2, Type = 3, SpecimenID = 4, Specimen = 5, Qty = 6, ItemPrice = 7,
              Price = 8, Amount = 9, Remarks = 10, ReaderName = 11, Fee = 12, Section = 13, PriceOpen = 14,
              Reader = 15, RequestNum = 16;
}
inline const QString kDelayMarker = QStringLiteral(">>>");

// The requested table "Charge && Print" posts: the reader is the exam's default reader, the fee
// by the admission's room class (the client QTX rule aside), already worked out on each row.
posting::PostingVariant requestedTable();
// The added-exam table; `cashMode` (the cash search flag) writes the cash-mode line in place of the
// nurse logbook and the billing charges.
posting::PostingVariant addedTable(bool cashMode);
// "Send for Payment": one unpaid assessment line per posted row under the assessment number, and
// each nurse's row revoked "FOR PAYMENT".
posting::PostingVariant sendForPayment();
// The staging of the charge documents after a charge: the user's staged charge slip and request
// form are replaced in one transaction.
posting::PostingVariant chargeDocuments();
// "Print Only": the request-form rows of the requested table and each printed nurse's row marked
// printed, in one transaction.
posting::PostingVariant requestFormOnly();
// The master rows of a profile's members found through the exam search: one 17-value master row per
// member at the member's first rate, no barcode, no charge. `memberNote` is the text the caller
// hands for the 14th value; `requestDate` the window's request date of its last posting (the
// posting's own date when the window has none yet).
posting::PostingVariant profileMembersBySearch(const QString& memberNote, const QDateTime& requestDate);

// The reader's fee of a requested row: the exam's fee for the room class "A" to "E" when the exam
// has a default reader; for the client QTX, an admission of type 9 takes the exam's RateF and any
// other the fee by room class, reader or not. `repost` is the fee a re-post of the master row
// carries: none outside QTX.
struct ReaderFee {
    QString reader;
    platform::Money fee;
    platform::Money repostFee;
};
ReaderFee RequestedReaderFee(const QString& examCode, const QString& idNumber, const QString& roomClass);

// The rows of a communication table as the postings read them, rows 1 .. Rows() - 1.
// `nurseRows` rows from the top came from the nurse's request.
QVector<posting::SlipRow> CommunicationRows(const platform::EntryGrid& grid, int nurseRows);

}  // namespace lab::communications
