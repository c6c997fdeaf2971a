/*
 * Creates the three result components through the program's component factory and turns exceptions
 * into the text shown to users. Every creator throws std::runtime_error naming the component when
 * no factory is set or the factory returns null, so callers never receive an empty pointer.
 */
#include "lab/results/ResultComponents.h"

#include "lab/shared/globals.h"
#include "platform/database.h"

#include <stdexcept>

namespace lab::results {

namespace {
template <class T, class Create>
std::unique_ptr<T> createComponent(Create create, const char* progId) {
    platform::ComponentFactory* factory = G().components.get();
    // With no factory, create is never called, and the null result leads to the throw below.
    std::unique_ptr<T> component = factory ? create(*factory) : nullptr;
    if (!component) throw std::runtime_error(std::string("Cannot create the component ") + progId + ".");
    return component;
}
}  // namespace

std::unique_ptr<platform::ResultEntry> CreateResultEntry() {
    return createComponent<platform::ResultEntry>([](platform::ComponentFactory& f) { return f.createResultEntry(); },
                                                  "Vantrelle.clsResultEntry");
}

std::unique_ptr<platform::LISResultEntry> CreateLISResultEntry() {
    return createComponent<platform::LISResultEntry>(
        [](platform::ComponentFactory& f) { return f.createLISResultEntry(); }, "Ostravelle.clsLISResultEntry");
}

std::unique_ptr<platform::ResultViewer> CreateResultViewer() {
    return createComponent<platform::ResultViewer>([](platform::ComponentFactory& f) { return f.createResultViewer(); },
                                                   "Mirrovane.sovendrel");
}

QString ErrorText(const std::exception& e) {
    // Database errors give their own description; any other exception gives what() read as UTF-8.
    if (const auto* db = dynamic_cast<const platform::DatabaseError*>(&e)) return db->description();
    return QString::fromUtf8(e.what());
}

QString RequestNotFoundText(const QString& requestNumber) {
    // The number is trimmed first, so " 123 " prints as "Lab # 123 was not found: …".
    return QStringLiteral("Lab # %1 was not found: it may have been cancelled. Refresh the list and choose the request again.")
        .arg(requestNumber.trimmed());
}

}  // namespace lab::results
