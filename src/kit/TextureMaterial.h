#pragma once
// TextureMaterial: how a mesh's surface looks.
//
// The base colour is the texture's texel, or `color` when there is no texture. Without a
// light picker the material is unlit: texel × alpha. With one, each pixel is shaded with
// L = −normalise(light direction), V = (0, 0, −1), H = normalise(L + V):
//   rgb   = clamp(base ⊙ (ambient·ambientColor ⊙ Σ light.ambient·light.ambientColor
//                         + Σ light.diffuse·light.color·max(0, n·L))
//                 + Σ specular·specularColor ⊙ light.specular·light.color·max(0, n·H)^gloss)
//   alpha = alpha × texel alpha
// A material is blended (drawn after the opaque meshes, far to near, without writing depth)
// when alpha < 1 or alphaBlending is on. Texels are sampled bilinearly, clamped (spheres wrap
// around horizontally).
#include "BitmapTexture.h"
#include "StaticLightPicker.h"

#include <cstdint>
#include <memory>

namespace kit {

class TextureMaterial {
public:
    explicit TextureMaterial(std::shared_ptr<BitmapTexture> texture = nullptr)
        : texture_(std::move(texture)) {}
    static std::shared_ptr<TextureMaterial> create(std::shared_ptr<BitmapTexture> texture = nullptr) {
        return std::make_shared<TextureMaterial>(std::move(texture));
    }

    std::shared_ptr<BitmapTexture> texture() const { return texture_; }
    void setTexture(std::shared_ptr<BitmapTexture> t) { texture_ = std::move(t); }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t c) { color_ = c & 0xFFFFFF; }
    // Clamped to [0, 1]; NaN reads as 0.
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool alphaBlending() const { return alphaBlending_; }
    void setAlphaBlending(bool v) { alphaBlending_ = v; }
    double gloss() const { return gloss_; }
    void setGloss(double v) { gloss_ = v; }
    double specular() const { return specular_; }
    void setSpecular(double v) { specular_ = v; }
    std::uint32_t specularColor() const { return specularColor_; }
    void setSpecularColor(std::uint32_t c) { specularColor_ = c & 0xFFFFFF; }
    double ambient() const { return ambient_; }
    void setAmbient(double v) { ambient_ = v; }
    std::uint32_t ambientColor() const { return ambientColor_; }
    void setAmbientColor(std::uint32_t c) { ambientColor_ = c & 0xFFFFFF; }
    std::shared_ptr<StaticLightPicker> lightPicker() const { return lightPicker_; }
    void setLightPicker(std::shared_ptr<StaticLightPicker> p) { lightPicker_ = std::move(p); }

    bool blended() const { return alphaBlending_ || alpha_ < 1; }

private:
    std::shared_ptr<BitmapTexture> texture_;
    std::uint32_t color_ = 0xFFFFFF;
    double alpha_ = 1;
    bool alphaBlending_ = false;
    double gloss_ = 50;
    double specular_ = 1;
    std::uint32_t specularColor_ = 0xFFFFFF;
    double ambient_ = 1;
    std::uint32_t ambientColor_ = 0xFFFFFF;
    std::shared_ptr<StaticLightPicker> lightPicker_;
};

} // namespace kit
