/*
 * Splits a query in the old engine's SQL dialect into tokens, each with its kind, its text and its
 * 0-based offset in the query. The first character decides the kind: word, number, quoted text,
 * bracketed or backquoted name, #...# date literal, or one of a fixed set of symbols. Quoted forms
 * lose their quotes and doubled quotes, and a date literal is checked and rewritten as ISO text.
 * Any malformed piece throws a syntax-error DbError that names a 1-based position and the whole
 * query.
 */
#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "dbaccess/dialect.h"
#include "dbaccess/error.h"
#include "support/dates.h"

namespace dbaccess::dialect {
namespace {

// at is a 0-based offset and the message shows it 1-based, so an error on the first character
// reads position 1.
[[noreturn]] void syntaxError(std::string_view sql, size_t at, std::string_view what) {
    throw DbError(kSyntaxError,
                  fmt::format("Syntax error in query expression: {} at position {} in '{}'", what,
                              at + 1, sql));
}

bool isWordStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Every byte from 0x80 up counts as a letter, so the bytes of a UTF-8 name stay inside one
    // word.
    return std::isalpha(u) || c == '_' || u >= 0x80;
}

bool isWordChar(char c) {
    return isWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

// Reads 1 to `maxDigits` digits at `pos`; false when there are none.
bool readNumber(std::string_view s, size_t& pos, int maxDigits, int& out) {
    size_t end = pos;
    // The digit cap lets a date split runs of digits: with maxDigits 2, "123" reads 12 and leaves
    // pos on the 3.
    while (end < s.size() && end - pos < static_cast<size_t>(maxDigits) &&
           std::isdigit(static_cast<unsigned char>(s[end])))
        ++end;
    if (end == pos) return false;
    std::from_chars(s.data() + pos, s.data() + end, out);
    pos = end;
    return true;
}

void skipBlanks(std::string_view s, size_t& pos) {
    // Only spaces are skipped; a tab anywhere in a date literal leaves unread text, so the literal
    // fails.
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
}

// The body of a #...# literal: month/day/year (the old engine's order, also with "-"), or
// year-month-day when the first number has four digits; an optional time with AM/PM.
bool parseDateLiteral(std::string_view body, DateTime& d) {
    size_t pos = 0;
    skipBlanks(body, pos);
    int a = 0, b = 0, c = 0;
    const size_t first = pos;
    if (!readNumber(body, pos, 4, a)) return false;
    // Four digits in the first number choose year-month-day; otherwise the order is
    // month/day/year. The second separator must repeat the first, so "1/2-03" fails.
    const bool isoOrder = pos - first == 4;
    if (pos >= body.size() || (body[pos] != '/' && body[pos] != '-')) return false;
    const char sep = body[pos++];
    if (!readNumber(body, pos, 2, b) || pos >= body.size() || body[pos++] != sep) return false;
    const size_t yearStart = pos;
    if (!readNumber(body, pos, 4, c)) return false;
    if (isoOrder) {
        d.year = a, d.month = b, d.day = c;
    } else {
        d.month = a, d.day = b;
        // Only a year of one or two digits goes through support::fullYear; three or four digits
        // are taken as written.
        d.year = pos - yearStart <= 2 ? support::fullYear(c) : c;
    }
    d.hour = d.minute = d.second = 0;
    skipBlanks(body, pos);
    if (pos < body.size() && std::isdigit(static_cast<unsigned char>(body[pos]))) {
        if (!readNumber(body, pos, 2, d.hour) || pos >= body.size() || body[pos++] != ':' ||
            !readNumber(body, pos, 2, d.minute))
            return false;
        if (pos < body.size() && body[pos] == ':' && !readNumber(body, ++pos, 2, d.second))
            return false;
        skipBlanks(body, pos);
        // Any two characters left after the time must be AM or PM with an hour of 1 to 12: "12:30
        // AM" gives hour 0 and "3:05 PM" gives 15. A single stray character leaves pos short of
        // the end, so the final check fails.
        if (body.size() - pos >= 2) {
            const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(body[pos])));
            const char n =
                static_cast<char>(std::toupper(static_cast<unsigned char>(body[pos + 1])));
            if ((m != 'A' && m != 'P') || n != 'M' || d.hour < 1 || d.hour > 12) return false;
            d.hour = d.hour % 12 + (m == 'P' ? 12 : 0);
            pos += 2;
            skipBlanks(body, pos);
        }
    }
    return pos == body.size() && support::isValidDate(d.year, d.month, d.day) && d.hour < 24 &&
           d.minute < 60 && d.second < 60;
}

