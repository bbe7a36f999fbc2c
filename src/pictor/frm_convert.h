#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "pictor/convert_cfg.h"
#include "pictor/frm_wait.h"
#include "pictor/list_echo.h"
#include "pictor/picture_list.h"
#include "pictor/program_folder.h"
#include "pictor/size_table.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace pictor {

// Shape1 while a processing run converts, and while it is idle.
inline constexpr ui::Color kShapeBusy = ui::kGreen;
inline constexpr ui::Color kShapeIdle = ui::kRed;

// The converter window. It lists the pictures of a category, converts them into the results
// folder, and sends the results to the scales of a store or copies them into the management
// application's picture folders. Started with an argument text it does one job without a user
// (see command_line.h) when it is shown, and ends the program.
class ScaleTransfer;

class FrmConvert : public ui::Form {
  public:
    // `folder` is the program folder; `argumentText` the program's arguments as one text (empty
    // for a user's session). `endProgram` ends the program at once; it is called when the window
    // closes, by "Abandonar" and at the end of an unattended job.
    FrmConvert(ProgramFolder folder, std::string argumentText, std::function<void()> endProgram);
    ~FrmConvert() override;

    const ProgramFolder& folder() const { return folder_; }
    frmWAIT& waitDialog() { return frmWait_; }
    int currentCategory() const { return currentCategory_; }
    const SizeTable& sizeTable() const { return sizeTable_; }
    // The transfer to the scales and what it keeps between transfers.
    ScaleTransfer& scaleTransfer() { return *scaleTransfer_; }

    // Lists category 1 to 6 into ListImg (and TxtPath): the pictures of its folder and its
    // sub-folders, in ordinal order of their full paths.
    void ListCategory(int category);

    // The handlers other parts of the program and the tests start.
    void CmdProcess_Click();
    void CmdStop_Click();
    void CmdSave_Click();
    void Command1_Click();
    void CmdTiendas_Click();
    void CmdToFolder_Click();

    // The settings "Guardar" keeps, as the controls show them.
    TransferSettings CurrentSettings() const;

    // Disables or enables again the controls a listing, a run or a transfer must not meet:
    // FrameTipo, ListImg, FrameToFolder and FrameToBAL.
    void SetWorkControlsEnabled(bool on);
    // Disables the whole window, or enables it again: while disabled no control takes user input,
    // and each control keeps its own enabled state for when the window comes back.
    void SetWindowEnabled(bool on);

    // The category the option buttons choose for a transfer: 1 to 4 for the first selected of
    // OptPubli, OptArt, OptVend and OptFam, else 5 (Logos).
    int SelectedCategory() const;

    // For runs without a window: writes every line added to ListT from now on to `out`, as
    // "pictor: <line>", when it is added. nullptr stops it.
    void EchoMessagesTo(std::FILE* out);

    // Picture categories.
    ui::Frame FrameTipo{*this, "FrameTipo", "Tipo Imágenes a convertir"};
    ui::OptionButton OptPubli{FrameTipo, "OptPubli", "Publicidad"};
    ui::OptionButton OptArt{FrameTipo, "OptArt", "Artículos"};
    ui::OptionButton OptVend{FrameTipo, "OptVend", "Vendedores"};
    ui::OptionButton OptFam{FrameTipo, "OptFam", "Familias"};
    ui::OptionButton OptLogo{FrameTipo, "OptLogo", "Logos"};
    ui::CheckBox ChkItem{FrameTipo, "ChkItem", "2ºImg."};
    ui::Button CmdProcess{FrameTipo, "CmdProcess", "Procesar"};
    ui::TextBox TxtPath{*this, "TxtPath"};
    ui::ListBox ListImg{*this, "ListImg"};
    ui::Button CmdStop{*this, "CmdStop", "Parar"};
    ui::Shape Shape1{*this, "Shape1", ui::Shape::Outline::Circle};
    ui::Timer Timer1{*this, "Timer1"};

    // Transfer to the scales of a store.
    ui::Frame FrameToBAL{*this, "FrameToBAL", "Transferir a Balanzas resultado última conversión"};
    ui::Label LblIP{FrameToBAL, "LblIP", "IP:"};
    ui::TextBox TxtIP{FrameToBAL, "TxtIP", "192.168.0.50"};
    ui::Button CmdSave{FrameToBAL, "CmdSave", "Guardar"};
    ui::CheckBox ChkNoLocal{FrameToBAL, "ChkNoLocal", "Replicar a esclavas"};
    ui::Button Command1{FrameToBAL, "Command1", "Trans. a Balanzas"};

    // Copy to the local picture folders.
    ui::Frame FrameToFolder{*this, "FrameToFolder", "Transferir resultado a carpetas TesselQV"};
    ui::Button CmdToFolder{FrameToFolder, "CmdToFolder", "Trans. a carpeta TesselQV"};

    // Stores and transfer messages.
    ui::ComboBox CmbT{*this, "CmbT", ui::ComboBox::Style::DropDownList};
    ui::Button CmdTiendas{*this, "CmdTiendas", "Transferir a las Tiendas"};
    ui::Label LblT{*this, "LblT", "TIENDAS"};
    ui::ListBox ListT{*this, "ListT"};
    ui::AnimatedPicture DXGIF2{*this, "DXGIF2"};
    ui::AnimatedPicture DXGIF3{*this, "DXGIF3"};

    // Check-box arrays: ChkSolo(0) in FrameToBAL, ChkBorrado(0) in FrameToBAL and ChkBorrado(1)
    // in FrameToFolder.
    ui::ControlArray<ui::CheckBox> ChkSolo{"ChkSolo"};
    ui::ControlArray<ui::CheckBox> ChkBorrado{"ChkBorrado"};

  private:
    class RunHost;
    class CopyHost;

    void Layout();
    void WireHandlers();

    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    void Form_Unload();
    void Form_Terminate();
    void CmbT_Click();
    void CmbT_KeyPress(int& keyAscii);
    void Timer1_Timer();

    void CreateFolders();
    void RestoreSettings();
    void ReadSizes();
    void FillStoreList();

    ProgramFolder folder_;
    std::string argumentText_;
    std::function<void()> endProgram_;
    frmWAIT frmWait_;
    PictureList pictures_;
    SizeTable sizeTable_;
    int currentCategory_ = 0;
    bool stopFlag_ = false;
    std::unique_ptr<ScaleTransfer> scaleTransfer_;
    std::unique_ptr<ListEcho> messageEcho_;
};

}  // namespace pictor
