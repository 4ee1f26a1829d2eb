/*
 * Supplies the news JSON as one constant string, built anew for each caller, with no state kept
 * between calls.
 */
#include "NewsPage.h"

// Adjacent literals join into one at compile time, so a comma goes inside the quotes, between JSON
// members; one placed outside them would break the joining.
std::string NewsPage::Body() {
    // Fixed text: nothing from a request goes into the document.
    return "{\n"
           "  \"headline\": \"Weekend run-out race\",\n"
           "  \"text\": \"Clear the table from the break to climb the daily run-outs board. "
           "The three longest runs of the weekend win a cue of their choice.\",\n"
           "  \"picture\": \"/pictures/news-runout-race.png?w=160&h=120\",\n"
           "  \"banners\": [\n"
           "    \"/pictures/banner-cues.png?w=234&h=32\",\n"
           "    \"/pictures/banner-cloths.png?w=234&h=32\",\n"
           "    \"/pictures/banner-lobbies.png?w=234&h=32\"\n"
           "  ]\n"
           "}\n";
}
