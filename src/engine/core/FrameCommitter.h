#pragma once

namespace eng {

/// What the engine asks of the settings store at the end of each frame: commit the frame's writes.
/// The store implements it, so the core calls the store without linking it (or SQLite).
class FrameCommitter {
public:
    virtual ~FrameCommitter() = default;
    virtual void flush() = 0;
};

}  // namespace eng
