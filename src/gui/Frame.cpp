#include "gui/Frame.h"
