/*
 * The list line of a withdrawn article: code 42 with PLU 7 gives "Cód : 000042    Plu : 0007
 * BAJA".
 */
#include "ingesta/importararticulos/bajas.h"
#include "support/numbers.h"

namespace ingesta {

std::string LineaBaja(std::int32_t codigo, std::int32_t plu) {
    return "Cód : " + support::formatNumber(codigo, "000000") +
           "    Plu : " + support::formatNumber(plu, "0000") + "    BAJA";
}

}  // namespace ingesta
