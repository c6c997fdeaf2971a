/*
 * Describes the three code lists in a function-local static table built on the first call and
 * finds one by a linear scan on its list type. glngLabCodeType keeps the current type in another
 * function-local static and, on its first call only, registers a reset hook that puts the type
 * back to 0.
 */
#include "lab/buildfiles/reference/LabCodeLists.h"

#include "lab/shared/globals.h"

namespace lab::labcodes {

const CodeList* codeList(long listType) {
    // The table's order differs from the enum values, which is harmless because the lookup
    // compares each entry's listType field. Ova alone has five columns and a class, and each
    // widths vector has one entry per column.
    static const CodeList lists[] = {
        {Ova, QStringLiteral("2"), QStringLiteral("Build_File..global_SearchOVA"), 5,
         QStringLiteral("OVA ID?OVA?CLASS?Status?"), {0, 650, 2300, 600, 600}, 4, true,
         QStringLiteral("The OVA build field has no data."),
         QStringLiteral("select max(cast(ovaid as integer)) as lastnumber from Build_File..tbCoova"),
         QStringLiteral("delete from Build_File..tbCoova where ovaid = ? ")},
        {Antibiotics, QStringLiteral("1"), QStringLiteral("Build_File..global_SearchAntibiotics"), 4,
         QStringLiteral("CODE?DESCRIPTION?STATUS?"), {0, 650, 2650, 700}, 3, false,
         QStringLiteral("The Antibiotics build field has no data."),
         QStringLiteral("select max(cast(code as integer)) as lastnumber from Build_File..tbCoantibiotic"),
         QStringLiteral("delete from Build_File..tbCoantibiotic where code = ? ")},
        {Amoeba, QStringLiteral("0"), QStringLiteral("Build_File..global_SearchAmoeba"), 4,
         QStringLiteral("CODE?DESCRIPTION?Status?"), {0, 650, 2750, 700}, 3, false,
         QStringLiteral("The Amoeba build field has no data."),
         QStringLiteral("select max(cast(amoebaid as integer)) as lastnumber from Build_File..tbCoamoeba"),
         QStringLiteral("delete from Build_File..tbCoamoeba where amoebaid = ? ")},
    };
    for (const CodeList& list : lists)
        if (list.listType == listType) return &list;
    return nullptr;
}

long& glngLabCodeType() {
    static long type = 0;
    // The initialiser of a function-local static runs once, so the reset hook is added only once,
    // however often the accessor is called.
    static const bool registered = [] {
        lab::onGlobalsReset([] { type = 0; });
        return true;
    }();
    (void)registered;
    // Returns a reference, so callers set the type by assigning through it.
    return type;
}

}  // namespace lab::labcodes
