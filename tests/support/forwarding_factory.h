// A component factory that hands out what another one makes: a test overrides only the roles it
// changes (who signs in, which components record their calls).
#pragma once

#include "platform/components.h"

#include <memory>
#include <utility>

namespace support {

// Each create call is passed unchanged to the inner factory. A subclass overrides only the roles
// it changes, such as createCurrentUser to change who signs in, and every other role still comes
// from the inner factory.
class ForwardingFactory : public platform::ComponentFactory {
public:
    // The forwarder shares ownership, so the inner factory lives at least as long as the forwarder
    // does.
    explicit ForwardingFactory(std::shared_ptr<platform::ComponentFactory> inner) : m_inner(std::move(inner)) {}

    std::unique_ptr<platform::CurrentUser> createCurrentUser() override { return m_inner->createCurrentUser(); }
    std::unique_ptr<platform::CodeSearch> createCodeSearch() override { return m_inner->createCodeSearch(); }
    std::unique_ptr<platform::LabCodeSearch> createLabCodeSearch() override { return m_inner->createLabCodeSearch(); }
    std::unique_ptr<platform::RightsPrompt> createRightsPrompt() override { return m_inner->createRightsPrompt(); }
    std::unique_ptr<platform::AdmissionSearch> createAdmissionSearch() override { return m_inner->createAdmissionSearch(); }
    std::unique_ptr<platform::ResultEntry> createResultEntry() override { return m_inner->createResultEntry(); }
    std::unique_ptr<platform::LISResultEntry> createLISResultEntry() override { return m_inner->createLISResultEntry(); }
    std::unique_ptr<platform::ResultViewer> createResultViewer() override { return m_inner->createResultViewer(); }
    std::unique_ptr<platform::Worklist> createWorklist() override { return m_inner->createWorklist(); }
    std::unique_ptr<platform::SuppliesList> createSuppliesList() override { return m_inner->createSuppliesList(); }
    std::unique_ptr<platform::SupplyRecord> createSupplyRecord() override { return m_inner->createSupplyRecord(); }
    std::unique_ptr<platform::DesktopAgent> createDesktopAgent() override { return m_inner->createDesktopAgent(); }
    std::unique_ptr<platform::ScreenDesign> createScreenDesign() override { return m_inner->createScreenDesign(); }

protected:
    // Lets an override build on what the inner factory makes, for example by wrapping the object
    // it returns so that its calls are recorded.
    platform::ComponentFactory& inner() { return *m_inner; }

private:
    // Every method dereferences this without a check, so the factory passed in must not be null.
    std::shared_ptr<platform::ComponentFactory> m_inner;
};

}  // namespace support
