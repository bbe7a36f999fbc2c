/*
 * Turns the tools' query dialect into SQL for SQLite, MariaDB or PostgreSQL. translate tokenizes a
 * statement, drops trailing semicolons and walks the tokens once through a Translator. The
 * Translator rewrites dialect words and symbols, quotes names for the engine and turns literals
 * into ? parameters, unless the statement is DDL or the literal sits in an order by, group by or
 * limit. For a plain single-table select, translate also translates the where and order-by token
 * ranges on their own. translateCriteria does the same for a criteria text and keeps, per thread,
 * translations keyed on the text with its whole numbers cut out.
 */
#include "dbaccess/dialect.h"

#include <cctype>
#include <charconv>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "dbaccess/error.h"

namespace dbaccess::dialect {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// `w` must be given in lower case: only the token's text is lowered before comparing.
bool isWord(const Token& t, std::string_view w) {
    return t.kind == TokenKind::Word && lower(t.text) == w;
}

bool isSymbol(const Token& t, std::string_view s) {
    return t.kind == TokenKind::Symbol && t.text == s;
}

std::string literal(const Value& v) {
    switch (v.type()) {
        case ValueType::Null:
            return "NULL";
        case ValueType::Boolean:
            return v.toBool() ? "1" : "0";
        case ValueType::Integer:
        case ValueType::Double:
            return v.toString();
        case ValueType::Text:
        case ValueType::Date:
            return quoteText(v.toString());
    }
    // Reached only for a type value outside the cases listed above.
    return "NULL";
}

// Text without a point or exponent becomes an Integer when all of it parses, so "12" gives Integer
// 12. Anything else, including "1.5" or a whole number too large for 64 bits, is read as a Double.
Value numberValue(const std::string& text) {
    if (text.find_first_of(".eE") == std::string::npos) {
        std::int64_t i = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
        if (ec == std::errc() && end == text.data() + text.size()) return Value(i);
    }
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return Value(d);
}

// The old engine's wildcards in a LIKE pattern: * any run, ? one character.
std::string likePattern(std::string_view s) {
    // A % or _ already in the pattern is left unchanged and keeps its SQL meaning.
    std::string out(s);
    for (char& c : out) {
        if (c == '*')
            c = '%';
        else if (c == '?')
            c = '_';
    }
    return out;
}

// Words after which "(" opens a sub-expression rather than a function's arguments.
bool keywordBeforeParen(const std::string& lw) {
    // A "(" after any of these keeps its blank, because emit is told that the word is no function
    // name.
    static constexpr std::string_view kWords[] = {
        "and",    "or",   "not", "in",     "where",    "on",    "values", "exists",
        "select", "from", "as",  "is",     "between",  "like",  "then",   "else",
        "when",   "by",   "set", "having", "distinct", "table", "index",  "into"};
    for (std::string_view w : kWords) {
        if (lw == w) return true;
    }
    return false;
}

// The clause decides how literals go out: in Order they stay inline, and in Condition "=true" and
// "=false" become comparisons with 0.
enum class Clause { Condition, Assign, Order, Other };

// Writes the translation of a token range into out_, piece by piece. The clause is tracked from
// keywords as the range is walked, and a range may start with a given clause, as the where and
// order-by ranges do.
class Translator {
  public:
    Translator(std::string_view source, bool parameterize, Engine engine)
        : source_(source), parameterize_(parameterize), engine_(engine) {}

    void run(const std::vector<Token>& t, size_t begin, size_t end, Clause clause);
    Translated take() { return std::move(out_); }

  private:
    void emit(std::string_view piece, bool functionName = false);
    void emitValue(Value v, bool inlineOnly);
    // A bare word (keyword, function or name) as the engine is given it.
    std::string word(const std::string& w) const {
        // On the servers every bare word is lowered, keywords included, to match the lower-case
        // names stored there. SQLite gets the word as written.
        return engine_ == Engine::Sqlite ? w : lower(w);
    }
    [[noreturn]] void fail(const Token& at, std::string_view what) const {
        // offset + 1 turns the token's 0-based offset into a 1-based position.
        throw DbError(kSyntaxError, fmt::format("Syntax error in query expression: {} at position "
                                                "{} in '{}'",
                                                what, at.offset + 1, source_));
    }

