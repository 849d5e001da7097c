/*
 * Gives the single AppState of the process, made on first use.
 */
#include "core/AppState.h"

namespace zb {

AppState& App()
{
    static AppState state;
    return state;
}

} // namespace zb
