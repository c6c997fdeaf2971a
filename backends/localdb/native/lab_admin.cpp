// The administration windows' server-side look-ups: the laboratory's right codes, an employee by
// code and his grants (one procedure, by mode), and the name of the employee behind an audit line.
#include "backends/localdb/localdb.h"

namespace {

// Mode '3': every right code with its description; '2': the employee of the given code;
// '0': the employee's grants. Any other mode returns nothing.
platform::Recordset labGetLabUsers(localdb::LocalConnection& c, const QVariantList& args) {
    const QString mode = args.value(0).toString().trimmed();
    const QString code = args.value(1).toString();
    if (mode == QLatin1String("3"))
        return c.queryNative(QStringLiteral("SELECT Code, Rights FROM Laboratory.tbLabRights ORDER BY Code"));
    if (mode == QLatin1String("2"))
        return c.queryNative(
            QStringLiteral("SELECT EmployeeID, trim(coalesce(LastName, '') || ', ' || coalesce(FirstName, '') || ' ' || "
                           "coalesce(MiddleName, '')) AS EmployeeName FROM Password.tbPasswordMaster WHERE EmployeeID = ?1"),
            {code});
    if (mode == QLatin1String("0"))
        return c.queryNative(
            QStringLiteral("SELECT RightCode, Active FROM Laboratory.tbLabPasswordMain WHERE EmployeeID = ?1 ORDER BY RightCode"),
            {code});
    return platform::Recordset({QStringLiteral("Code")}, {});
}

// The acting employee's name: the medical technologist's when he is one (with his title), else the
// signed-in employee's; empty for an unknown code.
QVariant labGetMedTech(localdb::LocalConnection& c, const QVariantList& args) {
    const QString code = args.value(0).toString();
    platform::Recordset rs = c.queryNative(
        QStringLiteral("SELECT FirstName || ' ' || LastName FROM Build_File.tbCoMedTech WHERE MedTechID = ?1 "
                       "UNION ALL SELECT coalesce(FirstName, '') || ' ' || coalesce(LastName, '') "
                       "FROM Password.tbPasswordMaster WHERE EmployeeID = ?1 LIMIT 1"),
        {code});
    return rs.eof() ? QVariant(QString()) : QVariant(rs.text(0).trimmed());
}

const bool registered = [] {
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_GetLabUsers"),
                                     {QStringLiteral("@Mode"), QStringLiteral("@Code")}, labGetLabUsers);
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_LabGetMedTech"), 1, labGetMedTech);
    return true;
}();

}  // namespace
