#pragma once
// StaticLightPicker: the lights that shade a material; their contributions add up.
#include "DirectionalLight.h"

#include <memory>
#include <vector>

namespace kit {

class StaticLightPicker {
public:
    explicit StaticLightPicker(std::vector<std::shared_ptr<DirectionalLight>> lights = {})
        : lights_(std::move(lights)) {}
    static std::shared_ptr<StaticLightPicker> create(std::vector<std::shared_ptr<DirectionalLight>> lights = {}) {
        return std::make_shared<StaticLightPicker>(std::move(lights));
    }

    const std::vector<std::shared_ptr<DirectionalLight>>& lights() const { return lights_; }

private:
    std::vector<std::shared_ptr<DirectionalLight>> lights_;
};

} // namespace kit
