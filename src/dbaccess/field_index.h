#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dbaccess/table_def.h"

namespace dbaccess {

// The positions of a recordset's fields by name, without regard to ASCII case, built once when
// the recordset opens. A lookup neither allocates nor copies the name.
class FieldIndex {
  public:
    FieldIndex() = default;
    // When two fields share a name (a snapshot of a join), the first one wins.
    explicit FieldIndex(const std::vector<FieldDef>& fields);

    // The position of `name` in the fields given; npos when there is no such field.
    std::size_t find(std::string_view name) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  private:
    struct Slot {
        std::string lowered;
        std::size_t position = npos;
    };
    static std::size_t hash(std::string_view name);

    std::vector<Slot> slots_;  // open addressing; the size is a power of two, at least 2x fields
};

}  // namespace dbaccess
