#include "ui/qt/qt_host.h"
