#pragma once
// The addresses of the social login: the OAuth dialog and the Graph picture address. Every
// outside value that becomes part of a path is percent-encoded, and the host in the dialog's
// state is only ever a host name, so a value from the network cannot change what is asked for.
#include <string>

namespace SocialUrls {

// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string EncodePathSegment(const std::string& value);
// The same for a query value, which may also keep "$", ":", "/" and "@" unencoded.
std::string EncodeQueryValue(const std::string& value);
// The OAuth state the redirect page parses: the user index, "$", the lobby host, "$", the
// port. A host that is not a host name (letters, digits, ".", "-") is left out.
std::string State(int userIdx, const std::string& host, int port);
// FB_DIALOG_BASE + "/dialog/oauth?client_id=" + FB_APP_ID + "&redirect_uri=" + FB_REDIRECT_URL
// + "&state=" + the state, from the settings.
std::string OAuthDialog(const std::string& state);
// FB_GRAPH_BASE + "/" + the encoded uid + "/picture?type=large".
std::string GraphPicture(const std::string& uid);

} // namespace SocialUrls
