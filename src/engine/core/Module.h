#pragma once

namespace eng {

class Engine;

/// A back end that takes part in the frame (physics, rendering, audio, UI). The engine calls these
/// at the points of the frame written down in Engine.cpp.
class Module {
public:
    virtual ~Module() = default;
    /// Engine::addModule hands over the engine the module belongs to, once, before any other hook.
    /// The engine outlives its modules, so a module may keep the reference.
    virtual void attached(Engine& /*engine*/) {}
    /// One physics step of `seconds` game time, after the components' physics-step hooks.
    virtual void physicsStep(float /*seconds*/) {}
    /// After the every-frame hooks, delayed calls and routines; before drawing.
    virtual void lateUpdate() {}
    /// Draw the frame.
    virtual void render() {}
    /// Every object of the old scene is gone; the new one is about to be built.
    virtual void sceneUnloaded() {}
};

}  // namespace eng
