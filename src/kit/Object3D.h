#pragma once
// Object3D: what the scene holds (meshes, lights) and the camera: a name, a visibility and
// a transform. x/y/z read and write the transform's position; transform() hands out a copy
// and setTransform() copies in, so a caller's matrix never aliases the object's.
#include "Matrix3D.h"

#include <memory>
#include <string>

namespace kit {

class Mesh;

class Object3D {
public:
    Object3D() = default;
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;
    virtual ~Object3D() = default;

    Matrix3D transform() const { return transform_; }
    void setTransform(const Matrix3D& m) { transform_ = m; }
    // The transform without a copy (the renderer reads it every frame).
    const Matrix3D& transformRef() const { return transform_; }

    double x() const { return transform_.at(0, 3); }
    double y() const { return transform_.at(1, 3); }
    double z() const { return transform_.at(2, 3); }
    void setX(double v) { transform_.set(0, 3, v); }
    void setY(double v) { transform_.set(1, 3, v); }
    void setZ(double v) { transform_.set(2, 3, v); }
    Vector3D position() const { return transform_.position(); }
    void setPosition(const Vector3D& p) { transform_.setPosition(p); }

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Picking is not built: these are stored only.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    // The mesh behind this object, if it is one (the renderer's cheap type test).
    virtual Mesh* asMesh() { return nullptr; }

private:
    Matrix3D transform_;
    bool visible_ = true;
    bool mouseEnabled_ = false;
    bool mouseChildren_ = true;
    std::string name_;
};

} // namespace kit