    std::string_view source_;
    bool parameterize_;
    Engine engine_;
    Translated out_;
    bool afterFunctionName_ = false;
};

void Translator::emit(std::string_view piece, bool functionName) {
    std::string& s = out_.sql;
    // One blank separates pieces except at the start, after ( or ., before , ) or ., and before a
    // ( that follows a function name. So the pieces max, (, x, ) give "max(x)", while "in (" keeps
    // its blank.
    const bool glue = s.empty() || s.back() == '(' || s.back() == '.' || piece == "," ||
                      piece.starts_with(")") || piece == "." ||
                      (piece == "(" && afterFunctionName_);
    if (!glue) s += ' ';
    s += piece;
    afterFunctionName_ = functionName;
}

void Translator::emitValue(Value v, bool inlineOnly) {
    // Each ? is written in the same order as its value is appended, so params[k] belongs to the
    // k-th ?.
    if (parameterize_ && !inlineOnly) {
        emit("?");
        out_.params.push_back(std::move(v));
    } else {
        emit(literal(v));
    }
}

void Translator::run(const std::vector<Token>& t, size_t begin, size_t end, Clause clause) {
    // One entry per open parenthesis, true for the one opened by isnull(, so that its closing )
    // writes ") is null". The stack also catches unbalanced parentheses.
    std::vector<bool> isNullParens;
    std::string previousWord;
    for (size_t i = begin; i < end; ++i) {
        const Token& tok = t[i];
        const bool hasNext = i + 1 < end;
        const bool nextIsOpen = hasNext && isSymbol(t[i + 1], "(");
        switch (tok.kind) {
            case TokenKind::Word: {
                const std::string lw = lower(tok.text);
                // A clause starts at its keyword and lasts until the next one. In "update t set
                // a=true where b=true", set gives Assign (true becomes 1) and where gives
                // Condition (=true becomes <> 0).
                if (lw == "where" || lw == "having" || lw == "on" || lw == "when") {
                    clause = Clause::Condition;
                } else if (lw == "set" || lw == "values" || lw == "select") {
                    clause = Clause::Assign;
                } else if (((lw == "order" || lw == "group") && hasNext &&
                            isWord(t[i + 1], "by")) ||
                           lw == "limit") {
                    clause = Clause::Order;
                } else if (lw == "from") {
                    clause = Clause::Other;
                }
                // Always inline, never a parameter.
                if (lw == "true" || lw == "false") {
                    emit(lw == "true" ? "1" : "0");
                } else if (lw == "isnull" && nextIsOpen) {
                    emit("(");
                    isNullParens.push_back(true);
                    // The "(" is consumed here: its marked entry makes the matching ")" add "is
                    // null".
                    ++i;
                } else if (lw == "distinct" && nextIsOpen && i + 3 < end &&
                           (t[i + 2].kind == TokenKind::Word || t[i + 2].kind == TokenKind::Name) &&
                           isSymbol(t[i + 3], ")")) {
                    emit("distinct");
                    emit(t[i + 2].kind == TokenKind::Name ? quoteName(t[i + 2].text, engine_)
                                                          : word(t[i + 2].text));
                    i += 3;
                } else if (lw == "delete" && hasNext && isSymbol(t[i + 1], "*")) {
                    emit(tok.text);
                    ++i;
                } else if (lw == "like" && hasNext && t[i + 1].kind == TokenKind::Text) {
                    emit(engine_ == Engine::PostgreSql ? "ilike" : word(tok.text));
                    emitValue(Value(likePattern(t[i + 1].text)), clause == Clause::Order);
                    ++i;
                } else if (lw == "mod") {
                    emit("%");
                } else if (nextIsOpen &&
                           (lw == "ucase" || lw == "lcase" || lw == "len" || lw == "mid")) {
                    emit(lw == "ucase"   ? "upper"
                         : lw == "lcase" ? "lower"
                         : lw == "len"   ? (engine_ == Engine::MariaDb ? "char_length" : "length")
                                         : "substr",
                         true);
                } else {
                    // "table t (" and "into t (" open a list, not a call.
                    const bool named = previousWord == "table" || previousWord == "into" ||
                                       previousWord == "on" || previousWord == "exists";
                    emit(word(tok.text), nextIsOpen && !keywordBeforeParen(lw) && !named);
                }
                previousWord = lw;
                break;
            }
            case TokenKind::Name:
                emit(quoteName(tok.text, engine_));
                break;
            // "12" is bound as Integer 12 and "1.5" as a Double. In order by they stay inline, so
            // "order by 2" still names the second column.
            case TokenKind::Number:
                emitValue(numberValue(tok.text), clause == Clause::Order);
                break;
            case TokenKind::Text:
            // Date tokens already hold their ISO text and are bound as texts.
            case TokenKind::Date:
                emitValue(Value(tok.text), clause == Clause::Order);
                break;
            case TokenKind::Symbol: {
                const std::string& s = tok.text;
                const bool isEq = s == "=" || s == "==";
                const bool isNe = s == "<>" || s == "!=";
                // Only in a condition; in set or values, "a=true" becomes "a = 1". For "x <>
                // false": isEq is false and the next word is not true, so false == false gives
                // wantTrue, and the output is "<> 0". For "x = false" the output is "= 0".
                if ((isEq || isNe) && clause == Clause::Condition && hasNext &&
                    (isWord(t[i + 1], "true") || isWord(t[i + 1], "false"))) {
                    // Any non-zero is True, so "=true" cannot be "=1".
                    const bool wantTrue = isWord(t[i + 1], "true") == isEq;
                    emit(wantTrue ? "<>" : "=");
                    emit("0");
                    ++i;
                } else if (s == "(") {
                    emit("(");
                    isNullParens.push_back(false);
                } else if (s == ")") {
                    if (isNullParens.empty()) fail(tok, "unbalanced ')'");
                    emit(isNullParens.back() ? ") is null" : ")");
                    isNullParens.pop_back();
                } else if (s == "&") {
                    emit("||");
                } else if (s == ";") {
                    // Trailing semicolons were cut off before run, so any ";" still here stands
                    // between statements.
                    fail(tok, "more than one statement");
                } else {
                    emit(s);
                }
                break;
            }
        }
    }
    // Reported at the range's last token.
    if (!isNullParens.empty()) fail(t[end - 1], "unbalanced '('");
}

size_t withoutTrailingSemicolon(const std::vector<Token>& t) {
    // For "select 1;;" the result is 2, so both semicolons are dropped.
    size_t end = t.size();
    while (end > 0 && isSymbol(t[end - 1], ";"))
        --end;
    return end;
}

StatementKind kindOf(const Token& first) {
    // Only the first token decides. Ddl and Other are translated without parameters.
    const std::string w = first.kind == TokenKind::Word ? lower(first.text) : std::string();
    if (w == "select") return StatementKind::Select;
    if (w == "delete") return StatementKind::Delete;
    if (w == "update") return StatementKind::Update;
    if (w == "insert") return StatementKind::Insert;
    if (w == "create" || w == "drop" || w == "alter") return StatementKind::Ddl;
    return StatementKind::Other;
}

// Recognises "select * from T [where W] [order by O]"; fills the table and the token ranges.
bool singleTableShape(const std::vector<Token>& t, size_t end, size_t& whereBegin, size_t& whereEnd,
                      size_t& orderBegin) {
    // For "select * from T where a=1 order by b", the where range is tokens 5 to 8 (a = 1) and
    // orderBegin is 10. Anything after the table other than where or order by gives false.
    if (end < 4 || !isWord(t[0], "select") || !isSymbol(t[1], "*") || !isWord(t[2], "from") ||
        (t[3].kind != TokenKind::Word && t[3].kind != TokenKind::Name))
        return false;
    whereBegin = whereEnd = orderBegin = end;
    size_t i = 4;
    if (i < end && isWord(t[i], "where")) {
        whereBegin = ++i;
        int depth = 0;
        // Tokens inside parentheses are skipped, so a subquery's order, group or join does not end
        // or refuse the range.
        for (; i < end; ++i) {
            if (isSymbol(t[i], "(")) ++depth;
            if (isSymbol(t[i], ")")) --depth;
            if (depth > 0) continue;
            if (isWord(t[i], "order")) break;
            for (std::string_view w : {"group", "having", "union", "limit", "join"}) {
                if (isWord(t[i], w)) return false;
            }
        }
        whereEnd = i;
        // A where with nothing after it is refused here and left to the whole translation.
        if (whereEnd == whereBegin) return false;
    }
    if (i == end) return true;
    // At least one token must follow "order by".
    if (i + 2 >= end + 0 || !isWord(t[i], "order") || !isWord(t[i + 1], "by")) return false;
    orderBegin = i + 2;
    int depth = 0;
    for (size_t j = orderBegin; j < end; ++j) {
        if (isSymbol(t[j], "(")) ++depth;
        if (isSymbol(t[j], ")")) --depth;
        if (depth == 0 && (isWord(t[j], "limit") || isWord(t[j], "union"))) return false;
    }
    return orderBegin < end;
}

}  // namespace

