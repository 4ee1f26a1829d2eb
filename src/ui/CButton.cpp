#include "ui/CButton.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Errors.h"
#include "kit/TextFormat.h"
#include "kit/Trace.h"

namespace {

constexpr std::uint32_t kLabelColour = 0x000000;
constexpr std::uint32_t kInactiveLabelColour = 0x666666;

// A face missing from the asset folder leaves an empty picture: the label still shows and
// the button still takes clicks through its hit area.
std::shared_ptr<kit::Bitmap> face(const char* id, double w, double h) {
    std::shared_ptr<kit::BitmapData> data;
    try {
        data = kit::Assets::getBitmapData(id);
    } catch (const kit::AssetError&) {
        KIT_TRACE("CButton", "CButton", std::string("no picture ") + id);
    }
    auto bmp = kit::Bitmap::create(data, "auto", true);
    bmp->setWidth(w);
    bmp->setHeight(h);
    return bmp;
}

} // namespace

CButton::CButton(const std::string& label, double width, double height, int fontSize) : firstLabel_(label) {
    active_ = face("img/button_active.png", width, height);
    hover_ = face("img/button_mo.png", width, height);
    inactive_ = face("img/button_inactive.png", width, height);
    // The hit area is the whole button, whatever its pictures.
    graphics().beginFill(0, 0);
    graphics().drawRect(0, 0, width, height);
    graphics().endFill();

    label_ = kit::TextField::create();
    kit::TextFormat f;
    // A device font name: the kit maps it to the face shipped for it.
    f.font = "Arial Bold";
    f.size = fontSize;
    f.color = kLabelColour;
    label_->setAutoSize("left");
    label_->setDefaultTextFormat(f);
    label_->setSelectable(false);
    label_->setMouseEnabled(false);
    label_->setText(label);
    // Centred once: a later label keeps this left edge and grows to the right.
    label_->setX(width * 0.5 - label_->width() * 0.5);
    label_->setY(0.5 * (height - label_->height()));
    showFace(active_);
    addChild(label_);
    setButtonMode(true);
    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CButton::OnMouseOver);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CButton::OnMouseOut);
}

void CButton::Resize(double width, double height, int fontSize) {
    for (const auto& b : {active_, hover_, inactive_}) {
        b->setWidth(width);
        b->setHeight(height);
    }
    graphics().clear();
    graphics().beginFill(0, 0);
    graphics().drawRect(0, 0, width, height);
    graphics().endFill();

    // The default format carries the label's colour (active or not) with the new point.
    kit::TextFormat f = label_->defaultTextFormat();
    f.size = fontSize;
    const std::string shown = label_->text();
    label_->setDefaultTextFormat(f);
    // Centred by the first label in the new point, as a button made at this size was.
    label_->setText(firstLabel_);
    label_->setX(width * 0.5 - label_->width() * 0.5);
    label_->setY(0.5 * (height - label_->height()));
    if (shown != firstLabel_) label_->setText(shown);
}

std::string CButton::Label() const { return label_->text(); }

void CButton::UpdateLabel(const std::string& text) { label_->setText(text); }

void CButton::SetActive(bool on) {
    _bActive = on;
    showFace(on ? active_ : inactive_);
    label_->setTextColor(on ? kLabelColour : kInactiveLabelColour);
    setMouseEnabled(on);
    setMouseChildren(on);
    setVisible(on);
}

void CButton::OnMouseOver(kit::MouseEvent&) {
    if (_bActive) showFace(hover_);
}

void CButton::OnMouseOut(kit::MouseEvent&) {
    if (_bActive) showFace(active_);
}

void CButton::showFace(const std::shared_ptr<kit::Bitmap>& f) {
    for (const auto& b : {active_, hover_, inactive_})
        if (b->parent() == this) removeChild(b.get());
    addChildAt(f, 0);
}
