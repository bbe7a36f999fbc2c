// The name index hashes a few bytes of each name: names alike but for their end or middle,
// letters at the edges of A..Z and bytes beyond ASCII must find exactly their own field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbaccess/field_index.h"

namespace dbaccess {
namespace {

std::vector<FieldDef> Campos(const std::vector<std::string>& nombres) {
    std::vector<FieldDef> campos;
    for (const std::string& n : nombres)
        campos.push_back(FieldDef{n, FieldType::Text, 0});
    return campos;
}

TEST(FieldIndex, FindsEveryNameInAnyAsciiCaseAndNothingElse) {
    const std::vector<std::string> nombres = {"a",
                                              "Euros",
                                              "des_plu1",
                                              "des_plu11",
                                              "tran_pluSC10",
                                              "tipo_iva16",
                                              "ABCDEFGHIJKLMNOPQ",
                                              "@[`{",
                                              "caf\xC3\xA9",
                                              "x\xC3\x89y"};
    const FieldIndex index(Campos(nombres));
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        std::string mayusculas = nombres[i];
        std::string minusculas = nombres[i];
        for (char& c : mayusculas)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        for (char& c : minusculas)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(index.find(nombres[i]), i) << nombres[i];
        EXPECT_EQ(index.find(mayusculas), i) << mayusculas;
        EXPECT_EQ(index.find(minusculas), i) << minusculas;
    }
    // Near misses: one byte more or less, the neighbours of A..Z, the other case of a
    // letter beyond ASCII (which is no ASCII case).
    for (const char* otro : {"", "b", "euro", "euross", "des_plu", "des_plu111", "tran_pluSC1",
                             "abcdefghijklmnopqr", "`{@[", "@[`[", "caf\xC3\x89", "X\xC3\xA9Y"}) {
        EXPECT_EQ(index.find(otro), FieldIndex::npos) << otro;
    }
}

TEST(FieldIndex, FirstOfTwoFieldsWithOneNameWins) {
    const FieldIndex index(Campos({"codigo", "Euros", "CODIGO"}));
    EXPECT_EQ(index.find("Codigo"), 0u);
    EXPECT_EQ(index.find("euros"), 1u);
}

}  // namespace
}  // namespace dbaccess
