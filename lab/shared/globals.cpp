/*
 * Keeps the one shared state of the run and two registries: resets added by other folders through
 * onGlobalsReset, and the run slots of Qt objects that takeRunObjects can empty. db and
 * currentUser hand out the connection and user, or throw when either is missing.
 */
#include "lab/shared/globals.h"

#include <stdexcept>
#include <vector>

namespace lab {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

Globals& G() {
    static Globals g;
    return g;
}

// The fields are rebuilt first, so each registered reset already sees the start values.
void resetGlobals() {
    G() = Globals();
    for (auto& r : resets()) r();
}

void onGlobalsReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

namespace {
struct ObjectSlot {
    QObject* (*held)();
    void (*empty)();
};
std::vector<ObjectSlot>& objectSlots() {
    static std::vector<ObjectSlot> s;
    return s;
}
}  // namespace

void detail::addObjectSlot(QObject* (*held)(), void (*empty)()) { objectSlots().push_back({held, empty}); }

// A slot holding null, or an object letGo declines, is left as it is; the objects taken are
// returned undeleted.
QList<QObject*> takeRunObjects(const std::function<bool(QObject*)>& letGo) {
    QList<QObject*> taken;
    for (const ObjectSlot& slot : objectSlots()) {
        QObject* object = slot.held();
        if (!object || !letGo(object)) continue;
        slot.empty();
        taken << object;
    }
    return taken;
}

platform::Connection& db() {
    auto& c = G().gcnnMain;
    if (!c) throw platform::DatabaseError(QStringLiteral("Not connected to the database."));
    return *c;
}

platform::CurrentUser& currentUser() {
    auto& u = G().gobjCurrentUser;
    if (!u) throw std::runtime_error("Object variable or With block variable not set");
    return *u;
}

}  // namespace lab
