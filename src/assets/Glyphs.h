#pragma once
#include <glm/glm.hpp>

/// Icon shapes as signed distances (negative inside) in icon units: the icon spans -1..1 with
/// +y up, and each shape stays within about 0.8 so an outline and a shadow fit around it.
namespace assets::glyphs {

float pause(glm::vec2 p);
float play(glm::vec2 p);
float speaker(glm::vec2 p);
float soundOn(glm::vec2 p);
float soundOff(glm::vec2 p);
float note(glm::vec2 p);
float musicOn(glm::vec2 p);
float musicOff(glm::vec2 p);
float home(glm::vec2 p);
float replay(glm::vec2 p);
float cross(glm::vec2 p, float thickness = 0.13f);
float gear(glm::vec2 p);
float star(glm::vec2 p);
float lock(glm::vec2 p);
float check(glm::vec2 p);
float trophy(glm::vec2 p);
float leaderboard(glm::vec2 p);
float share(glm::vec2 p);
float shield(glm::vec2 p);
float info(glm::vec2 p);
float arrowLeft(glm::vec2 p);
float arrowRight(glm::vec2 p);
float bag(glm::vec2 p);
float blade(glm::vec2 p);
float picture(glm::vec2 p);
float snowflake(glm::vec2 p);
float flame(glm::vec2 p);
float lightning(glm::vec2 p);
/// The "-10" mark, about 1.2 wide and 0.6 tall.
float minusTen(glm::vec2 p);
/// "x2", about 1.2 wide and 0.7 tall.
float timesTwo(glm::vec2 p);

}  // namespace assets::glyphs
