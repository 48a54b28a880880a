#pragma once

namespace zanvo {

// Previews play in the player control, and the export adds the code that reports traces to it.
constexpr bool IsPreviewTraceEnabled()
{
    return true;
}

// The control hands a preview's traces back through a variable of level 0, not through calls out of the movie.
constexpr bool IsTraceByVariable()
{
    return true;
}

// The level of the movie that collects trace output.
constexpr int GetTraceMovieLevel()
{
    return 10000;
}

} // namespace zanvo
