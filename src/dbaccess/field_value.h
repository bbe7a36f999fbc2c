#pragma once

#include "dbaccess/table_def.h"
#include "dbaccess/value.h"

namespace dbaccess {

// The value a caller sets, checked and converted to what the column stores: Booleans 1/0,
// dates ISO text, whole numbers range-checked, Currency rounded to 4 decimals, texts within the
// column's size. kConversion (3421), kNumericOverflow (3349) or kFieldTooSmall (3163), naming the
// field, when it cannot be stored.
Value toStored(const FieldDef& field, const Value& v);
// The same, taking a text over instead of copying it.
Value toStored(const FieldDef& field, Value&& v);

// The value a caller reads, from what the column stores: Boolean columns give a Boolean (any
// non-zero is True), Date columns a date when the text is one, real columns a double.
Value fromStored(const FieldDef& field, Value stored);

// Whether `stored`, as the engine holds it in a `source` field, is what toStored(target,
// fromStored(source, stored)) gives, so that a copy may take it as it is. Answered without
// converting; false where it cannot be told cheaply (another kind of field, Single, Currency),
// and for anything the value copy would change or refuse.
bool storesAsIs(const FieldDef& source, const FieldDef& target, const Value& stored);

// Whether writing `set` (as toStored gives it) over `stored` (as the engine holds it) would
// leave the column as it is. `wholeRealsAsIntegers`: the column's affinity keeps a real with a
// whole value as the integer (keepsWholeRealsAsIntegers), so 0.0 set over a stored 0 changes
// nothing.
bool leavesAsStored(const Value& set, const Value& stored, bool wholeRealsAsIntegers);

}  // namespace dbaccess
