#include "dbaccess/field_index.h"

#include <cstdint>

namespace dbaccess {
namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsLowered(std::string_view lowered, std::string_view name) {
    if (lowered.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (lowered[i] != lowerAscii(name[i])) return false;
    }
    return true;
}

}  // namespace

FieldIndex::FieldIndex(const std::vector<FieldDef>& fields) {
    std::size_t size = 8;
    while (size < 2 * fields.size())
        size *= 2;
    slots_.resize(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (find(fields[i].name) != npos) continue;
        std::size_t at = hash(fields[i].name) & (size - 1);
        while (slots_[at].position != npos)
            at = (at + 1) & (size - 1);
        for (char c : fields[i].name)
            slots_[at].lowered += lowerAscii(c);
        slots_[at].position = i;
    }
}

std::size_t FieldIndex::find(std::string_view name) const {
    if (slots_.empty()) return npos;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash(name) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.position == npos) return npos;
        if (equalsLowered(slot.lowered, name)) return slot.position;
    }
}

// The length and the lower-cased first, middle and last bytes, mixed: enough to spread the
// names of a table (des_plu1 .. des_plu20, tran_*, tar1 .. tar10) over the slots, at a fixed
// cost whatever their length; every field name is looked up at each get and set.
std::size_t FieldIndex::hash(std::string_view name) {
    if (name.empty()) return 0;
    const auto byte = [&](std::size_t at) {
        return std::uint64_t{static_cast<unsigned char>(lowerAscii(name[at]))};
    };
    std::uint64_t h =
        name.size() | byte(0) << 8 | byte(name.size() / 2) << 16 | byte(name.size() - 1) << 24;
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace dbaccess
