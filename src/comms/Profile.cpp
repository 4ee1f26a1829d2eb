/*
 * Field-by-field copy between two profile records; the target's wayBackKey also stays as it was.
 */
#include "comms/Profile.h"

void Profile::CopyProfile(const Profile& source) {
    fbName = source.fbName;
    fbPass = source.fbPass;
    fbImageURL = source.fbImageURL;
    fbUID = source.fbUID;
    fbSex = source.fbSex;
    city = source.city;
    country = source.country;
    about_me = source.about_me;
}
