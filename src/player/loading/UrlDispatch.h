#pragma once

namespace zanvo {

class SPlayer;
struct UrlRequest;

// Carries out a request of a script: a host command, a page for the browser, or a load into a level or a clip.
// Loads are complete when it returns.
void GetURLDispatch(SPlayer& player, const UrlRequest& request);

} // namespace zanvo
