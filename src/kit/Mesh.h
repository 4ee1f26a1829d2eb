#pragma once
// Mesh: a geometry drawn with a material. Both are shared with whoever gave them (the game
// gives many meshes one template geometry until it hands each its own clone). A mesh
// without geometry or material draws nothing.
#include "Geometry.h"
#include "Object3D.h"
#include "TextureMaterial.h"

#include <memory>

namespace kit {

class Mesh : public Object3D {
public:
    explicit Mesh(std::shared_ptr<Geometry> geometry = nullptr, std::shared_ptr<TextureMaterial> material = nullptr)
        : geometry_(std::move(geometry)), material_(std::move(material)) {}
    static std::shared_ptr<Mesh> create(std::shared_ptr<Geometry> geometry = nullptr,
                                        std::shared_ptr<TextureMaterial> material = nullptr) {
        return std::make_shared<Mesh>(std::move(geometry), std::move(material));
    }

    std::shared_ptr<Geometry> geometry() const { return geometry_; }
    void setGeometry(std::shared_ptr<Geometry> g) { geometry_ = std::move(g); }
    std::shared_ptr<TextureMaterial> material() const { return material_; }
    void setMaterial(std::shared_ptr<TextureMaterial> m) { material_ = std::move(m); }

    Mesh* asMesh() override { return this; }

private:
    std::shared_ptr<Geometry> geometry_;
    std::shared_ptr<TextureMaterial> material_;
};

} // namespace kit
