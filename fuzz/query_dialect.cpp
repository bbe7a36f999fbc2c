// The query dialect: the bytes are a statement or a find criteria, as the tools pass them.
#include "dbaccess/dialect.h"
#include "scratch.h"
#include "support/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace dialect = dbaccess::dialect;
    const std::string_view sql = fuzz::asText(data, size);
    try {
        dialect::Query q = dialect::translate(sql);
        (void)dialect::inlined(q.whole);
        if (q.singleTable) (void)dialect::inlined(q.where);
    } catch (const support::RuntimeError&) {
    }
    try {
        (void)dialect::inlined(dialect::translateCriteria(sql));
    } catch (const support::RuntimeError&) {
    }
    try {
        for (const std::string& statement : dialect::splitStatements(sql))
            (void)dialect::tokenize(statement);
    } catch (const support::RuntimeError&) {
    }
    (void)dialect::quoteName(sql);
    return 0;
}
