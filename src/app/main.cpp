/*
 * Parses the command line, then runs the game or prints the parser's text and returns its status.
 */
#include <cstdio>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    const app::ParseOutcome parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
        std::fputs(parsed.text.c_str(), parsed.toStderr ? stderr : stdout);
        return parsed.exitStatus;
    }
    return app::run(*parsed.options);
}
