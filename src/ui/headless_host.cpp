#include "ui/headless_host.h"
