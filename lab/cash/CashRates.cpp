/*
 * Picks the base rate a cash patient pays for one exam from the laboratory's cash basis, and tells
 * the caller whether that choice needs the exam record's rates loaded at all.
 */
#include "lab/cash/CashRates.h"

#include "platform/vb.h"

namespace lab::cash {

bool CashBasisReadsExamRecord(const QString& cashBasis, bool erVisit) {
    return cashBasis == QLatin1String("1") || cashBasis == QLatin1String("2") || erVisit;
}

platform::Money CashBaseRate(const QString& cashBasis, bool erVisit, const QString& roomClass,
                             const ExamRecordRates& record, const std::array<platform::Money, 7>& lookupAtoG) {
    if (cashBasis == QLatin1String("1")) return record.rateG;
    if (cashBasis == QLatin1String("2")) return record.rateA;
    if (erVisit) return record.rateI;
    if (cashBasis == QLatin1String("3")) {
        const QString c = vb::Trim(roomClass);
        // The trimmed class must be one letter from A to G. For example "B" gives index 1 and
        // lookupAtoG[1], while an empty class or "AB" falls back to index 0.
        if (c.size() == 1 && c[0] >= u'A' && c[0] <= u'G') return lookupAtoG[size_t(c[0].unicode() - u'A')];
        return lookupAtoG[0];
    }
    return platform::Money();
}

}  // namespace lab::cash
