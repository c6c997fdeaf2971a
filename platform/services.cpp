#include "platform/dialogs.h"
#include "platform/settings.h"

#include <stdexcept>
#include <utility>

namespace platform {
namespace {
Dialogs* g_dialogs = nullptr;
Registry* g_registry = nullptr;
Environment* g_environment = nullptr;

template <typename T>
T& require(T* p, const char* what) {
    if (!p) throw std::logic_error(std::string("no ") + what + " installed");
    return *p;
}
}  // namespace

Dialogs& dialogs() { return require(g_dialogs, "dialogs"); }
Dialogs* setDialogs(Dialogs* d) { return std::exchange(g_dialogs, d); }
Registry& registry() { return require(g_registry, "registry"); }
Registry* setRegistry(Registry* r) { return std::exchange(g_registry, r); }
Environment& environment() { return require(g_environment, "environment"); }
Environment* setEnvironment(Environment* e) { return std::exchange(g_environment, e); }

MsgResult msgBox(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) {
    return dialogs().message(MessageRequest{prompt, buttons, icon, title, defaultButton});
}

int showModal(QWidget* window) { return dialogs().showModal(window); }

}  // namespace platform
