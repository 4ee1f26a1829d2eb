#pragma once
// Context3D: the drawing context a Stage3D hands out in "context3DCreate". The kit always
// draws with its own sphere rasterizer; driverInfo only says what the outcome reported
// (scripted in tests, see Stage3D). Once disposed, by the game or by a loss, driverInfo
// reads exactly "Disposed" and views on that stage draw nothing until a new context comes.
#include "EventDispatcher.h"

#include <memory>
#include <string>

namespace kit {

class Context3D : public EventDispatcher {
public:
    // Never contains the word the game reads as its 2D fallback, in any letter case.
    static constexpr const char* KIT_DRIVER_INFO = "Kit sphere rasterizer";
    static constexpr const char* DISPOSED = "Disposed";

    explicit Context3D(std::string driverInfo = KIT_DRIVER_INFO, std::string profile = "baseline")
        : driverInfo_(std::move(driverInfo)), profile_(std::move(profile)) {}
    static std::shared_ptr<Context3D> create(std::string driverInfo = KIT_DRIVER_INFO,
                                             std::string profile = "baseline") {
        return std::make_shared<Context3D>(std::move(driverInfo), std::move(profile));
    }

    const std::string& driverInfo() const { return disposed_ ? disposedText() : driverInfo_; }
    const std::string& profile() const { return profile_; }
    bool disposed() const { return disposed_; }
    void dispose(bool recreate = true) { (void)recreate; disposed_ = true; }

private:
    static const std::string& disposedText() { static const std::string t = DISPOSED; return t; }
    std::string driverInfo_;
    std::string profile_;
    bool disposed_ = false;
};

} // namespace kit
