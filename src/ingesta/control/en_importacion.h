#pragma once

namespace ingesta {

// Marks an importer as running on this thread for the lifetime of the object; the import
// form's handlers hold one while they run an importer.
//
// The host may call CancelarImportacion (or UserControl_Terminate) during a yield of a running
// import. Closing the database workspace then would pull the database from under the record
// being written, and the import would end in a run-time error instead of stopping on the
// request. So while an import runs, the termination only asks for the close
// (CerrarEspacioDeTrabajo), and the outermost EnImportacion does it when the import has ended;
// the import meanwhile reads the cancel request at its next record and ends as it should.
class EnImportacion {
  public:
    EnImportacion();
    ~EnImportacion();
    EnImportacion(const EnImportacion&) = delete;
    EnImportacion& operator=(const EnImportacion&) = delete;
};

// True while an importer runs on this thread.
bool HayImportacionEnCurso();

// The last step of the termination: closes every open database when no import is running,
// else leaves that to the end of the import. An error is written to the system log as
// "Err. Cerrando WorkSpace: " & number & " Desc.:" & description.
void CerrarEspacioDeTrabajo();

}  // namespace ingesta
