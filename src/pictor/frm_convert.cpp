/*
 * Builds the converter's main window and handles its events. The constructor sets up the control
 * arrays and busy animations, lays the controls out and binds each event to a member method;
 * Form_Load then creates the working folders, restores the transfer settings from convert.cfg,
 * reads the sizes from cfgconvert.cfg into the option captions and fills the store list. The
 * program folder, the size table and the end-of-program callback are held for the window's life,
 * and every closing event runs that callback.
 */
#include "pictor/frm_convert.h"

#include <array>

#include "pictor/pause.h"
#include "pictor/store_list.h"
#include "pictor/transfer/scale_transfer.h"
#include "support/runtime_error.h"
#include "ui/host.h"

namespace pictor {

namespace {

constexpr int kTimer1Interval = 100;
constexpr const char* kBusyAnimation = "ajax-loader.gif";

}  // namespace

// frmWait_ is given endProgram_ after it has been moved in, which holds only while endProgram_ is
// declared before frmWait_ in the class.
FrmConvert::FrmConvert(ProgramFolder folder, std::string argumentText,
                       std::function<void()> endProgram)
    : Form("FrmConvert", "Conversión imágenes QV"),
      folder_(std::move(folder)),
      argumentText_(std::move(argumentText)),
      endProgram_(std::move(endProgram)),
      frmWait_(endProgram_),
      scaleTransfer_(std::make_unique<ScaleTransfer>(*this)) {
    // The check boxes are control arrays; only index 0 of each enters CurrentSettings, so
    // ChkBorrado(1) in FrameToFolder is never saved to convert.cfg.
    ChkSolo.add(0, FrameToBAL, "Solo IP seleccionada");
    ChkBorrado.add(0, FrameToBAL, "Borrado previo de existentes.");
    ChkBorrado.add(1, FrameToFolder, "Borrado previo de existentes.");
    Shape1.setFilled(false);
    Shape1.setBackColor(kShapeIdle);
    // Each tick only calls Pause (Timer1_Timer).
    Timer1.setInterval(kTimer1Interval);
    for (ui::AnimatedPicture* busy : {&DXGIF2, &DXGIF3}) {
        busy->setFile((folder_.root() / kBusyAnimation).string());
        busy->setVisible(false);
    }
    Layout();
    WireHandlers();
}

FrmConvert::~FrmConvert() = default;

void FrmConvert::EchoMessagesTo(std::FILE* out) {
    // Any earlier echo is dropped first, so at most one is attached to ListT and nullptr turns
    // echoing off.
    messageEcho_.reset();
    if (out != nullptr) messageEcho_ = std::make_unique<ListEcho>(ListT, out, "pictor: ");
}

void FrmConvert::Layout() {
    move(80, 60, 824, 530);
    FrameTipo.move(8, 8, 420, 134);
    OptPubli.move(12, 22, 196, 22);
    OptArt.move(12, 46, 196, 22);
    OptVend.move(12, 70, 196, 22);
    OptFam.move(12, 94, 196, 22);
    OptLogo.move(216, 22, 196, 22);
    ChkItem.move(216, 46, 120, 22);
    CmdProcess.move(216, 90, 120, 32);
    TxtPath.move(8, 150, 420, 24);
    ListImg.move(8, 180, 420, 296);
    CmdStop.move(8, 486, 120, 32);
    Shape1.move(140, 490, 24, 24);

    FrameToBAL.move(440, 8, 376, 170);
    LblIP.move(12, 26, 28, 22);
    TxtIP.move(42, 24, 170, 24);
    CmdSave.move(224, 22, 140, 28);
    ChkSolo[0].move(12, 56, 240, 22);
    ChkBorrado[0].move(12, 80, 240, 22);
    ChkNoLocal.move(12, 104, 240, 22);
    Command1.move(12, 132, 170, 28);

    FrameToFolder.move(440, 186, 376, 92);
    CmdToFolder.move(12, 24, 220, 28);
    ChkBorrado[1].move(12, 60, 240, 22);

    CmbT.move(440, 288, 210, 24);
    CmdTiendas.move(656, 286, 160, 28);
    LblT.move(440, 322, 200, 18);
    ListT.move(440, 342, 376, 134);
    DXGIF3.move(440, 486, 32, 32);
    DXGIF2.move(480, 486, 32, 32);
}

void FrmConvert::WireHandlers() {
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    // The cancel flag is never set, so closing cannot be refused here.
    onQueryUnload = [this](bool&, ui::UnloadMode) { Form_QueryUnload(); };
    onUnload = [this](bool&) { Form_Unload(); };
    onTerminate = [this] { Form_Terminate(); };
    OptPubli.onClick = [this] { ListCategory(kCatPubli); };
    OptArt.onClick = [this] { ListCategory(kCatItems); };
    OptVend.onClick = [this] { ListCategory(kCatVendors); };
    OptFam.onClick = [this] { ListCategory(kCatFamilies); };
    OptLogo.onClick = [this] { ListCategory(kCatLogos); };
    CmdProcess.onClick = [this] { CmdProcess_Click(); };
    CmdStop.onClick = [this] { CmdStop_Click(); };
    CmdSave.onClick = [this] { CmdSave_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
    CmdTiendas.onClick = [this] { CmdTiendas_Click(); };
    CmdToFolder.onClick = [this] { CmdToFolder_Click(); };
    CmbT.onClick = [this] { CmbT_Click(); };
    CmbT.onKeyPress = [this](int& keyAscii) { CmbT_KeyPress(keyAscii); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
}

void FrmConvert::Form_Load() {
    CreateFolders();
    Pause();
    RestoreSettings();
    ReadSizes();
    FillStoreList();
    if (CmbT.listCount() > 0) CmbT.setListIndex(0);
    if (CmbT.listCount() == 0) {
        CmbT.setEnabled(false);
        CmdTiendas.setEnabled(false);
        ListT.setEnabled(false);
    }
}

void FrmConvert::CreateFolders() {
    static constexpr std::array<const char*, 6> kFolders = {"\\items",   "\\publi", "\\families",
                                                            "\\vendors", "\\logos", "\\resul"};
    for (const char* name : kFolders) {
        std::error_code ec;  // a folder that cannot be made shows up as an empty listing
        std::filesystem::create_directories(folder_(name), ec);
    }
}

void FrmConvert::RestoreSettings() {
    TransferSettings settings;
    try {
        // The controls' current values are the base, so any line the file lacks keeps what the
        // window shows; on a throw the controls are left untouched.
        settings = ReadConvertCfg(folder_("\\convert.cfg"), CurrentSettings());
    } catch (const support::RuntimeError&) {
        return;  // an unreadable file is a missing one: the window keeps its defaults
    }
    TxtIP.setText(settings.address);
    ChkSolo[0].setValue(settings.solo);
    ChkBorrado[0].setValue(settings.borrado);
    ChkNoLocal.setValue(settings.noLocal);
}

void FrmConvert::ReadSizes() {
    // Resetting first makes a repeated call start from the default sizes, not from the last file
    // read.
    sizeTable_ = SizeTable();
    try {
        sizeTable_.readCfgConvert(folder_("\\cfgconvert.cfg"));
    } catch (const support::RuntimeError&) {
        // Unreadable: the sizes read so far stand, the others keep their defaults.
    }
    const std::array<std::pair<ui::OptionButton*, int>, 5> buttons = {{{&OptPubli, kCatPubli},
                                                                       {&OptArt, kCatItems},
                                                                       {&OptVend, kCatVendors},
                                                                       {&OptFam, kCatFamilies},
                                                                       {&OptLogo, kCatLogos}}};
    for (auto [button, category] : buttons) {
        // This relies on forCategory giving an entry for each of the five categories; the caption
        // gets that size through CaptionWithSize.
        button->setCaption(
            CaptionWithSize(button->caption(), *sizeTable_.forCategory(category, false)));
    }
}

void FrmConvert::FillStoreList() {
    for (const Store& store : ReadStoreList(folder_))
        CmbT.addItem(store.entry());
}

void FrmConvert::CmbT_Click() {
    // Picking a store only fills TxtIP; the address is saved when CmdSave is pressed.
    TxtIP.setText(AddressOfEntry(CmbT.text()));
}

void FrmConvert::CmbT_KeyPress(int& keyAscii) {
    // Each key typed is discarded, so a store can only be chosen from the list.
    keyAscii = 0;
}

TransferSettings FrmConvert::CurrentSettings() const {
    // Fields in TransferSettings order: address, solo, borrado, noLocal.
    return {TxtIP.text(), ChkSolo[0].value(), ChkBorrado[0].value(), ChkNoLocal.value()};
}

void FrmConvert::CmdSave_Click() {
    try {
        WriteConvertCfg(folder_("\\convert.cfg"), CurrentSettings());
    } catch (const support::RuntimeError& error) {
        // A failed write is reported and the window stays open with its values.
        ui::msgBox(error.description(), ui::mb::OkOnly | ui::mb::Exclamation, caption());
    }
}

void FrmConvert::Form_QueryUnload() {
    // QueryUnload, Unload and Terminate all run endProgram_, so when more than one of them fires
    // it runs that many times.
    endProgram_();
}

void FrmConvert::Form_Unload() {
    endProgram_();
}

void FrmConvert::Form_Terminate() {
    endProgram_();
}

void FrmConvert::Timer1_Timer() {
    Pause();
}

void FrmConvert::SetWorkControlsEnabled(bool on) {
    // Only these four are switched; CmdStop, Shape1 and the store controls are not among them, so
    // they keep their state.
    FrameTipo.setEnabled(on);
    ListImg.setEnabled(on);
    FrameToFolder.setEnabled(on);
    FrameToBAL.setEnabled(on);
}

void FrmConvert::SetWindowEnabled(bool on) {
    setEnabled(on);
}

int FrmConvert::SelectedCategory() const {
    // The first checked button wins; with none of the first four checked the answer is logos.
    if (OptPubli.value()) return kCatPubli;
    if (OptArt.value()) return kCatItems;
    if (OptVend.value()) return kCatVendors;
    if (OptFam.value()) return kCatFamilies;
    return kCatLogos;
}

}  // namespace pictor
