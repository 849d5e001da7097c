#include "gui/Frame.h"

namespace zb {


} // namespace zb
