// Every way into the four imports: the dispatcher by file name (typed into the form, or given to
// `ingesta import`), besides the form's buttons that the other suites use.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "maestros.h"

namespace ingesta::test {
namespace {

struct Puerta {
    const char* nombre;  // as the host or the user writes it
    const char* fichero;
    std::string linea;
    const char* tabla;
};

const std::vector<Puerta>& puertas() {
    static const std::vector<Puerta> p = {
        {"FamPos.dat", "fampos.dat", "01003Fruta", "fam_code"},
        {"VENPOS.DAT", "venpos.dat", "010007Ana", "vendedor"},
        {"clientes.dat", "clientes.dat", "00012Bar Pepe", "cliente"},
        {"Taras.Dat", "taras.dat", "05120", "tipotara"},
    };
    return p;
}

using Puertas = Maestros;

TEST_F(Puertas, TheCommandImportsEachFileByItsName) {
    for (const Puerta& p : puertas()) {
        SCOPED_TRACE(p.nombre);
        EXPECT_EQ(importarComando(p.nombre), kExitoSinEntrada);
        datos(p.fichero, {p.linea});
        EXPECT_EQ(importarComando(p.nombre), kExitoTerminado);
        EXPECT_EQ(valor(std::string("select count(*) from ") + p.tabla), "1");
    }
    EXPECT_EQ(valor("select secc_maqui from fam_code where codi_Fam=3"), "11");
}

TEST_F(Puertas, TheFormDispatchesATypedNameAndGivesItsControlsBack) {
    for (const Puerta& p : puertas()) {
        SCOPED_TRACE(p.nombre);
        datos(p.fichero, {p.linea});
        auto form = formulario();
        form->txtfichero.setText(p.nombre);
        ASSERT_TRUE(form->cmdimportar.click());
        EXPECT_EQ(varPublics().Exito, kExitoTerminado);
        EXPECT_EQ(valor(std::string("select count(*) from ") + p.tabla), "1");
        EXPECT_TRUE(form->txtfichero.enabled());
        EXPECT_TRUE(form->CmdVend.enabled());
    }
}

}  // namespace
}  // namespace ingesta::test
