#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Text;
}

namespace game {

/// Shows only the current mode's cut-fruit texts.
class ShowCutFruitUI : public eng::Component {
public:
    std::vector<eng::Text*> arcadeModeCutFruitText;
    std::vector<eng::Text*> classicModeCutFruitText;
    std::vector<eng::Text*> relaxModeCutFruitText;

protected:
    void onStart() override;
};

}  // namespace game
