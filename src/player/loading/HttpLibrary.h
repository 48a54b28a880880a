#pragma once

#include "player/loading/Request.h"

namespace zanvo {

// What the player does with libcurl. The module zanvo-curl holds it, and is opened the first time a movie loads
// from the web (see platform/Modules.h).
class HttpLibrary {
public:
    static constexpr int kVersion = 2;

    virtual ~HttpLibrary() = default;

    // What Request::Fetch answers, for a request whose address holds no control character.
    virtual std::optional<HttpExchange> Fetch(const Request& request) const = 0;
};

// Null, with a line in the warning list, when the module cannot be opened.
const HttpLibrary* Http();

} // namespace zanvo
