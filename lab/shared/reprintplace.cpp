#include "lab/shared/reprintplace.h"

#include <utility>

namespace lab {

namespace {
std::function<bool(const QKeySequence&)>& mainKeyOpens() {
    static std::function<bool(const QKeySequence&)> opens;
    return opens;
}
}  // namespace

void SetMainKeyOpens(std::function<bool(const QKeySequence&)> opens) { mainKeyOpens() = std::move(opens); }

bool ReprintPlace::opensForSignedIn() const {
    if (isEmpty()) return false;
    const auto& opens = mainKeyOpens();
    return !opens || opens(key);
}

QString ReprintPlace::printsItAgain() const {
    if (isEmpty()) return {};
    if (opensForSignedIn()) return QStringLiteral("%1 prints it again").arg(name);
    return QStringLiteral("a user with the right to reprint %1 can print it again").arg(reprints);
}

QString ReprintPlace::printAgainSentence() const {
    if (isEmpty()) return {};
    if (opensForSignedIn()) return QStringLiteral("Print it again from %1.").arg(name);
    return QStringLiteral("A user with the right to reprint %1 can print it again.").arg(reprints);
}

}  // namespace lab
