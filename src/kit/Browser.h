#pragma once
// Browser: opening web pages in the user's browser.
//
// Addresses reach this from the network (html links in chat, server pages), so it is a
// narrow door: after trimming, only absolute http and https URLs with a host pass, and no
// control characters or spaces. The page opens through `xdg-open` started with an argument
// vector (never a shell); the call returns at once and the child is reaped on later calls.
//
// The headless backend replaces the opener to record calls; while an opener is set, nothing
// is started. Who calls it: the game's share, invite and news buttons, TextField links.
#include <functional>
#include <string>

namespace kit {

using BrowserOpener = std::function<void(const std::string& url, const std::string& window)>;

// Whether navigateToURL would open this address (surrounding whitespace is trimmed first).
bool isOpenableUrl(const std::string& url);

// Opens url in a browser; `window` ("_new", "_blank" ...) is handed to a replaced opener
// and otherwise ignored, since every page gets its own browser tab or window anyway.
// A refused address gives a trace line and nothing else.
void navigateToURL(const std::string& url, const std::string& window = "");

// Replaces the opener and returns the previous one; an empty function restores xdg-open.
BrowserOpener setBrowserOpener(BrowserOpener opener);

} // namespace kit