// For it's the result is 'it''s'.
std::string quoteText(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

Query translate(std::string_view sql, Engine engine) {
    const std::vector<Token> t = tokenize(sql);
    const size_t end = withoutTrailingSemicolon(t);
    if (end == 0) throw DbError(kSyntaxError, fmt::format("Empty query '{}'", sql));
    Query q;
    q.kind = kindOf(t[0]);
    // The whole statement is bound unless it is DDL or an unknown statement kind.
    const bool parameterize = q.kind != StatementKind::Ddl && q.kind != StatementKind::Other;
    Translator whole(sql, parameterize, engine);
    whole.run(t, 0, end, Clause::Other);
    q.whole = whole.take();

    size_t whereBegin = 0, whereEnd = 0, orderBegin = 0;
    if (q.kind == StatementKind::Select &&
        singleTableShape(t, end, whereBegin, whereEnd, orderBegin)) {
        q.singleTable = true;
        q.table = t[3].text;
        // The where range is always parameterized and the order range never is. Their params are
        // separate from whole.params.
        if (whereBegin < whereEnd) {
            Translator where(sql, true, engine);
            where.run(t, whereBegin, whereEnd, Clause::Condition);
            q.where = where.take();
        }
        if (orderBegin < end) {
            Translator order(sql, false, engine);
            order.run(t, orderBegin, end, Clause::Order);
            q.orderBy = order.take().sql;
        }
    }
    return q;
}

namespace {

Translated translateEveryToken(std::string_view criteria, Engine engine) {
    const std::vector<Token> t = tokenize(criteria);
    // Trailing semicolons are not cut here: a ";" in criteria fails as a second statement.
    if (t.empty()) throw DbError(kSyntaxError, "Empty criteria");
    Translator tr(criteria, true, engine);
    tr.run(t, 0, t.size(), Clause::Condition);
    return tr.take();
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The shape of a criteria text: the text with its plain whole numbers cut out (into `numbers`),
// so that "codigo=12" and "codigo=13" share one translation. False for a text holding anything
// whose translation might depend on the literal itself: texts, dates, bracketed names,
// numbers with a point or an exponent.
bool criteriaShape(std::string_view criteria, std::string& shape,
                   std::vector<std::string_view>& numbers) {
    for (std::size_t i = 0; i < criteria.size();) {
        const char c = criteria[i];
        // Any of these stops caching. \x01 is refused because it marks a cut-out number in the
        // shape, so a text holding it cannot pass for one.
        if (c == '\'' || c == '"' || c == '#' || c == '[' || c == '.' || c == '\x01') return false;
        if (!isWordChar(c)) {
            shape += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < criteria.size() && isWordChar(criteria[end]))
            ++end;
        const std::string_view word = criteria.substr(i, end - i);
        // A word that starts with a digit must be all digits: "12abc" and "1e5" stop caching.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            for (char d : word) {
                if (!std::isdigit(static_cast<unsigned char>(d))) return false;  // "1e5"
            }
            numbers.push_back(word);
            shape += '\x01';
        } else {
            // For "codigo=12 and x>3" the shape is "codigo=\x01 and x>\x01" and the numbers are
            // "12" and "3".
            shape += word;
        }
        i = end;
    }
    return true;
}

bool sameNumbers(const std::vector<Value>& params, const std::vector<std::string_view>& numbers) {
    // The cache is used only when the params are exactly the cut-out numbers, in order. "a=1 order
    // by 2" yields one param for two numbers, because the 2 stays inline, so it is never kept.
    if (params.size() != numbers.size()) return false;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        if (params[k] != numberValue(std::string(numbers[k]))) return false;
    }
    return true;
}

}  // namespace

