#include "pictor/scale_transfer.h"

#include "pictor/frm_convert.h"

namespace pictor {

// Only adds a line to the form's ListT saying that transfer to the scales is not available.
void TransferToStore(FrmConvert& form) {
    form.ListT.addItem("transfer to scales not available");
}

}  // namespace pictor
