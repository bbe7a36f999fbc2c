#pragma once

#include <functional>

#include "ui/controls.h"
#include "ui/form.h"

namespace pictor {

// The modeless wait dialog shown while results are copied or sent: two progress lines and a
// button that ends the whole program, whatever is running.
class frmWAIT : public ui::Form {
  public:
    // `endProgram` ends the program at once (its windows with it).
    explicit frmWAIT(std::function<void()> endProgram);

    ui::Label Label1{*this, "Label1"};
    ui::Label Label2{*this, "Label2"};
    ui::Button Command1{*this, "Command1", "Abandonar"};
    ui::Timer TimerWait{*this, "TimerWait"};

  private:
    void Form_Load();
    void Form_Unload();
    void Form_Terminate();
    void Command1_Click();
    void TimerWait_Timer();

    std::function<void()> endProgram_;
};

}  // namespace pictor