// A find per record of an import would tokenize and translate the same criteria with another
// number each time: the translation of a shape is kept (per thread, a few dozen shapes) once
// its numbers were seen to become its parameters in order, and reused with the new numbers.
Translated translateCriteria(std::string_view criteria, Engine engine) {
    constexpr std::size_t kShapesKept = 64;
    thread_local std::unordered_map<std::string, std::string> translations;
    // The engine digit leads the key, so one text on two engines keeps two entries.
    std::string shape(1, static_cast<char>('0' + static_cast<int>(engine)));  // per engine
    std::vector<std::string_view> numbers;
    const bool shaped = criteriaShape(criteria, shape, numbers);
    if (shaped) {
        if (auto it = translations.find(shape); it != translations.end()) {
            // A hit skips tokenizing: the stored SQL is paired with params rebuilt from this
            // text's numbers.
            Translated t{it->second, {}};
            for (std::string_view n : numbers)
                t.params.push_back(numberValue(std::string(n)));
            return t;
        }
    }
    Translated t = translateEveryToken(criteria, engine);
    if (shaped && sameNumbers(t.params, numbers)) {
        // When 64 shapes are held, all of them are dropped at once rather than one at a time.
        if (translations.size() >= kShapesKept) translations.clear();
        translations.emplace(std::move(shape), t.sql);
    }
    return t;
}

