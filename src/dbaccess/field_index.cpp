#include "dbaccess/field_index.h"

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

// FNV-1a over the lower-cased bytes, so that "Euros" and "euros" land in the same slot.
std::size_t FieldIndex::hash(std::string_view name) {
    std::size_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(lowerAscii(c));
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace dbaccess
