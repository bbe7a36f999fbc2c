# find_package(ingesta) gives the imported target ingesta::ingesta: libingesta.so and the
# folder that holds <ingesta/ingesta_abi.h>.
include("${CMAKE_CURRENT_LIST_DIR}/ingestaTargets.cmake")
