#pragma once

namespace zanvo {

// Previews play in the player control, and the export adds the code that reports traces to it.
constexpr bool IsPreviewTraceEnabled()
{
    return true;
}

// A preview's traces are read back from a variable of level 0.
constexpr bool IsTraceByVariable()
{
    return true;
}

// The level of the movie that collects traces.
constexpr int GetTraceMovieLevel()
{
    return 10000;
}

} // namespace zanvo
