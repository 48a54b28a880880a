#pragma once

namespace zanvo {

// The whole life of the program; answers its exit status.
int RunZanvoStudio(int argc, char** argv);

} // namespace zanvo
