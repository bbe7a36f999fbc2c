#pragma once

#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/table_def.h"

namespace tallyshift {

// The tables of a monthly archive, in the order CreateArchive defines them, each with its
// fields in order: cabecera, tickets, gtsecs, gtvend, gtarti, gtInfVen, gthora, GTVacuno (only
// when `cattle` is true) and Cliente. No indexes, no keys. CopyRun copies by these field names,
// so every one of them must exist in the working table of the same name.
std::vector<dbaccess::TableDef> archiveTables(bool cattle);

// Defines one archive table in `archive`. Database errors pass to the caller.
void DefineTable(dbaccess::Database& archive, const dbaccess::TableDef& table);

}  // namespace tallyshift
