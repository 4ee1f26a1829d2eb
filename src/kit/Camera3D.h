#pragma once
// Camera3D: where the view looks from. It always looks toward +z with +y up; only its
// position counts (its transform's rotation and scale are ignored). Default position
// (0, 0, −1000), with an OrthographicLens of height 500 until the game sets its own.
#include "Object3D.h"
#include "OrthographicLens.h"

#include <memory>

namespace kit {

class Camera3D : public Object3D {
public:
    explicit Camera3D(std::shared_ptr<OrthographicLens> lens = nullptr)
        : lens_(lens ? std::move(lens) : OrthographicLens::create()) {
        setZ(-1000);
    }
    static std::shared_ptr<Camera3D> create(std::shared_ptr<OrthographicLens> lens = nullptr) {
        return std::make_shared<Camera3D>(std::move(lens));
    }

    std::shared_ptr<OrthographicLens> lens() const { return lens_; }
    // Null keeps the lens it has.
    void setLens(std::shared_ptr<OrthographicLens> l) { if (l) lens_ = std::move(l); }

private:
    std::shared_ptr<OrthographicLens> lens_;
};

} // namespace kit
