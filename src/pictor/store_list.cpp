#include "pictor/store_list.h"

#include <optional>

#include <fmt/format.h>

#include "support/line_file.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace pictor {

namespace {

constexpr int kLastStore = 99;

// The store of folder `n`, when it is one.
std::optional<Store> ReadStore(const ProgramFolder& folder, int n) {
    std::filesystem::path serCfg = folder(fmt::format("\\t{:02}\\ser.cfg", n));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(serCfg, ec)) return std::nullopt;
    support::LineReader reader(serCfg, support::CodePage::installation(),
                               support::LineReader::Decoding::Lenient);
    Store store{n, {}};
    std::string active;
    if (!reader.next(store.address) || !reader.next(active)) return std::nullopt;
    if (support::val(active) != 1) return std::nullopt;
    return store;
}

}  // namespace

std::string Store::entry() const {
    return fmt::format("T{:02} - {}", number, address);
}

std::vector<Store> ReadStoreList(const ProgramFolder& folder) {
    std::vector<Store> stores;
    for (int n = 1; n <= kLastStore; ++n) {
        try {
            if (auto store = ReadStore(folder, n)) stores.push_back(std::move(*store));
        } catch (const support::RuntimeError&) {
            // An unreadable ser.cfg leaves its store out, like a missing one.
        }
    }
    return stores;
}

std::string AddressOfEntry(std::string_view entry) {
    // Counted in characters, as the entry is shown; a missing " -" counts as position 0.
    std::size_t dash = entry.find(" -");
    std::size_t position =
        dash == std::string_view::npos ? 0 : support::charLength(entry.substr(0, dash)) + 1;
    return std::string(support::trim(support::mid(entry, position + 3)));
}

}  // namespace pictor
