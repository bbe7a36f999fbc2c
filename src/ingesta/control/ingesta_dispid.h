/*
 * The members of the import control and their dispatch identifiers, for ingesta_invoke
 * (ingesta_abi.h). Included by ingesta_abi.h; compiles as C and as C++.
 *
 * Kinds: "Let" sets a write-only setting and takes one argument; "Get" takes none and returns
 * the value named; a method takes the argument shown, or none. An argument of another type is
 * converted as automation converts it (a Boolean from a number or from "True"/"False", a number
 * from a numeric text, a Double rounded half to even into 16 bits); one that does not convert
 * fails with INGESTA_E_TYPE. Settings live once per thread: every control of the thread sees
 * what one of them set. Creating a control resets RechazarPrecioCero, FactorEuro,
 * MuestraMensajes, NumeroDecimales, MostrarFormulario, Euros, activarC9COD, Idioma, FamFijas,
 * SubFijas and the import status to their defaults; the others keep the last value set.
 */
#ifndef INGESTA_DISPID_H
#define INGESTA_DISPID_H

enum ingesta_dispid {
    /* Let, Boolean (default False): reject an article whose price is 0. */
    INGESTA_DISPID_RechazarPrecioCero = 0x68030015,
    /* Let, Double (default 166.386): kept; no import reads it. */
    INGESTA_DISPID_FactorEuro = 0x68030014,
    /* Let, Boolean (default True): show the message boxes of the imports and of the layout
     * editor (never in background mode). */
    INGESTA_DISPID_MuestraMensajes = 0x68030013,
    /* Let, 16-bit integer (default 0): kept; no import reads it. */
    INGESTA_DISPID_NumeroDecimales = 0x68030012,
    /* Let, Boolean (default True): importar, ImportarFichaVacuno and ImportarTramos show the
     * import form; False loads it hidden. */
    INGESTA_DISPID_MostrarFormulario = 0x68030011,
    /* Let, Boolean (default False): kept; no import reads it. */
    INGESTA_DISPID_Euros = 0x68030010,
    /* Let, Boolean (default False): write the optional lines of the system log. */
    INGESTA_DISPID_ActivarLog = 0x6803000F,
    /* Let, Boolean (default False): keep the weighed/non-weighed sale type of articles already
     * in the database. */
    INGESTA_DISPID_No_modWGH = 0x6803000E,
    /* Let, text: accepted and discarded. */
    INGESTA_DISPID_Supermercado = 0x6803000D,
    /* Let, text: number of the cattle family; its articles get label EtiquetaEspecial. */
    INGESTA_DISPID_FamVacuno = 0x6803000C,
    /* Let, text: label number given to the articles of family FamVacuno. */
    INGESTA_DISPID_EtiquetaEspecial = 0x6803000B,
    /* Let, text: working folder; holds etc/ with the layout files (<Fichero>.fia) and the system
     * log logtessel.txt. */
    INGESTA_DISPID_PathNTQ = 0x6803000A,
    /* Let, text: folder of the data files delivered by the host system. */
    INGESTA_DISPID_PathFile = 0x68030009,
    /* Let, text: the management database the imports open (a file path). */
    INGESTA_DISPID_PathBase = 0x68030008,
    /* Let, text: the file to import, relative to PathFile; also names its layout. */
    INGESTA_DISPID_Fichero = 0x68030007,
    /* Let, 16-bit integer (default 0): when not 0, PLUs above 6999 and counters above 1 are
     * rejected. */
    INGESTA_DISPID_activarC9COD = 0x68030006,
    /* Get, text: the progress of the import under way ("Line : 57"); "0" while the import
     * status is 4. */
    INGESTA_DISPID_Porcentaje = 0x68030005,
    /* Get, 16-bit integer: the import status: 4 under way, 0 finished, 1 stopped on a cancel
     * request, 2 cancelled by the user, 10 layout missing, 11 input missing, 12 run-time
     * error, 18 format error. Pauses 200 ms (hosts poll it). After Importar_Background a
     * finished import always reads 0. */
    INGESTA_DISPID_Exito = 0x68030004,
    /* Get, text: the control's version, "major.minor.revision". */
    INGESTA_DISPID_version = 0x68030003,
    /* Method: opens the layout editor modal; returns when it is closed (needs a window host). */
    INGESTA_DISPID_configurar = 0x60030016,
    /* Method: opens the import form for the user to choose the file (hidden when
     * MostrarFormulario is False); sets the import status to 4. */
    INGESTA_DISPID_importar = 0x60030017,
    /* Method: imports fichas.dat (cattle traceability records) on the import form; returns when
     * the import has ended. */
    INGESTA_DISPID_ImportarFichaVacuno = 0x60030018,
    /* Method: imports tramos.dat (price ranges) on the import form; returns when the import has
     * ended. */
    INGESTA_DISPID_ImportarTramos = 0x60030019,
    /* Method: sets the cancel request, then unloads both forms and closes the database. */
    INGESTA_DISPID_CancelarImportacion = 0x6003001A,
    /* Method, text: imports the named file of PathFile without a user, on the hidden import
     * form, and returns when the import has ended; switches background mode on for the
     * thread. */
    INGESTA_DISPID_Importar_Background = 0x6003001B,
    /* Method: does nothing. */
    INGESTA_DISPID_LblProgreso_Click = 0x6003001C,
    /* Let, 16-bit integer (default 1000): language of captions and messages: 0 Spanish, 1000
     * English, 2000 Portuguese; a value above 2000 stores 1000. */
    INGESTA_DISPID_Idioma = 0x68030002,
    /* Let, Boolean (default False): kept; no import reads it. */
    INGESTA_DISPID_FamFijas = 0x68030001,
    /* Let, Boolean (default False): kept; no import reads it. */
    INGESTA_DISPID_SubFijas = 0x68030000,
    /* Method: unloads both forms and closes the database; ingesta_destroy runs it too. */
    INGESTA_DISPID_UserControl_Terminate = 0x6003001F
};

#endif /* INGESTA_DISPID_H */
