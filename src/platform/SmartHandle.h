#pragma once

#include <memory>

namespace zanvo {

// A handle to an asset that copies, undo states and the clipboard share.
template <class T>
using CSmartHandle = std::shared_ptr<T>;

} // namespace zanvo
