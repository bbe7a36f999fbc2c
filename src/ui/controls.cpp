#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_host.h"
