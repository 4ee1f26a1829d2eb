#pragma once
// Stage3D: the stage's 3D layer slot (Stage::stage3Ds()). A request for a context is
// answered in the next network phase (see NetworkPhase, Application) by "context3DCreate"
// on this Stage3D, with context3D() set to a new Context3D or null, as the current outcome
// says. Only the latest request counts; several in one frame give one event.
//
// Loss: loseContexts() makes every live context lost in the next network phase (its
// driverInfo becomes "Disposed", nothing draws); in the network phase after that the kit
// recreates it and dispatches "context3DCreate" again. A request made in between is served
// by that same event.
//
// The outcome is program-wide: backends set it when they start (hardware), tests script it
// through HeadlessBackend.
#include "Context3D.h"
#include "Context3DOutcome.h"
#include "EventDispatcher.h"
#include "NetworkPhase.h"

#include <memory>
#include <string>

namespace kit {

class Stage3D : public EventDispatcher {
public:
    Stage3D();
    ~Stage3D() override;
    static std::shared_ptr<Stage3D> create();

    void requestContext3D(const std::string& mode = "auto", const std::string& profile = "baseline");
    // The current context, or null before any outcome or after a null outcome. After a loss
    // it is the lost context (driverInfo "Disposed") until the new one arrives.
    std::shared_ptr<Context3D> context3D() const { return context_; }

    // Stored only.
    double x() const { return x_; }
    void setX(double v) { x_ = v; }
    double y() const { return y_; }
    void setY(double v) { y_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // May views on this stage draw? Yes unless a null outcome came or the context is
    // disposed (lost). A stage that never asked for a context draws with the kit's own.
    bool drawingAllowed() const;

    // -- outcome scripting (backends and tests) -------------------------------------------
    static void setOutcome(const Context3DOutcome& o);
    static Context3DOutcome outcome();
    static void loseContexts();

private:
    void schedule();
    void poll();

    std::shared_ptr<Context3D> context_;
    bool answered_ = false;      // an outcome (context or null) has been delivered
    bool requestPending_ = false;
    bool lossPending_ = false;
    bool recreatePending_ = false;
    std::string profile_ = "baseline";
    double x_ = 0, y_ = 0;
    bool visible_ = true;
    NetworkPhase::PollerId poller_ = 0;
};

} // namespace kit
