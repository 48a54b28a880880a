#pragma once

namespace zanvo {

// Previews play in the player control, and the export adds the code that reports traces to it.
constexpr bool IsPreviewTraceEnabled()
{
    return true;
}

} // namespace zanvo
