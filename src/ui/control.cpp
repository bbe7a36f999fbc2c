#include "ui/control.h"
