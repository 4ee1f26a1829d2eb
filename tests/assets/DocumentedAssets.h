// Every asset id the game asks for, written out from the game's asset list (families
// expanded), with the picture sizes the game relies on. The tests hold the generated folder
// to this table, so it is kept apart from the generator's own table on purpose.
#pragma once

#include <string>
#include <vector>

namespace baize::assettest {

struct DocumentedPicture {
    std::string id;
    std::string path;  // where the file lies (differs from the id only for friendlistbg)
    int width;
    int height;
};

struct DocumentedAlias {
    std::string id;
    std::string targetId;
};

std::vector<DocumentedPicture> documentedPictures();
std::vector<DocumentedAlias> documentedAliases();
std::vector<std::string> documentedSounds();

// The two fonts the game registers, with their registered names.
struct DocumentedFont {
    std::string id;
    std::string name;
};
std::vector<DocumentedFont> documentedFonts();

// Cue names by index and avatar names, as the game lists them.
std::vector<std::string> cueNames();
std::vector<std::string> avatarNames();

// Object ball colours 1-8 (stripes 9-15 repeat 1-7) and the cue ball's white, as 0xRRGGBB.
unsigned ballColour(int ball);

}  // namespace baize::assettest
