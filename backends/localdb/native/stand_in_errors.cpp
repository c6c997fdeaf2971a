// A stand-in procedure written in SQL refuses an action the way the server's RAISERROR does: a
// statement of the procedure selects this function with the message, and the call fails with it
// (the procedure's savepoint undoes what it wrote before).
#include "backends/localdb/localdb.h"

namespace {

QVariant labRaiseError(localdb::LocalConnection&, const QVariantList& args) {
    throw platform::DatabaseError(args.value(0).toString());
}

const bool registered = [] {
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_LabRaiseError"), 1, labRaiseError);
    return true;
}();

}  // namespace
