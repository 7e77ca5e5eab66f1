#pragma once
#include <string>

namespace replay {

/// Why a replay cannot be used: one line, meant to follow the file's name and a colon.
struct ReplayError {
    enum class Reason {
        Unreadable,         ///< the file cannot be opened or read
        TooLarge,           ///< bigger than a replay may be
        Truncated,          ///< shorter than its header says
        NotAReplay,         ///< no replay magic
        FormatVersion,      ///< a file format this build does not read
        SimulationVersion,  ///< recorded against other gameplay
        Damaged,            ///< checksum, compressed stream or frame records are wrong
        OverLimit,          ///< claims more frames, events or stream than a replay may hold
    };
    Reason reason;
    std::string message;
};

}  // namespace replay
