// baize: the client's entry point. Opens the 950×700 window through the kit and runs the frame
// loop until the window closes.
#include "kit/Application.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/SdlBackend.h"
#include "kit/TextField.h"

#include <memory>

namespace {

// Until the title page exists the window shows the table and the name.
void showTable(kit::Stage& stage, kit::Sprite& root) {
    stage.setColor(0x202830);
    if (kit::Assets::exists("img/tableframe1024x512.png")) {
        auto frame = kit::Bitmap::create(kit::Assets::getBitmapData("img/tableframe1024x512.png"), "auto", true);
        auto cloth = kit::Bitmap::create(kit::Assets::getBitmapData("img/tablecloth1024x512.png"), "auto", true);
        for (auto& b : {frame, cloth}) {
            b->setScaleX(0.8);
            b->setScaleY(0.8);
            b->setX(65);
            b->setY(150);
            root.addChild(b);
        }
    }
    auto title = kit::TextField::create();
    kit::TextFormat f;
    f.font = "BaccaratUpright Regular";
    f.size = 64;
    f.color = 0xE0B040;
    title->setDefaultTextFormat(f);
    title->setAutoSize("center");
    title->setText("Baizeline");
    title->setX(475 - title->width() / 2);
    title->setY(30);
    root.addChild(title);
}

} // namespace

int main(int argc, char** argv) {
    kit::Application app(std::make_unique<kit::SdlBackend>(), kit::CommandLine::parse(argc, argv));
    if (!app.init()) {
        kit::showErrorBox("Error", app.error());
        return 1;
    }
    app.start([&](kit::Stage& stage) { showTable(stage, *app.root()); });
    return app.run();
}
