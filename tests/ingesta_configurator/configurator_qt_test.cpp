#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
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

class EditorQt : public Instalacion {
  protected:
    ui::qt::QtHost& instalarQt() {
        static int argc = 1;
        static char nombre[] = "ingesta_configurator_qt_test";
        static char* argv[] = {nombre, nullptr};
        return ui::qt::install(argc, argv);
    }
    void TearDown() override {
        DescargarVarPublics();
        ui::qt::uninstall();
        Instalacion::TearDown();
    }
};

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
    ui::qt::QtHost& host = instalarQt();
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
}

void teclear(QWidget* w, const QString& texto) {
    for (QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &tecla);
    }
}

// Answers the dialogs the form opens (input boxes with the queued texts, message boxes with
// OK) as they come up, and keeps what each of them said.
struct Respondedor {
    std::vector<QString> respuestas;
    std::vector<QString> vistos;
    QTimer timer;
    Respondedor() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                vistos.push_back(input->labelText());
                input->setTextValue(respuestas.empty() ? QString() : respuestas.front());
                if (!respuestas.empty()) respuestas.erase(respuestas.begin());
                input->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                vistos.push_back(box->text());
                box->accept();
            }
        });
        timer.start(5);
    }
};

// A user at the window: types the name, edits, chooses TXT, types the columns, answers the
// index dialog, meets a refusal in a message box, and accepts; the layout is on disk.
TEST_F(EditorQt, AUserAddsAFieldThroughTheWindowAndItsDialogs) {
    ui::qt::QtHost& host = instalarQt();
    varPublics().Idioma = 0;
    auto form = std::make_shared<frmconfigurator>();
    form->show();
    auto widget = [&](ui::Control& c) { return host.widgetOf(c); };
    teclear(widget(form->txtfichero), "fart.dat");
    qobject_cast<QPushButton*>(widget(form->cmdeditar))->click();
    auto* tipo = qobject_cast<QComboBox*>(widget(form->cmbtipo));
    ASSERT_TRUE(tipo->isEnabled());
    const int txt = tipo->findText("TXT");
    tipo->setCurrentIndex(txt);
    emit tipo->activated(txt);
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(form->txtdescripcion))->text(), "Texto");
    teclear(widget(form->txtinicio), "7");
    teclear(widget(form->txtfin), "46");
    Respondedor dialogos;
    dialogos.respuestas = {"3", "41"};
    qobject_cast<QPushButton*>(widget(form->cmdnuevo))->click();
    auto* lista = qobject_cast<QTreeWidget*>(widget(form->Lista));
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    EXPECT_EQ(lista->topLevelItem(0)->text(0), "TXT(3)");

    teclear(widget(form->txtinicio), "0");  // 70-46: the end before the start
    qobject_cast<QPushButton*>(widget(form->cmdnuevo))->click();
    form->txtinicio.setText("50");
    form->txtfin.setText("60");
    qobject_cast<QPushButton*>(widget(form->cmdnuevo))->click();
    EXPECT_EQ(dialogos.vistos,
              (std::vector<QString>{"¿Qué línea de descriptivo (0-40) ?",
                                    "El punto de inicio no puede ser mayor que el final",
                                    "¿Qué línea de descriptivo (0-40) ?", "Valor no válido"}));
    EXPECT_EQ(lista->topLevelItemCount(), 1);

    qobject_cast<QPushButton*>(widget(form->cmdaceptar))->click();
    EXPECT_FALSE(form->loaded());
    EXPECT_EQ(host.windowOf(*form), nullptr);
    EXPECT_EQ(lineas(etc / "fart.dat.fia"),
              (std::vector<std::string>{"0", "\"TXT\",\"Texto\",7,46,3"}));
}

}  // namespace
}  // namespace ingesta::test
