// The import form's master-data buttons pressed in the Qt window (offscreen in the tests).
#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "instalacion.h"
#include "schema/schema.h"
#include "ui/qt/qt_host.h"

namespace ingesta::test {
namespace {

using BotonesQt = Instalacion;

// Each of the four master-data buttons is clicked through its Qt widget. Each click must take
// Exito from kExitoEnCurso to kExitoTerminado and leave the button and txtfichero enabled.
// Afterwards fam_code, vendedor, cliente and tipotara each hold the one record from their file.
TEST_F(BotonesQt, EachMasterDataButtonImportsItsFile) {
    {
        // Closed at the end of this scope, before the form imports into it.
        auto db = schema::createManagementDatabase(base.string());
        db->execute("insert into seccion (codi_ident, secc_maqui, borrado) values (1, 11, false)");
    }
    escribir(files / "fampos.dat", "01003Fruta\r\n");
    escribir(files / "venpos.dat", "010007Ana\r\n");
    escribir(files / "clientes.dat", "00012Bar Pepe\r\n");
    escribir(files / "taras.dat", "05120\r\n");
    static int argc = 1;
    static char nombre[] = "ingesta_maestros_qt_test";
    static char* argv[] = {nombre, nullptr};
    ui::qt::QtHost& host = ui::qt::install(argc, argv);
    {
        auto form = frmImportar();
        form->show();
        for (ui::Button* b :
             {&form->CmdFamilias, &form->CmdVend, &form->CmdClientes, &form->CmdTaras}) {
            auto* boton = qobject_cast<QAbstractButton*>(host.widgetOf(*b));
            ASSERT_NE(boton, nullptr) << b->name();
            // Reset before each click so each button's own result is checked.
            varPublics().Exito = kExitoEnCurso;
            boton->click();
            EXPECT_EQ(varPublics().Exito, kExitoTerminado) << b->name();
            EXPECT_TRUE(boton->isEnabled()) << b->name();
            EXPECT_TRUE(host.widgetOf(form->txtfichero)->isEnabled()) << b->name();
        }
        form->unload();
    }
    auto db = dbaccess::Database::open(base.string());
    for (const char* tabla : {"fam_code", "vendedor", "cliente", "tipotara"}) {
        auto rs = db->openRecordset(std::string("select * from ") + tabla);
        EXPECT_EQ(rs->recordCount(), 1) << tabla;
    }
    db->close();
    // Shared state and the Qt host are released only after the form's scope has closed.
    DescargarVarPublics();
    ui::qt::uninstall();
}

}  // namespace
}  // namespace ingesta::test
