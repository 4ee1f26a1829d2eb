#pragma once
// Areas: what app hands each area of the program. Made once in Main::Init, before the areas
// themselves, and ended after them (Main::ReleaseProgram), so every reference an area holds
// outlives the area. Each area's context names only what that area really uses; where an
// area must ask something of an area it may not include (a sibling feature, or app), its
// context holds that area's own narrow interface, implemented here in app.
#include <memory>

struct Geometry;
struct DisplayOptions;
struct SimConfig;
// -- session and chat
class ChatWiring;
class SessionWiring;
struct ChatContext;
struct SessionContext;

class Areas {
public:
    Areas();
    ~Areas();
    Areas(const Areas&) = delete;
    Areas& operator=(const Areas&) = delete;

    // -- session and chat ----------------------------------------------------------------------
    // The program's areas (Main::areas), made here when an object of an area is built before
    // start-up made them (a test building the shared controller alone).
    static Areas& Program();
    SessionContext& session();
    ChatContext& chat();

private:
    std::unique_ptr<SessionWiring> sessionWiring_;
    std::unique_ptr<ChatWiring> chatWiring_;
};
