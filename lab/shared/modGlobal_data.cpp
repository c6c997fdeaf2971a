// Server clock, holiday greeting, age, format code, medical-technologist name, the shared
// connection's set-up and the code search initialisation.
#include "lab/shared/modGlobal.h"

#include "lab/shared/globals.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QDebug>

#include <stdexcept>

namespace modGlobal {

using lab::db;
using lab::G;

namespace {
// Takes a QDateTime as it is and a QDate at midnight; anything else goes through vb::CDate, then
// through QVariant's own conversion if that is invalid, so the result can still be invalid.
QDateTime toDateTime(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    QDateTime dt = vb::CDate(v);
    if (!dt.isValid()) dt = v.toDateTime();
    return dt;
}
}  // namespace

// Accepts a date, the date part of a date-time, or anything vb::CDate turns into a valid date;
// everything else throws invalid_argument, so callers fail rather than go on with a null date.
QDate RequireDate(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDate) return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().date();
    const QDateTime dt = vb::CDate(value);
    if (!dt.isValid()) throw std::invalid_argument("Type mismatch");
    return dt.date();
}

// Each call resets the timeout and default database on the user's connection object, which is
// returned rather than a new one.
std::shared_ptr<platform::Connection> ConnectionOf(const platform::CurrentUser& user) {
    auto connection = user.SQLConnection();
    if (!connection) throw platform::DatabaseError(QStringLiteral("Not connected to the database."));
    connection->setCommandTimeout(120);
    // The laboratory's own database, whatever database the log-on landed in.
    connection->setDefaultDatabase(QStringLiteral("LABORATORY"));
    return connection;
}

// InitCodeSearch hands the search whatever gcnnMain holds when it runs, so this must come first
// for the search to use the current user's connection.
void UseCurrentUserConnection() { G().gcnnMain = ConnectionOf(lab::currentUser()); }

void InitCodeSearch() {
    auto& g = G();
    // gobjCodeSearch must already exist; the server name and class set-up come before the company,
    // mode and connection.
    if (!g.gobjCodeSearch) throw std::runtime_error("Object variable or With block variable not set");
    platform::CodeSearch& search = *g.gobjCodeSearch;
    search.setMTS_Server(g.gstrMtsServerName);
    search.Initialize_Classes();
    search.setCompanyName(g.gstrCompany);
    search.setSearchMode(true);
    search.setConnection(g.gcnnMain);
}

QDateTime GetServerDate() {
    platform::Recordset rs = db().query(QStringLiteral("SELECT getdate() as serverdate"));
    return toDateTime(rs.value(QStringLiteral("serverdate")));
}

QString GetServerDateText() {
    platform::Recordset rs = db().query(QStringLiteral("Select convert(varchar(10),getdate(),101) as DateToday"));
    return rs.text(QStringLiteral("DateToday"));
}

bool IsServerSunday() {
    platform::Recordset rs = db().query(QStringLiteral("select datepart(weekday, GETDATE()) as wd"));
    // Weekday 1 is Sunday only under SQL Server's default DATEFIRST of 7.
    return rs.value(QStringLiteral("wd")).toInt() == 1;
}

// Also sets gblnHoliday: any row from the procedure marks a holiday, and a blank HolidayGreeting
// falls back to "Today is " plus HolidayName, e.g. "Today is New Year.". Any exception, including
// one from IsServerSunday, is logged and gives no holiday and an empty greeting.
QString GetHolidayGreeting() {
    auto& g = G();
    try {
        QString greeting;
        platform::Recordset rs = db().call(QStringLiteral("Build_File..global_HolidayTagging"));
        if (!rs.eof()) {
            g.gblnHoliday = true;
            greeting = rs.text(QStringLiteral("HolidayGreeting"));
            if (greeting.isEmpty())
                greeting = QStringLiteral("Today is ") + rs.text(QStringLiteral("HolidayName")) + QLatin1Char('.');
            return greeting;
        }
        g.gblnHoliday = false;
        return IsServerSunday() ? QStringLiteral("Today is Sunday.") : QString();
    } catch (const std::exception& e) {
        qDebug() << "GetHolidayGreeting:" << e.what();
        g.gblnHoliday = false;
        return {};
    }
}

// The birth date of an empty text comes from the local clock, while the reference is the server's
// time. Text that is not a date throws from RequireDate and is not caught here.
QString ComputeAge(const QString& birthDate) {
    // An empty birth date is someone born today; the caller's own text stays empty.
    const QDate born = birthDate.isEmpty() ? platform::environment().now().date() : RequireDate(birthDate);
    const QDateTime serverNow = GetServerDate();
    platform::Recordset rs = db().query(QStringLiteral("Select Laboratory.dbo.fn_LabComputeAge (?,?) as Age"),
                                        {born, serverNow});
    // No row from the function gives the text "0".
    if (rs.eof()) return QStringLiteral("0");
    return rs.text(QStringLiteral("Age"));
}

QString GetLabFormatCode(const QString& valueType, const QString& formType) {
    // grstMain is the shared result of this look-up: opened, read and released here.
    auto& rs = G().grstMain;
    rs = db().query(QStringLiteral("Select Laboratory.dbo.fn_LabGetFormatCode (?,?) as Code"), {valueType, formType});
    QString code;
    if (!rs.eof()) {
        code = rs.text(QStringLiteral("Code"));
        // A numeric code worth zero, such as "0" or "0.00", means no format code and is returned
        // empty.
        if (vb::IsNumeric(code) && vb::Val(code) == 0) code.clear();
    }
    rs = platform::Recordset();
    return code;
}

QString GetMedTechName() {
    const QString employee = lab::currentUser().Employeecode();
    platform::Recordset rs = db().call(QStringLiteral("Laboratory..Lab_GetMedTech"), {employee});
    // No matching medical technologist gives an empty name.
    if (rs.eof()) return {};
    return rs.text(QStringLiteral("Medtech"));
}

}  // namespace modGlobal
