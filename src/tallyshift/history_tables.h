#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/dates.h"

namespace tallyshift {

// One table of the working database that the copy engine moves, with the date column that
// selects and orders its rows. `step` is the progress-bar value once the table is done.
struct HistoryTable {
    int step;
    std::string_view table;
    std::string_view dateColumn;  // empty for the client table: every row, none deleted
    // The day is a text (GTVacuno.Fecha): "yyyy-mm-dd" as dates are stored, or "dd/mm/yyyy" as
    // the application may write it. Any other text is never selected.
    bool dayIsText = false;

    bool isClientTable() const { return dateColumn.empty(); }
};

// The tables in the order they are moved: cabecera (0), gtarti (3), gthora (4), gtInfVen (5),
// gtsecs (6), gtvend (7), tickets (8), cliente (10) and, when `cattle` is true, GTVacuno (11).
std::vector<HistoryTable> historyTables(bool cattle);

// The progress bar's maximum: 11 with the cattle switch on, else 10.
int lastStep(bool cattle);

// The old engine's date literal of a day: "#mm/dd/yyyy#".
std::string jetDate(const support::DateTime& day);

// The selection query of `table` for the days `lower` to `upper`, as it is logged; "SELECT *
// FROM cliente" for the client table. The GTVacuno query has no blank before its comparison
// signs, as the application has always logged it.
std::string selectionQuery(const HistoryTable& table, const support::DateTime& lower,
                           const support::DateTime& upper);

// The day of a row as the engine compares and orders it: the date column itself, or for a table
// whose day is a text, that text turned into "yyyy-mm-dd" from either of its forms.
std::string dayExpression(const HistoryTable& table);
// `day` as dayExpression is compared with: jetDate, or the text 'yyyy-mm-dd'.
std::string dayLiteral(const HistoryTable& table, const support::DateTime& day);

// The selection query as it is executed: selectionQuery's rows, of either form of a text day,
// ordered by their day. The same text as selectionQuery except for a table whose day is a text,
// which the engine would compare and order as a text.
std::string executedQuery(const HistoryTable& table, const support::DateTime& lower,
                          const support::DateTime& upper);

}  // namespace tallyshift
