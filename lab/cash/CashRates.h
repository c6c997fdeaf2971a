// The cash price of an exam: which rate a cash patient pays, by the laboratory's cash basis
// (CashBasis of "Sp_LabSetup '1'"). The one place this choice is made; the cash window prices its
// rows with it.
#pragma once

#include "platform/money.h"

#include <QString>

#include <array>

namespace lab::cash {

// The rates of the exam record (clsLoadExam) that the cash basis may choose.
struct ExamRecordRates {
    platform::Money rateA, rateG, rateI;
};

// The base rate of an exam for a cash patient:
//   "1"  the exam record's RateG, for every patient;
//   "2"  the exam record's RateA, for every patient;
//   any other basis, for an ER visit: the exam record's RateI (the ER rate);
//   "3"  the look-up record's rate of the patient's room class "A" to "G" (`lookupAtoG`), RateA for
//        any other or an empty class;
//   any other basis: 0 (kept as the laboratory has it: such a basis prices non-ER visits at nothing).
platform::Money CashBaseRate(const QString& cashBasis, bool erVisit, const QString& roomClass,
                             const ExamRecordRates& record, const std::array<platform::Money, 7>& lookupAtoG);

// Whether the basis reads the exam record (and not only the look-up record).
bool CashBasisReadsExamRecord(const QString& cashBasis, bool erVisit);

}  // namespace lab::cash
