#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Text;
}

namespace game {

/// Shows the cut-fruit texts once a round is up.
class ShowCutFruitUI : public eng::Component {
public:
    std::vector<eng::Text*> cutFruitTexts;

protected:
    void onStart() override;
};

}  // namespace game
