#include "app/DocumentClass.h"

#include "kit/DisplayObjectContainer.h"

std::shared_ptr<DocumentClass> DocumentClass::create(kit::DisplayObjectContainer& container) {
    auto root = std::make_shared<DocumentClass>();
    // On the stage, joining it runs the start-up through Main's addedToStage listener, which
    // removes itself; the event dispatched next then finds no listener. Off the stage, that
    // event is what runs it. Either way the start-up runs exactly once.
    container.addChild(root);
    root->dispatchEvent(kit::Event(kit::Event::ADDED_TO_STAGE));
    return root;
}
