#include "player/loading/Request.h"

#include "player/loading/HttpLibrary.h"

#include <algorithm>

namespace zanvo {

std::optional<HttpExchange> Request::Fetch() const
{
    if (std::ranges::any_of(url, [](char character) { return uint8_t(character) < ' '; }))
        return {};
    const HttpLibrary* http = Http();
    return http ? http->Fetch(*this) : std::nullopt;
}

} // namespace zanvo
