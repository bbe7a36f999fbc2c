/*
 * Shows the import form in a Qt host with two layout files in etc. It checks that the window and
 * every control except timers have a widget, and that the second layout button reads tec.dat.
 * Setting INGESTA_FORM_PNG also saves a picture of the form to that path.
 */
#include <QWidget>

#include <gtest/gtest.h>

#include "instalacion.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ui/qt/qt_host.h"

namespace ingesta::test {
namespace {

using FormularioQt = Instalacion;

// The import form as a window: every control gets its widget, and the layout buttons show the
// layouts of etc/.
TEST_F(FormularioQt, ImportFormRendersEveryControl) {
    for (const char* f : {"fart.dat.fia", "tec.dat.fia"})
        escribir(etc / f, "");
    // Static so the arguments stay valid for as long as the installed host lives.
    static int argc = 1;
    static char nombre[] = "ingesta_form_qt_test";
    static char* argv[] = {nombre, nullptr};
    ui::qt::QtHost& host = ui::qt::install(argc, argv);
    {
        auto form = frmImportar();
        form->show();
        ASSERT_NE(host.windowOf(*form), nullptr);
        for (ui::Control* c : form->controls()) {
            if (c->kind() == ui::Control::Kind::Timer) continue;
            EXPECT_NE(host.widgetOf(*c), nullptr) << c->name() << "(" << c->index() << ")";
        }
        EXPECT_EQ(form->Command1[1].caption(), "tec.dat");
        if (const char* png = std::getenv("INGESTA_FORM_PNG")) {
            EXPECT_TRUE(ui::qt::grabToPng(*form, png));
        }
        form->unload();
    }
    // The form's scope has closed, so the form is gone before the shared state and the host are
    // torn down.
    DescargarVarPublics();
    ui::qt::uninstall();
}

}  // namespace
}  // namespace ingesta::test