// Splits at the tokenizer's ";" offsets, so a ";" inside a text or name does not split, and a
// malformed text throws as tokenize does. Parts holding only blanks are dropped: "a; ;b;" gives
// "a" and "b".
std::vector<std::string> splitStatements(std::string_view sql) {
    std::vector<std::string> out;
    size_t start = 0;
    auto add = [&](size_t stop) {
        std::string_view part = sql.substr(start, stop - start);
        if (part.find_first_not_of(" \t\r\n") != std::string_view::npos) out.emplace_back(part);
    };
    for (const Token& tok : tokenize(sql)) {
        if (isSymbol(tok, ";")) {
            add(tok.offset);
            start = tok.offset + 1;
        }
    }
    add(sql.size());
    return out;
}

std::string inlined(const Translated& t) {
    std::string out;
    size_t next = 0;
    char quote = 0;
    // A ? inside a quoted text or name is copied as it stands, and any ? beyond the last param
    // stays a ?.
    for (char c : t.sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' && next < t.params.size()) {
            out += literal(t.params[next++]);
            continue;
        }
        out += c;
    }
    return out;
}

std::string quoteName(std::string_view name, Engine engine) {
    // Lowered for the servers. A " inside the name is doubled, so my"col becomes "my""col".
    const std::string s = engine == Engine::Sqlite ? std::string(name) : lower(name);
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

}  // namespace dbaccess::dialect
