#include "lab/shared/reprintplace.h"

#include <QList>

#include <mutex>
#include <utility>

namespace lab {

namespace {
std::function<bool(const QKeySequence&)>& mainKeyOpens() {
    static std::function<bool(const QKeySequence&)> opens;
    return opens;
}

enum class Form { Clause, Sentence };

// What `place` says in `form` to a user for whom its key opens (`opens`) or does not.
QString wording(const ReprintPlace& place, Form form, bool opens) {
    if (form == Form::Clause)
        return opens ? QStringLiteral("%1 prints it again").arg(place.name)
                     : QStringLiteral("a user with the right to reprint %1 can print it again").arg(place.reprints);
    return opens ? QStringLiteral("Print it again from %1.").arg(place.name)
                 : QStringLiteral("A user with the right to reprint %1 can print it again.").arg(place.reprints);
}

// Every wording a place gave this run, once each, with the place and form that gave it: a text shown
// with it is worded again for another reader from these (a handful: two forms of two readers of
// each place).
struct Given {
    QString words;
    ReprintPlace place;
    Form form;
};

struct GivenWords {
    std::mutex lock;
    QList<Given> all;
};

GivenWords& givenWords() {
    static GivenWords given;
    return given;
}

QString give(const ReprintPlace& place, Form form) {
    if (place.isEmpty()) return {};
    QString words = wording(place, form, place.opensForSignedIn());
    GivenWords& given = givenWords();
    const std::lock_guard<std::mutex> lock(given.lock);
    bool known = false;
    for (const Given& g : given.all) known = known || g.words == words;
    if (!known) given.all.append({words, place, form});
    return words;
}
}  // namespace

void SetMainKeyOpens(std::function<bool(const QKeySequence&)> opens) { mainKeyOpens() = std::move(opens); }

bool ReprintPlace::opensForSignedIn() const {
    if (isEmpty()) return false;
    const auto& opens = mainKeyOpens();
    return !opens || opens(key);
}

QString ReprintPlace::printsItAgain() const { return give(*this, Form::Clause); }

QString ReprintPlace::printAgainSentence() const { return give(*this, Form::Sentence); }

QString WordedForSignedIn(const QString& shown) {
    QList<Given> given;
    {
        GivenWords& words = givenWords();
        const std::lock_guard<std::mutex> lock(words.lock);
        given = words.all;
    }
    // From the start on: the first wording met (the longest of those starting there), said again.
    QString out;
    qsizetype at = 0;
    for (;;) {
        const Given* met = nullptr;
        qsizetype metAt = -1;
        for (const Given& g : given) {
            const qsizetype i = shown.indexOf(g.words, at);
            if (i < 0) continue;
            if (!met || i < metAt || (i == metAt && g.words.size() > met->words.size())) {
                met = &g;
                metAt = i;
            }
        }
        if (!met) break;
        out += QStringView(shown).mid(at, metAt - at);
        out += wording(met->place, met->form, met->place.opensForSignedIn());
        at = metAt + met->words.size();
    }
    out += QStringView(shown).mid(at);
    return out;
}

}  // namespace lab
