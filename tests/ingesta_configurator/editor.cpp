/*
 * Implements the Editor fixture. SetUp puts its headless host, with echo off, in place of the
 * current one. TearDown unloads any form and restores the previous host before the installation is
 * torn down. The helpers drive the form as a user would.
 */
#include "editor.h"

#include "ingesta/control/var_publics.h"

namespace ingesta::test {

void Editor::SetUp() {
    Instalacion::SetUp();
    host.setEcho(false);
    anterior_ = ui::setHost(&host);
}

void Editor::TearDown() {
    if (form) form->unload();
    form.reset();
    ui::setHost(anterior_);
    Instalacion::TearDown();
}

frmconfigurator& Editor::abrir(std::int16_t idioma) {
    // Set before the form is made, so Load picks the language.
    varPublics().Idioma = idioma;
    form = std::make_shared<frmconfigurator>();
    form->load();
    return *form;
}

void Editor::editar(const std::string& nombre) {
    form->txtfichero.type(nombre);
    form->cmdeditar.click();
}

void Editor::anadir(const std::string& codigo, const std::string& inicio, const std::string& fin,
                    std::optional<std::string> respuesta) {
    // An empty code keeps the current choice; each column box is cleared first so that the typed
    // text replaces it.
    if (!codigo.empty()) form->cmbtipo.setText(codigo);
    form->txtinicio.setText("");
    form->txtinicio.type(inicio);
    form->txtfin.setText("");
    form->txtfin.type(fin);
    if (respuesta) host.queueInput(*respuesta);
    form->cmdnuevo.click();
}

std::vector<std::string> Editor::codigosEnLista() const {
    std::vector<std::string> out;
    for (int i = 0; i < form->Lista.rowCount(); ++i)
        out.push_back(form->Lista.cell(i, 0));
    return out;
}

std::vector<std::string> Editor::mensajes() const {
    std::vector<std::string> out;
    for (const auto& m : host.messages())
        out.push_back(m.text);
    return out;
}

}  // namespace ingesta::test
