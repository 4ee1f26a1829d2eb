#pragma once
// NewsPage: the lobby's news document the development server serves on its HTTP port at
// "/news.json": a headline, a few lines of text, the news picture and the banner pictures,
// all pictures as paths of the server's own "/pictures/" (DevHttp), so a client fetches
// everything from the one server.
#include <string>

class NewsPage {
public:
    static std::string Body();
};
