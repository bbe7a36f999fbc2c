#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <cstdlib>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmconfigurator/frmconfigurator.h"
#include "ingesta/importararticulos/catalogo_campos.h"
#include "instalacion.h"
#include "ui/qt/qt_host.h"

namespace ingesta::test {
namespace {

using EditorQt = Instalacion;

// A layout with every code of the catalogue, so that the list holds the longest descriptions.
std::string formatoCompleto() {
    std::string texto = "1\r\n";
    int columna = 1;
    for (const CampoCatalogo& c : CatalogoCampos()) {
        texto += fmt::format("\"{}\",\"{}\",{},{},{}\r\n", c.codigo, c.descripcion, columna,
                             columna + 2, c.codigo == "TARIF." ? 10 : 0);
        columna += 3;
    }
    return texto;
}

// Whether the text a widget shows fits it: nothing of a caption may be cut off.
void comprobarQueCabe(QWidget* w, const std::string& nombre) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->isVisible() || label->text().isEmpty()) return;
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << nombre;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << nombre << " wraps";
    } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
        EXPECT_LE(w->sizeHint().width(), w->width()) << nombre;
        EXPECT_LE(w->sizeHint().height(), w->height()) << nombre;
    }
}

void comprobarColumnas(QTreeWidget* tree) {
    const QFontMetrics fm = tree->fontMetrics();
    for (int col = 0; col < tree->columnCount(); ++col) {
        int ancho = tree->header()->sectionSizeHint(col);
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            ancho = std::max(ancho, fm.horizontalAdvance(tree->topLevelItem(row)->text(col)) + 12);
        EXPECT_LE(ancho, tree->columnWidth(col)) << "column " << col << " cuts its texts";
    }
}

// The editor as a window, in each language, loaded and editing a layout of every code:
// every control has its widget inside the window, no caption and no list column is cut, and the
// window grabs to a PNG of its size.
TEST_F(EditorQt, RendersEveryControlUncutAndGrabsToPng) {
    escribir(etc / "fart.dat.fia", formatoCompleto());
    static int argc = 1;
    static char nombre[] = "ingesta_configurator_qt_test";
    static char* argv[] = {nombre, nullptr};
    ui::qt::QtHost& host = ui::qt::install(argc, argv);
    for (std::int16_t idioma : {0, 1000, 2000}) {
        SCOPED_TRACE(idioma);
        varPublics().Idioma = idioma;
        auto form = std::make_shared<frmconfigurator>();
        form->show();
        QWidget* ventana = host.windowOf(*form);
        ASSERT_NE(ventana, nullptr);
        form->txtfichero.setText("fart.dat");
        form->cmdeditar.click();
        ASSERT_EQ(form->Lista.rowCount(), kCamposCatalogo);
        for (ui::Control* c : form->controls()) {
            QWidget* w = host.widgetOf(*c);
            ASSERT_NE(w, nullptr) << c->name();
            EXPECT_TRUE(ventana->rect().contains(w->geometry())) << c->name();
            comprobarQueCabe(w, c->name());
        }
        auto* tree = qobject_cast<QTreeWidget*>(host.widgetOf(form->Lista));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->topLevelItem(kCamposCatalogo - 3)->text(0), "TARIF.(10)");
        comprobarColumnas(tree);

        const std::string png = (raiz / fmt::format("editor-{}.png", idioma)).string();
        ASSERT_TRUE(ui::qt::grabToPng(*form, png));
        const QImage imagen(QString::fromStdString(png));
        EXPECT_EQ(imagen.size(), ventana->size());
        const char* destino = std::getenv("INGESTA_CONFIGURATOR_PNG");
        if (destino && idioma == 0) {
            EXPECT_TRUE(ui::qt::grabToPng(*form, destino));
        }
        form->unload();
    }
    DescargarVarPublics();
    ui::qt::uninstall();
}

}  // namespace
}  // namespace ingesta::test
