// The stand-in of the code search: addresses (0), doctors (1), laboratory exams (18) and sections
// (19). An exact code answers at once, without a window (callers rely on that inside their save
// transactions); anything else opens the search window filtered with the text.
#pragma once

#include "backends/components/stand_in_components.h"
#include "platform/components.h"

#include <QString>

namespace components {

class StandInCodeSearch : public platform::CodeSearch {
public:
    explicit StandInCodeSearch(ConnectionSource source);

    void setMTS_Server(const QString& server) override { m_mtsServer = server; }
    void Initialize_Classes() override;
    void setCompanyName(const QString& name) override { m_companyName = name; }
    // False: only exact codes are answered, no window is shown.
    void setSearchMode(bool interactive) override { m_searchMode = interactive; }
    bool SearchMode() const override { return m_searchMode; }
    void setConnection(std::shared_ptr<platform::Connection> connection) override { m_connection = std::move(connection); }

    bool SearchListing(const QString& text, long kind) override;
    bool Cancelled() const override { return m_cancelled; }

    const platform::Record& AddressRecord() const override { return m_address; }
    const platform::Record& DoctorRecord() const override { return m_doctor; }
    const platform::Record& LABExamRecord() const override { return m_exam; }
    const platform::Record& LABSectionRecord() const override { return m_section; }

private:
    platform::Connection& connection();
    platform::Record* recordOfKind(long kind);

    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
    QString m_mtsServer, m_companyName;
    bool m_searchMode = true;
    bool m_cancelled = false;
    platform::Record m_address, m_doctor, m_exam, m_section;
};

}  // namespace components
