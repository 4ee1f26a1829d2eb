#pragma once
// Profile: the local player's profile record (Main::fbProfileData). Its texts start empty; the
// login fills them and the login message carries name, password, uid and sex.
#include <optional>
#include <string>

class Profile {
public:
    std::string fbName, fbPass, fbImageURL, fbImageSqureURL, fbUID, fbSex;
    std::string city, country, about_me, refurl;
};
