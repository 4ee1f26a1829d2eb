#include "session/CPostPopUp.h"

#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/TextField.h"

CPostPopUp::CPostPopUp(const std::string& title, const std::string& subTitle, const std::string& text1,
                       const std::string& text2, int pictureType, int actionType)
    : m_pictureType(pictureType), m_actionType(actionType) {
    (void)text1;
    (void)text2;
    if (kit::Assets::exists("share/postbgsm.png")) addChild(kit::Bitmap::create(kit::Assets::getBitmapData("share/postbgsm.png")));
    auto heading = kit::TextField::create();
    kit::TextFormat f;
    f.font = "Arial Bold";
    f.size = 16;
    f.color = 0xFFFFFF;
    heading->setDefaultTextFormat(f);
    heading->setAutoSize("left");
    heading->setText(title + " - Share on Facebook\n" + subTitle);
    heading->setX(12);
    heading->setY(10);
    heading->setMouseEnabled(false);
    addChild(heading);
}
