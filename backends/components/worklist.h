// The instrument worklist's stand-in: a window that lists the pending exams of the section of the
// workstation's chosen instrument, over the program's connection.
#pragma once

#include "backends/components/stand_in_components.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace components {

class WorklistWindow : public QDialog {
    Q_OBJECT
public:
    WorklistWindow();
    QLabel* lblHeading;
    QTableWidget* grdWork;
};

class StandInWorklist : public platform::Worklist {
public:
    explicit StandInWorklist(ConnectionSource source) : m_source(std::move(source)) {}
    void setSupervisorId(const QString& code) override { m_supervisor = code; }
    void setEmployeecode(const QString& code) override { m_employee = code; }
    void setEmployeeName(const QString& name) override { m_name = name; }
    void setClerk(bool clerk) override { m_clerk = clerk; }
    // Lists the work and returns when the window closes.
    void Show_Worklist() override;

private:
    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
    QString m_supervisor, m_employee, m_name;
    bool m_clerk = false;
};

}  // namespace components
