#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dbaccess/value.h"

// The query dialect the tools were written in, translated once into SQLite SQL by a tokenizer.
//
//   "=true"/"<>false" in a condition     -> "<> 0"   (any non-zero is True)
//   "=false"/"<>true" in a condition     -> "= 0"
//   true/false elsewhere (set, values)   -> 1 / 0
//   isnull(x)                            -> (x) is null
//   distinct(x)                          -> distinct x
//   #mm/dd/yyyy[ hh:mm[:ss] [AM|PM]]#    -> the ISO text 'yyyy-mm-dd hh:mm:ss' (also #yyyy-mm-dd#)
//   'it''s', "text"                      -> a text
//   [name with blanks]                   -> "name with blanks"
//   &, mod, ucase, lcase, len, mid       -> ||, %, upper, lower, length, substr
//   like 'ab*c?'                         -> like 'ab%c_'
//   delete * from t                      -> delete from t
// Everything else passes through: comparisons, and/or/not, max(x) as y, order by, plain DDL.
//
// Names match without regard to case (the engine's identifiers do). Text comparison with =, <, >
// is exact (binary, case-sensitive), unlike the old engine, which ignored case: the tools only
// compare codes and flags. LIKE ignores the case of ASCII letters.
//
// In queries and criteria, literals become bound parameters, so one query shape is prepared
// once however many codes it is run with. In DDL and in order by / group by they stay inline.
namespace dbaccess::dialect {

enum class TokenKind { Word, Name, Number, Text, Date, Symbol };

// The engine the SQL is written for. The servers differ from SQLite only where their SQL does:
// every name is written in lower case (the server engine creates its tables and columns so, and
// PostgreSQL's quoted names are case-sensitive), LIKE ignores case on PostgreSQL through ILIKE,
// and len() counts characters on MariaDB through char_length(). The MariaDB session runs with
// ANSI_QUOTES and PIPES_AS_CONCAT, so quoting and || are the same text for all three.
enum class Engine { Sqlite, MariaDb, PostgreSql };

struct Token {
    TokenKind kind;
    std::string text;  // Word/Symbol as written; Name without brackets; Text unquoted;
                       // Number as written; Date as ISO text
    size_t offset;     // in the input, for error messages
};

// Splits a statement into tokens. kSyntaxError (3075) for an unterminated text or name, an
// impossible date literal or a character the dialect does not have.
std::vector<Token> tokenize(std::string_view sql);

// SQLite SQL with ? for each parameter, in order.
struct Translated {
    std::string sql;
    std::vector<Value> params;
};

enum class StatementKind { Select, Delete, Update, Insert, Ddl, Other };

struct Query {
    StatementKind kind = StatementKind::Other;
    Translated whole;
    // Set for a single-table "select * from T [where W] [order by O]": the table as written,
    // the translated W (empty sql when none) and O (empty when none).
    bool singleTable = false;
    std::string table;
    Translated where;
    std::string orderBy;
};

// Translates one statement (a trailing ";" is allowed). kSyntaxError for malformed input that
// the tokenizer or the structure check finds; the engine finds the rest when it prepares.
Query translate(std::string_view sql, Engine engine = Engine::Sqlite);

// Translates a where-text without "where", as FindFirst receives it.
Translated translateCriteria(std::string_view criteria, Engine engine = Engine::Sqlite);

// Splits a script at the ";" between statements (not inside texts).
std::vector<std::string> splitStatements(std::string_view sql);

// `text` as a text literal of the dialect: between single quotes, each quote inside doubled.
// For queries built from data: the literal cannot end early nor change the query around it.
std::string quoteText(std::string_view text);

// A table or column name quoted for the engine, whatever letters or words it holds.
std::string quoteName(std::string_view name, Engine engine = Engine::Sqlite);

// The SQL with each parameter written inline as a literal; for messages and tests.
std::string inlined(const Translated& t);

}  // namespace dbaccess::dialect
