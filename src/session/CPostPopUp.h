#pragma once
// CPostPopUp: the share panel for a social-network post.
#include "kit/Sprite.h"

#include <string>

class CPostPopUp : public kit::Sprite {
public:
    CPostPopUp(const std::string& title, const std::string& subTitle, const std::string& text1,
               const std::string& text2, int pictureType = 0, int actionType = 0);

    std::string post_title, post_message, post_link, post_caption, post_desc, post_picture;
    bool bDone = false;
    int m_pictureType;
    int m_actionType;
};
