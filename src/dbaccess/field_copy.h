#pragma once

#include <cstddef>
#include <vector>

#include "dbaccess/recordset.h"

namespace dbaccess {

// A field of a target recordset and the source field it is copied from, by position.
struct FieldPair {
    std::size_t to = 0;
    std::size_t from = 0;
};

// Sets the fields of the row being added or edited in `target` from the current row of
// `source`, pair by pair, as setAt(to, getAt(from)) would, with the same result to the byte and
// the same errors. Where both recordsets keep rows as the engine stores them and the target
// field would store the source's form unchanged (storesAsIs), that form is copied as it is,
// without making a value of it and converting it back; every other field goes through its
// value. For moving many rows between tables of the same fields.
void copyFields(const Recordset& source, Recordset& target, const std::vector<FieldPair>& pairs);

}  // namespace dbaccess
