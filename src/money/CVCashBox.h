#pragma once
// CVCashBox: the money input of the bet-setting dialog: an amount in cents shown as "$" with
// two decimals between the arrows (one cent a press), and a slider below (a white bar and a
// round knob) that sets the amount as a share of the maximum. It listens on the stage for the
// knob's drag, so it comes alive only once it is on the stage.
#include "kit/Event.h"
#include "kit/Stage.h"
#include "ui/CArrowBox.h"

#include <cstdint>
#include <memory>
#include <string>

class CVCashBox : public CArrowBox {
public:
    // Reads the widgets' scale from `geometry` whenever it draws, so the geometry outlives it.
    CVCashBox(const Geometry& geometry, int minValue, int maxValue);
    ~CVCashBox() override;

    std::shared_ptr<kit::Sprite> sliderBackGroundSpr;  // the bar
    std::shared_ptr<kit::Sprite> sliderSpr;            // the knob
    bool bSliderMouseDown = false;

    // The amount, held to the maximum only (a negative amount stays), with its text and the
    // right arrow's place; with moveSlider the knob goes to the amount's place too.
    void Reset(std::int32_t amount, bool moveSlider = true);
    void UpdatePositions(bool moveSlider = true);
    void AddEventListeners();
    void RemoveEventListeners();

    void OnAddedToStage(kit::Event& e);
    void OnSliderMouseDown(kit::MouseEvent& e);
    void OnSliderMouseMove(kit::MouseEvent& e);
    void OnSliderMouseUp(kit::MouseEvent& e);

    // "$" and the amount with two decimals, no separators: 5 → "$0.05", -5 → "$-0.05".
    static std::string MoneyText(std::int32_t cents);
    // The text colour last written (0xEEEEFF while a left-arrow press lowers the amount).
    std::uint32_t textColour() const { return textColour_; }

protected:
    void ArrowStepped(bool left) override;

private:
    // Stands both arrows on the amount's middle line.
    void centreArrows();
    void writeText(std::uint32_t colour);
    // The knob's place as a share of the bar, 0 to 1.
    double knobShare() const;
    const Geometry& geometry_;
    std::weak_ptr<kit::Stage> listenedStage_;
    std::uint32_t textColour_ = 0xFFFFFF;
};
