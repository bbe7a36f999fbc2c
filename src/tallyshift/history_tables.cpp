#include "tallyshift/history_tables.h"

#include <fmt/format.h>

namespace tallyshift {

std::vector<HistoryTable> historyTables(bool cattle) {
    std::vector<HistoryTable> tables{
        {0, "cabecera", "D_FECHA"}, {3, "gtarti", "FECHA"}, {4, "gthora", "FECHA"},
        {5, "gtInfVen", "FECHA"},   {6, "gtsecs", "FECHA"}, {7, "gtvend", "FECHA"},
        {8, "tickets", "D_FECHA"},  {10, "cliente", ""},
    };
    if (cattle) tables.push_back({11, "GTVacuno", "FECHA"});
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

}  // namespace tallyshift
