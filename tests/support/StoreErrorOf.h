#pragma once
// The store error a call throws, for tests that check the text and the
// fault of a failure.

#include "core/store/StoreError.h"

#include <optional>

namespace zb {

// The EStoreError fn throws; empty when it returns normally.
template <typename Fn>
std::optional<EStoreError> StoreErrorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const EStoreError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace zb
