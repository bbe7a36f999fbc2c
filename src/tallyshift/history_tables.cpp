#include "tallyshift/history_tables.h"

#include <fmt/format.h>

namespace tallyshift {

std::vector<HistoryTable> historyTables(bool cattle) {
    std::vector<HistoryTable> tables{
        {0, "cabecera", "D_FECHA"}, {3, "gtarti", "FECHA"}, {4, "gthora", "FECHA"},
        {5, "gtInfVen", "FECHA"},   {6, "gtsecs", "FECHA"}, {7, "gtvend", "FECHA"},
        {8, "tickets", "D_FECHA"},  {10, "cliente", ""},
    };
    if (cattle) tables.push_back({11, "GTVacuno", "FECHA", true});
    return tables;
}

int lastStep(bool cattle) {
    return cattle ? 11 : 10;
}

std::string jetDate(const support::DateTime& day) {
    return fmt::format("#{:02}/{:02}/{:04}#", day.month, day.day, day.year);
}

std::string selectionQuery(const HistoryTable& t, const support::DateTime& lower,
                           const support::DateTime& upper) {
    if (t.isClientTable()) return fmt::format("SELECT * FROM {}", t.table);
    const char* blank = t.table == "GTVacuno" ? "" : " ";
    return fmt::format("SELECT * FROM {0} WHERE {1}{2}>= {3} AND {1}{2}<= {4} ORDER BY {1}",
                       t.table, t.dateColumn, blank, jetDate(lower), jetDate(upper));
}

// The engine compares a text column as a text, so "03/11/2025" would come before every date of
// this century and never be selected. Both forms become the one that compares as its day does.
std::string dayExpression(const HistoryTable& t) {
    if (!t.dayIsText) return std::string(t.dateColumn);
    // "dd/mm/yyyy" as a like pattern, escaped so that no "??" begins a trigraph.
    constexpr const char* kDefaultForm = "?\?/?\?/?\?\?\?";
    return fmt::format(
        "iif({0} like '{1}', mid({0},7,4) & '-' & mid({0},4,2) & '-' & mid({0},1,2), {0})",
        t.dateColumn, kDefaultForm);
}

std::string dayLiteral(const HistoryTable& t, const support::DateTime& day) {
    if (!t.dayIsText) return jetDate(day);
    return fmt::format("'{:04}-{:02}-{:02}'", day.year, day.month, day.day);
}

std::string executedQuery(const HistoryTable& t, const support::DateTime& lower,
                          const support::DateTime& upper) {
    if (!t.dayIsText) return selectionQuery(t, lower, upper);
    return fmt::format("SELECT * FROM {0} WHERE {1} >= {2} AND {1} <= {3} ORDER BY {1}", t.table,
                       dayExpression(t), dayLiteral(t, lower), dayLiteral(t, upper));
}

}  // namespace tallyshift