// A text or name closed by `close`, where a doubled `close` stands for one.
std::string readQuoted(std::string_view sql, size_t& pos, char close, std::string_view what) {
    // start is the opening quote, so an unterminated text or name is reported at its first
    // character.
    const size_t start = pos++;
    std::string out;
    for (;;) {
        if (pos >= sql.size()) syntaxError(sql, start, fmt::format("unterminated {}", what));
        if (sql[pos] == close) {
            // A doubled quote becomes one ('it''s' gives it's), except for ']', which has no
            // escape: the first ']' always closes the name.
            if (pos + 1 < sql.size() && sql[pos + 1] == close && close != ']') {
                out += close;
                pos += 2;
                continue;
            }
            ++pos;
            return out;
        }
        out += sql[pos++];
    }
}

}  // namespace

std::vector<Token> tokenize(std::string_view sql) {
    static constexpr std::string_view kTwoCharSymbols[] = {"<>", "<=", ">=", "!=", "||", "=="};
    std::vector<Token> tokens;
    size_t pos = 0;
    while (pos < sql.size()) {
        const char c = sql[pos];
        const size_t start = pos;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos;
        } else if (isWordStart(c)) {
            while (pos < sql.size() && isWordChar(sql[pos]))
                ++pos;
            tokens.push_back({TokenKind::Word, std::string(sql.substr(start, pos - start)), start});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && pos + 1 < sql.size() &&
                    std::isdigit(static_cast<unsigned char>(sql[pos + 1])))) {
            auto digits = [&] {
                while (pos < sql.size() && std::isdigit(static_cast<unsigned char>(sql[pos])))
                    ++pos;
            };
            digits();
            if (pos < sql.size() && sql[pos] == '.') ++pos, digits();
            // An exponent is taken only when a digit, or a sign and then a digit, follows the e.
            // Otherwise the e stays, and the check below rejects it as a bad number, just as it
            // rejects "12abc".
            if (pos + 1 < sql.size() && (sql[pos] == 'e' || sql[pos] == 'E') &&
                (std::isdigit(static_cast<unsigned char>(sql[pos + 1])) ||
                 ((sql[pos + 1] == '+' || sql[pos + 1] == '-') && pos + 2 < sql.size() &&
                  std::isdigit(static_cast<unsigned char>(sql[pos + 2]))))) {
                pos += 2;
                digits();
            }
            if (pos < sql.size() && isWordChar(sql[pos])) syntaxError(sql, start, "bad number");
            tokens.push_back(
                {TokenKind::Number, std::string(sql.substr(start, pos - start)), start});
        } else if (c == '\'' || c == '"') {
            tokens.push_back({TokenKind::Text, readQuoted(sql, pos, c, "text"), start});
        } else if (c == '[' || c == '`') {
            std::string name = readQuoted(sql, pos, c == '[' ? ']' : '`', "name");
            if (name.empty()) syntaxError(sql, start, "empty name");
            tokens.push_back({TokenKind::Name, std::move(name), start});
        } else if (c == '#') {
            // The literal ends at the next '#', with no escape. Its body is parsed, and the
            // token's text is the ISO form from toIsoText, not the text as written.
            const size_t close = sql.find('#', pos + 1);
            if (close == std::string_view::npos) syntaxError(sql, start, "unterminated date");
            DateTime d;
            if (!parseDateLiteral(sql.substr(pos + 1, close - pos - 1), d))
                syntaxError(sql, start, "invalid date literal");
            pos = close + 1;
            tokens.push_back({TokenKind::Date, toIsoText(d), start});
        } else {
            std::string_view sym = sql.substr(pos, 1);
            // sym becomes the two-character symbol when one starts here. Such symbols skip the
            // single-character check, which is how "!=" and "||" pass even though '!' and '|'
            // alone are rejected.
            for (std::string_view two : kTwoCharSymbols) {
                if (sql.substr(pos, 2) == two) sym = two;
            }
            if (sym.size() == 1 &&
                std::string_view("=<>(),*+-/;&.%").find(c) == std::string_view::npos)
                syntaxError(sql, start, fmt::format("unexpected character '{}'", c));
            pos += sym.size();
            tokens.push_back({TokenKind::Symbol, std::string(sym), start});
        }
    }
    return tokens;
}

}  // namespace dbaccess::dialect
