/*
 * Runs the records import and a typed tramos.dat import through real Qt widgets rather than the
 * form's controls alone. SetUp installs the Qt host on top of the Maestros database and folders.
 * TearDown unloads the public variables before uninstalling the host. clic looks up the widget
 * behind a control and clicks it as a user would, and it fails the test if that widget is not a
 * button.
 */
#include <QAbstractButton>
#include <QLineEdit>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "maestros.h"
#include "ui/qt/qt_host.h"

namespace ingesta::test {
namespace {

// The fixed-file imports from the import form's window, as a user clicks them.
class FormularioQt : public Maestros {
  protected:
    void SetUp() override {
        Maestros::SetUp();
        // Static so argc and argv outlive SetUp while the Qt host may still refer to them.
        static int argc = 1;
        static char nombre[] = "ingesta_tramos_fichas_qt_test";
        static char* argv[] = {nombre, nullptr};
        host_ = &ui::qt::install(argc, argv);
        varPublics().MuestraMensajes = false;
    }

    void TearDown() override {
        DescargarVarPublics();
        ui::qt::uninstall();
        Maestros::TearDown();
    }

    void clic(const ui::Control& c) {
        auto* boton = qobject_cast<QAbstractButton*>(host_->widgetOf(c));
        ASSERT_NE(boton, nullptr) << c.name();
        boton->click();
    }

    ui::qt::QtHost* host_ = nullptr;
};

TEST_F(FormularioQt, FichasButtonAndATypedTramosDatImport) {
    const std::string ficha = fmt::format(
        "{:<3}{:<20}{:>3}{:>3}{:>3}{:>3}{:>3}{:<20}{:<20}{:>5}{:>5}{:<20}{:<25}{:>3}{}{:>6}{}{}{}",
        "5", "ES1", "724", "724", "724", "724", "724", "R1", "R2", "1", "2", "L", "T", "18", "M",
        "250", "150395", "010105", "020105");
    texto(files / "fichas.dat", {ficha});
    // COD is in columns 1–6 and PRC1 in 7–12, so "000001   250" reads back as euros1 2.5.
    texto(control / "etc" / "tramos.dat.fia", {"1", "\"COD\",\"\",1,6,0", "\"PRC1\",\"\",7,12,0"});
    texto(files / "tramos.dat", {"000001   250"});
    sql("insert into articulo (codigo, borrado) values (1, false)");
    auto form = frmImportar();
    form->show();
    clic(form->CmdFichas);
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(filas("select * from fichavacuno where codigo='5'"), 1);
    auto* texto = qobject_cast<QLineEdit*>(host_->widgetOf(form->txtfichero));
    ASSERT_NE(texto, nullptr);
    form->txtfichero.setEnabled(true);
    form->cmdimportar.setEnabled(true);
    // Cleared first so the typed name replaces whatever the field held.
    texto->clear();
    texto->insert("Tramos.dat");  // as typed: only edits reach the control
    clic(form->cmdimportar);
    EXPECT_EQ(varPublics().Exito, kExitoTerminado);
    EXPECT_EQ(valor("select euros1 from tramos where codigo=1"), "2.5");
    form->unload();
}

}  // namespace
}  // namespace ingesta::test
