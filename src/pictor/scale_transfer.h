#pragma once

namespace pictor {

class FrmConvert;

// Sends the results folder to the store whose master scale is at the window's TxtIP, with the
// window's settings; reports in ListT. The one entry point of every transfer to the scales:
// "Trans. a Balanzas", "Transferir a las Tiendas" (once per store) and the unattended job.
//
// Placeholder until the transfer to the scales is built: it only adds "transfer to scales not
// available" to ListT. It opens no connection.
void TransferToStore(FrmConvert& form);

}  // namespace pictor
