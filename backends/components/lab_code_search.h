// The stand-in of the laboratory code look-up: exams (1), specimens (2), companies (3), specimens
// of one exam (5), result form formats (7), reagents (8), age groups (10) and machines (27). An
// exact code answers at once; otherwise the search window opens, filtered with the text.
#pragma once

#include "backends/components/stand_in_components.h"
#include "platform/components.h"

namespace components {

class StandInLabCodeSearch : public platform::LabCodeSearch {
public:
    explicit StandInLabCodeSearch(ConnectionSource source);

    void setConnection(std::shared_ptr<platform::Connection> connection) override { m_connection = std::move(connection); }
    // Filters: kind 1 "B" lists the exams that may be charged (active ones), any other letter all
    // exams; kind 3 "V" lists the research studies, any other letter every company; kind 5 takes
    // the exam code; kind 10 takes the age group to start on.
    platform::Record showSearchForm(long kind, const QString& text, const QString& filter) override;

private:
    platform::Connection& connection();

    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
};

}  // namespace components
