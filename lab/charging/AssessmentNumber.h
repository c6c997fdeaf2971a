// Assessment numbers: the text "LB" & n, n the next value of the one counter in
// Billing..tbAssessmentNum (column AssessmentNum, which always holds the last number handed out).
// The cash window's saves, the paid-mode save and the communication window's send for payment all
// take their numbers here. The same table holds the counter of the credit-memo advices of cash
// refunds (column CMAdvisenum, which holds the next number to give; a null counts as 0): "LB" & n
// as well, taken the same way.
//
// Taking a number is one atomic step between workstations on one database: the counter is advanced
// by an UPDATE inside a short transaction of its own (the row stays locked from the update to the
// commit) and read back before the commit, so two workstations never get the same number. The cash
// window's saves and the send for payment take it as the first command of their own transaction, so
// that a failed save gives it back and the next save takes it: the numbers show no gap.
#pragma once

#include <QString>

namespace platform {
class Connection;
}

namespace lab::assessment {

// "LB" & n, n written with the format "0": 1024 gives "LB1024".
QString AssessmentText(qint64 n);

// Takes and stores the next number on the shared connection. Raises platform::DatabaseError when
// the counter has no row or the database refuses; nothing is taken then.
QString TakeAssessmentNumber();
// The same on a given connection (another workstation's, in tests). Called inside an open
// transaction it joins that transaction (and is then undone with it).
QString TakeAssessmentNumber(platform::Connection& connection);

// The next credit-memo advice number, "LB" & the counter's value, advancing the counter by one (a
// null counter gives LB0 and leaves 1). Atomic between workstations like the assessment number;
// called inside an open transaction it joins it, so that a failed refund gives its number back.
// Raises platform::DatabaseError when the counter has no row or the database refuses.
QString TakeCreditMemoAdviceNumber(platform::Connection& connection);

}  // namespace lab::assessment
