#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {

/// The end-of-run report; the same run gives the same bytes.
nlohmann::ordered_json buildReport(eng::Engine& engine);
/// Writes it; false with a reason when the file cannot be written.
bool writeReport(const std::string& path, const nlohmann::ordered_json& report, std::string& error);

}  // namespace app
