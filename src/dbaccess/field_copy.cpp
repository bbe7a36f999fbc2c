/*
 * Copies fields from the source's current row into the target's pending row, passing stored forms
 * through unchanged where storesAsIs allows.
 */
#include "dbaccess/field_copy.h"

#include "dbaccess/field_value.h"

namespace dbaccess {

void copyFields(const Recordset& source, Recordset& target, const std::vector<FieldPair>& pairs) {
    const std::vector<FieldDef>& from = source.fields();
    const std::vector<FieldDef>& to = target.fields();
    for (const FieldPair& p : pairs) {
        const Value* stored = source.storedField(p.from);
        // If the target position is out of range or setStoredField refuses, the field takes the
        // value path instead.
        if (stored && p.to < to.size() && storesAsIs(from[p.from], to[p.to], *stored) &&
            target.setStoredField(p.to, *stored))
            continue;
        target.setAt(p.to, source.getAt(p.from));
    }
}

}  // namespace dbaccess
